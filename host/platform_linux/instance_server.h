#pragma once

// The running instance's side of the local socket: it holds the lock by
// listening, and answers a second start's questions about its windows.

#include "host/core/host_types.h"

#include "host/platform_linux/local_socket.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace qor::host::ipc {

struct Frame;

// The top-level windows of this process as a second start sees them.
class WindowDirectory {
 public:
  virtual ~WindowDirectory() = default;
  virtual WindowHandle find(std::u16string_view className, std::u16string_view title) = 0;
  virtual bool contains(WindowHandle window) = 0;
  virtual std::intptr_t deliverCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data) = 0;
  virtual ShowState showState(WindowHandle window) = 0;
  virtual void show(WindowHandle window, ShowCommand command) = 0;
  virtual void bringToFront(WindowHandle window) = 0;
};

class InstanceServer : public QObject {
 public:
  explicit InstanceServer(QObject* parent = nullptr);
  ~InstanceServer() override;

  // Listens at `path`. A socket file that nobody answers on is a leftover of
  // a crashed instance and is replaced. Connections are taken on the event
  // loop from then on, or, when no application object exists yet (the lock
  // is taken before the toolkit starts), from serve() on.
  LockState listen(const QString& path);
  // Takes connections on this thread's event loop; once the application
  // object exists. Does nothing when not listening or already serving.
  void serve();
  bool isListening() const { return listener_.isListening(); }
  void setDirectory(WindowDirectory* directory) { directory_ = directory; }

  // At most this many connections wait at once; a further one closes the oldest.
  static constexpr std::size_t kMaxConnections = 8;

 private:
  struct Connection {
    std::unique_ptr<LocalSocket> socket;
    QSocketNotifier* notifier = nullptr;  // owned by the server object
    QByteArray buffer;
    WindowHandle window = nullptr;  // found by this connection's FindWindow
  };

  void acceptPending();
  void readFrom(int fd);
  // False when the connection must be dropped.
  bool handle(Connection& connection, const Frame& frame);
  void reply(Connection& connection, const QByteArray& frame);
  void drop(int fd);
  Connection* connectionOf(int fd);

  LocalListener listener_;
  QSocketNotifier* acceptNotifier_ = nullptr;
  WindowDirectory* directory_ = nullptr;
  std::vector<Connection> connections_;
};

}  // namespace qor::host::ipc
