// The room's side of the live briefing: the controller and the deck link,
// following the session, stepping the slides, presenting, replays, polls,
// the checklist, the deck editor and the debrief mail.

#include "app/core/errors/write_outcome.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/briefing_room/live/briefing_debrief.h"
#include "app/features/briefing_room/live/briefing_deck_link.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/live/briefing_sheets.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/widgets/slide_deck_editor.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/team_message/team_message_api.h"
#include "lib/base/async.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/a11y/live_region.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

// Runs the live side of the briefing room: it opens the session controller and the deck link and
// turns their signals and presses into changes of the room's deck, line-up and selection. Changes
// from the session come in through onLive; local ones go out through publish, which passes the
// board on while this user presents. Longer actions are coroutines that wait on a sheet or the
// service, so they hold a weak pointer and check it before touching the room again. presentBusy_
// and debriefBusy_ keep a second start or send from overlapping the first.
QString lineupText(const QList<LiveLineupRider>& lineup) {
  QJsonArray rows;
  for (const LiveLineupRider& rider : lineup) rows.append(rider.toJson());
  return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// Rethrows the stored exception to read its text, so the pointer must not be null; sendDebrief
// calls this only once a failure is set. The match is case-sensitive and the permission test comes
// first, so a text with both "permission" and "limit" gives the permission line. An exception not
// derived from std::exception leaves the text empty and ends at the general line.
QString debriefFailureText(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
  }
  if (text.contains(QStringLiteral("permission")) || text.contains(QStringLiteral("42501")) ||
      text.contains(QStringLiteral("team.message"))) {
    return QStringLiteral("Only the team's owner, managers and captains can send team mail.");
  }
  if (text.contains(QStringLiteral("limit"))) {
    return QStringLiteral("The team has sent 5 messages today \u2014 try again tomorrow.");
  }
  return QStringLiteral("The debrief could not be sent.");
}

}  // namespace

// Does nothing once a controller exists, so it can be called again as data arrives; the mode is
// fixed by the first call that gets through.
void BriefingRoomScreenState::startLive(const BriefingData& data) {
  if (live_ || disposed_) return;
  const QString mode = raceOver(data) ? QStringLiteral("debrief") : QStringLiteral("briefing");
  QPointer<BriefingRoomScreenState> self(this);
  BriefingLiveApi& api = services_.liveApi ? *services_.liveApi : BriefingLiveApi::instance();
  // The clock is a callback, so the controller asks the room for the time when it needs it; with
  // the room gone it gets an invalid QDateTime.
  live_ = std::make_unique<BriefingLiveController>(
      api, kind_, mode, [self]() { return self ? self->now() : QDateTime(); }, id_, services_.userId);
  // Connected before open() starts, so changes made while the session opens already reach onLive.
  connect(live_.get(), &Notifier::changed, this, [this] { onLive(); });
  startDetached(live_->open());
  std::unique_ptr<deck::DeckHubHandle> hub = services_.deckHub ? services_.deckHub() : defaultDeckHub();
  std::unique_ptr<MeContextChannel> channel = services_.contextChannel
                                                  ? services_.contextChannel()
                                                  : std::make_unique<SupabaseMeContextChannel>();
  deckLink_ = std::make_unique<BriefingDeckLink>(
      [self](const QString& action) {
        if (self) self->onDeckPress(action);
      },
      std::move(hub), std::move(channel), services_.userId ? services_.userId : currentDeckUserId());
  startDetached(deckLink_->start(kind_, id_));
}

