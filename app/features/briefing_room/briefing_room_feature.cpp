#include "app/core/audio/loop_player.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/fn_ambience_player.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"

namespace qor {

namespace {

// The bus callbacks share the asset the bus last started; it is never cleared.
struct BusState {
  std::shared_ptr<AudioplayersLoopPlayer> loop;
  QString current;
};

QCoro::Task<> startBus(std::shared_ptr<BusState> bus, QString asset, double volume) {
  bus->current = asset;
  co_await bus->loop->start(asset, volume);
}

QCoro::Task<> stopBus(std::shared_ptr<BusState> bus) {
  if (bus->current.isEmpty()) co_return;
  co_await bus->loop->stop(bus->current);
}

// The bus loops its ambience on the loop player it shares with the team car.
QCoro::Task<> wireBusPlayer() {
  auto bus = std::make_shared<BusState>();
  bus->loop = AudioplayersLoopPlayer::shared();
  BusAmbience::setPlayer(std::make_shared<FnAmbiencePlayer>(
      [bus](QString asset, double volume) { return startBus(bus, std::move(asset), volume); },
      [bus]() { return stopBus(bus); }));
  co_return;
}

// The signed-in user's live briefings in this app, left while the session holds.
QCoro::Task<> leaveLiveBriefings() {
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (user) co_await BriefingLiveController::leaveAll(*user);
}

}  // namespace

void installBriefingRoomFeature(FeatureRegistry& registry) {
  // The bus's plate sets check their programs once, at their first load.
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  registry.registerScreen(QStringLiteral("BriefingRoomScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new BriefingRoomScreen(request.value<RaceDayKind>(QStringLiteral("kind")).value_or(RaceDayKind::stage),
                                  request.text(QStringLiteral("id")).value_or(QString()));
  });
  registry.addStartup(StartupStep::soundPlayers, QStringLiteral("briefing"), [] { return wireBusPlayer(); });
  // A user who signs out from a live briefing leaves it first, while the
  // session can still lower the hand, free the seat and leave the channel.
  registry.addBeforeSignOut(QStringLiteral("live briefing"), [] { return leaveLiveBriefings(); });
}

}  // namespace qor
