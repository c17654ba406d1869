#pragma once

#include "lib/base/async.h"
#include "lib/deck/deck_hub_protocol.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor::deck {

class DeckHubHandle;
class DeckHubServer;

// Makes a fresh server for every run of the shared hub.
using DeckHubFactory = std::function<std::unique_ptr<DeckHubServer>()>;

// One deck hub for every screen that wants the deck (a race screen, a live
// briefing): the first handle that starts starts a server, the last one that
// stops stops it (and its discovery file goes). Starts that overlap share one
// start and its answer; a failed start leaves no server behind. What the
// clients send comes out of `message` across runs.
class SharedDeckHub : public QObject {
  Q_OBJECT
 public:
  using Handle = DeckHubHandle;

  explicit SharedDeckHub(DeckHubFactory factory, QObject* parent = nullptr);
  ~SharedDeckHub() override;

  // A new handle on this hub, neither started nor stopped.
  std::unique_ptr<DeckHubHandle> handle();
  // The signed-in user changed: the running server drops its keys and clients.
  void userChanged();
  // The key with `prefix` was revoked: the running server closes its sessions now.
  void revokeKey(const QString& prefix);

  // Ends the current run now (its server stops and takes its discovery file
  // away), whoever holds the hub; the next start begins a new run.
  QCoro::Task<> shutDown();

  // The server of the current run, or none.
  DeckHubServer* server() const { return server_.get(); }
  int users() const { return users_; }

 Q_SIGNALS:
  void message(const qor::deck::DeckHubMessage& message);

 private:
  friend class DeckHubHandle;

  QCoro::Task<bool> acquire();
  QCoro::Task<> release();
  QCoro::Task<> close();
  static QCoro::Task<> startServer(QPointer<SharedDeckHub> hub, QPointer<DeckHubServer> server, Completer<bool> done);

  DeckHubFactory factory_;
  std::unique_ptr<DeckHubServer> server_;
  std::optional<Completer<bool>> start_;
  int users_ = 0;
  QMetaObject::Connection subscription_;
};

// One user's hold on the shared hub. It holds the hub from a start that
// answered true until stop; a stopped handle never holds it again. Its
// `message` delivers the hub's messages only while it holds the hub.
class DeckHubHandle : public QObject {
  Q_OBJECT
 public:
  explicit DeckHubHandle(SharedDeckHub* hub);
  // A handle that goes away while it holds the hub lets go of it.
  ~DeckHubHandle() override;

  // True once the hub listens for this handle; false when stopped or when the hub cannot start.
  QCoro::Task<bool> start();
  // Completes when this handle has let go (and, for the last one, when the server has stopped).
  QCoro::Task<> stop();
  // To the current server while this handle holds the hub; dropped otherwise.
  void send(const QString& type, const DeckHubFields& fields);

  bool isActive() const { return active_; }
  bool isStopped() const { return stopped_; }

 Q_SIGNALS:
  void message(const qor::deck::DeckHubMessage& message);

 private:
  QPointer<SharedDeckHub> hub_;
  bool active_ = false;
  bool stopped_ = false;
};

}  // namespace qor::deck
