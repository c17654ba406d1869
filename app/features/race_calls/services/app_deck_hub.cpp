#include "app/features/race_calls/services/app_deck_hub.h"

#include "app/core/economy/current_user_id.h"
#include "app/features/race_calls/services/deck_api.h"
#include "lib/deck/shared_deck_hub.h"

#include <QCoreApplication>
#include <QPointer>

namespace qor {

namespace {

deck::SharedDeckHub* overrideHub = nullptr;

QCoro::Task<QList<deck::DeckHubKey>> loadKeys() {
  co_return co_await DeckApi::instance().hubKeys();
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
