/*
 * Serves one client socket: received bytes go to a parser, and each complete request is recorded,
 * answered by the backend and written back before the next one is taken. A reply can be held by a
 * delay, a stall or timed chunks; the wait state then stops the loop, and whoever ends the hold
 * must start it again with pump. Websocket upgrades are recognised by peeking and handed over with
 * their bytes unread.
 */
#include "tests/support/fake_backend/fake_connection.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_held_replies.h"

#include <QTcpSocket>
#include <QTimerEvent>

namespace qor::test {

namespace {

constexpr qint64 kPeekLimit = FakeHttpParser::kMaxHeadBytes;

bool hasNoBody(int status) {
  return status < 200 || status == 204 || status == 304;
}

// These three are worked out by the connection itself, so a reply's own copies are dropped to
// avoid contradicting what is really sent.
bool isFramingHeader(const QByteArray& name) {
  return name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
         name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0 ||
         name.compare("Connection", Qt::CaseInsensitive) == 0;
}

}  // namespace

FakeConnection::FakeConnection(FakeBackend* backend, QTcpSocket* socket, int id)
    : QObject(backend), backend_(backend), socket_(socket), id_(id) {
  connect(socket, &QTcpSocket::readyRead, this, &FakeConnection::onReadyRead);
  connect(socket, &QTcpSocket::disconnected, this, &FakeConnection::onDisconnected);
  // Bytes that arrived before the signal was connected may not announce themselves again. The
  // queued call reads them once the constructor has returned.
  if (socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, &FakeConnection::onReadyRead, Qt::QueuedConnection);
}

FakeConnection::~FakeConnection() {
  // Gives back the held-reply count if a stall is still open. The socket's signals are cut before
  // abort, which would otherwise call onDisconnected during destruction.
  setWait(Wait::None);
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
  }
}

bool FakeConnection::isIdle() const {
  return socket_ && !closing_ && wait_ == Wait::None && parser_.idle();
}

void FakeConnection::closeGracefully() {
  if (!socket_ || closing_) return;
  // Set before the disconnect, which may report back at once; data already written is still sent
  // before the socket closes.
  closing_ = true;
  socket_->disconnectFromHost();
}

void FakeConnection::onDisconnected() {
  closing_ = true;
  if (timer_) killTimer(timer_);
  timer_ = 0;
  setWait(Wait::None);
  if (socket_) {
    socket_->disconnect(this);
    socket_->deleteLater();
    socket_ = nullptr;
  }
  backend_->connectionClosed(this);
}

// Works on peeked bytes only, so a false answer loses nothing: the caller either waits for more or
// lets the parser read the same bytes, which also reports a malformed head.
bool FakeConnection::handOffUpgrade() {
  const QByteArray peeked = socket_->peek(std::min<qint64>(socket_->bytesAvailable(), kPeekLimit));
  const qsizetype lineEnd = peeked.indexOf('\n');
  if (lineEnd < 0) return false;
  const QList<QByteArray> parts = peeked.left(lineEnd).trimmed().split(' ');
  if (parts.size() != 3) return false;
  const QByteArray target = parts[1];
  const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
  if (path != "/realtime/v1/websocket") return false;
  qsizetype end = peeked.indexOf("\r\n\r\n");
  if (end < 0) end = peeked.indexOf("\n\n");
  if (end < 0) return false;
  FakeRequest request;
  int status = 0;
  QByteArray message;
  if (!FakeHttpParser::parseHead(QByteArrayView(peeked).first(end), request, status, message)) return false;
  if (!request.hasHeader("Upgrade")) return false;
  request.connectionId = id_;
  backend_->record(request);
  QTcpSocket* socket = socket_;
  // The socket must be let go before the hand-off: with its signals cut and the pointer cleared,
  // destroying this object no longer aborts it.
  socket->disconnect(this);
  socket_ = nullptr;
  closing_ = true;
  backend_->handOff(this, socket);
  return true;
}

