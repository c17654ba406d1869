#pragma once

// A Unix-domain stream socket and a listener, on the bare system calls. The
// single-instance check runs before the first frame, and Qt Network would
// map a dozen libraries (Kerberos, libproxy) for these few calls.

#include <QByteArray>
#include <QString>

#include <memory>

namespace qor::host::ipc {

class LocalSocket {
 public:
  // Takes ownership of a connected descriptor (closed with the object).
  explicit LocalSocket(int fd);
  ~LocalSocket();
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  // Connects to the socket file at `path`; null when nobody listens there.
  static std::unique_ptr<LocalSocket> connectTo(const QString& path);

  int fd() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Writes all of `bytes`, waiting at most `timeoutMs` for room; false on a
  // closed connection or a deadline passed.
  bool writeAll(const QByteArray& bytes, int timeoutMs);
  enum class Read { Data, TimedOut, Closed };
  // Waits up to `timeoutMs` for bytes and appends what is there.
  Read waitAndRead(QByteArray& into, int timeoutMs);
  // Appends what can be read without waiting; false once the peer closed
  // (or the connection failed).
  bool readAvailable(QByteArray& into);
  void close();

 private:
  int fd_ = -1;
};

class LocalListener {
 public:
  LocalListener() = default;
  ~LocalListener();
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  enum class Listen { Listening, AddressInUse, Failed };
  Listen listen(const QString& path);
  bool isListening() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The next waiting connection, or null when none waits.
  std::unique_ptr<LocalSocket> accept();
  void close();

 private:
  int fd_ = -1;
  QString path_;
};

}  // namespace qor::host::ipc
