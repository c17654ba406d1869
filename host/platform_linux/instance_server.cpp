/*
 * Holds the instance lock by listening on a socket path and answers framed requests from other
 * processes on the event loop. An accepted connection passes a user check, gets its own read
 * notifier and collects bytes in its own buffer, from which whole frames are cut off and handled
 * in order. A connection first has to find a window; its later requests act on that window through
 * the directory. Connections are looked up by descriptor instead of kept by pointer, because the
 * list can change between frames.
 */
#include "host/platform_linux/instance_server.h"

#include "host/platform_linux/instance_protocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>

namespace qor::host::ipc {

namespace {

// Whether anyone answers at `path` as this user.
enum class Probe { Nobody, SameUser, OtherUser };

// The connection made here is only a test and closes on return, so the listener sees a peer that
// leaves without sending a frame.
Probe probe(const QString& path) {
  const auto socket = LocalSocket::connectTo(path);
  if (!socket) return Probe::Nobody;
  return peerIsSameUser(socket->fd()) ? Probe::SameUser : Probe::OtherUser;
}

// Answers are written on the event loop's thread, so this limits how long a peer that does not
// read can hold it up per answer.
constexpr int kReplyWriteTimeoutMs = 500;

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() {
  // Notifiers go before the sockets, so none is left watching a descriptor that is already closed.
  for (Connection& c : connections_) delete c.notifier;
  connections_.clear();
  delete acceptNotifier_;
  listener_.close();
}

LockState InstanceServer::listen(const QString& path) {
  if (path.isEmpty()) return LockState::Failed;
  LocalListener::Listen result = listener_.listen(path);
  if (result == LocalListener::Listen::AddressInUse) {
    switch (probe(path)) {
      case Probe::SameUser:
        return LockState::AlreadyExisted;
      case Probe::OtherUser:
        return LockState::Failed;
      case Probe::Nobody:
        break;
    }
    // A leftover of a crashed instance: nobody answers on it.
    QFile::remove(path);
    result = listener_.listen(path);
  }
  if (result != LocalListener::Listen::Listening) return LockState::Failed;
  // A second start that finds this one waits in the listener's queue until then.
  if (QCoreApplication::instance()) serve();
  return LockState::Created;
}

void InstanceServer::serve() {
  if (acceptNotifier_ || !listener_.isListening()) return;
  acceptNotifier_ = new QSocketNotifier(listener_.fd(), QSocketNotifier::Read, this);
  connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
  // Whoever connected before the event loop existed is heard now.
  acceptPending();
}

void InstanceServer::acceptPending() {
  // One activation can stand for several waiting peers, so the queue is emptied until accept()
  // returns null.
  while (std::unique_ptr<LocalSocket> socket = listener_.accept()) {
    // Links may carry sign-in codes: only this user's processes are heard.
    if (!peerIsSameUser(socket->fd())) continue;
    // New entries go to the back, so the front is the oldest: with eight open, the ninth closes
    // the first.
    if (connections_.size() >= kMaxConnections) drop(connections_.front().socket->fd());
    const int fd = socket->fd();
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connections_.push_back(Connection{std::move(socket), notifier, {}, nullptr});
    // The lambda keeps the descriptor, not a pointer to the entry, since push_back and erase move
    // the vector's elements.
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
    readFrom(fd);
  }
}

InstanceServer::Connection* InstanceServer::connectionOf(int fd) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [fd](const Connection& c) { return c.socket->fd() == fd; });
  return it == connections_.end() ? nullptr : &*it;
}

void InstanceServer::readFrom(int fd) {
  Connection* c = connectionOf(fd);
  if (!c) return;
  // A peer may send its frames and close at once. What it sent is still handled, and the closing
  // is acted on only after the loop.
  const bool open = c->socket->readAvailable(c->buffer);
  Frame frame;
  for (;;) {
    // A frame that is only partly there stays in the buffer until the next read completes it.
    const Parse parse = takeFrame(c->buffer, frame);
    if (parse == Parse::Incomplete) break;
    if (parse == Parse::Invalid || !handle(*c, frame)) {
      drop(fd);
      return;
    }
    // Handling may have dropped connections (a window closed): look it up again.
    c = connectionOf(fd);
    if (!c) return;
  }
  if (!open) drop(fd);
}

void InstanceServer::reply(Connection& connection, const QByteArray& frame) {
  connection.socket->writeAll(frame, kReplyWriteTimeoutMs);
}

bool InstanceServer::handle(Connection& connection, const Frame& frame) {
  const std::optional<Request> request = readRequest(frame);
  if (!request) return false;
  if (request->op == Op::FindWindow) {
    // A further find replaces the window; one that finds nothing clears it and answers 0, but the
    // connection stays open.
    connection.window =
        directory_ ? directory_->find(request->className.toStdU16String(), request->title.toStdU16String()) : nullptr;
    reply(connection, encodeFrame(Op::FindWindow, QByteArray(1, connection.window ? '\1' : '\0')));
    return true;
  }

  // Every other operation is about the window this connection found.
  const WindowHandle window = connection.window;
  // Asked again for each request, because the window may have been destroyed since it was found.
  if (!window || !directory_ || !directory_->contains(window)) return false;
  switch (request->op) {
    case Op::CopyData: {
      const auto* data = reinterpret_cast<const std::byte*>(request->data.constData());
      const std::intptr_t result = directory_->deliverCopyData(
          window, request->copyDataId, std::span(data, static_cast<std::size_t>(request->data.size())));
      QByteArray answer;
      appendI64(answer, result);
      reply(connection, encodeFrame(Op::CopyData, answer));
      return true;
    }
    case Op::GetShowState:
      reply(connection, encodeFrame(Op::GetShowState,
                                    QByteArray(1, static_cast<char>(static_cast<int>(directory_->showState(window))))));
      return true;
    case Op::Show:
      directory_->show(window, request->command);
      return true;
    case Op::SetForeground:
      directory_->bringToFront(window);
      return true;
    case Op::FindWindow:
      break;
  }
  return false;
}

void InstanceServer::drop(int fd) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [fd](const Connection& c) { return c.socket->fd() == fd; });
  if (it == connections_.end()) return;
  // The notifier may be the one whose signal runs now: it goes from the event loop.
  it->notifier->setEnabled(false);
  it->notifier->deleteLater();
  // Erasing the entry closes its socket; the notifier outlives it briefly but is already disabled.
  connections_.erase(it);
}

}  // namespace qor::host::ipc
