/*
 * Answers the Discord calls of the views from memory, so a test decides what comes back, what
 * fails and when. Every overridden call notes itself in calls, passes a gate and then throws the
 * failure set for it or returns the stored answer. The gate is open unless holding is set; then
 * the call waits for release. Answers are looked up behind the gate, so a change made while a call
 * waits still affects it. The functions at the end set whether Discord counts as live, which is
 * kept apart from the service.
 */
#pragma once

#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace qor::test {

// The Discord service as the presence views meet it: answers set per team,
// stage, conversation and rider; a failure per call; calls held until
// released (to let answers arrive out of order); every call recorded.
class FakeDiscordService : public SupabaseDiscordService {
 public:
  QHash<QString, std::optional<TeamDiscordPanelData>> panels;  // by team; missing: none
  QHash<QString, std::optional<StageDiscordLinks>> stages;     // by stage
  // Emptying this makes myLink throw, just as statusFailure does.
  std::optional<DiscordLinkStatus> status = DiscordLinkStatus{.linked = true, .available = true};
  // A rider missing here is left out of the answer, which means "not known" and not "not linked".
  QHash<QString, bool> linked;  // by rider
  std::function<bool(const QString&)> linkedRule;  // when set: every rider asked, by this rule
  QHash<QString, QUrl> dmLinks;  // by conversation
  QHash<QString, bool> muted;    // by conversation
  bool nudgeSends = true;
  std::exception_ptr nudgeFailure, panelFailure, stageFailure, statusFailure, linkedFailure, mutedFailure,
      muteChangeFailure;
  QStringList calls;  // "panel:t1", "linked:r1,r2", "nudge:r2", "mute:c1=true", ...
  // Looked at when a call arrives. Setting it back to false does not free the calls already
  // waiting; that takes release.
  bool holding = false;

  // Lets every held call go on, oldest first.
  void release() {
    // The list is copied and emptied first: a caller that goes on may call again and add a new
    // gate, which must not change the list being walked.
    const QList<Completer<void>> gates = gates_;
    gates_.clear();
    for (Completer<void> gate : gates) gate.complete();
  }
  int held() const { return int(gates_.size()); }

  static std::exception_ptr offline() { return std::make_exception_ptr(std::runtime_error("offline")); }
  static std::exception_ptr refused() {
    return std::make_exception_ptr(backend::RestError(QStringLiteral("permission denied"), QStringLiteral("42501"),
                                                      QJsonValue(), QJsonValue(), 403));
  }

  QCoro::Task<DiscordLinkStatus> myLink() override {
    calls << QStringLiteral("status");
    co_await gate();
    if (statusFailure) std::rethrow_exception(statusFailure);
    if (!status) throw std::runtime_error("no status");
    co_return *status;
  }
  QCoro::Task<bool> nudgeLink(QString riderId) override {
    calls << QStringLiteral("nudge:") + riderId;
    co_await gate();
    if (nudgeFailure) std::rethrow_exception(nudgeFailure);
    co_return nudgeSends;
  }
  QCoro::Task<std::optional<QUrl>> dmPeer(QString conversationId) override {
    calls << QStringLiteral("dm:") + conversationId;
    co_await gate();
    // Without this check a missing conversation would give an empty address instead of no address.
    if (!dmLinks.contains(conversationId)) co_return std::nullopt;
    co_return dmLinks.value(conversationId);
  }
  QCoro::Task<QHash<QString, bool>> ridersLinked(QStringList riderIds) override {
    calls << QStringLiteral("linked:") + riderIds.join(QLatin1Char(','));
    co_await gate();
    if (linkedFailure) std::rethrow_exception(linkedFailure);
    // The rule, when set, wins over the map. With r1 alone in the map, asking for r1 and r2
    // returns one entry.
    QHash<QString, bool> out;
    for (const QString& id : riderIds)
      if (linkedRule)
        out.insert(id, linkedRule(id));
      else if (linked.contains(id))
        out.insert(id, linked.value(id));
    co_return out;
  }
  QCoro::Task<std::optional<StageDiscordLinks>> stageLinks(QString stageId) override {
    calls << QStringLiteral("stage:") + stageId;
    co_await gate();
    if (stageFailure) std::rethrow_exception(stageFailure);
    co_return stages.value(stageId);
  }
  QCoro::Task<std::optional<TeamDiscordPanelData>> teamPanel(QString teamId) override {
    calls << QStringLiteral("panel:") + teamId;
    co_await gate();
    if (panelFailure) std::rethrow_exception(panelFailure);
    co_return panels.value(teamId);
  }
  QCoro::Task<std::optional<bool>> conversationMuted(QString conversationId) override {
    calls << QStringLiteral("muted:") + conversationId;
    co_await gate();
    if (mutedFailure) std::rethrow_exception(mutedFailure);
    if (!muted.contains(conversationId)) co_return std::nullopt;
    co_return muted.value(conversationId);
  }
  QCoro::Task<> setConversationMute(QString conversationId, bool mute) override {
    calls << QStringLiteral("mute:") + conversationId + (mute ? QStringLiteral("=true") : QStringLiteral("=false"));
    co_await gate();
    if (muteChangeFailure) std::rethrow_exception(muteChangeFailure);
    // Reached only when no failure is set, so a failed change leaves the old state for later
    // reads.
    muted.insert(conversationId, mute);
  }

 private:
  QCoro::Task<> gate() {
    if (!holding) co_return;
    Completer<void> gate;
    gates_ << gate;
    co_await gate.future();
  }
  QList<Completer<void>> gates_;
};

// A coroutine of its own, so live is kept in its own frame. The reader below merely returns its
// task and needs no captured value after that.
inline QCoro::Task<bool> answerLive(bool live) {
  co_return live;
}

// Makes the league's Discord live (or not) for the views.
inline QCoro::Task<> setDiscordLive(bool live) {
  DiscordAvailability::instance().setReader([live]() -> QCoro::Task<bool> { return answerLive(live); });
  co_await DiscordAvailability::instance().refresh();
}

}  // namespace qor::test
