#pragma once

#include "app/core/team/capability_map.h"
#include "app/core/team/team_context.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

struct MyRosterRow;

// Loads and keeps the signed-in user's team context: the profile row, the
// league roles, the capabilities ("fn_my_capabilities") and the roster team,
// with the last good profile kept per user so a start can show a context
// before the network answers. Only the profile and roles reads are retried
// (4 attempts, waits of 500 ms, 1.5 s and 3 s); no failure escapes a load.
// A failed read of the team is no answer: the context keeps the last team
// known for the user and says its read failed (teamReadFailed).
// Main thread only.
class TeamContextService {
 public:
  // Where the team of the context comes from; both take `force`.
  struct Sources {
    std::function<QCoro::Task<std::optional<MyRosterRow>>(bool force)> rosterTeam;
    std::function<QCoro::Task<std::optional<QString>>(bool force)> ownedClubId;
  };
  // The league cache's roster team and owned club.
  static Sources defaultSources();

  explicit TeamContextService(Sources sources = defaultSources());
  ~TeamContextService();
  TeamContextService(const TeamContextService&) = delete;
  TeamContextService& operator=(const TeamContextService&) = delete;

  static TeamContextService& instance();
  // Installs `service` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(TeamContextService* service);

  static constexpr std::array<Millis, 3> retryDelays = {Millis(500), Millis(1500), Millis(3000)};

  // The published context; absent at first and after clear().
  ValueNotifier<std::optional<TeamContext>>& contextNotifier() { return context_; }
  // True when the last completed load could not read the profile or the roles.
  ValueNotifier<bool>& profileIncomplete() { return profileIncomplete_; }

  struct LoadOptions {
    bool forceRefresh = false;
  };
  // The held context while it is the current user's and needs no reload;
  // else the running load, else a new one. `forceRefresh` drops the running
  // load (which then publishes nothing and yields absent) and starts anew.
  // A load that a sign-out or another user overtook yields absent too.
  QCoro::Task<std::optional<TeamContext>> load(LoadOptions options);
  QCoro::Task<std::optional<TeamContext>> load() { return load(LoadOptions()); }
  // Sign-out: forgets everything, drops the running load and publishes absent.
  void clear();
  // League staff only: works as the given team until clearViewAs() or the next network load.
  void viewAsTeam(const QString& teamId, const QString& teamName);
  void clearViewAs();

  // The connection-recovery step: when signed in and the profile is
  // incomplete, no context is published, its capabilities never arrived or
  // its team could not be read, a forced load; errors are swallowed.
  QCoro::Task<> recoverAfterReconnect();

  static CapabilityMap parseCapabilities(const QJsonValue& answer) { return CapabilityMap::fromAnswer(answer); }

  const std::optional<TeamContext>& heldContext() const { return held_; }
  bool needsReload() const { return needsReload_; }

 private:
  // What one network load built, for the store.
  struct Built {
    TeamContext context;
    bool fresh = false;  // the profile and the roles were read
    bool teamError = false;
  };
  using Loaded = std::optional<Built>;
  using LoadTicket = SharedLoad<Loaded>::Ticket;

  QCoro::Task<Loaded> runLoad(LoadTicket ticket, bool forceRefresh);
  QCoro::Task<Loaded> loadOnce(LoadTicket ticket, bool forceRefresh);
  bool store(const Loaded& built);
  static QCoro::Task<std::optional<TeamContext>> contextOf(Completer<Loaded> load);
  void publish(std::optional<TeamContext> context);

  Sources sources_;
  ValueNotifier<std::optional<TeamContext>> context_{std::nullopt};
  ValueNotifier<bool> profileIncomplete_{false};
  std::optional<TeamContext> held_;
  bool needsReload_ = false;
  // Last, so it goes first: loads that outlive the service see it gone.
  SharedLoad<Loaded> loads_{SharedLoad<Loaded>::Discarded::empty};
};

}  // namespace qor
