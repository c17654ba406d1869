/*
 * Runs one briefing room from its start to its disposal: coroutines load the briefing, its extras
 * and the bus plates independently, and each notifies the views when its part is in. The briefing
 * and the plates can arrive in either order, so applyLoad() and loadPlates() both call
 * buildLogos(), syncOutside() and syncRadio(), which return early until what they need is there.
 * After a wait, the coroutines that write members first check that the object still exists and is
 * not disposed; a generation number or a key drops outdated answers. The getters at the end derive
 * what the views show from the board, the live session and the replay.
 */
#include "app/features/briefing_room/room/briefing_room_state.h"

#include "app/core/config/app_flags.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/stages/stage_profile.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/briefing_room/live/briefing_deck_link.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/logo_atlas.h"
#include "app/features/briefing_room/scene/plate_lights.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/routing/router.h"
#include "lib/base/async.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"

#include <QApplication>
#include <QJsonDocument>

namespace qor {

namespace {

constexpr qint64 kDebriefAfterSeconds = 7200;
constexpr Micros kLogoWait{8'000'000};

}  // namespace

bool briefingRoomEnabled() { return AppFlags::instance().isOn(AppFlag::briefingRoom); }

BriefingRoomScreenState::BriefingRoomScreenState(RaceDayKind kind, QString id, QWidget* host, Services services,
                                                 QObject* parent)
    : Notifier(parent),
      kind_(kind),
      id_(std::move(id)),
      host_(host),
      services_(std::move(services)),
      deck_(SlideDeck::standard()) {}

BriefingRoomScreenState::~BriefingRoomScreenState() { dispose(); }

BriefingRoomApi& BriefingRoomScreenState::roomApi() const {
  return services_.roomApi ? *services_.roomApi : BriefingRoomApi::instance();
}

void BriefingRoomScreenState::initState() {
  if (started_ || disposed_) return;
  started_ = true;
  startDetached(load());
  startDetached(loadPlates());
  BusAmbience::instance().enter();
  lifecycle_ = AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed && live_) startDetached(live_->refresh());
  });
}

// Called by the screen and again by the destructor, so the flag makes the second call do nothing.
// It is set before anything is torn down, so that a coroutine or callback that resumes from here
// on stops at its own check.
void BriefingRoomScreenState::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Pairs with enter() in initState(); a room that was never started must not take another room's
  // count away.
  if (started_) BusAmbience::instance().leave();
  if (radio_) {
    // Another holder may keep the presence alive and notifying, so dropping this room's reference
    // alone would not end the calls to onRadio().
    disconnect(radioListener_);
    radio_.reset();  // the shared presence goes with its last holder
  }
  if (speakingRequest_) {
    speakingRequest_->stop();
    speakingRequest_->dispose();
    speakingRequest_.reset();
  }
  if (motion_) {
    motion_->deleteLater();
    motion_ = nullptr;
  }
  savedNoteTimer_.cancel();
  disconnect(lifecycle_);
  if (live_) {
    // release() empties live_ at once, so code that tests it sees no session while the close is
    // still running. The deleter uses deleteLater(), so the controller is not destroyed in the
    // middle of one of its own calls.
    std::shared_ptr<BriefingLiveController> live(live_.release(), [](BriefingLiveController* c) { c->deleteLater(); });
    live->disconnect(this);
    // The close awaits the backend; the controller lives until it ends.
    startDetached([](std::shared_ptr<BriefingLiveController> c) -> QCoro::Task<> { co_await c->close(); }(live));
  }
  if (deckLink_) {
    std::shared_ptr<BriefingDeckLink> link(deckLink_.release(), [](BriefingDeckLink* l) { l->deleteLater(); });
    startDetached([](std::shared_ptr<BriefingDeckLink> l) -> QCoro::Task<> { co_await l->dispose(); }(link));
  }
}

// ---- loading ----

