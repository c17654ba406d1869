#include "app/core/audio/loop_player.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/photoreal/plate_light_program.h"
#include "app/features/ds_live/car/team_car_switch.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/screens/ds_live_screens.h"
#include "app/features/ds_live/services/asset_chain_radio_player.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/views/live_cards.h"
#include "app/features/race_calls/race_calls_api.h"

namespace qor {

namespace {

// The radio plays its cues as chains on one player; the team car loops its
// ambience on the loop player it shares with the bus.
QCoro::Task<> wireLiveSoundPlayers() {
  auto chain = std::make_shared<AudioplayersChainPlayer>();
  LiveRadioSounds::instance().setPlayer(std::make_shared<AssetChainRadioPlayer>(
      [chain](QList<QString> assets, double volume) { return chain->playChain(std::move(assets), volume); },
      [chain](QList<QString> assets) { return chain->preload(std::move(assets)); }));

  auto loop = AudioplayersLoopPlayer::shared();
  CarAmbience::instance().setPlayer(std::make_shared<AssetLoopAmbiencePlayer>(
      [loop](QString asset, double volume) { return loop->start(std::move(asset), volume); },
      [loop](QString asset) { return loop->stop(std::move(asset)); }));
  co_return;
}

// The staff side of a live race: the cockpit, or the team car around it.
QWidget* staffView(LiveRaceController& controller, std::function<void()> leave) {
  return new TeamCarSwitch(controller, std::move(leave));
}

bool riderView(const ScreenRequest& request) {
  return request.text(QStringLiteral("view")) == QStringLiteral("rider");
}

}  // namespace

void installDsLiveFeature(FeatureRegistry& registry) {
  // The cabin of the team car is lit through this program: it must be
  // registered before the first plates load, which checks it once a run.
  registerPlateLightProgram();
  registry.addStartup(StartupStep::soundPlayers, QStringLiteral("ds_live"), [] { return wireLiveSoundPlayers(); });
  // A call for the rider sounds the radio's call cue on his race day too.
  RaceCallsController::setCallForMeCue([](const QString& callId) { LiveRadioSounds::instance().callForMe(callId); });
  // The race day, the debrief and settings show the live cards without including the live views.
  provideLiveCards();
  registry.registerScreen(QStringLiteral("DsLivePracticeScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new DsLivePracticeScreen(riderView(request), &staffView);
  });
  registry.registerScreen(QStringLiteral("DsLiveRaceScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new DsLiveRaceScreen(request.value<RaceDayKind>(QStringLiteral("kind")).value_or(RaceDayKind::stage),
                                request.text(QStringLiteral("id")).value_or(QString()), riderView(request),
                                &staffView);
  });
}

}  // namespace qor
