#pragma once

#include "app/core/league/records/team_roster_entry.h"
#include "app/core/team/team_context.h"
#include "app/features/discord/controllers/nudge_memory.h"
#include "lib/base/notifier.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qor {

class RosterDiscordBadge;

// Who may nudge a team's riders to link Discord: a league admin, the team's
// owner, or a holder of "comms.staff" for the team.
bool canNudgeRoster(bool leagueAdmin, bool ownsTeam, const QSet<QString>& capabilities);

// What a roster row's Discord badge shows for one rider.
struct RosterDiscordBadgeSpec {
  QString riderId;
  bool linked = false;
  bool canNudge = false;  // never for the user's own row
  std::shared_ptr<NudgeMemory> memory;
  QString key() const { return QStringLiteral("roster-discord-") + riderId; }
};

// Finds out, for the roster tab, which riders of the roster have linked
// Discord and whether the user may nudge them, and hands each row its badge.
// Listens to the team context from its creation until dispose (or its end);
// only the newest evaluation changes anything after its reads, and a viewer
// who may not nudge never causes the linked read.
class RosterDiscordController : public Notifier {
  Q_OBJECT
 public:
  using OwnerLoader = std::function<QCoro::Task<std::optional<QString>>(QString teamId)>;
  using Context = ValueNotifier<std::optional<TeamContext>>;

  // `context` none: the app's team context; `memory` none: the preferences.
  RosterDiscordController(OwnerLoader ownerLoader, Context* context = nullptr,
                          std::shared_ptr<NudgeMemory> memory = nullptr, QObject* parent = nullptr);
  ~RosterDiscordController() override;

  // After each roster load; runs at once and starts an evaluation.
  void load(const QString& teamId, const QList<TeamRosterEntry>& roster);
  std::optional<RosterDiscordBadgeSpec> badgeFor(const TeamRosterEntry& entry) const;
  // The rider's entry of the linked map.
  std::optional<bool> linkedOf(const QString& riderId) const;
  // Whether any rider of the roster has linked (none while nothing is known).
  std::optional<bool> anyLinked() const;
  // The row's badge view, kept per rider across the tab's rebuilds (so a
  // running nudge or a "Nudged" survives them); null when the row has none.
  RosterDiscordBadge* badgeViewFor(const TeamRosterEntry& entry, QWidget* parent);
  // Before the tab drops its rows: the badge views move to `holder`, hidden.
  void keepBadges(QWidget* holder);
  // Stops listening to the team context and ends notifying; the context's
  // notifier is the app's and stays as it is.
  void dispose();

  bool canNudge() const { return canNudge_; }
  int linkedReads() const { return linkedReads_; }
  static QString rosterKey(const QString& teamId, const QList<TeamRosterEntry>& roster);

 private:
  static QCoro::Task<> evaluate(QPointer<RosterDiscordController> self);
  void startEvaluation();
  void notifyChanged();

  OwnerLoader ownerLoader_;
  Context* context_;
  std::shared_ptr<NudgeMemory> memory_;
  QMetaObject::Connection listening_;
  std::optional<QString> teamId_;
  QList<TeamRosterEntry> roster_;
  std::optional<QString> ownerId_;
  bool ownerLoaded_ = false;
  bool canNudge_ = false;
  std::optional<QString> myRiderId_;
  QHash<QString, bool> linked_;
  std::optional<QString> loadedKey_;
  bool disposed_ = false;
  quint64 generation_ = 0;
  int linkedReads_ = 0;
  QHash<QString, QPointer<RosterDiscordBadge>> badges_;
};

}  // namespace qor
