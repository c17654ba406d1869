#pragma once

// The Linux stand-in for the instance mutex and the window messages between
// two starts of the program: a local socket in a folder only this user can
// enter. The instance that listens holds the lock; a second start connects
// and asks it, in small frames, what Win32 would ask the running window.

#include "host/core/host_constants.h"
#include "host/core/host_types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace qor::host::ipc {

// "QORH", little-endian.
inline constexpr std::uint32_t kMagic = 0x48524F51;

enum class Op : std::uint32_t {
  FindWindow = 1,     // class "\0" title (UTF-8) -> one byte: found
  CopyData = 2,       // u32 id, data -> i64 result
  GetShowState = 3,   // -> one byte: ShowState
  Show = 4,           // one byte: ShowCommand; no answer
  SetForeground = 5,  // no answer
};

inline constexpr std::size_t kHeaderBytes = 12;
// Nothing longer is read: a copy-data frame is its id and the link record.
inline constexpr std::size_t kMaxPayloadBytes = 4 + kMaxLinkMessageBytes;

struct Frame {
  Op op = Op::FindWindow;
  QByteArray payload;
};

enum class Parse { Incomplete, Complete, Invalid };

QByteArray encodeFrame(Op op, QByteArrayView payload);
// Takes one frame from the front of `buffer`. Invalid for a wrong magic, an
// unknown operation or a payload over the limit: the connection is dropped.
Parse takeFrame(QByteArray& buffer, Frame& out);

// What a second start asks in one frame, read off its payload.
struct Request {
  Op op = Op::FindWindow;
  QString className;  // FindWindow
  QString title;      // FindWindow
  std::uint32_t copyDataId = 0;  // CopyData
  QByteArray data;               // CopyData
  ShowCommand command = ShowCommand::Restore;  // Show
};
// None for a payload that does not fit its operation (a find without the
// NUL between class and title, a copy-data without its id, a show without
// exactly one known command): the connection is dropped.
std::optional<Request> readRequest(const Frame& frame);

void appendU32(QByteArray& out, std::uint32_t value);
std::uint32_t readU32(QByteArrayView bytes);  // the first four bytes
void appendI64(QByteArray& out, std::int64_t value);
std::int64_t readI64(QByteArrayView bytes);  // the first eight bytes

// True when the process on the other end of a connected local socket runs
// as this user.
bool peerIsSameUser(qintptr socketDescriptor);

// The folder the socket lives in: $XDG_RUNTIME_DIR when it is this user's
// private folder, else a private folder of this user under the temp folder
// (created when missing). Empty when no such folder can be had.
QString privateSocketFolder();
// The socket for a lock name: its part after the session prefix and the user id.
QString socketPathFor(std::u16string_view lockName);

}  // namespace qor::host::ipc