// Runs on every change of the controller, whatever changed, so each step below compares with what
// the room already holds before acting.
void BriefingRoomScreenState::onLive() {
  if (!live_ || disposed_) return;
  if (const std::optional<QString> message = live_->message()) {
    // Taken out of the controller before it is shown, otherwise the next change would show the
    // same message again.
    live_->setMessage(std::nullopt);
    snack(*message);
  }
  syncRadio();
  onRadio();
  syncOutside();
  // The draft deck is taken once per room. Without the flag a later change signal would put the
  // draft back over slides stepped or edited since.
  if (!draftTaken_ && live_->draftDeck() && live_->canEdit()) {
    draftTaken_ = true;
    deck_ = *live_->draftDeck();
    deckChosen_ = true;
  }
  const BriefingLive& state = live_->live();
  const std::optional<QString> wordRk = state.word() ? std::optional<QString>(state.word()->rk) : std::nullopt;
  // Acts only when the word moves to another rider, so the presenter can select someone else
  // afterwards without the next change pulling the selection back.
  if (wordRk != wordRk_) {
    wordRk_ = wordRk;
    if (state.word() && live_->presentingMe()) {
      if (auto id = idByName(state.word()->name)) selectedId_ = id;
    }
  }
  if (live_->followingSomeone() && !replay_) {
    // A board this user can edit is left alone, so a followed line-up does not replace their own
    // edits; before any data has loaded it is applied.
    if (state.lineup() && (!data_ || !data_->editable)) {
      const QString text = lineupText(*state.lineup());
      // Many changes carry the same line-up; comparing its JSON text with the last one applied
      // avoids laying the board out again for each.
      if (text != followedLineup_) {
        followedLineup_ = text;
        applyLineup(*state.lineup());
      }
    }
    // The deck needs following() as well, which slide() turns off, while the line-up above does
    // not: someone who leafs ahead alone still gets the presenter's line-up.
    if (live_->following() && state.deck() && !(*state.deck() == deck_)) {
      // The direction must be worked out before deck_ is replaced. Going from slide 3 to slide 1
      // gives -1; a changed deck on the same slide gives 1.
      slideDirection_ = state.deck()->current() < deck_.current() ? -1 : 1;
      deck_ = *state.deck();
      deckChosen_ = true;
    }
  }
  notify();
}

// Moves one slide whatever the size of step: anything below 1, zero included, goes back. At either
// end the current index stays the same and the call stops before any feedback or publishing.
void BriefingRoomScreenState::slide(int step) {
  const SlideDeck next = step < 1 ? deck_.previous() : deck_.next();
  if (next.current() == deck_.current()) return;
  slideDirection_ = step < 1 ? -1 : 1;
  deck_ = next;
  // Stepping by hand leaves the presenter's slides; otherwise the next change in onLive would jump
  // back to theirs.
  if (live_ && live_->followingSomeone()) live_->setFollowing(false);
  // The laser stays in hand from slide to slide, while the other ink tools are put down.
  if (inkMode_ != InkMode::laser) inkMode_.reset();
  notify();
  publish(true);
  QorFeedback::instance().selection();
  if (const std::optional<BriefingSlide> current = deck_.currentSlide()) {
    if (host_) {
      // The index counts from zero, so index 0 is read out as "Slide 1".
      announce(host_, QStringLiteral("Slide ") + QString::number(deck_.current() + 1) + QStringLiteral(": ") +
                          current->label());
    }
  }
}

// Passes the room's state to the controller. The draft deck goes first, before the presenter
// check, so slide changes are handed over even when this user is not presenting; the rest is sent
// only by the presenter. The fourth argument is true when the board has no unsaved edits.
void BriefingRoomScreenState::publish(bool slideChanged) {
  if (!live_ || !board_) return;
  if (slideChanged) live_->deckChanged(deck_);
  if (!live_->presentingMe()) return;
  std::optional<QString> focus;
  if (const std::optional<QString> rider = cardRider()) {
    if (const std::optional<LineupRider> known = board_->model().rider(*rider)) focus = known->name;
  }
  live_->publish(deck_, board_->model().draft(), focus, !dirty(), slideChanged);
}

void BriefingRoomScreenState::setLights(const LightState& lights) {
  if (!live_) return;
  QorFeedback::instance().selection();
  live_->setLights(lights);
  publish();
}

void BriefingRoomScreenState::answerHand(const QString& rk, const QString& action) {
  if (!live_) return;
  QorFeedback::instance().selection();
  // The radio setting counts only when the word is given; any other answer passes false.
  startDetached(live_->answerHand(rk, action, action == QStringLiteral("word") && wordOnRadio_));
}

