/*
 * Stands in for the scouting service so that a test decides when and how each preference call
 * ends. A call is recorded first and then waits on a completer, which the test completes or fails.
 */
#pragma once

#include "app/features/scouting/scouting_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"

namespace qor::test {

// A scouting service whose preference reads and writes wait until the test
// answers them; the desk's reads are not used here and fail.
class HeldTransferPrefs : public ScoutingService {
 public:
  // Not a coroutine, so the error is thrown by the call itself and not when the task is awaited.
  QCoro::Task<QList<ScoutCandidate>> scoutCandidates(QString, QString) override { throw unused(); }
  QCoro::Task<ScoutTeamContext> teamContext(QString) override { throw unused(); }
  QCoro::Task<QList<ScoutRosterEntry>> teamRoster(QString) override { throw unused(); }
  QCoro::Task<std::optional<QString>> ownedTeamId(QString) override { throw unused(); }

  QCoro::Task<RiderTransferPrefs> transferPrefs(QString riderId) override {
    reads << riderId;
    // The list holds a copy of the completer awaited below. Copies share one state, so answering
    // the listed one resumes this call.
    Completer<RiderTransferPrefs> answer;
    pendingReads.append(answer);
    co_return co_await answer;
  }
  QCoro::Task<> setTransferPrefs(QString riderId, RiderTransferPrefs prefs) override {
    writes.append({riderId, prefs});
    Completer<> done;
    pendingWrites.append(done);
    co_await done;
  }

  static Error failure() { return Error(QStringLiteral("PostgrestException"), QStringLiteral("boom"), QStringLiteral("XX000")); }

  QStringList reads;
  QList<std::pair<QString, RiderTransferPrefs>> writes;
  QList<Completer<RiderTransferPrefs>> pendingReads;
  QList<Completer<>> pendingWrites;

 private:
  static Error unused() { return Error(QStringLiteral("Unused"), QStringLiteral("not part of these tests")); }
};

}  // namespace qor::test
