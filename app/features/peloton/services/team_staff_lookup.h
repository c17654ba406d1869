#pragma once

#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

enum class TeamStaffState { loading, ready, membersOnly, failed };

// One of the two people who lead a team, as the back of its card shows them.
struct TeamStaffContact {
  std::optional<QString> riderId;  // opens a direct message
  QString displayName;             // trimmed; "—" when missing or blank
  QString role;                    // normalised team-role key
  QString email;                   // "" when missing

  QString label() const;
  bool operator==(const TeamStaffContact&) const = default;
};

struct TeamStaffInfo {
  TeamStaffState state = TeamStaffState::loading;
  std::optional<TeamStaffContact> manager;
  std::optional<TeamStaffContact> director;

  static TeamStaffInfo loading() { return {TeamStaffState::loading, {}, {}}; }
  static TeamStaffInfo membersOnly() { return {TeamStaffState::membersOnly, {}, {}}; }
  static TeamStaffInfo failed() { return {TeamStaffState::failed, {}, {}}; }
  bool operator==(const TeamStaffInfo&) const = default;
};

// Who is asking. `contextLoaded` is false while the signed-in user's team
// context has not arrived: then the lookup cannot tell a member from an
// outsider and lets the server decide.
struct TeamStaffViewer {
  QString riderId;
  bool contextLoaded = false;
  bool isLeagueAdmin = false;  // league role "admin" or "executive_staff"
  std::optional<QString> ownTeamId;
};

// The "fn_team_staff_emails" rows read into a ready answer: the best-ranked
// manager ("manager", then "deputy_manager") and director ("directeur_sportif",
// "coach", "captain", "vice_captain"); rows of unknown roles are skipped, and
// of two rows of one rank the first wins. Not a list: ready without contacts.
TeamStaffInfo teamStaffFromRows(const QJsonValue& answer);
// "Directeur sportif" for that role, else the general team-role label.
QString teamStaffRoleLabel(const std::optional<QString>& role);

// The manager and director of each team for the signed-in viewer, fetched
// once per team and kept for that viewer only. The contacts are personal
// data: the kept answers are dropped whenever the viewer changes, signs out,
// or the app resets its per-user state (clear()). A failed fetch is not kept:
// it shows as failed for a short while (so cards that rebuild on every
// answer do not hammer the server) and is fetched again after that.
// Listeners of changes() are told after every answer and every clear.
// Main thread only.
class TeamStaffLookup {
 public:
  using FetchStaff = std::function<QCoro::Task<QJsonValue>(QString teamId)>;
  // None while signed out.
  using ViewerOf = std::function<std::optional<TeamStaffViewer>()>;

  // How long a failed answer shows before the team is fetched again.
  static constexpr Micros kFailureShownFor = std::chrono::seconds(30);

  // "fn_team_staff_emails" with "p_team_id", and the viewer from the team
  // context (the session's user while that context is not loaded).
  TeamStaffLookup();
  TeamStaffLookup(FetchStaff fetchStaff, ViewerOf viewerOf);
  ~TeamStaffLookup();
  TeamStaffLookup(const TeamStaffLookup&) = delete;
  TeamStaffLookup& operator=(const TeamStaffLookup&) = delete;

  static TeamStaffLookup& instance();

  // The answer at hand for the team; may start its fetch (then loading).
  TeamStaffInfo infoFor(const QString& teamId);
  // Forgets every answer and running fetch (sign-out, user change).
  void clear();

  Notifier& changes() { return changes_; }
  // True while a fetch for the team runs (tests, cards that want a spinner).
  bool isPending(const QString& teamId) const { return pending_.contains(teamId); }

 private:
  QCoro::Task<> lookUp(QString teamId, std::optional<QString> viewerId, quint64 generation);

  FetchStaff fetchStaff_;
  ViewerOf viewerOf_;
  QHash<QString, TeamStaffInfo> cache_;
  QHash<QString, Micros> failedAt_;  // monotonic time of the last failure per team
  QSet<QString> pending_;
  std::optional<QString> cachedFor_;
  quint64 generation_ = 0;  // raised by every clear, so late answers are dropped
  Notifier changes_;
  // Last: running fetches check it before touching this object.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