QCoro::Task<> BriefingRoomScreenState::load() {
  QPointer<BriefingRoomScreenState> self(this);
  // Say a first load takes 1 and a Retry takes 2: when the first resumes it finds 2 and leaves
  // without touching anything, not even loading_, which now belongs to the second.
  const quint64 generation = ++loadGeneration_;
  const RaceDayKind kind = kind_;
  const QString id = id_;
  loading_ = true;
  notify();
  std::optional<BriefingData> loaded;
  std::optional<TeamIdentity> identity;
  std::exception_ptr error;
  try {
    loaded = co_await roomApi().load(kind, id);
  } catch (...) {
    error = std::current_exception();
  }
  // self has to be tested first: the object may have gone during the wait, and then no member may
  // be read, loadGeneration_ included.
  if (!self || self->disposed_ || generation != self->loadGeneration_) co_return;
  if (error) {
    loadError_ = error;
    loading_ = false;
    notify();
    co_return;
  }
  if (loaded && loaded->day.teamId) {
    auto fetched = co_await settle(TeamIdentityService::instance().fetchIdentity(*loaded->day.teamId));
    if (!self || self->disposed_ || generation != self->loadGeneration_) co_return;
    // An identity that cannot be fetched does not fail the load; it stays empty and applyLoad()
    // makes a fallback from the team's name.
    if (!fetched.failure && fetched.value) identity = *fetched.value;
  }
  applyLoad(std::move(loaded), std::move(identity));
}

// Takes over an answer in one go, without a wait in between, so the views never see new data
// beside an old board. An empty `loaded` is a valid answer too: it clears data_ and the error,
// which the screen shows as a race that is not there.
void BriefingRoomScreenState::applyLoad(std::optional<BriefingData> loaded, std::optional<TeamIdentity> identity) {
  data_ = std::move(loaded);
  loadError_ = nullptr;
  loading_ = false;
  if (identity) {
    identity_ = std::move(identity);
  } else {
    const std::optional<QString> teamName = data_ ? data_->day.teamName : std::nullopt;
    identity_ = TeamIdentity::fallback(teamName && !teamName->trimmed().isEmpty() ? *teamName : QStringLiteral("Team"));
  }
  if (data_) {
    conflict_ = false;
    const WhiteboardRoute route =
        data_->route ? WhiteboardRoute::fromProfile(buildStageProfile(*data_->route, int(data_->laps)))
                     : WhiteboardRoute::empty();
    rebuildBoard(*data_, route);
    // Must follow rebuildBoard(): dirty() compares the draft with this fingerprint, so the new
    // board starts out as unedited.
    savedFingerprint_ = board_->model().draft().fingerprint();
    baseFingerprint_ = savedFingerprint_;
  }
  // The views hear of the data first, so the page that fits it is in place when the focus is asked
  // for.
  notify();
  Q_EMIT focusWanted();
  if (!data_) return;
  // A copy keeps the extras and the live session on the same briefing even if a later load
  // replaces data_.
  const BriefingData loadedData = *data_;
  startDetached(loadExtras(loadedData));
  startLive(loadedData);
  startDetached(buildLogos());
  syncOutside();
  syncRadio();
}

// Replaces the board together with any unsaved edits on it. The armed magnet is let go because its
// rider may not be on the new board; selectedId_ is left as it was.
void BriefingRoomScreenState::rebuildBoard(const BriefingData& data, const WhiteboardRoute& route) {
  board_ = std::make_unique<MagnetBoard>(data.model(), route);
  armedId_.reset();
}

QCoro::Task<> BriefingRoomScreenState::loadExtras(BriefingData data) {
  QPointer<BriefingRoomScreenState> self(this);
  BriefingExtras extras;
  auto got = co_await settle(roomApi().extras(data));
  // On failure the extras stay empty and the method carries on, so the room still gets its deck.
  if (!got.failure && got.value) extras = std::move(*got.value);
  if (!self || self->disposed_) co_return;
  extras_ = std::move(extras);
  // Only the first extras choose the standard deck. A reload refreshes extras_ but leaves the deck
  // alone, so its slides do not change under the people using it. extras_ has to be set before
  // this, as the start list decides which deck is built.
  if (!deckChosen_) {
    deck_ = SlideDeck::standard(raceOver(data), !extras_.startlist.isEmpty());
    deckChosen_ = true;
  }
  notify();
}