// The busy flag is raised before the sheet opens and held until the start has been answered, so a
// second press in between does nothing. Closing the sheet without an answer lowers it and starts
// nothing.
QCoro::Task<> BriefingRoomScreenState::present() {
  if (!live_ || presentBusy_ || !host_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  presentBusy_ = true;
  notify();
  const bool discord = live_->context() && live_->context()->discord;
  std::optional<PresentAnswer> answer = co_await showPresentSheet(host_, discord, now());
  if (!self || self->disposed_) co_return;
  if (!answer || !live_) {
    presentBusy_ = false;
    notify();
    co_return;
  }
  const bool started = co_await live_->start(answer->post, answer->remindAt);
  if (!self || self->disposed_) co_return;
  presentBusy_ = false;
  if (started) {
    QorFeedback::instance().light();
    // The session has only just begun, so the present deck and board are published at once instead
    // of waiting for the first slide step.
    publish(true);
  }
  notify();
}

void BriefingRoomScreenState::togglePresent() {
  if (!live_ || presentBusy_) return;
  if (live_->presentingMe()) {
    QPointer<BriefingRoomScreenState> self(this);
    presentBusy_ = true;
    notify();
    // The pointer is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while the captures would die with this temporary lambda at the first suspension.
    startDetached([](QPointer<BriefingRoomScreenState> self) -> QCoro::Task<> {
      co_await self->live_->stop();
      if (!self) co_return;
      self->presentBusy_ = false;
      self->notify();
    }(self));
    return;
  }
  startDetached(present());
}

// Starts or stops without the sheet, as a key press has no place to ask: no post and no reminder.
// It shares presentBusy_ with the on-screen button, so the two cannot overlap.
QCoro::Task<> BriefingRoomScreenState::startFromDeck() {
  if (!live_ || presentBusy_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  presentBusy_ = true;
  notify();
  if (live_->presentingMe()) {
    co_await live_->stop();
  } else {
    const bool started = co_await live_->start(false, std::nullopt);
    if (self && !self->disposed_ && started) self->publish(true);
  }
  if (!self) co_return;
  presentBusy_ = false;
  notify();
}

void BriefingRoomScreenState::onDeckPress(const QString& action) {
  if (disposed_ || !live_) return;
  const bool mayEdit = live_->canEdit();
  if (action == QStringLiteral("briefing.next")) {
    slide(1);
  } else if (action == QStringLiteral("briefing.prev")) {
    slide(-1);
  } else if (action == QStringLiteral("briefing.present")) {
    if (live_->context() && live_->context()->presenter) startDetached(startFromDeck());
  } else if (action == QStringLiteral("briefing.pen")) {
    if (!mayEdit) return;
    // Each press moves on: no tool or the laser gives the arrow, the arrow gives the circle, the
    // circle puts the tool away.
    if (inkMode_ == InkMode::arrow) {
      inkMode_ = InkMode::circle;
    } else if (inkMode_ == InkMode::circle) {
      inkMode_.reset();
    } else {
      inkMode_ = InkMode::arrow;
    }
    notify();
  } else if (action == QStringLiteral("briefing.clear")) {
    if (!mayEdit) return;
    const std::optional<BriefingSlide> current = deck_.currentSlide();
    // With no current slide the ink of the "board" id is cleared.
    live_->clearInk(current ? current->id : QStringLiteral("board"));
  } else if (action == QStringLiteral("briefing.hand")) {
    if (live_->live().presenting()) startDetached(live_->toggleHand());
  } else if (action == QStringLiteral("briefing.word")) {
    if (!live_->presentingMe()) return;
    const std::optional<LiveWord>& word = live_->live().word();
    for (const HandEntry& hand : live_->live().board().hands) {
      // Skips the rider who has the word now and gives it to the first other hand. With hands a,
      // b, c and the word at a, b gets it; with only a raised, nothing happens.
      if (word && word->rk == hand.rk) continue;
      answerHand(hand.rk, QStringLiteral("word"));
      return;
    }
  } else if (action == QStringLiteral("briefing.ready")) {
    // Flips the ready mark alone; no checklist is sent, unlike from the checklist sheet.
    startDetached(live_->setReady(!live_->ready(), std::nullopt));
  } else if (action != QStringLiteral("open.briefing")) {
    // "open.briefing" is left out above because this room is already open. Other actions are tried
    // as routes, and those without one are ignored.
    if (const std::optional<QString> route = deckOpenRoute(action, kind_, id_)) {
      if (host_) {
        if (routing::Router* router = routing::Router::of(host_)) startDetached(router->push(*route));
      }
    }
  }
}

QCoro::Task<> BriefingRoomScreenState::openReplay() {
  if (!live_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  // The replay shows the saved line-up in place of the board: unsaved edits ask first.
  if (dirty()) {
    const bool discard = co_await UnsavedChangesGuard::confirmDiscardChanges(host_);
    if (!self || self->disposed_ || !discard || !self->live_) co_return;
  }
  std::optional<BriefingSnapshot> snapshot = co_await live_->replay();
  if (!self || self->disposed_) co_return;
  if (!snapshot) {
    snack(QStringLiteral("There is no saved briefing yet."));
    co_return;
  }
  replay_ = snapshot;
  // The deck opens on its board slide, and replay_ is already set, so onLive stops laying a
  // followed line-up or deck over the replay. An empty saved line-up leaves the board as it is.
  deck_ = snapshot->deck.goTo(QStringLiteral("board"));
  if (!snapshot->lineup.isEmpty()) applyLineup(snapshot->lineup);
  notify();
}

void BriefingRoomScreenState::closeReplay() {
  replay_.reset();
  deckChosen_ = false;
  // The replay may have replaced the line-up, so the last followed text is forgotten; otherwise an
  // unchanged live line-up would compare equal and not be applied again.
  followedLineup_.clear();
  notify();
  startDetached(load());
}

QCoro::Task<> BriefingRoomScreenState::askPoll() {
  if (!live_ || !host_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  std::optional<PollAnswer> answer = co_await showPollSheet(host_);
  // The controller is checked again as well as the room, since either may have gone while the
  // sheet was open.
  if (!self || self->disposed_ || !answer || !self->live_) co_return;
  live_->startPoll(answer->question, answer->options);
  QorFeedback::instance().light();
}

QCoro::Task<> BriefingRoomScreenState::checklist() {
  if (!live_ || !host_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  std::optional<ChecklistAnswer> answer = co_await showChecklistSheet(host_, live_->checklist(), live_->ready());
  if (!self || self->disposed_ || !answer || !self->live_) co_return;
  co_await live_->setReady(answer->ready, answer->checklist);
}

void BriefingRoomScreenState::editDeck() {
  if (!host_) return;
  QPointer<BriefingRoomScreenState> self(this);
  // Each change applies to the room's deck as it is now, so a slide step made
  // while the sheet is open is not undone by the editor's older copy.
  SlideDeckEditor::show(
      host_, deck_, [self]() { return self ? self->deck_ : SlideDeck(); },
      [self](const SlideDeck& deck) {
        if (!self || self->disposed_) return;
        self->deck_ = deck;
        self->notify();
        // Editor changes count as slide changes, so the controller gets the new deck even when
        // this user is not presenting.
        self->publish(true);
      });
}

QCoro::Task<> BriefingRoomScreenState::sendDebrief() {
  if (debriefBusy_ || !data_ || !board_ || !data_->day.teamId || !host_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  // Copied before the first wait, as data_ may be replaced or reset while the sheet is open.
  const QString teamId = *data_->day.teamId;
  debriefBusy_ = true;
  notify();
  // A text kept from a failed send comes back as it was left.
  const QString prepared = debriefDraft_ ? *debriefDraft_ : debriefMailText(*data_, extras_, deck_, *board_);
  std::optional<QString> text = co_await showDebriefMailSheet(host_, prepared);
  if (!self || self->disposed_) co_return;
  if (!text) {
    debriefBusy_ = false;
    notify();
    co_return;
  }
  // settle hands back a result instead of throwing, so the three outcomes below, sent, unknown and
  // failed, can be told apart and debriefBusy_ is lowered for each.
  auto sent = co_await settle(TeamMessageApi::instance().send(teamId, MessageAudience::team, *text, false));
  if (!self || self->disposed_) co_return;
  debriefBusy_ = false;
  if (!sent.failure) {
    debriefDraft_.reset();
    snack(QStringLiteral("Debrief sent \u00b7 ") + sent.value->summary());
  } else if (writeOutcomeUnknown(sent.failure)) {
    // The answer was lost: the mail may have gone out, so it is not offered
    // for a second send as if it had failed.
    debriefDraft_.reset();
    snack(QStringLiteral("The outcome is unknown: the debrief may have been sent. Check the team's mail before "
                         "sending it again."));
  } else {
    debriefDraft_ = *text;
    snack(debriefFailureText(sent.failure));
  }
  notify();
}

}  // namespace qor
