// The room's side of editing the whiteboard: which operation each gesture
// reaches, override reasons, what the user is told after a move, the
// checked save and the room's keyboard.

#include "app/core/moments/qor_feedback.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_state.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"

namespace qor {

namespace {

constexpr Micros kSavedNoteFor{3'000'000};

// A role or a route point is not a place, so dropping a rider there asks for no override reason.
bool isPlace(const MagnetZone& zone) {
  return std::holds_alternative<StarterZone>(zone) || std::holds_alternative<ReserveZone>(zone);
}

}  // namespace

std::optional<BoardInteraction> BriefingRoomScreenState::interaction(bool immediateDrag) const {
  if (!data_ || !data_->editable) return std::nullopt;
  // The callbacks change the state although this method is const, hence the const_cast, and they
  // may be called after the state is gone, hence the QPointer.
  QPointer<BriefingRoomScreenState> self(const_cast<BriefingRoomScreenState*>(this));
  BoardInteraction out;
  out.onDrop = [self](const QString& riderId, const MagnetZone& zone) {
    if (self) startDetached(self->drop(riderId, zone));
  };
  out.onTapMagnet = [self](const QString& riderId) {
    if (self) self->tapMagnet(riderId);
  };
  out.onTapZone = [self](const MagnetZone& zone) {
    if (self) self->tapZone(zone);
  };
  out.immediateDrag = immediateDrag;
  const QList<MagnetZone> zones = board_ ? board_->zones() : QList<MagnetZone>();
  if (cursor_ >= 0 && cursor_ < zones.size()) out.focusedZone = zones[cursor_];
  return out;
}

// Takes its arguments by value: as a coroutine it can outlive the caller's variables, and
// afterDrop() clears the armedId_ that some callers pass.
QCoro::Task<> BriefingRoomScreenState::drop(QString riderId, MagnetZone zone) {
  if (!board_ || !data_ || !data_->editable) co_return;
  const std::optional<LineupRider> rider = board_->model().rider(riderId);
  const std::optional<MagnetZone> from = zoneOf(riderId);
  // A reason is asked for when a rider who cannot race goes from the bench to a starter or reserve
  // place on a stage board and has no non-blank reason yet. Moving the same rider from starter 3
  // to reserve 1 does not ask, because the move does not start on the bench.
  const bool needsReason = isPlace(zone) && from && std::holds_alternative<BenchZone>(*from) && rider &&
                           data_->kind == BoardKind::stage && rider->cannotRace() &&
                           (!rider->overrideReason || rider->overrideReason->trimmed().isEmpty());
  if (!needsReason) {
    afterDrop(riderId, zone, board_->drop(riderId, zone));
    co_return;
  }
  co_await dropWithReason(std::move(riderId), std::move(zone), *rider);
}

QCoro::Task<> BriefingRoomScreenState::dropWithReason(QString riderId, MagnetZone zone, LineupRider rider) {
  QPointer<BriefingRoomScreenState> self(this);
  // The drop goes on only onto the board it was made on: a reload or a
  // presenter's line-up that replaced it meanwhile ends it.
  MagnetBoard* const before = board_.get();
  std::optional<QString> reason = co_await showOverrideDialog(host_, rider);
  // The room goes on running while the dialog is open, so what drop() checked must be checked
  // again. `self` comes first, since no member may be touched once the state is gone.
  if (!self || self->disposed_) co_return;
  if (!reason || board_.get() != before || !data_ || !data_->editable) {
    armedId_.reset();
    notify();
    co_return;
  }
  const BoardOutcome outcome = board_->drop(riderId, zone);
  // Set before afterDrop(), so that the placement and its reason are both there when it notifies
  // and publishes.
  board_->model().setOverride(riderId, *reason);
  afterDrop(riderId, zone, outcome);
}

// Common end of both drop paths. A refused drop still disarms the magnet, selects the rider and
// shows its message, if any; publishing, feedback and the spoken announcement need outcome.ok.
void BriefingRoomScreenState::afterDrop(const QString& riderId, const MagnetZone& zone, const BoardOutcome& outcome) {
  armedId_.reset();
  selectedId_ = riderId;
  notify();
  if (outcome.ok) {
    publish();
    QorFeedback::instance().selection();
    if (host_) announce(host_, magnetName(name(riderId)) + QStringLiteral(": ") + zoneWords(zone));
  }
  if (outcome.message) snack(*outcome.message);
}

// With rider A armed, tapping rider B on starter 2 drops A on starter 2 rather than arming B.
// Tapping A itself again disarms it.
void BriefingRoomScreenState::tapMagnet(const QString& riderId) {
  if (armedId_ && *armedId_ != riderId) {
    if (const std::optional<MagnetZone> target = zoneOf(riderId)) {
      const QString lifted = *armedId_;
      startDetached(drop(lifted, *target));
    }
    return;
  }
  armedId_ = armedId_ == riderId ? std::nullopt : std::optional<QString>(riderId);
  selectedId_ = riderId;
  notify();
  publish();
  if (armedId_) QorFeedback::instance().selection();
}

void BriefingRoomScreenState::tapZone(const MagnetZone& zone) {
  if (armedId_) dropArmedOn(zone);
}

void BriefingRoomScreenState::dropArmedOn(const MagnetZone& zone) {
  if (!armedId_) return;
  startDetached(drop(*armedId_, zone));
}

// Places count from 1 while the lists count from 0: the first starter is StarterZone 1. An id
// found in neither list gives the bench, even if it belongs to no rider; drop() looks the rider up
// separately.
std::optional<MagnetZone> BriefingRoomScreenState::zoneOf(const QString& riderId) const {
  if (!board_) return std::nullopt;
  const LineupDraft& draft = board_->model().draft();
  for (qsizetype i = 0; i < draft.starters.size(); ++i) {
    if (draft.starters[i].riderId() == riderId) return StarterZone{qint64(i) + 1};
  }
  for (qsizetype i = 0; i < draft.reserves.size(); ++i) {
    if (draft.reserves[i].riderId() == riderId) return ReserveZone{qint64(i) + 1};
  }
  return BenchZone{};
}

// The reverse of zoneOf(), with the place checked against the list. The bench answers with its
// first unpicked rider, and role and point zones with none, so Enter does nothing on those unless
// a magnet is armed.
std::optional<QString> BriefingRoomScreenState::riderAt(const MagnetZone& zone) const {
  if (!board_) return std::nullopt;
  const LineupDraft& draft = board_->model().draft();
  if (const auto* starter = std::get_if<StarterZone>(&zone)) {
    if (starter->place >= 1 && starter->place <= draft.starters.size()) return draft.starters[starter->place - 1].riderId();
    return std::nullopt;
  }
  if (const auto* reserve = std::get_if<ReserveZone>(&zone)) {
    if (reserve->place >= 1 && reserve->place <= draft.reserves.size()) return draft.reserves[reserve->place - 1].riderId();
    return std::nullopt;
  }
  if (std::holds_alternative<BenchZone>(zone)) {
    const QList<LineupRider> free = board_->model().unpicked();
    if (!free.isEmpty()) return free.first().riderId;
  }
  return std::nullopt;
}

QString BriefingRoomScreenState::zoneWords(const MagnetZone& zone) const {
  if (const auto* starter = std::get_if<StarterZone>(&zone)) return QStringLiteral("starter ") + QString::number(starter->place);
  if (const auto* reserve = std::get_if<ReserveZone>(&zone)) return QStringLiteral("reserve ") + QString::number(reserve->place);
  if (const auto* role = std::get_if<RoleZone>(&zone)) return raceRoleLabel(role->role);
  if (const auto* point = std::get_if<PointZone>(&zone)) {
    if (board_) {
      if (const std::optional<BoardKeyPoint> found = board_->route().point(point->pointId)) return found->label;
    }
    return QStringLiteral("route point");
  }
  return QStringLiteral("on the bench");
}

QString BriefingRoomScreenState::name(const QString& riderId) const {
  return data_ ? data_->nameOf(riderId) : QStringLiteral("Rider");
}

void BriefingRoomScreenState::applyLineup(const QList<LiveLineupRider>& lineup) {
  if (!data_ || !board_) return;
  const RaceDayData day = raceWithLineup(data_->day, lineup);
  BriefingData readOnly = BriefingData::readOnly(day, data_->startsAt, data_->route, data_->laps, data_->reason);
  readOnly.editable = false;
  // Copied first, because rebuildBoard() replaces the board the route is read from.
  const WhiteboardRoute route = board_->route();
  data_ = std::move(readOnly);
  rebuildBoard(*data_, route);
  // The applied line-up becomes the saved baseline, so it does not stand as an unsaved edit.
  savedFingerprint_ = board_->model().draft().fingerprint();
}

// Asks for missing reasons, sends the draft, then records the result. It returns at once when
// nothing is unsaved or another save is being sent.
QCoro::Task<> BriefingRoomScreenState::save() {
  if (!data_ || !board_ || !dirty() || saving_) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  MagnetBoard* const board = board_.get();
  for (const LineupPick& pick : board_->model().draft().missingOverrides()) {
    std::optional<QString> reason = co_await showOverrideDialog(host_, pick.rider, pick.overrideReason);
    // Cancelling one dialog ends the save before anything is sent; reasons already entered stay on
    // the draft.
    if (!self || self->disposed_ || !reason || self->board_.get() != board) co_return;
    board_->model().setOverride(pick.riderId(), *reason);
  }
  saving_ = true;
  notify();
  // What is sent is this copy: edits made while the save runs stay unsaved.
  const BriefingData data = *data_;
  const LineupDraft sent = board_->model().draft();
  // baseFingerprint_ goes along for the check; on a conflict both fingerprints stay as they were.
  // settle() hands back a failure as a value, so saving_ is still cleared below.
  auto result = co_await settle(roomApi().saveChecked(data, sent, baseFingerprint_));
  if (!self || self->disposed_) co_return;
  if (result.failure) {
    snack(briefingSaveFailedText(result.failure));
  } else if (result.value->kind == BriefingSaveResult::Kind::conflict) {
    conflict_ = true;
  } else {
    // A board replaced meanwhile (a reload, a presenter's line-up) keeps its own fingerprints.
    if (board_.get() == board) savedFingerprint_ = result.value->fingerprint;
    baseFingerprint_ = result.value->fingerprint;
    QorFeedback::instance().light();
    // Without this, a save 2 seconds after another would lose its note after 1 second, when the
    // first timer fires.
    savedNoteTimer_.cancel();
    savedNote_ = data.day.lineupPublished ? QStringLiteral("Line-up saved \u00b7 riders notified")
                                          : QStringLiteral("Line-up saved");
    savedNoteTimer_ = clock().singleShot(kSavedNoteFor, [self] {
      if (!self || self->disposed_) return;
      self->savedNote_.reset();
      self->notify();
    });
    publish();
  }
  saving_ = false;
  notify();
}

// ---- keyboard ----

bool BriefingRoomScreenState::cursorValid() const {
  return board_ && cursor_ >= 0 && cursor_ < board_->zones().size();
}

std::optional<QString> BriefingRoomScreenState::keyTarget() const {
  if (armedId_) return armedId_;
  if (!cursorValid()) return std::nullopt;
  return riderAt(board_->zones()[cursor_]);
}

// Needs a board with at least one zone, or the modulo divides by zero; onKey() checks that first.
// With 10 zones, 9 steps forward to 0 and 0 steps back to 9; adding n - 1 avoids a negative
// operand. The size of `step` is ignored, its sign decides.
void BriefingRoomScreenState::cursorStep(int step) {
  const int n = int(board_->zones().size());
  const int c = cursor_ >= 0 ? cursor_ : 0;
  cursor_ = step > 0 ? (c + 1) % n : (c + n - 1) % n;
  notify();
}

// True means the key was used up. The order of the tests sets who gets a shared key: Escape first
// leaves the big screen, then puts the pen away, then disarms a magnet, one step per press. During
// the entrance a key press just skips the motion.
bool BriefingRoomScreenState::onKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  if (motion_ && motion_->enter() < 1) {
    motion_->skip();
    return true;
  }
  const int key = event.key();
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool chord = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (key == Qt::Key_PageDown || (key == Qt::Key_Right && bigScreen_)) {
    slide(1);
    return true;
  }
  if (key == Qt::Key_PageUp || (key == Qt::Key_Left && bigScreen_)) {
    slide(-1);
    return true;
  }
  if (key == Qt::Key_Escape && bigScreen_) {
    setBigScreen(false);
    return true;
  }
  // The light and pen letters are plain keys: with Ctrl, Alt or Meta they
  // belong to the app's own shortcuts.
  if (live_ && live_->canEdit() && !chord) {
    const LightState now = lights();
    switch (key) {
      case Qt::Key_BracketLeft: setLights(now.dimmer(-1)); return true;
      case Qt::Key_BracketRight: setLights(now.dimmer(1)); return true;
      case Qt::Key_C: setLights(now.withCinema(!now.cinema())); return true;
      case Qt::Key_L: setLights(now.nextLed()); return true;
      case Qt::Key_B: setLights(now.nextBlinds()); return true;
      case Qt::Key_S: setLights(now.withSpot(!now.spot())); return true;
      case Qt::Key_Period:
        setInkMode(inkMode_ == InkMode::laser ? std::nullopt : std::optional<InkMode>(InkMode::laser));
        return true;
      case Qt::Key_Escape:
        // With no pen active, Escape goes on to the board's keys below.
        if (inkMode_) {
          setInkMode(std::nullopt);
          return true;
        }
        break;
      default: break;
    }
  }
  // From here on the zones are not empty, which cursorStep() and the cursor's start at 0 rely on.
  if (!data_ || !data_->editable || bigScreen_ || !board_ || board_->zones().isEmpty()) return false;
  const QList<MagnetZone> zones = board_->zones();
  switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down: cursorStep(1); return true;
    case Qt::Key_Left:
    case Qt::Key_Up: cursorStep(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // The first press just sets the cursor on zone 0; no magnet is lifted or dropped until the
      // next one.
      if (!cursorValid()) {
        cursor_ = 0;
        notify();
      } else if (armedId_) {
        dropArmedOn(zones[cursor_]);
      } else if (const std::optional<QString> rider = riderAt(zones[cursor_])) {
        tapMagnet(*rider);
      }
      return true;
    case Qt::Key_Escape:
      armedId_.reset();
      notify();
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (const std::optional<QString> target = keyTarget()) startDetached(drop(*target, BenchZone{}));
      return true;
    default: break;
  }
  // Digits by their label: the top row's count, the number pad's do not.
  if (!(mods & Qt::KeypadModifier)) {
    bool isNumber = false;
    const int digit = event.text().toInt(&isNumber);
    // Digit 1 is kRoles[0], the leader, and 3 is kRoles[2], the climber. With no armed magnet and
    // no rider under the cursor the digit is not used up.
    if (isNumber && digit >= 1 && digit <= 8) {
      const std::optional<QString> target = keyTarget();
      if (!target) return false;
      static constexpr RaceRole kRoles[] = {RaceRole::leader,     RaceRole::sprinter,  RaceRole::climber,
                                            RaceRole::rouleur,    RaceRole::domestique, RaceRole::breakaway,
                                            RaceRole::free,       RaceRole::roadCaptain};
      startDetached(drop(*target, RoleZone{kRoles[digit - 1]}));
      return true;
    }
  }
  return false;
}

}  // namespace qor
