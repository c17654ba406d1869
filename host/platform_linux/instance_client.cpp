/*
 * Talks to a running instance over a local socket, one blocking request at a time. findWindow has
 * to succeed first: it opens the connection the other requests are written to, and without one
 * they fail, fall back to a default or do nothing. Requests that need a reply write a frame and
 * then collect bytes in a buffer until a whole answer is there.
 */
#include "host/platform_linux/instance_client.h"

#include "host/platform_linux/instance_protocol.h"
#include "host/platform_linux/local_socket.h"

#include <QElapsedTimer>

#include <algorithm>

namespace qor::host::ipc {

namespace {
// The small requests; a link's frame has the send's whole time-out.
constexpr std::chrono::milliseconds kWriteTimeout{500};
}  // namespace

// Defined here, like the destructor, because the header only forward-declares LocalSocket and
// unique_ptr needs the full type to delete it.
InstanceClient::InstanceClient() = default;

InstanceClient::~InstanceClient() {
  disconnect();
}

void InstanceClient::disconnect() {
  socket_.reset();
  // Bytes left from the old connection would otherwise be parsed as the start of the next one's
  // first answer.
  buffer_.clear();
}

bool InstanceClient::write(const QByteArray& frame, std::chrono::milliseconds timeout) {
  return socket_ && socket_->writeAll(frame, static_cast<int>(timeout.count()));
}

// Needs an open socket, which a successful write just before guarantees. The buffer is parsed
// before reading, as it may already hold the answer. The deadline covers the whole wait: with 500
// ms and a partial frame after 300, the next read gets at most 200.
InstanceClient::Wait InstanceClient::awaitAnswer(std::chrono::milliseconds timeout, Frame& answer) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    switch (takeFrame(buffer_, answer)) {
      case Parse::Complete:
        return Wait::Answer;
      case Parse::Invalid:
        return Wait::Failed;
      case Parse::Incomplete:
        break;
    }
    const qint64 left = timeout.count() - elapsed.elapsed();
    if (left <= 0) return Wait::TimedOut;
    switch (socket_->waitAndRead(buffer_, static_cast<int>(left))) {
      case LocalSocket::Read::Data:
        break;
      case LocalSocket::Read::TimedOut:
        if (elapsed.elapsed() >= timeout.count()) return Wait::TimedOut;
        break;
      case LocalSocket::Read::Closed:
        return Wait::Failed;
    }
  }
}

bool InstanceClient::findWindow(const QString& path, std::u16string_view className, std::u16string_view title,
                                std::chrono::milliseconds replyTimeout) {
  disconnect();
  if (path.isEmpty()) return false;
  socket_ = LocalSocket::connectTo(path);
  // Only this user's instance gets the link: a socket of someone else's is not talked to.
  if (!socket_ || !peerIsSameUser(socket_->fd())) {
    disconnect();
    return false;
  }
  // The zero byte separates the two names; readRequest splits at the first one.
  QByteArray payload = QString::fromUtf16(className.data(), static_cast<qsizetype>(className.size())).toUtf8();
  payload.append('\0');
  payload.append(QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())).toUtf8());
  Frame answer;
  if (!write(encodeFrame(Op::FindWindow, payload), kWriteTimeout) || awaitAnswer(replyTimeout, answer) != Wait::Answer ||
      answer.op != Op::FindWindow || answer.payload != QByteArray(1, '\1')) {
    disconnect();
    return false;
  }
  return true;
}

SendStatus InstanceClient::sendCopyData(std::uint32_t id, std::span<const std::byte> data,
                                        std::chrono::milliseconds timeout) {
  if (data.size() > kMaxLinkMessageBytes) return SendStatus::Failed;
  QByteArray payload;
  appendU32(payload, id);
  payload.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  // A long link fills the socket's buffer: the running instance reads it as
  // its event loop turns, so writing and the answer share the send's time-out.
  QElapsedTimer elapsed;
  elapsed.start();
  if (!write(encodeFrame(Op::CopyData, payload), timeout)) return SendStatus::Failed;
  // What the write used is taken off: 800 ms of 1000 leaves 200 for the answer.
  const std::chrono::milliseconds left = timeout - std::chrono::milliseconds(elapsed.elapsed());
  Frame answer;
  switch (awaitAnswer(std::max(left, std::chrono::milliseconds(0)), answer)) {
    case Wait::Answer:
      // Only the answer's kind and size count here; its value is not looked at.
      return answer.op == Op::CopyData && answer.payload.size() == 8 ? SendStatus::Delivered : SendStatus::Failed;
    case Wait::TimedOut:
      return SendStatus::TimedOut;
    case Wait::Failed:
      break;
  }
  return SendStatus::Failed;
}

ShowState InstanceClient::showState(std::chrono::milliseconds timeout) {
  Frame answer;
  if (!write(encodeFrame(Op::GetShowState, {}), kWriteTimeout) || awaitAnswer(timeout, answer) != Wait::Answer ||
      answer.op != Op::GetShowState || answer.payload.size() != 1)
    return ShowState::Normal;
  // Read as unsigned, so that a byte of 0xFF is 255 and fails the upper bound instead of passing
  // as -1.
  const int state = static_cast<unsigned char>(answer.payload[0]);
  return state <= static_cast<int>(ShowState::Maximized) ? static_cast<ShowState>(state) : ShowState::Normal;
}

void InstanceClient::show(ShowCommand command) {
  // The payload is one byte, as readRequest demands. Nothing waits for an answer, and a failed
  // write goes unreported.
  write(encodeFrame(Op::Show, QByteArray(1, static_cast<char>(static_cast<int>(command)))), kWriteTimeout);
}

void InstanceClient::setForeground() {
  write(encodeFrame(Op::SetForeground, {}), kWriteTimeout);
}

}  // namespace qor::host::ipc
