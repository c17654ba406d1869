#include "host/platform_linux/instance_server.h"

#include "host/platform_linux/instance_protocol.h"

#include <QLocalSocket>

#include <algorithm>

namespace qor::host::ipc {

namespace {

// Whether anyone answers at `path` as this user.
enum class Probe { Nobody, SameUser, OtherUser };

Probe probe(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(200)) return Probe::Nobody;
  const Probe result = peerIsSameUser(socket.socketDescriptor()) ? Probe::SameUser : Probe::OtherUser;
  socket.abort();
  return result;
}

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QLocalServer::newConnection, this, [this] { acceptPending(); });
}

InstanceServer::~InstanceServer() {
  for (Connection& c : connections_) {
    c.socket->disconnect(this);
    c.socket->abort();
    delete c.socket;
  }
  connections_.clear();
  server_.close();
}

LockState InstanceServer::listen(const QString& path) {
  if (path.isEmpty()) return LockState::Failed;
  if (server_.listen(path)) return LockState::Created;
  if (server_.serverError() != QAbstractSocket::AddressInUseError) return LockState::Failed;
  switch (probe(path)) {
    case Probe::SameUser:
      return LockState::AlreadyExisted;
    case Probe::OtherUser:
      return LockState::Failed;
    case Probe::Nobody:
      break;
  }
  QLocalServer::removeServer(path);
  return server_.listen(path) ? LockState::Created : LockState::Failed;
}

void InstanceServer::acceptPending() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Links may carry sign-in codes: only this user's processes are heard.
    if (!peerIsSameUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    if (connections_.size() >= kMaxConnections) drop(connections_.front().socket);
    connections_.push_back(Connection{socket, {}, nullptr});
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    if (socket->bytesAvailable() > 0) readFrom(socket);
  }
}

InstanceServer::Connection* InstanceServer::connectionOf(QLocalSocket* socket) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [socket](const Connection& c) { return c.socket == socket; });
  return it == connections_.end() ? nullptr : &*it;
}

void InstanceServer::readFrom(QLocalSocket* socket) {
  Connection* c = connectionOf(socket);
  if (!c) return;
  c->buffer.append(socket->readAll());
  Frame frame;
  for (;;) {
    const Parse parse = takeFrame(c->buffer, frame);
    if (parse == Parse::Incomplete) return;
    if (parse == Parse::Invalid || !handle(*c, frame)) {
      drop(socket);
      return;
    }
    // Handling may have dropped connections (a window closed): look it up again.
    c = connectionOf(socket);
    if (!c) return;
  }
}

bool InstanceServer::handle(Connection& connection, const Frame& frame) {
  QLocalSocket* socket = connection.socket;
  if (frame.op == Op::FindWindow) {
    const qsizetype nul = frame.payload.indexOf('\0');
    if (nul < 0) return false;
    const QString className = QString::fromUtf8(frame.payload.left(nul));
    const QString title = QString::fromUtf8(frame.payload.mid(nul + 1));
    connection.window = directory_ ? directory_->find(className.toStdU16String(), title.toStdU16String()) : nullptr;
    socket->write(encodeFrame(Op::FindWindow, QByteArray(1, connection.window ? '\1' : '\0')));
    return true;
  }

  // Every other operation is about the window this connection found.
  const WindowHandle window = connection.window;
  if (!window || !directory_ || !directory_->contains(window)) return false;
  switch (frame.op) {
    case Op::CopyData: {
      if (frame.payload.size() < 4) return false;
      const std::uint32_t id = readU32(frame.payload);
      const auto* data = reinterpret_cast<const std::byte*>(frame.payload.constData() + 4);
      const std::intptr_t result =
          directory_->deliverCopyData(window, id, std::span(data, static_cast<std::size_t>(frame.payload.size() - 4)));
      QByteArray answer;
      appendI64(answer, result);
      socket->write(encodeFrame(Op::CopyData, answer));
      return true;
    }
    case Op::GetShowState:
      socket->write(encodeFrame(Op::GetShowState,
                                QByteArray(1, static_cast<char>(static_cast<int>(directory_->showState(window))))));
      return true;
    case Op::Show: {
      if (frame.payload.size() != 1) return false;
      const int command = static_cast<unsigned char>(frame.payload[0]);
      if (command > static_cast<int>(ShowCommand::ShowNormal)) return false;
      directory_->show(window, static_cast<ShowCommand>(command));
      return true;
    }
    case Op::SetForeground:
      directory_->bringToFront(window);
      return true;
    case Op::FindWindow:
      break;
  }
  return false;
}

void InstanceServer::drop(QLocalSocket* socket) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [socket](const Connection& c) { return c.socket == socket; });
  if (it == connections_.end()) return;
  connections_.erase(it);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

}  // namespace qor::host::ipc
