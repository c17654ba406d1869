#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/briefing_room/live/briefing_live_models.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor::backend {
class BackendClient;
class RealtimeChannel;
}  // namespace qor::backend

namespace qor {

// The answer of a procedure that changes the briefing. Besides "ok" and
// "reason" the callers read "board", "posted", "pull", "at", "conflicts",
// "ink" and "code" from `answer`.
class LiveResult {
 public:
  // The one text every failure to reach the backend (or a database error) becomes.
  static QString noConnectionText();

  explicit LiveResult(QJsonObject answer = {});
  // The refusal for a call that did not get an answer: code "network", or
  // "unknown" when the call may still have reached the backend and taken effect.
  static LiveResult networkFailure(bool outcomeUnknown = false);

  const QJsonObject& answer() const { return answer_; }
  bool ok() const;
  // "reason" when it is a text.
  std::optional<QString> reason() const;
  // The call went out but no answer came back (a time-out, a connection lost
  // after sending): what it did is not known until the context is read again.
  bool outcomeUnknown() const;

 private:
  QJsonObject answer_;
};

// The briefing channel: the presenter's client broadcasts its state to the
// followers here, and every client keeps one presence. Payloads from other
// clients are outside input: an event name that is not a short text or a
// payload past kMaxPayloadBytes never reaches `event`, and presence payloads
// keep only a well-formed "k", "poll" and "a".
class BriefingChannel : public QObject {
  Q_OBJECT
 public:
  // A state message carries a whole snapshot (at most 131072 bytes) plus its focus and sequence number.
  static constexpr qsizetype kMaxPayloadBytes = 262144;
  static constexpr qsizetype kMaxEventName = 32;
  // Presence keys counted at most, so a flood of joins cannot grow the list without end.
  static constexpr qsizetype kMaxPeople = 500;

  using QObject::QObject;
  ~BriefingChannel() override;

  // The presence payloads, one per presence key (the last of each), in the presence's order.
  virtual const ValueNotifier<QList<QJsonObject>>& people() const = 0;
  // The number of presence keys.
  virtual const ValueNotifier<qint64>& present() const = 0;

  // Broadcasts one event to the other clients; failures are dropped.
  virtual QCoro::Task<> send(QString event, QJsonObject payload) = 0;
  // Replaces the presence payload: {"k"} with "poll" and "a" when given; {"k"} withdraws an answer.
  virtual QCoro::Task<> answerPoll(std::optional<QString> pollId, std::optional<int> option) = 0;
  // Ends the channel: no signal after it; the realtime channel is removed (awaited).
  virtual QCoro::Task<> close() = 0;

 Q_SIGNALS:
  // Every broadcast received: its event name and its payload (empty when it was no object).
  void received(const QString& event, const QJsonObject& payload);
  // Somebody joined the presence.
  void joined();
  // The channel's join was answered: from now on its broadcasts arrive (again after each rejoin).
  void subscribed();
};

// The server feed, on which the backend announces changes of the session.
class BriefingServerFeed : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~BriefingServerFeed() override;
  virtual QCoro::Task<> close() = 0;

 Q_SIGNALS:
  void received(const QString& event, const QJsonObject& payload);
  // The feed's join was answered: from now on its events arrive (again after each rejoin).
  void subscribed();
};

// The user's own context channel, which tells the local deck hub what the user looks at.
class MeContextChannel {
 public:
  using Callback = std::function<void(const QJsonObject& payload)>;
  virtual ~MeContextChannel();
  // Joins the user's topic (dropping a channel held before); each "context"
  // broadcast whose payload is an object reaches `callback`.
  virtual void join(Callback callback, QString userId) = 0;
  virtual QCoro::Task<> leave() = 0;
};

// "me:" and the user's id.
QString meTopic(const QString& userId);

// The backend access of the live briefing. Every call carries the
// briefing's identity: the race kind, the race id and the mode ("briefing",
// or "debrief" once the race is over).
class BriefingLiveApi {
 public:
  virtual ~BriefingLiveApi();
  static BriefingLiveApi& instance();
  static void setInstanceForTesting(BriefingLiveApi* api);

