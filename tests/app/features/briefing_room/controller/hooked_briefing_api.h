/*
 * Wraps another BriefingLiveApi and forwards each call with its arguments as given; a context read
 * alone gets extra steps. After the inner read finishes, the count goes up, afterRead runs, and
 * afterContext is awaited if it is due. The caller then gets the value fetched before the hooks
 * ran, so whatever a hook changes in the backend is missing from it. That stale value is the
 * situation a test sets up here.
 */
#pragma once

#include "app/features/briefing_room/live/briefing_live_service.h"

#include <functional>

namespace qor::test {

// The backend access of one user with a hook after each context read, so a
// test can make something happen between the read and what follows it.
class HookedBriefingApi : public BriefingLiveApi {
 public:
  // Keeps a reference and takes no ownership, so `inner` must outlive this object and any task
  // still running on it.
  explicit HookedBriefingApi(BriefingLiveApi& inner) : inner_(inner) {}

  // Called after every context read, before the caller gets it.
  std::function<void()> afterRead;
  // Runs once, after a context read and before the caller gets it: after
  // read number `hookRead` (counted from 1), or the next one when 0.
  std::function<QCoro::Task<>()> afterContext;
  // Compared with the total since construction, not since the hook was set: with 2 here and two
  // reads already done, the next read is number 3 and the hook stays unused.
  int hookRead = 0;
  // Goes up once the inner read has finished, also when that read gave no context.
  int reads = 0;

  QCoro::Task<std::optional<BriefingContext>> context(RaceDayKind kind, QString race, QString mode) override {
    std::optional<BriefingContext> read = co_await inner_.context(kind, race, mode);
    ++reads;
    // Runs before the check below, so an afterRead that sets afterContext or hookRead still
    // affects this same read.
    if (afterRead) afterRead();
    if (afterContext && (hookRead == 0 || hookRead == reads)) {
      // Emptying the member before the await keeps a context read made inside the hook from
      // running it again. The local copy also keeps the callable, and a lambda's captures, alive
      // while its coroutine is suspended.
      const std::function<QCoro::Task<>()> hook = std::exchange(afterContext, {});
      co_await hook();
    }
    co_return read;
  }
  QCoro::Task<LiveResult> enter(RaceDayKind kind, QString race, QString mode) override {
    return inner_.enter(kind, race, mode);
  }
  QCoro::Task<LiveResult> leave(RaceDayKind kind, QString race, QString mode) override {
    return inner_.leave(kind, race, mode);
  }
  QCoro::Task<LiveResult> start(RaceDayKind kind, QString race, QString mode, bool post,
                                std::optional<QDateTime> remindAt) override {
    return inner_.start(kind, race, mode, post, remindAt);
  }
  QCoro::Task<LiveResult> stop(RaceDayKind kind, QString race, QString mode) override {
    return inner_.stop(kind, race, mode);
  }
  QCoro::Task<LiveResult> slide(RaceDayKind kind, QString race, QString mode, QJsonObject report) override {
    return inner_.slide(kind, race, mode, report);
  }
  QCoro::Task<LiveResult> hand(RaceDayKind kind, QString race, QString mode, bool up) override {
    return inner_.hand(kind, race, mode, up);
  }
  QCoro::Task<LiveResult> handAck(RaceDayKind kind, QString race, QString mode, QString rk, QString action,
                                  bool pull) override {
    return inner_.handAck(kind, race, mode, rk, action, pull);
  }
  QCoro::Task<LiveResult> ready(RaceDayKind kind, QString race, QString mode, bool ready,
                                std::optional<BriefingChecklist> checklist) override {
    return inner_.ready(kind, race, mode, ready, checklist);
  }
  QCoro::Task<LiveResult> radioBack(RaceDayKind kind, QString race) override { return inner_.radioBack(kind, race); }
  QCoro::Task<std::optional<BriefingDraft>> draft(RaceDayKind kind, QString race, QString mode) override {
    return inner_.draft(kind, race, mode);
  }
  QCoro::Task<LiveResult> saveDraft(RaceDayKind kind, QString race, QString mode, SlideDeck deck, LightState lights,
                                    DeckInk ink, QSet<QString> slides) override {
    return inner_.saveDraft(kind, race, mode, deck, lights, ink, slides);
  }
  QCoro::Task<LiveResult> save(RaceDayKind kind, QString race, QString mode, BriefingSnapshot snapshot) override {
    return inner_.save(kind, race, mode, snapshot);
  }
  QCoro::Task<std::optional<BriefingSnapshot>> replay(RaceDayKind kind, QString race, QString mode) override {
    return inner_.replay(kind, race, mode);
  }
  std::unique_ptr<BriefingChannel> channel(QString topic, QString key) override { return inner_.channel(topic, key); }
  std::unique_ptr<BriefingServerFeed> serverFeed(QString topic) override { return inner_.serverFeed(topic); }

 private:
  BriefingLiveApi& inner_;
};

}  // namespace qor::test
