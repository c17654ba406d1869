/*
 * Wraps non-blocking Unix-domain stream sockets in two owning classes, one for a connection and
 * one for a listener. Calls that may wait do so in poll with a deadline, and go back to send or
 * recv when the descriptor is ready. The listener also owns its socket file: a successful listen
 * records the path, and closing removes the file.
 */
#include "host/platform_linux/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>

namespace qor::host::ipc {

namespace {

// The path has to leave room for a closing NUL: with the 108 bytes Linux has here, 107 is the
// longest. A longer one is refused, since a shortened path would name a different file.
bool addressOf(const QString& path, sockaddr_un& address) {
  const QByteArray native = path.toLocal8Bit();
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
  return true;
}

// Polls `fd` for `events` for at most `timeoutMs`; false on a deadline passed
// or an error. Retries after signals with the time left.
bool waitFor(int fd, short events, int timeoutMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    pollfd p{fd, events, 0};
    // Recomputed on each round: with 500 ms allowed and a signal after 200, the next poll gets
    // 300. It is clamped at 0 because poll takes a negative timeout as no limit.
    const int left = timeoutMs - static_cast<int>(elapsed.elapsed());
    const int rc = ::poll(&p, 1, left < 0 ? 0 : left);
    // A hang-up or error counts as ready, so that the send or recv that follows reports it.
    if (rc > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (rc == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

LocalSocket::LocalSocket(int fd) : fd_(fd) {}

LocalSocket::~LocalSocket() {
  close();
}

void LocalSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 stored, a second close, such as the destructor's, cannot hit a number that has since
  // been reused.
  fd_ = -1;
}

std::unique_ptr<LocalSocket> LocalSocket::connectTo(const QString& path) {
  sockaddr_un address;
  if (!addressOf(path, address)) return nullptr;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  // A local connect completes at once or fails (nobody listening, no file);
  // EAGAIN means the listener's queue is full, which counts as no answer.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LocalSocket>(fd);
}

bool LocalSocket::writeAll(const QByteArray& bytes, int timeoutMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  qsizetype done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
    // default ends the process.
    const ssize_t n = ::send(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The deadline covers the whole message, not each wait for room.
      const int left = timeoutMs - static_cast<int>(elapsed.elapsed());
      if (left <= 0 || !waitFor(fd_, POLLOUT, left)) return false;
      continue;
    }
    return false;
  }
  return fd_ >= 0;
}

bool LocalSocket::readAvailable(QByteArray& into) {
  char chunk[4096];
  // Reads until the queue is empty. Zero bytes mean the peer closed; what came before that is
  // already in `into`.
  while (fd_ >= 0) {
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      into.append(chunk, static_cast<qsizetype>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // closed by the peer, or failed
  }
  return false;
}

LocalSocket::Read LocalSocket::waitAndRead(QByteArray& into, int timeoutMs) {
  if (fd_ < 0) return Read::Closed;
  if (!waitFor(fd_, POLLIN, timeoutMs)) return Read::TimedOut;
  const qsizetype before = into.size();
  const bool open = readAvailable(into);
  // Data goes before closing: when the last bytes and the close arrive together, this call returns
  // Data and the next one Closed.
  if (into.size() > before) return Read::Data;
  return open ? Read::TimedOut : Read::Closed;
}

LocalListener::~LocalListener() {
  close();
}

LocalListener::Listen LocalListener::listen(const QString& path) {
  close();
  sockaddr_un address;
  if (!addressOf(path, address)) return Listen::Failed;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Listen::Failed;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved first, because closing the descriptor may overwrite errno.
    const int error = errno;
    ::close(fd);
    return error == EADDRINUSE ? Listen::AddressInUse : Listen::Failed;
  }
  // bind has already created the socket file, so a failure here removes it; a file left behind
  // would make the next bind report the address as in use.
  if (::listen(fd, 16) != 0) {
    ::close(fd);
    ::unlink(address.sun_path);
    return Listen::Failed;
  }
  fd_ = fd;
  path_ = path;
  return Listen::Listening;
}

std::unique_ptr<LocalSocket> LocalListener::accept() {
  if (fd_ < 0) return nullptr;
  for (;;) {
    // Accepted sockets do not inherit the listener's non-blocking mode on Linux; without the flag,
    // readAvailable would block instead of returning.
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) return std::make_unique<LocalSocket>(fd);
    if (errno == EINTR || errno == ECONNABORTED) continue;
    return nullptr;
  }
}

void LocalListener::close() {
  // A listener that never got the path stops here, so it does not remove the file of the instance
  // that holds it.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // The socket file is ours while we listened on it.
  ::unlink(path_.toLocal8Bit().constData());
  path_.clear();
}

}  // namespace qor::host::ipc