QCoro::Task<> BriefingRoomScreenState::loadPlates() {
  QPointer<BriefingRoomScreenState> self(this);
  // Both tasks are started before either is awaited, so the two plate sets load side by side
  // rather than one after the other.
  auto desktop = BusPlates::load(QStringLiteral("desktop"));
  auto phone = BusPlates::load(QStringLiteral("phone"));
  std::shared_ptr<PhotoPlates> desktopPlates = co_await std::move(desktop);
  std::shared_ptr<PhotoPlates> phonePlates = co_await std::move(phone);
  if (!self || self->disposed_) co_return;
  desktopPlates_ = std::move(desktopPlates);
  phonePlates_ = std::move(phonePlates);
  notify();
  startDetached(buildLogos());
  syncOutside();
  syncRadio();
}

bool BriefingRoomScreenState::raceOver(const BriefingData& data) const {
  // The day's own start time goes before the briefing's; with neither, the race never counts as
  // over. With a start at 19:00 the result turns true just after 21:00, as the comparison is
  // strict.
  const std::optional<QDateTime> start = data.day.startsAt ? data.day.startsAt : data.startsAt;
  if (!start) return false;
  return now() > start->addSecs(kDebriefAfterSeconds);
}

QDateTime BriefingRoomScreenState::now() const { return clock().nowDateTime().toLocalTime(); }

void BriefingRoomScreenState::snack(const QString& text) {
  lastSnack_ = text;
  if (host_) showSnackBar(host_, text);
}

void BriefingRoomScreenState::leave() {
  if (!host_) return;
  if (routing::Router* router = routing::Router::of(host_)) {
    // With nothing to go back to, for example when the room is the first page opened, the router
    // goes to the root route.
    if (router->canPop()) {
      startDetached(router->pop());
    } else {
      router->go(QStringLiteral("/"));
    }
  }
}

// ---- radio and seats ----

void BriefingRoomScreenState::syncRadio() {
  // May be called as often as anything changes: the presence and the speaking request are each
  // created only when missing. The request exists exactly as long as the user is presenting, and
  // is stopped before it is disposed.
  if (disposed_ || !data_ || !data_->day.teamId || (!desktopPlates_ && !phonePlates_)) return;
  if (!radio_) {
    // A provider that throws costs the room its radio only. radio_ stays empty, so the next call
    // tries again.
    try {
      radio_ = radioPresenceProvider(*data_->day.teamId);
    } catch (...) {
      log(u"briefing", u"no radio presence for the team");
      radio_.reset();
    }
    if (radio_) radioListener_ = connect(radio_.get(), &Notifier::changed, this, [this] { onRadio(); });
  }
  const bool presenting = live_ && live_->presentingMe();
  if (presenting && !speakingRequest_) {
    speakingRequest_ = std::make_unique<RadioSpeakingRequest>();
    speakingRequest_->start(kind_, id_);
  } else if (!presenting && speakingRequest_) {
    speakingRequest_->stop();
    speakingRequest_->dispose();
    speakingRequest_.reset();
  }
}

void BriefingRoomScreenState::onRadio() {
  if (disposed_ || !radio_) return;
  // Members and seats are matched by trimmed, lower-case name, so " Anna" on the radio lights the
  // seat of "anna".
  QSet<QString> speaking;
  for (const RadioPresenceMember& member : radio_->state().members) {
    if (member.speaking) speaking.insert(member.name.trimmed().toLower());
  }
  const QList<BusSeat> seats = seated();
  QSet<int> positions;
  for (int i = 0; i < seats.size(); ++i) {
    const BusSeat& seat = seats[i];
    // A seat speaks if either source says so, the presence list or the deck. What is collected is
    // the index in seated(), so the bus scene must count its seats in that same order.
    if (speaking.contains(seat.name.trimmed().toLower()) || radio_->deckTalking(seat.name, seat.rk)) positions.insert(i);
  }
  motion().setSpeaking(positions);
}

