#include "lib/deck/shared_deck_hub.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/deck_hub_server.h"

namespace qor::deck {

SharedDeckHub::SharedDeckHub(DeckHubFactory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

SharedDeckHub::~SharedDeckHub() = default;

std::unique_ptr<DeckHubHandle> SharedDeckHub::handle() {
  return std::make_unique<DeckHubHandle>(this);
}

void SharedDeckHub::userChanged() {
  if (server_) server_->userChanged();
}

void SharedDeckHub::revokeKey(const QString& prefix) {
  // Without a server nobody is connected, and the next one fetches the keys afresh.
  if (server_) server_->revokeKey(prefix);
}

QCoro::Task<> SharedDeckHub::startServer(QPointer<SharedDeckHub> hub, QPointer<DeckHubServer> server,
                                         Completer<bool> done) {
  bool ok = false;
  try {
    if (server) ok = co_await server->start();
  } catch (...) {
    done.fail(std::current_exception());
    co_return;
  }
  // Forwarded from the moment it listens, and only while it is this run's server.
  if (ok && hub && server && hub->server_.get() == server.data())
    hub->subscription_ = connect(server.data(), &DeckHubServer::message, hub.data(), &SharedDeckHub::message);
  done.complete(ok);
}

QCoro::Task<bool> SharedDeckHub::acquire() {
  ++users_;
  if (!start_) {
    server_ = factory_ ? factory_() : nullptr;
    Completer<bool> done;
    start_ = done;
    startDetached(startServer(this, server_.get(), done));
  }
  const Completer<bool> start = *start_;
  QPointer<SharedDeckHub> self(this);
  bool ok = false;
  try {
    ok = co_await start;
  } catch (...) {
    log(QStringLiteral("DeckHub"), QStringLiteral("start: ") + errorText(std::current_exception()));
  }
  if (!self) co_return false;
  // Each waiter that got false gives its own place back; the last one closes the run.
  if (!ok && users_ > 0 && users_-- == 1) co_await close();
  co_return ok;
}

QCoro::Task<> SharedDeckHub::release() {
  if (users_ <= 0) co_return;
  if (users_-- == 1) co_await close();
}

QCoro::Task<> SharedDeckHub::shutDown() {
  co_await close();
}

QCoro::Task<> SharedDeckHub::close() {
  std::unique_ptr<DeckHubServer> server = std::move(server_);
  start_.reset();
  QObject::disconnect(std::exchange(subscription_, {}));
  if (!server) co_return;
  co_await server->stop();
  // Later, so the close frames of its clients are written out first.
  server.release()->deleteLater();
}

// --- handles ----------------------------------------------------------------------

DeckHubHandle::DeckHubHandle(SharedDeckHub* hub) : hub_(hub) {
  connect(hub, &SharedDeckHub::message, this, [this](const DeckHubMessage& m) {
    if (active_) Q_EMIT message(m);
  });
}

DeckHubHandle::~DeckHubHandle() {
  if (active_ && hub_) startDetached(hub_->release());
}

QCoro::Task<bool> DeckHubHandle::start() {
  if (active_) co_return true;
  if (stopped_ || !hub_) co_return false;
  QPointer<DeckHubHandle> self(this);
  QPointer<SharedDeckHub> hub = hub_;
  const bool ok = co_await hub->acquire();
  if (!ok) co_return false;
  // Stopped (or gone) while the start ran: the place it took goes back.
  if (!self || stopped_) {
    if (hub) co_await hub->release();
    co_return false;
  }
  active_ = true;
  co_return true;
}

QCoro::Task<> DeckHubHandle::stop() {
  stopped_ = true;
  if (!active_) co_return;
  active_ = false;
  QPointer<SharedDeckHub> hub = hub_;
  if (hub) co_await hub->release();
}

void DeckHubHandle::send(const QString& type, const DeckHubFields& fields) {
  if (active_ && hub_ && hub_->server_) hub_->server_->send(type, fields);
}

}  // namespace qor::deck