  // Reads never throw: a failure or an answer that cannot be read is none.
  virtual QCoro::Task<std::optional<BriefingContext>> context(RaceDayKind kind, QString race, QString mode) = 0;
  // Changes never throw: a failure is the network refusal of LiveResult.
  virtual QCoro::Task<LiveResult> enter(RaceDayKind kind, QString race, QString mode) = 0;
  virtual QCoro::Task<LiveResult> leave(RaceDayKind kind, QString race, QString mode) = 0;
  // post: tell the team on Discord; the answer's "posted" says whether it was told.
  virtual QCoro::Task<LiveResult> start(RaceDayKind kind, QString race, QString mode, bool post,
                                        std::optional<QDateTime> remindAt) = 0;
  virtual QCoro::Task<LiveResult> stop(RaceDayKind kind, QString race, QString mode) = 0;
  // report: briefingSlideReport(...).
  virtual QCoro::Task<LiveResult> slide(RaceDayKind kind, QString race, QString mode, QJsonObject report) = 0;
  virtual QCoro::Task<LiveResult> hand(RaceDayKind kind, QString race, QString mode, bool up) = 0;
  // action: "word", "lower" or "ack"; pull: move both into Radio 1:1.
  virtual QCoro::Task<LiveResult> handAck(RaceDayKind kind, QString race, QString mode, QString rk, QString action,
                                          bool pull) = 0;
  virtual QCoro::Task<LiveResult> ready(RaceDayKind kind, QString race, QString mode, bool ready,
                                        std::optional<BriefingChecklist> checklist) = 0;
  virtual QCoro::Task<LiveResult> radioBack(RaceDayKind kind, QString race) = 0;
  virtual QCoro::Task<std::optional<BriefingDraft>> draft(RaceDayKind kind, QString race, QString mode) = 0;
  // Saves the deck and lights with the own ink of `slides` (those changed
  // since their last save), based on their server time stamps in `ink`.
  // The answer carries "at", "conflicts" and "ink" (BriefingDraftSaved).
  virtual QCoro::Task<LiveResult> saveDraft(RaceDayKind kind, QString race, QString mode, SlideDeck deck,
                                            LightState lights, DeckInk ink, QSet<QString> slides) = 0;
  virtual QCoro::Task<LiveResult> save(RaceDayKind kind, QString race, QString mode, BriefingSnapshot snapshot) = 0;
  virtual QCoro::Task<std::optional<BriefingSnapshot>> replay(RaceDayKind kind, QString race, QString mode) = 0;

  // Opens the briefing channel with the presence key `key`; the caller owns it and closes it.
  virtual std::unique_ptr<BriefingChannel> channel(QString topic, QString key) = 0;
  virtual std::unique_ptr<BriefingServerFeed> serverFeed(QString topic) = 0;
};

// Over the backend's "fn_briefing_*" procedures and its realtime connection.
class SupabaseBriefingLiveApi : public BriefingLiveApi {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseBriefingLiveApi(backend::BackendClient* client = nullptr) : client_(client) {}

  QCoro::Task<std::optional<BriefingContext>> context(RaceDayKind kind, QString race, QString mode) override;
  QCoro::Task<LiveResult> enter(RaceDayKind kind, QString race, QString mode) override;
  QCoro::Task<LiveResult> leave(RaceDayKind kind, QString race, QString mode) override;
  QCoro::Task<LiveResult> start(RaceDayKind kind, QString race, QString mode, bool post,
                                std::optional<QDateTime> remindAt) override;
  QCoro::Task<LiveResult> stop(RaceDayKind kind, QString race, QString mode) override;
  QCoro::Task<LiveResult> slide(RaceDayKind kind, QString race, QString mode, QJsonObject report) override;
  QCoro::Task<LiveResult> hand(RaceDayKind kind, QString race, QString mode, bool up) override;
  QCoro::Task<LiveResult> handAck(RaceDayKind kind, QString race, QString mode, QString rk, QString action,
                                  bool pull) override;
  QCoro::Task<LiveResult> ready(RaceDayKind kind, QString race, QString mode, bool ready,
                                std::optional<BriefingChecklist> checklist) override;
  QCoro::Task<LiveResult> radioBack(RaceDayKind kind, QString race) override;
  QCoro::Task<std::optional<BriefingDraft>> draft(RaceDayKind kind, QString race, QString mode) override;
  QCoro::Task<LiveResult> saveDraft(RaceDayKind kind, QString race, QString mode, SlideDeck deck, LightState lights,
                                    DeckInk ink, QSet<QString> slides) override;
  QCoro::Task<LiveResult> save(RaceDayKind kind, QString race, QString mode, BriefingSnapshot snapshot) override;
  QCoro::Task<std::optional<BriefingSnapshot>> replay(RaceDayKind kind, QString race, QString mode) override;

  std::unique_ptr<BriefingChannel> channel(QString topic, QString key) override;
  std::unique_ptr<BriefingServerFeed> serverFeed(QString topic) override;

 private:
  backend::BackendClient& client() const;
  // Awaits one changing procedure into a LiveResult.
  QCoro::Task<LiveResult> res(QString function, QJsonObject args);
  // Awaits one reading procedure; none on any failure.
  QCoro::Task<std::optional<QJsonValue>> read(QString function, QJsonObject args);

  backend::BackendClient* client_;
};

// The user's context channel over a private realtime channel without presence.
class SupabaseMeContextChannel : public MeContextChannel {
 public:
  explicit SupabaseMeContextChannel(backend::BackendClient* client = nullptr);
  ~SupabaseMeContextChannel() override;

  void join(Callback callback, QString userId) override;
  QCoro::Task<> leave() override;

 private:
  backend::BackendClient& client() const;

  backend::BackendClient* client_;
  QPointer<backend::RealtimeChannel> channel_;
  std::unique_ptr<QObject> listeners_;  // the context of the held channel's callbacks
};

}  // namespace qor
