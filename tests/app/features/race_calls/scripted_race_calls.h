#pragma once

#include "app/features/race_calls/services/race_call_api.h"
#include "app/features/race_calls/services/race_call_feed.h"
#include "lib/base/async.h"

#include <deque>

namespace qor::test {

// Answers as the test says: the context at once; sends and answers at once
// when `immediate` holds, else when the test completes them.
class ScriptedRaceCallApi : public RaceCallApi {
 public:
  struct Request {
    QString what;  // the call word, or "answer:<call id>:<answer>"
    QJsonObject target;
    Completer<RaceCallResult> result;
  };
  std::optional<RaceCallContext> context_;
  std::deque<Request> requests;
  bool immediate = false;

  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind, QString) override {
    std::optional<RaceCallContext> answer = context_;  // a copy: the next load answers the same
    co_return answer;
  }
  QCoro::Task<RaceCallResult> send(RaceDayKind, QString, QString call, QJsonObject target) override {
    requests.push_back({call, target, {}});
    if (immediate) requests.back().result.complete(RaceCallResult{.ok = true});
    Completer<RaceCallResult> done = requests.back().result;
    co_return co_await done;
  }
  QCoro::Task<RaceCallResult> answer(QString callId, RaceCallAnswer answer) override {
    requests.push_back({"answer:" + callId + ":" + raceCallAnswerKey(answer), {}, {}});
    if (immediate) requests.back().result.complete(RaceCallResult{.ok = true});
    Completer<RaceCallResult> done = requests.back().result;
    co_return co_await done;
  }
  // Completes what is still waiting, so no coroutine outlives the test.
  void finishAll() {
    for (Request& r : requests)
      if (!r.result.isCompleted()) r.result.complete(RaceCallResult::failure());
  }
};

// Delivers what the test pushes, as the channel would.
class ScriptedRaceCallFeed : public RaceCallFeed {
 public:
  EventCallback onEvent;
  StatusCallback onStatus;
  void join(EventCallback e, StatusCallback s, QDateTime, QString) override {
    onEvent = std::move(e);
    onStatus = std::move(s);
  }
  QCoro::Task<> leave() override {
    onEvent = {};
    onStatus = {};
    co_return;
  }
};

}  // namespace qor::test
