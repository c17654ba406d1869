#pragma once

// A second user's briefing room in the same test: the rider signs in on a
// backend client of his own, reads the briefing he loaded himself, and opens
// his room in a window of his own, beside the manager's in the app.
#include "app/core/backend/supabase_service.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "lib/backend/backend_client.h"
#include "lib/base/secret_store.h"
#include "lib/deck/shared_deck_hub.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qor::test {

// A module without plates: the room draws its bus.
class NoPlates : public PlateAssetStore {
 public:
  QCoro::Task<std::optional<QByteArray>> read(QString) override { co_return std::nullopt; }
};

// The briefing as the rider loaded it.
class LoadedRoomApi : public BriefingRoomApi {
 public:
  explicit LoadedRoomApi(BriefingData data) : data_(std::move(data)) {}
  QCoro::Task<std::optional<BriefingData>> load(RaceDayKind, QString) override { co_return data_; }
  QCoro::Task<> save(BriefingData, LineupDraft) override { co_return; }
  QCoro::Task<BriefingExtras> extras(BriefingData) override { co_return BriefingExtras{}; }

 private:
  BriefingData data_;
};

struct RiderRoom {
  MemorySecretStore secrets;
  std::unique_ptr<backend::BackendClient> client;
  std::unique_ptr<SupabaseBriefingLiveApi> liveApi;
  std::unique_ptr<LoadedRoomApi> roomApi;
  std::unique_ptr<QWidget> window;
  BriefingRoomScreen* room = nullptr;

  // Signs the rider in on his own client (`data`: his briefing, loaded before).
  template <class Run>
  void signIn(const QUrl& backendUrl, BriefingData data, Run run) {
    roomApi = std::make_unique<LoadedRoomApi>(std::move(data));
    backend::BackendConfig config;
    config.projectUrl = backendUrl;
    config.publishableKey = QStringLiteral("sb_publishable_test");
    config.http = &SupabaseService::http();
    client = std::make_unique<backend::BackendClient>(config, &secrets);
    run(client->initialize());
    run(client->auth().signInWithPassword(QStringLiteral("rider@demo.qorvane.test"), QStringLiteral("demo-league")));
    liveApi = std::make_unique<SupabaseBriefingLiveApi>(client.get());
  }
  // His room of that race, in a window of that size, without a deck hub.
  void open(RaceDayKind kind, const QString& raceId, QSize size) {
    BriefingRoomServices services;
    services.roomApi = roomApi.get();
    services.liveApi = liveApi.get();
    services.userId = client->auth().currentUser()->id;
    services.deckHub = [] { return std::unique_ptr<deck::DeckHubHandle>(); };
    services.contextChannel = [this]() -> std::unique_ptr<MeContextChannel> {
      return std::make_unique<SupabaseMeContextChannel>(client.get());
    };
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    room = new BriefingRoomScreen(kind, raceId, services);
    layout->addWidget(room);
    window->show();
  }
  // Closes his window; the caller then lets his channels go.
  void closeWindow() {
    room = nullptr;
    window.reset();
  }
};

}  // namespace qor::test
