/*
 * Hosts the live race views and ties what they run on to the life of a page. The base screen holds
 * one content widget at a time, either a live view or a message. The practice screen makes its
 * controller on the spot; the race screen first loads the race in a coroutine, then builds radio,
 * calls and controller and rebuilds. Both choose what to show in `rebuild`, which can run
 * repeatedly. On the way out the views must go before the controller they listen to.
 */
#include "app/features/ds_live/screens/ds_live_screens.h"

#include "app/core/config/app_flags.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/radio/live_radio_source.h"
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "app/features/ds_live/services/ds_live_race_loader.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/ds_live/views/rider_live_hud.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/app_lifecycle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

// The caller shares ownership, so the presence lives at least as long as the pointer it keeps.
std::shared_ptr<RadioPresence> holdTeamRadio(const QString& teamId) {
  return radioPresenceProvider(teamId);
}

// ---- LiveScreenBase ----------------------------------------------------------

LiveScreenBase::LiveScreenBase(bool rider, LiveStaffViewFactory staffView, QWidget* parent)
    : QWidget(parent), rider_(rider), staffView_(std::move(staffView)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The cues are ready before the first call; their switches are read with them.
  startDetached(LiveRadioSounds::instance().load());
}

void LiveScreenBase::setContent(QWidget* content) {
  // The view's keys (R and N answer the DS) work however the page got the
  // focus: the router gives it to the page, and the view comes after its load.
  QWidget* focus = QApplication::focusWidget();
  // Read before the old content is hidden, since hiding a focused widget takes the focus away from
  // it.
  const bool focused = focus && (focus == this || isAncestorOf(focus));
  if (content_) {
    content_->hide();
    // Deleted later, not at once, because the replacement may be set off from inside the old
    // view's own handler. It is hidden already, so it takes no room in the layout meanwhile.
    content_->deleteLater();
  }
  content_ = content;
  layout()->addWidget(content);
  // Focus given to the page from now on passes to the view.
  setFocusProxy(content);
  content->show();
  if (focused) content->setFocus(Qt::OtherFocusReason);
}

void LiveScreenBase::showView(LiveRaceController& controller) {
  auto leaving = [this] { leave(); };
  // Without a factory for the staff view, staff get the rider's view too.
  if (rider_ || !staffView_)
    setContent(new RiderLiveHud(controller, leaving));
  else
    setContent(staffView_(controller, leaving));
}

void LiveScreenBase::showMessage(const QString& title, const QString& detail) {
  setContent(new Message(title, detail));
}

void LiveScreenBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
}

// ---- DsLivePracticeScreen ----------------------------------------------------

DsLivePracticeScreen::DsLivePracticeScreen(bool rider, LiveStaffViewFactory staffView, QWidget* parent)
    : LiveScreenBase(rider, std::move(staffView), parent) {
  setObjectName(QStringLiteral("ds-live-practice"));
  rebuild();
  // The flag can change while the page is open; the connection ends with the page.
  connect(&AppFlags::instance().flags(), &Notifier::changed, this, [this] { rebuild(); });
}

DsLivePracticeScreen::~DsLivePracticeScreen() {
  // The views on the controller go first: they listen to it until they go.
  delete content();
  if (controller_) controller_->dispose();
}

void DsLivePracticeScreen::rebuild() {
  if (!AppFlags::instance().isOn(AppFlag::dsLive)) {
    // A message already on the page stays, so repeated flag changes do not build it anew.
    if (!dynamic_cast<Message*>(content())) showMessage(flagOffText());
    return;
  }
  // A live view is left alone, because replacing it on an unrelated flag change would lose its
  // state.
  if (controller_ && content() && !dynamic_cast<Message*>(content())) return;
  // The controller outlives a switch-off of the flag, so switching it on again shows the same
  // practice race instead of starting a new one.
  if (!controller_) controller_ = rider() ? LiveRaceController::practiceRider() : LiveRaceController::practiceDs();
  showView(*controller_);
}

// ---- DsLiveRaceScreen --------------------------------------------------------

DsLiveRaceScreen::DsLiveRaceScreen(RaceDayKind kind, QString raceId, bool rider, LiveStaffViewFactory staffView,
                                   QWidget* parent)
    : LiveScreenBase(rider, std::move(staffView), parent), kind_(kind), raceId_(std::move(raceId)) {
  setObjectName(QStringLiteral("ds-live-race"));
  if (AppFlags::instance().isOn(AppFlag::dsLive)) startDetached(load(this));
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed) resume();
  });
  rebuild();
}

