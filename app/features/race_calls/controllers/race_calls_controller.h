#pragma once

#include "app/core/backend/broadcast_senders.h"
#include "app/core/routing/route_arguments.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "app/features/race_calls/services/race_call_feed.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class RaceCallApi;

// What became of one send: it went out (with the id the backend gave the
// call, when it answered one), another send was still under way so this one
// was dropped, it failed (with the text to show), or nothing was sent at all
// (the controller was disposed, or there was nothing to send).
struct RaceCallSendOutcome {
  enum class Status { sent, busy, failed, ignored };
  Status status = Status::ignored;
  std::optional<QString> callId;
  std::optional<QString> failure;

  bool sent() const { return status == Status::sent; }
  bool busy() const { return status == Status::busy; }
};

// The live race calls of one race for the signed-in user: the call context,
// the realtime feed from an hour before the start, the feed state, calls
// sent one at a time, answers sent as they are tapped, who holds the
// call, and one alert per new call meant for the user. Emits changed()
// whenever anything it shows changes; after dispose() it emits nothing.
class RaceCallsController : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kReplayBeforeStartSecs = 3600;

  // `api` (not owned): the app's RaceCallApi when none; `feed`: a new
  // SupabaseRaceCallFeed when none; `buzz`: the call-for-me alert when none.
  RaceCallsController(RaceDayKind kind, QString raceId, RaceCallApi* api = nullptr,
                      std::unique_ptr<RaceCallFeed> feed = nullptr, std::function<void()> buzz = {},
                      QObject* parent = nullptr);
  ~RaceCallsController() override;

  RaceDayKind kind() const { return kind_; }
  const QString& raceId() const { return raceId_; }
  const std::optional<RaceCallContext>& context() const { return context_; }
  const RaceCallFeedState& state() const { return state_; }
  RaceCallFeedStatus status() const { return status_; }
  const std::optional<QString>& lastDiscord() const { return lastDiscord_; }
  bool sending() const { return sending_; }
  bool disposed() const { return disposed_; }

  // Loads the context and joins the feed when calls are open; never fails.
  QCoro::Task<> load();
  // Nothing on success, or when a send is already under way (the call is
  // dropped); otherwise the text to show.
  QCoro::Task<std::optional<QString>> send(QString call, QJsonObject target);
  // The same send, telling a dropped call from a sent one and giving the
  // sent call's id.
  QCoro::Task<RaceCallSendOutcome> sendCall(QString call, QJsonObject target);
  // Nothing on success; otherwise the text to show. Answers are not held:
  // two quick taps send two.
  QCoro::Task<std::optional<QString>> answer(QString callId, RaceCallAnswer answer);
  QCoro::Task<> retry();
  void dispose();

  // The alert of a new call for the signed-in user (the alert when no
  // `buzz` is given): the heavy haptic (felt on no desktop) and the call cue.
  static void callForMeAlert(const QString& callId);
  // The call cue is the team radio's, played by the live race feature that
  // owns the radio's sounds, given the call's id (a call heard through two
  // controllers is cued once); silent until that feature installs it, and an
  // empty cue makes it silent again.
  static void setCallForMeCue(std::function<void(const QString& callId)> cue);

 Q_SIGNALS:
  void changed();

 private:
  void join(const RaceCallContext& context, bool force = false);
  void onEvent(const QString& event, const QJsonObject& payload);
  // Why an event from the feed cannot be right by the context this client
  // holds (a call whose sender is neither staff nor a road captain of the
  // line-up, an answer of someone the call does not reach); none when it may be.
  std::optional<QString> refusalOf(const QString& event, const QJsonObject& payload) const;
  void onStatus(RaceCallFeedStatus status);
  bool isHistory(const RaceCallEvent& event) const;
  // Applies what a request answered; true when it changed the state.
  bool applyOwn(const QString& event, const QJsonObject& payload);
  void refreshHolder();
  void notify();

  RaceDayKind kind_;
  QString raceId_;
  RaceCallApi* api_;
  std::unique_ptr<RaceCallFeed> feed_;
  std::function<void()> buzz_;
  std::optional<RaceCallContext> context_;
  RaceCallFeedState state_;
  RaceCallFeedStatus status_ = RaceCallFeedStatus::idle;
  std::optional<QString> lastDiscord_;
  bool sending_ = false;
  bool disposed_ = false;
  std::optional<QString> joinedTopic_;
  std::optional<QDateTime> joinedAt_;
  QSet<QString> alerted_;
  // Which join the feed's callbacks belong to: a callback of an earlier join is dropped.
  int joinGeneration_ = 0;
  DroppedBroadcastLog dropped_{QStringLiteral("RaceCalls")};
};

}  // namespace qor