void FakeConnection::onReadyRead() {
  if (!socket_ || closing_) return;
  // Looks only between requests, since the body of a request in progress could begin with the same
  // text.
  if (parser_.idle() && wait_ == Wait::None && !pumping_) {
    // Look at the request before reading it: an upgrade must reach the realtime server unread.
    const QByteArray peeked = socket_->peek(std::min<qint64>(socket_->bytesAvailable(), kPeekLimit));
    if (peeked.startsWith("GET /realtime/")) {
      if (handOffUpgrade()) return;
      // Wait for the whole head unless it can no longer be an upgrade.
      if (!peeked.contains("\n\r\n") && !peeked.contains("\n\n") && peeked.size() < kPeekLimit) return;
    } else if (QByteArrayView("GET /realtime/").startsWith(peeked)) {
      // So far the bytes, for example "GET /re", may still become a realtime request, so they stay
      // in the socket until more arrive.
      return;
    }
  }
  parser_.feed(socket_->readAll());
  pump();
}

void FakeConnection::pump() {
  // A nested call returns at once and leaves the work to the loop already running, which keeps
  // replies in request order.
  if (pumping_) return;
  pumping_ = true;
  while (socket_ && !closing_ && wait_ == Wait::None) {
    const FakeHttpParser::Result result = parser_.next();
    if (parser_.takeContinue() && result == FakeHttpParser::Result::NeedMore) {
      socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
    if (result == FakeHttpParser::Result::NeedMore) break;
    if (result == FakeHttpParser::Result::Error) {
      FakeReply reply =
          FakeReply::json(QJsonObject{{"message", QString::fromUtf8(parser_.errorMessage())}}, parser_.errorStatus());
      // The reply code reads the current request, which may still be the previous one; without
      // this reset an earlier HEAD would suppress the error's body.
      current_ = FakeRequest();
      current_.method = "GET";
      current_.httpVersion = "HTTP/1.0";  // closes after the answer
      send(reply);
      break;
    }
    FakeRequest request = parser_.take();
    request.connectionId = id_;
    start(std::move(request));
  }
  pumping_ = false;
}

void FakeConnection::start(FakeRequest request) {
  backend_->identify(request);
  backend_->record(request);
  current_ = std::move(request);
  // Delayed and stalled requests call the backend only when the hold ends, so the answer shows its
  // state at that time. A drop before the headers never runs the handler, while a drop after them
  // does.
  const std::optional<FakeFault> fault = backend_->takeFault(current_.path);
  if (!fault) {
    // QOR_TEST_REPLY_DELAY_MS (unset in CI) makes every reply late by that
    // much real time, to flush out screens that assume an answer comes at once.
    static const int lateByMs = qEnvironmentVariableIntValue("QOR_TEST_REPLY_DELAY_MS");
    if (lateByMs > 0) {
      setWait(Wait::Delay);
      timer_ = startTimer(lateByMs, Qt::PreciseTimer);
      return;
    }
    send(backend_->answer(current_));
    return;
  }
  switch (fault->kind) {
    case FakeFault::Kind::DropBeforeHeaders:
      closeGracefully();
      return;
    case FakeFault::Kind::DropAfterHeaders:
      sendPartial(backend_->answer(current_));
      return;
    case FakeFault::Kind::Delay:
      setWait(Wait::Delay);
      timer_ = startTimer(std::max(0, fault->delayMs), Qt::PreciseTimer);
      return;
    case FakeFault::Kind::Stall:
      setWait(Wait::Stall);
      backend_->stalled(this);
      return;
    case FakeFault::Kind::Error: {
      FakeReply reply = FakeReply::text(fault->body, fault->status, fault->contentType);
      send(reply);
      return;
    }
  }
}

void FakeConnection::releaseStall() {
  if (wait_ != Wait::Stall || !socket_) return;
  // Cleared before sending, because the reply may itself start a wait for timed chunks that must
  // not be overwritten.
  setWait(Wait::None);
  send(backend_->answer(current_));
  pump();
}

void FakeConnection::setWait(Wait wait) {
  // Counts only entering and leaving a stall: None to Stall adds 1, Stall to None takes 1 off, and
  // Delay to None or Stall to Stall changes nothing.
  if ((wait == Wait::Stall) != (wait_ == Wait::Stall)) heldReplies() += wait == Wait::Stall ? 1 : -1;
  wait_ = wait;
}

void FakeConnection::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_) return;
  if (wait_ == Wait::Delay) {
    killTimer(timer_);
    timer_ = 0;
    setWait(Wait::None);
    send(backend_->answer(current_));
    pump();
  } else if (wait_ == Wait::Chunks && socket_) {
    const QByteArray chunk = pendingChunks_.takeFirst();
    // Chunk sizes are hexadecimal, so 26 bytes are announced as "1a". The tick that writes the
    // last chunk also writes the closing zero chunk.
    socket_->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    if (pendingChunks_.isEmpty()) {
      killTimer(timer_);
      timer_ = 0;
      socket_->write("0\r\n\r\n");
      setWait(Wait::None);
      finishRequest();
      pump();
    }
  }
}