BusMotion& BriefingRoomScreenState::motion() {
  if (!motion_) motion_ = new BusMotion(this);
  return *motion_;
}

// ---- outside views ----

void BriefingRoomScreenState::syncOutside() {
  if (disposed_ || !data_ || (!desktopPlates_ && !phonePlates_)) return;
  const QString terrain = terrainFor(data_->route);
  const std::optional<QDateTime> start = data_->day.startsAt ? data_->day.startsAt : data_->startsAt;
  // A race without a start time gets the view of 12:00. The room's lights then have the last word
  // on the daylight, so changing them can change the key below.
  const QString raceDaylight = timeOfDayFor(start ? start->toLocalTime().time() : QTime(12, 0));
  const QString daylight = lights().timeOfDay(raceDaylight);
  const QString key = terrain + QLatin1Char('|') + daylight;
  if (key == outsideKey_) return;
  // Stored before the four loads start, because each compares its own key with this one after
  // waiting. If the daylight changes meanwhile, the older pictures no longer match and are
  // dropped, whichever answer comes last.
  outsideKey_ = key;
  startDetached(loadOutsideDesktop(key, terrain, daylight));
  startDetached(loadOutsidePhone(key, terrain, daylight));
  startDetached(loadStepInOutside(true, key, terrain, daylight));
  startDetached(loadStepInOutside(false, key, terrain, daylight));
}

QCoro::Task<> BriefingRoomScreenState::loadOutsideDesktop(QString key, QString terrain, QString daylight) {
  QPointer<BriefingRoomScreenState> self(this);
  // A reference of its own keeps the plates alive during the wait. Without plates the result stays
  // null and is still stored, which clears the picture of an earlier key.
  std::shared_ptr<PhotoPlates> plates = desktopPlates_;
  std::shared_ptr<const PlateOutside> outside;
  if (plates) outside = co_await plates->outside(terrain, daylight);
  if (!self || self->disposed_ || self->outsideKey_ != key) co_return;
  desktopOutside_ = std::move(outside);
  notify();
}

QCoro::Task<> BriefingRoomScreenState::loadOutsidePhone(QString key, QString terrain, QString daylight) {
  QPointer<BriefingRoomScreenState> self(this);
  std::shared_ptr<PhotoPlates> plates = phonePlates_;
  std::shared_ptr<const PlateOutside> outside;
  if (plates) outside = co_await plates->outside(terrain, daylight);
  if (!self || self->disposed_ || self->outsideKey_ != key) co_return;
  phoneOutside_ = std::move(outside);
  notify();
}

QCoro::Task<> BriefingRoomScreenState::loadStepInOutside(bool desktop, QString key, QString terrain,
                                                        QString daylight) {
  QPointer<BriefingRoomScreenState> self(this);
  std::shared_ptr<PhotoPlates> plates = desktop ? desktopPlates_ : phonePlates_;
  // Either the plates or their clip may be missing; both cases store null for the chosen side, as
  // in the two loads above.
  std::shared_ptr<StepInClip> clip = plates ? plates->stepIn() : nullptr;
  std::shared_ptr<const StepInOutside> outside;
  if (clip) outside = co_await clip->outside(terrain, daylight);
  if (!self || self->disposed_ || self->outsideKey_ != key) co_return;
  (desktop ? desktopStepInOutside_ : phoneStepInOutside_) = std::move(outside);
  notify();
}

// ---- logos ----

