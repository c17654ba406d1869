#include "app/features/briefing_room/scene/bus_ambience.h"

#include "app/core/theme/material_icon.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

AmbiencePlayer::~AmbiencePlayer() = default;
QCoro::Task<> SilentAmbiencePlayer::start(QString, double) {
  co_return;
}
QCoro::Task<> SilentAmbiencePlayer::stop() {
  co_return;
}

namespace {

std::shared_ptr<AmbiencePlayer>& slot() {
  static std::shared_ptr<AmbiencePlayer> player = std::make_shared<SilentAmbiencePlayer>();
  return player;
}

constexpr char16_t kVolumeUp = 0xe050;
constexpr char16_t kVolumeOff = 0xe04f;

}  // namespace

void BusAmbience::setPlayer(std::shared_ptr<AmbiencePlayer> player) {
  slot() = player ? std::move(player) : std::make_shared<SilentAmbiencePlayer>();
}
AmbiencePlayer& BusAmbience::player() {
  return *slot();
}

BusAmbience& BusAmbience::instance() {
  static BusAmbience* ambience = new BusAmbience;  // lives as long as the app
  return *ambience;
}

void BusAmbience::enter() {
  ++openViews_;
  bringInLine();
}

void BusAmbience::leave() {
  openViews_ = std::max(openViews_ - 1, 0);
  bringInLine();
}

void BusAmbience::toggle() {
  setValue(!value());
  bringInLine();
}

void BusAmbience::bringInLine() {
  // A running sequence reads the wanted state again after its current call.
  if (running_) return;
  if (wanted() == told_) return;
  run();
}

QCoro::Task<> BusAmbience::run() {
  running_ = true;
  const int generation = generation_;
  // The flag is set before a call is awaited, so the next round already
  // sees what that call does; the sequence ends when the two agree.
  while (generation == generation_ && wanted() != told_) {
    const std::shared_ptr<AmbiencePlayer> player = slot();
    told_ = wanted();
    const bool starting = told_;
    // Named, not a temporary: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<> call = starting ? player->start(asset(), kVolume) : player->stop();
    const Settled<> done = co_await settle(std::move(call));
    if (done.failure)
      log(u"QorSound", QStringLiteral("bus ambience %1 failed: %2")
                        .arg(starting ? QStringLiteral("start") : QStringLiteral("stop"), errorText(done.failure)));
  }
  if (generation == generation_) running_ = false;
}

void BusAmbience::resetForTesting() {
  ++generation_;
  setValue(false);
  openViews_ = 0;
  told_ = false;
  running_ = false;
  setPlayer(nullptr);
}

BusSoundToggle::BusSoundToggle(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("bus-sound"));
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(44, 44);
  connect(this, &QPushButton::clicked, this, [] { BusAmbience::instance().toggle(); });
  connect(&BusAmbience::instance(), &BusAmbience::changed, this, [this] { show_(); });
  show_();
}

void BusSoundToggle::show_() {
  const bool on = BusAmbience::instance().on();
  setMaterialButtonIcon(this, on ? kVolumeUp : kVolumeOff, 20, BusPalette::text());
  setToolTip(on ? onTip() : offTip());
}

}  // namespace qor