bool FakeConnection::closesAfter() const {
  const QByteArray connection = current_.header("Connection").toLower();
  if (connection.contains("close")) return true;
  return current_.httpVersion == "HTTP/1.0" && !connection.contains("keep-alive");
}

QByteArray FakeConnection::head(const FakeReply& reply, qint64 contentLength, bool chunked) const {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + fakeReasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) {
    if (!isFramingHeader(name)) out += name + ": " + value + "\r\n";
  }
  if (chunked)
    out += "Transfer-Encoding: chunked\r\n";
  else if (!hasNoBody(reply.status))
    out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
  if (closesAfter()) out += "Connection: close\r\n";
  return out + "\r\n";
}

void FakeConnection::send(const FakeReply& reply) {
  if (!socket_) return;
  const bool headOnly = current_.method == "HEAD" || hasNoBody(reply.status);
  if (!reply.chunks.isEmpty() && !headOnly) {
    socket_->write(head(reply, 0, true));
    pendingChunks_.clear();
    for (const QByteArray& chunk : reply.chunks) {
      // An empty chunk would be written as size 0, which ends a chunked body early.
      if (!chunk.isEmpty()) pendingChunks_.append(chunk);
    }
    // With an interval even the first chunk waits one tick, and timerEvent finishes the request
    // instead of this method.
    if (reply.chunkIntervalMs > 0 && !pendingChunks_.isEmpty()) {
      setWait(Wait::Chunks);
      timer_ = startTimer(reply.chunkIntervalMs, Qt::PreciseTimer);
      return;
    }
    for (const QByteArray& chunk : std::as_const(pendingChunks_)) {
      socket_->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    }
    pendingChunks_.clear();
    socket_->write("0\r\n\r\n");
  } else {
    socket_->write(head(reply, reply.body.size(), false));
    if (!headOnly) socket_->write(reply.body);
  }
  finishRequest();
}

void FakeConnection::sendPartial(const FakeReply& reply) {
  if (!socket_) return;
  // Promise more than is sent, so the body is cut short even when it is tiny.
  const qint64 promised = std::max<qint64>(reply.body.size(), 16);
  FakeReply full = reply;
  full.chunks.clear();
  // A status without a body gets no Content-Length, so nothing could be cut short; 200 makes the
  // promise possible. A 10-byte body promises 16 bytes and sends 5.
  if (hasNoBody(full.status)) full.status = 200;
  socket_->write(head(full, promised, false));
  socket_->write(reply.body.left(reply.body.size() / 2));
  socket_->flush();
  closeGracefully();
}

void FakeConnection::finishRequest() {
  if (closesAfter()) closeGracefully();
}

}  // namespace qor::test
