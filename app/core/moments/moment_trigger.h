#pragma once

#include "app/core/moments/moment_notes.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

namespace qor {

struct HomeSummary;
struct MyRosterRow;
struct TeamContext;

// Watches the signed-in user's place in the league and raises the moments
// nobody else would: the welcome to a new team, the farewell when the team
// is gone, the role notes and the onboarded note. It remembers per user the
// last team and role it saw on this device, so the first sighting of a user
// only records them; a context whose team read failed is no sighting. It
// also fixes, once per run, when the app was opened before. Main thread only.
class MomentTrigger {
 public:
  using RosterTeamLoader = std::function<QCoro::Task<std::optional<MyRosterRow>>()>;
  // Whether the backend holds a team (dissolved or not); none when the read
  // failed. A team remembered on this device that the backend does not hold
  // (another backend's, a local one started afresh) tells no story.
  using TeamHeldCheck = std::function<QCoro::Task<std::optional<bool>>(QString team)>;

  // The league cache's roster team and a read of the "teams" table by default.
  explicit MomentTrigger(RosterTeamLoader rosterTeam = {}, TeamHeldCheck teamHeld = {});
  ~MomentTrigger();
  MomentTrigger(const MomentTrigger&) = delete;
  MomentTrigger& operator=(const MomentTrigger&) = delete;

  static MomentTrigger& instance();
  // Installs `trigger` (not owned); nullptr restores the app's own (tests).
  static void setInstanceForTesting(MomentTrigger* trigger);

  // Runs once per process; later calls do nothing.
  QCoro::Task<> start();
  bool isStarted() const { return started_; }
  // After the previous app open; false on the first run of the device.
  bool isNewSinceLastOpen(const QDateTime& time) const;
  const std::optional<QDateTime>& previousOpen() const { return previousOpen_; }

  // The league cache's home-summary hook: tenure and role changes.
  QCoro::Task<> onHomeSummary(HomeSummary summary);
  // Shows the onboarded note; gives the name it shows ("rider" for a blank one).
  QString markOnboarded(const QString& name);
  // The signed-in user's notes go with them: the next user's home starts
  // without the role, onboarded and farewell notes of the last one.
  void resetUser();
  // Closes the farewell for good (every user's stored farewell goes too).
  QCoro::Task<> dismissFarewell();

  ValueNotifier<std::optional<QString>>& onboardedName() { return onboardedName_; }
  ValueNotifier<std::optional<RoleNote>>& roleNote() { return roleNote_; }
  ValueNotifier<std::optional<FarewellNote>>& farewellNote() { return farewellNote_; }

  // Seasons and races of the user's tenure in the team, when the app saw it start.
  std::pair<std::optional<int>, std::optional<int>> tenure(const QString& user, const QString& team) const;

  // The steps, public for tests.
  void onContext(const std::optional<TeamContext>& context);
  QCoro::Task<> onTeamSeen(bool staff, QString user, std::optional<QString> team);
  QCoro::Task<> onTenureSeen(int races, QString user, std::optional<QString> seasonId, QString team);
  QCoro::Task<> onRoleSeen(QString user, std::optional<QString> role, QString team, QString teamName);
  QCoro::Task<> setFarewell(QString user, QString team);
  void loadFarewell(const QString& user);

 private:
  QCoro::Task<> rememberTeamName(QString team);
  QCoro::Task<std::optional<MyRosterRow>> loadRosterRow();
  QCoro::Task<> runTeamSeen(bool staff, QString user, std::optional<QString> team);
  QCoro::Task<> restoreFarewell(QString user, FarewellNote note);

  RosterTeamLoader rosterTeam_;
  TeamHeldCheck teamHeld_;
  QObject context_;
  ValueNotifier<std::optional<QString>> onboardedName_{std::nullopt};
  ValueNotifier<std::optional<RoleNote>> roleNote_{std::nullopt};
  ValueNotifier<std::optional<FarewellNote>> farewellNote_{std::nullopt};
  QHash<QString, QString> lastRoles_;
  QHash<QString, QString> teamNames_;
  QHash<QString, std::optional<QString>> lastTeams_;
  std::optional<QDateTime> previousOpen_;
  std::optional<QString> riderId_;
  bool reloadForNextUser_ = false;  // a sign-out left the ledger empty for whoever comes next
  bool started_ = false;
};

}  // namespace qor
