#pragma once

// A second start's side of the local socket: finds the running instance's
// window and asks it what Win32 would ask the window itself. Blocking, with
// deadlines: it runs before any event loop.

#include "host/core/host_types.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace qor::host::ipc {

struct Frame;
class LocalSocket;

class InstanceClient {
 public:
  InstanceClient();
  ~InstanceClient();

  // Connects afresh to `path` and asks for a window of the class with that
  // title; keeps the connection when one was found.
  bool findWindow(const QString& path, std::u16string_view className, std::u16string_view title,
                  std::chrono::milliseconds replyTimeout);
  SendStatus sendCopyData(std::uint32_t id, std::span<const std::byte> data, std::chrono::milliseconds timeout);
  ShowState showState(std::chrono::milliseconds timeout);
  void show(ShowCommand command);
  void setForeground();

 private:
  bool write(const QByteArray& frame, std::chrono::milliseconds timeout);
  // Waits for the answer to the last request.
  enum class Wait { Answer, TimedOut, Failed };
  Wait awaitAnswer(std::chrono::milliseconds timeout, Frame& answer);
  void disconnect();

  std::unique_ptr<LocalSocket> socket_;
  QByteArray buffer_;
};

}  // namespace qor::host::ipc
