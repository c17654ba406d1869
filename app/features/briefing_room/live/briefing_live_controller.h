#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/live/briefing_lights.h"
#include "app/features/briefing_room/live/briefing_live_models.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/live/briefing_live_state.h"
#include "app/features/briefing_room/live/briefing_poll.h"
#include "app/features/briefing_room/models/briefing_slides.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

struct LineupDraft;

// One user's part in the live briefing of one race: it reads the user's view
// of the briefing, joins the briefing channel and the server feed, and then
// presents (publishes deck, line-up, ink, lights and laser, runs polls,
// answers hands), follows (applies the presenter's events to `live`) or
// prepares (edits deck, ink and lights as a draft saved three seconds after
// the last change). It also carries the rider's own actions. Every change of
// what it exposes notifies; the screen shows `message` when one is set.
//
// Timers run on the app's clock: a state message goes out 150 ms after the
// last publish and a draft save 3 s after the last own change (at once on
// close); each laser segment goes out as the ink layer hands it over.
class BriefingLiveController : public Notifier {
  Q_OBJECT
 public:
  static constexpr Millis kPublishDelay{150};
  static constexpr Millis kDraftDelay{3000};

  using NowFn = std::function<QDateTime()>;

  // `api` (not owned) must outlive the controller. `mode` is "briefing" or
  // "debrief". `now` is the screen's clock. `userId`: the signed-in user's
  // id, which users without a rider key present under ("me:" and the id);
  // the app's signed-in user when none.
  BriefingLiveController(BriefingLiveApi& api, RaceDayKind kind, QString mode, NowFn now, QString raceId,
                         std::optional<QString> userId = std::nullopt, QObject* parent = nullptr);
  ~BriefingLiveController() override;

  RaceDayKind kind() const { return kind_; }
  const QString& mode() const { return mode_; }
  const QString& raceId() const { return raceId_; }

  // --- what the screen and panels read ---
  const std::optional<BriefingContext>& context() const { return context_; }
  const BriefingLive& live() const { return live_; }
  bool handUp() const { return handUp_; }
  bool ready() const { return ready_; }
  const BriefingChecklist& checklist() const { return checklist_; }
  // Written by the screen only; the controller never reads it.
  bool following() const { return following_; }
  void setFollowing(bool following);
  // A one-shot line for the user; the screen shows it and clears it
  // (clearing notifies nobody, so a listener may clear it while notified).
  const std::optional<QString>& message() const { return message_; }
  void setMessage(std::optional<QString> message);
  void clearMessage() { setMessage(std::nullopt); }
  const std::optional<SlideDeck>& draftDeck() const { return draftDeck_; }
  const std::optional<QDateTime>& draftSavedAt() const { return draftSavedAt_; }
  bool savingDraft() const { return savingDraft_; }
  const std::optional<BriefingPoll>& poll() const { return poll_; }
  const std::optional<int>& myPollAnswer() const { return myPollAnswer_; }
  // A hand, ready or start call is under way: the same toggle does nothing until it answers.
  bool handBusy() const { return handBusy_; }
  bool readyBusy() const { return readyBusy_; }
  bool starting() const { return starting_; }
  bool isOpen() const { return channel_ != nullptr; }
  bool isClosed() const { return closed_; }
  // Tests: how many rooms of this user's briefing this app holds open.
  static int openRoomsForTesting(const QString& userId, RaceDayKind kind, const QString& raceId, const QString& mode);

  // --- derived ---
  // The user presents: somebody presents under the user's key (the rider
  // key, or "me:" and the user id without one).
  bool presentingMe() const;
  bool followingSomeone() const;
  bool canEdit() const;
  LightState lights() const;
  DeckInk ink() const;
  qint64 present() const;
  bool draftDirty() const;
  std::optional<PollTally> pollTally() const;
  // The slides whose own ink changed since it was last saved.
  QSet<QString> dirtySlides() const;
  // The key under which this user is present and presents.
  QString selfKey() const;

  // --- session ---
  QCoro::Task<> open();
  QCoro::Task<> refresh();
  // Leaves the briefing: a raised hand goes down, a presentation of the user's
  // stops, the user leaves the bus and the channels close. The backend calls
  // run on by themselves.
  QCoro::Task<> close();
  // Every live briefing `userId` holds open in this app leaves it as `close`
  // does, while the session still holds (before a sign-out): all rooms at
  // once, each room's calls (hand down, stop, leave) sent together and
  // awaited at most `kBeforeSignOutLimit`, then its channels close.
  static QCoro::Task<> leaveAll(QString userId);

  // --- presenting ---
  QCoro::Task<bool> start(bool post, std::optional<QDateTime> remindAt = std::nullopt);
  QCoro::Task<> stop();
  void publish(const SlideDeck& deck, const LineupDraft& lineup, const std::optional<QString>& focus, bool saved,
               bool slideChanged);
  void deckChanged(const SlideDeck& deck);