DsLiveRaceScreen::~DsLiveRaceScreen() {
  // The lifecycle listener ends with this object; then, each when it exists:
  // the views, the team radio, the speaking request, the controller.
  delete content();
  // The radio source inside the controller holds the team radio by a guarded pointer only, which
  // turns null if this was the last owner.
  teamRadio_.reset();
  if (speaking_) {
    speaking_->stop();
    speaking_->dispose();
  }
  if (controller_) controller_->dispose();
}

void DsLiveRaceScreen::resume() {
  // Until the load has succeeded there is no source to retry.
  if (!controller_) return;
  startDetached(controller_->source().retry());
  if (teamRadio_) startDetached(teamRadio_->load());
}

void DsLiveRaceScreen::fail(QString message) {
  // Cleared before the rebuild, which would otherwise go on showing the opening text.
  loading_ = false;
  message_ = std::move(message);
  rebuild();
}

// Static with a guarded pointer, because the page may be closed while the load is waiting. Kind
// and race id are copied first, so nothing after the wait needs the page until `self` has been
// checked.
QCoro::Task<> DsLiveRaceScreen::load(QPointer<DsLiveRaceScreen> self) {
  const RaceDayKind kind = self->kind_;
  const QString raceId = self->raceId_;
  std::optional<DsLiveRace> race;
  std::exception_ptr failure;
  try {
    race = co_await loadDsLiveRace(kind, raceId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Logged before `self` is looked at, so a failure is recorded even when the page has gone.
    log("DsLive", QStringLiteral("live race ") + raceId + QStringLiteral(": ") + errorText(failure));
    if (self) self->fail(connectionText());
    co_return;
  }
  if (!self) co_return;  // a load that ends after the screen went changes nothing
  if (!race) {
    self->fail(noDataText());
    co_return;
  }
  const bool rider = self->rider();
  // A rider listens on the topic of their own; staff get the race's topic only when the context
  // lets them watch.
  const std::optional<QString> topic =
      rider ? race->context.meTopic
            : (race->context.watch ? std::optional<QString>(race->context.topic) : std::nullopt);
  // A missing and an empty topic count the same: there is nothing to follow, so the page says why.
  // Staff see the context's own reason when it gives one.
  if (!topic || topic->isEmpty()) {
    self->fail(rider ? lineUpOnlyText() : race->context.reason.value_or(staffOnlyText()));
    co_return;
  }
  std::unique_ptr<LiveRadioSource> radio;
  // A race without a team has no radio source: the controller then receives a null pointer, and no
  // speaking request starts.
  if (race->race.teamId && !race->race.teamId->isEmpty()) {
    self->teamRadio_ = holdTeamRadio(*race->race.teamId);
    radio = std::make_unique<TeamRadioLiveSource>(race->roster, self->teamRadio_.get());
    // Only the staff's page asks for speaking data; it is stopped and disposed in the destructor.
    if (!rider) {
      self->speaking_ = std::make_unique<RadioSpeakingRequest>();
      self->speaking_->start(kind, raceId);
    }
  }
  auto course = std::make_shared<const LiveCourse>(race->course);
  LiveRaceSetup setup;
  // Left unset for staff, who are no rider in this race.
  if (rider) setup.meRk = race->context.meRk;
  self->loading_ = false;
  // The live view plays the call cue itself: the calls' own alert is the haptic alone.
  auto calls =
      std::make_unique<RaceCallsController>(kind, raceId, nullptr, nullptr, [] { QorFeedback::instance().heavy(); });
  // The controller takes over the calls, the radio source and the broadcast source, while the team
  // radio and the speaking request stay with the page.
  self->controller_ = std::make_unique<LiveRaceController>(
      std::move(calls), std::move(radio), race->roster,
      std::make_unique<BroadcastRaceSource>(course, *topic, nullptr, race->race.teamId), std::move(setup));
  // With the controller set, this rebuild replaces the opening text with the live view.
  self->rebuild();
}

void DsLiveRaceScreen::rebuild() {
  if (!AppFlags::instance().isOn(AppFlag::dsLive)) {
    showMessage(flagOffText());
    return;
  }
  // The order matters: a ready controller goes before the loading text, and the message comes
  // last, once loading has ended without a controller.
  if (controller_) {
    showView(*controller_);
    return;
  }
  if (loading_) {
    QLabel* opening =
        qorPlainLabel(openingText(), QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("ds-live-opening"));
    opening->setAlignment(Qt::AlignCenter);
    setContent(opening);
    return;
  }
  showMessage(message_.value_or(noDataText()), practiceHint());
}

}  // namespace qor