QCoro::Task<> BriefingRoomScreenState::buildLogos() {
  // Needs the identity and at least one plate set, so of the calls from applyLoad() and
  // loadPlates() the one that comes too early does nothing.
  if (disposed_ || !identity_ || (!desktopPlates_ && !phonePlates_)) co_return;
  QPointer<BriefingRoomScreenState> self(this);
  // The key holds all that decides whether to build again: the identity as JSON and which plate
  // sets are there, ending in "|true|false" with desktop plates only. It is stored before the
  // first wait, so a second call with the same inputs returns instead of building twice.
  const QString key = QString::fromUtf8(QJsonDocument(identity_->toJson()).toJson(QJsonDocument::Compact)) +
                      (desktopPlates_ ? QStringLiteral("|true") : QStringLiteral("|false")) +
                      (phonePlates_ ? QStringLiteral("|true") : QStringLiteral("|false"));
  if (key == logoKey_) co_return;
  logoKey_ = key;
  const TeamIdentity identity = *identity_;
  const QString family = QApplication::font().family();
  const std::shared_ptr<PhotoPlates> desktop = desktopPlates_;
  const std::shared_ptr<PhotoPlates> phone = phonePlates_;
  QImage logo;
  if (identity.logoUrl() && !identity.logoUrl()->trimmed().isEmpty()) logo = co_await loadLogo(*identity.logoUrl());
  if (!self || self->disposed_) co_return;
  auto atlasOf = [&](const std::shared_ptr<PhotoPlates>& plates) -> std::optional<QCoro::Task<QImage>> {
    // Plates without a logo program or a logo layer get no atlas; their image stays null and
    // replaces any earlier one.
    if (!plates || !plates->logoProgram() || !plates->manifest().logoLayer) return std::nullopt;
    return buildLogoAtlas(plates->manifest().logoLayer->slots, identity, family, logo);
  };
  QImage desktopAtlas;
  QImage phoneAtlas;
  if (auto task = atlasOf(desktop)) desktopAtlas = co_await std::move(*task);
  if (auto task = atlasOf(phone)) phoneAtlas = co_await std::move(*task);
  if (!self || self->disposed_) co_return;
  desktopLogos_ = std::move(desktopAtlas);
  phoneLogos_ = std::move(phoneAtlas);
  notify();
}

// Waits for the picture or for eight seconds, whichever ends first. A timeout, a failure and an
// empty answer all give a null image, so a slow logo cannot hold up the atlases for good.
QCoro::Task<QImage> BriefingRoomScreenState::loadLogo(QString url) {
  Completer<QImage> done;
  TimerHandle wait = clock().singleShot(kLogoWait, [done]() mutable { done.complete(QImage()); });
  // The values are passed as parameters, which live in the coroutine's frame; captures would be
  // gone with the temporary lambda once the coroutine first suspends.
  startDetached([](Completer<QImage> done, QString url) -> QCoro::Task<> {
    auto got = co_await settle(loadKitImage(url));
    done.complete(!got.failure && got.value && *got.value ? **got.value : QImage());
  }(done, std::move(url)));
  QImage image = co_await done;
  wait.cancel();
  co_return image;
}

// ---- getters ----

bool BriefingRoomScreenState::dirty() const {
  // Compares fingerprints instead of keeping a flag, so a draft whose fingerprint is back at the
  // saved one counts as unchanged. Without a board nothing is dirty.
  return board_ && board_->model().draft().fingerprint() != savedFingerprint_;
}

void BriefingRoomScreenState::setBigScreen(bool on) {
  if (bigScreen_ == on) return;
  bigScreen_ = on;
  notify();
}

void BriefingRoomScreenState::flipTv() {
  tvStandings_ = !tvStandings_;
  notify();
}

BusPalette BriefingRoomScreenState::palette() const {
  return identity_ ? BusPalette::of(*identity_) : BusPalette::of(TeamIdentity::fallback(QStringLiteral("Team")));
}

void BriefingRoomScreenState::setInkMode(std::optional<InkMode> mode) {
  if (inkMode_ == mode) return;
  inkMode_ = mode;
  notify();
}

void BriefingRoomScreenState::setInkColor(InkColor color) {
  inkColor_ = color;
  notify();
}

void BriefingRoomScreenState::setWordOnRadio(bool on) {
  wordOnRadio_ = on;
  notify();
}