  // --- rider actions ---
  QCoro::Task<> toggleHand();
  QCoro::Task<> setReady(bool ready, std::optional<BriefingChecklist> checklist = std::nullopt);
  QCoro::Task<> answerHand(QString rk, QString action, bool pull);
  QCoro::Task<> radioBack();

  // --- polls ---
  void startPoll(const QString& question, const QStringList& options);
  void closePoll();
  void answerPoll(int index);

  // --- ink, laser and lights ---
  void addInk(const QString& slide, const InkStroke& stroke);
  void undoInk(const QString& slide);
  void eraseInk(const QString& slide, const QSet<QString>& ids);
  void clearInk(const QString& slide);
  void laser(const PenStroke& segment);
  void setLights(const LightState& lights);

  // --- draft and snapshot ---
  // One save runs at a time: a save asked for meanwhile runs once after it,
  // on the time stamps that save brought back, and answers with its result.
  QCoro::Task<bool> saveDraft(std::optional<SlideDeck> deck = std::nullopt, bool quiet = true);
  QCoro::Task<bool> save(SlideDeck deck, LineupDraft lineup, bool saved);
  QCoro::Task<std::optional<BriefingSnapshot>> replay();

 private:
  struct FollowUp {
    Completer<bool> done;
    std::optional<SlideDeck> deck;
    bool quiet = true;
  };

  void onEvent(const QString& event, const QJsonObject& payload);
  void onPoll(const QJsonObject& payload);
  void onJoined();
  void onSubscribed();
  void inkChanged(const QString& slide, const QJsonObject& change);
  void schedule();
  void sendState();
  void sendLaser();
  void send(const QString& event, const QJsonObject& payload);
  // The session ended or someone else took it: this client presents no more.
  void endOwnSession();
  // The shared board a changing call answered with, when it carries one.
  void takeBoard(const LiveResult& result);
  QCoro::Task<bool> runDraftSave(std::optional<SlideDeck> deck, bool quiet);
  void takeContext(const BriefingContext& context);
  QDateTime nowTime() const;
  void disconnectAll();

  BriefingLiveApi& api_;
  const RaceDayKind kind_;
  const QString mode_;
  const NowFn now_;
  const QString raceId_;
  std::optional<QString> userId_;

  std::optional<BriefingContext> context_;
  BriefingLive live_ = BriefingLive::initial();
  bool handUp_ = false;
  bool ready_ = false;
  BriefingChecklist checklist_;
  bool following_ = true;
  std::optional<QString> message_;
  std::optional<SlideDeck> draftDeck_;
  std::optional<QDateTime> draftSavedAt_;
  bool savingDraft_ = false;
  std::optional<BriefingPoll> poll_;
  std::optional<int> myPollAnswer_;

  std::unique_ptr<BriefingChannel> channel_;
  std::unique_ptr<BriefingServerFeed> serverFeed_;
  QList<QMetaObject::Connection> connections_;
  bool channelSubscribed_ = false;
  bool feedSubscribed_ = false;
  // Events of the server feed handled so far: a refresh whose read they crossed reads again.
  quint64 feedEventCount_ = 0;
  quint64 refreshGeneration_ = 0;
  // The user's own session, hand and ready changes that went through: a refresh whose read they crossed reads again.
  quint64 ownChanges_ = 0;
  // Closes; `waitForBackend` awaits the hand, stop and leave calls too.
  QCoro::Task<> closeNow(bool waitForBackend);

  bool closed_ = false;
  bool opening_ = false;
  // Set by a start that succeeded (or a context that says so), cleared by
  // stop, "end" and another presenter's "live": close stops such a session.
  bool iPresent_ = false;
  // This controller counts among the user's open rooms of this briefing
  // (`roomKey_`): only the last of them to close ends the user's session and
  // leaves the bus, so a presenter who comes back to the room (a new room
  // built before the old one has gone) goes on presenting.
  bool counted_ = false;
  QString roomKey_;
  bool handBusy_ = false;
  bool readyBusy_ = false;
  bool starting_ = false;

  qint64 seq_ = 0;
  std::optional<QJsonObject> lastState_;
  TimerHandle publishTimer_;

  DeckInk ownInk_;
  LightState ownLights_ = LightState::defaults();
  // Own changes per slide, and the count each slide's last successful save
  // carried: a slide is dirty while the first is ahead of the second, so a
  // stroke drawn while its slide's save runs is saved by the next one.
  QHash<QString, quint64> inkChanges_;
  QHash<QString, quint64> inkSaved_;
  quint64 deckChanges_ = 0;
  quint64 deckSaved_ = 0;
  std::optional<SlideDeck> lastDeck_;
  TimerHandle draftTimer_;
  std::optional<FollowUp> followUp_;

  int pollCounter_ = 0;
};

}  // namespace qor
