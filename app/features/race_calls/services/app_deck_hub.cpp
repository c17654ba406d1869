#include "app/features/race_calls/services/app_deck_hub.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/update/app_restarter.h"
#include "app/features/race_calls/services/deck_api.h"
#include "lib/deck/shared_deck_hub.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace qor {

namespace {

deck::SharedDeckHub* overrideHub = nullptr;

QCoro::Task<QList<deck::DeckHubKey>> loadKeys() {
  co_return co_await DeckApi::instance().hubKeys();
}

// Whether the discovery file at `path` still sends decks to this process.
bool discoveryNamesUs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
  return o.value(u"pid").toDouble(-1) == static_cast<double>(QCoreApplication::applicationPid());
}

// Before a restart: the hub stops and takes its discovery file away, so that
// no deck connects to the process that is ending; the new one writes its own.
QCoro::Task<bool> settleDeckHub(QPointer<deck::SharedDeckHub> hub) {
  QPointer<deck::DeckHubServer> server = hub ? hub->server() : nullptr;
  if (!server) co_return true;
  const std::optional<QString> file = server->discoveryFile();
  // Through the hub, so that a restart put off leaves it able to start again.
  co_await hub->shutDown();
  co_return !file || !discoveryNamesUs(*file);
}

}  // namespace

DeckHost appDeckHost() {
#ifdef Q_OS_WIN
  return DeckHost::windows;
#else
  return DeckHost::other;
#endif
}

std::unique_ptr<deck::SharedDeckHub> makeAppDeckHub(AppDeckServerFactory makeServer) {
  auto hub = std::make_unique<deck::SharedDeckHub>(
      [makeServer = std::move(makeServer)] { return makeServer([] { return loadKeys(); }); });
  // The first read starts the following of the auth state; every change of
  // the id (a sign-out included) drops the keys, clients and lock-outs held.
  CurrentUserId& user = CurrentUserId::instance();
  (void)user.value();
  deck::SharedDeckHub* shared = hub.get();
  QObject::connect(&user, &Notifier::changed, shared, [shared] { shared->userChanged(); });
  const int settler = RestartSettlers::instance().add(
      QStringLiteral("the Stream Deck connection"),
      [held = QPointer<deck::SharedDeckHub>(shared)] { return settleDeckHub(held); });
  QObject::connect(shared, &QObject::destroyed, [settler] { RestartSettlers::instance().remove(settler); });
  return hub;
}

deck::SharedDeckHub& appDeckHub() {
  if (overrideHub) return *overrideHub;
  // It outlives every screen that holds a handle and goes with the app,
  // taking a running server's discovery file with it.
  static QPointer<deck::SharedDeckHub> hub;
  if (!hub) {
    hub = makeAppDeckHub(&deck::createPlatformDeckHub).release();
    hub->setParent(QCoreApplication::instance());
  }
  return *hub;
}

void setAppDeckHubForTesting(deck::SharedDeckHub* hub) {
  overrideHub = hub;
}

std::unique_ptr<deck::DeckHubHandle> defaultDeckHub() {
  // Before the backend is there CurrentUserId cannot follow yet; ask again.
  (void)CurrentUserId::instance().value();
  return appDeckHub().handle();
}

}  // namespace qor