void BriefingRoomScreenState::setBrightness(double value) {
  // Values outside the range are pulled to its ends: 1.3 becomes 1.0 and -0.2 becomes 0.0.
  brightness_ = std::clamp(value, 0.0, 1.0);
  notify();
}

LightState BriefingRoomScreenState::lights() const { return live_ ? live_->lights() : LightState::defaults(); }

QList<BusSeat> BriefingRoomScreenState::seated() const {
  QList<BusSeat> seats;
  if (!live_) return seats;
  // The user's key is skipped before counting, so it takes none of the four places: with six
  // people in the bus and the user second, the first, third, fourth and fifth are seated. Until
  // the live context is known there is no key to skip.
  const std::optional<QString> own = live_->context() ? live_->context()->rk : std::nullopt;
  for (const BusSeat& seat : live_->live().board().inBus) {
    if (own && seat.rk == *own) continue;
    seats.append(seat);
    if (seats.size() == 4) break;
  }
  return seats;
}

std::optional<QString> BriefingRoomScreenState::idByName(const std::optional<QString>& name) const {
  if (!name || !data_) return std::nullopt;
  // Exact names are tried over the whole list before short ones; in a single pass, an earlier
  // rider with the same short name could win over the exact match further down.
  for (const LineupRider& rider : data_->riders) {
    if (rider.name == *name) return rider.riderId;
  }
  const QString shortName = magnetName(*name);
  for (const LineupRider& rider : data_->riders) {
    if (magnetName(rider.name) == shortName) return rider.riderId;
  }
  return std::nullopt;
}

// Follows the role in the live session. A follower sees the presenter's focus, then their own
// card, then the selection; someone who neither follows nor presents sees their selection before
// their own card; a presenter sees the selection, then the first hand that matches a rider, then
// the first starter of the draft.
std::optional<QString> BriefingRoomScreenState::cardRider() const {
  if (!live_) return selectedId_;
  const std::optional<QString> own = live_->context() ? idByName(live_->context()->name) : std::nullopt;
  if (live_->followingSomeone() && live_->following()) {
    if (auto focused = idByName(live_->live().focusName())) return focused;
    if (own) return own;
    return selectedId_;
  }
  if (!live_->presentingMe()) return selectedId_ ? selectedId_ : own;
  if (selectedId_) return selectedId_;
  const QList<HandEntry>& hands = live_->live().board().hands;
  if (!hands.isEmpty()) {
    if (auto hand = idByName(hands.first().name)) return hand;
  }
  if (board_ && !board_->model().draft().starters.isEmpty()) return board_->model().draft().starters.first().riderId();
  return std::nullopt;
}

bool BriefingRoomScreenState::canEditDeck() const {
  // Once its context is known, the live session decides; until then the loaded briefing's own flag
  // does.
  if (live_ && live_->context()) return live_->canEdit();
  return data_ && data_->editable;
}

std::optional<QString> BriefingRoomScreenState::avatarOfId(const QString& riderId) const {
  if (!live_ || !live_->context()) return std::nullopt;
  return live_->context()->avatarOf(name(riderId));
}

std::optional<QString> BriefingRoomScreenState::avatarOfRk(const QString& rk, const QString& name) const {
  if (!live_ || !live_->context()) return std::nullopt;
  return live_->context()->avatarOf(name, rk);
}

QList<InkStroke> BriefingRoomScreenState::inkOf(const QString& slideId) const {
  // An open replay hides the session's ink completely, even on a slide where the replay has no
  // strokes.
  if (replay_) return replay_->ink.of(slideId);
  if (live_) return live_->ink().of(slideId);
  return {};
}

BriefingSlide BriefingRoomScreenState::currentSlide() const {
  if (auto slide = deck_.currentSlide()) return *slide;
  // A deck without a current slide still yields a slide, so callers need no empty case.
  BriefingSlide board;
  board.id = QStringLiteral("board");
  board.kind = SlideKind::board;
  return board;
}

}  // namespace qor
