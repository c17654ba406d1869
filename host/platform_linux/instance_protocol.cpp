/*
 * Defines the bytes both ends of the instance socket exchange and where that socket lives. A frame
 * is three little-endian 32-bit words (magic, operation, payload length) followed by the payload.
 * The receiver appends what it reads to a buffer, takes whole frames off its front and, for
 * requests, has the payload checked and unpacked by operation. The socket's folder must be private
 * to the user, and the peer's user can be checked on the connection itself.
 */
#include "host/platform_linux/instance_protocol.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace qor::host::ipc {

namespace {

// takeFrame casts to Op on the strength of this range, so a new operation must widen it or its
// frames count as invalid.
bool isKnownOp(std::uint32_t op) {
  return op >= 1 && op <= 5;
}

// A folder that exists, belongs to this user and that nobody else may enter.
bool isPrivateFolder(const QByteArray& path) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link to a folder fails the directory test. Mode
  // 0700 passes, 0750 does not.
  if (lstat(path.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

void appendU32(QByteArray& out, std::uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t readU32(QByteArrayView bytes) {
  std::uint32_t v = 0;
  // Needs at least four bytes. Without the unsigned cast, a byte of 0x80 or more would be
  // sign-extended and set the bits above it.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return v;
}

void appendI64(QByteArray& out, std::int64_t value) {
  const auto u = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::int64_t readI64(QByteArrayView bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<std::int64_t>(v);
}

QByteArray encodeFrame(Op op, QByteArrayView payload) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(kHeaderBytes) + payload.size());
  appendU32(out, kMagic);
  appendU32(out, static_cast<std::uint32_t>(op));
  appendU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload.data(), payload.size());
  return out;
}

// Incomplete and Invalid leave the buffer as it was. Complete removes just one frame: of 20 bytes
// with a one-byte payload, 13 go and 7 stay for the next call.
Parse takeFrame(QByteArray& buffer, Frame& out) {
  if (static_cast<std::size_t>(buffer.size()) < kHeaderBytes) return Parse::Incomplete;
  const QByteArrayView view(buffer);
  const std::uint32_t op = readU32(view.sliced(4));
  const std::uint32_t length = readU32(view.sliced(8));
  // The length is checked before waiting for the payload, so an oversized claim is refused at once
  // and not buffered for.
  if (readU32(view) != kMagic || !isKnownOp(op) || length > kMaxPayloadBytes) return Parse::Invalid;
  if (static_cast<std::size_t>(buffer.size()) < kHeaderBytes + length) return Parse::Incomplete;
  out.op = static_cast<Op>(op);
  out.payload = buffer.mid(static_cast<qsizetype>(kHeaderBytes), static_cast<qsizetype>(length));
  buffer.remove(0, static_cast<qsizetype>(kHeaderBytes + length));
  return Parse::Complete;
}

std::optional<Request> readRequest(const Frame& frame) {
  Request r;
  r.op = frame.op;
  switch (frame.op) {
    case Op::FindWindow: {
      // Splits at the first zero byte, which must be there; the title after it may be empty.
      const qsizetype nul = frame.payload.indexOf('\0');
      if (nul < 0) return std::nullopt;
      r.className = QString::fromUtf8(frame.payload.left(nul));
      r.title = QString::fromUtf8(frame.payload.mid(nul + 1));
      return r;
    }
    case Op::CopyData:
      // Four bytes hold the identifier alone, which is a valid record with empty data.
      if (frame.payload.size() < 4) return std::nullopt;
      r.copyDataId = readU32(frame.payload);
      r.data = frame.payload.mid(4);
      return r;
    case Op::Show: {
      if (frame.payload.size() != 1) return std::nullopt;
      const int command = static_cast<unsigned char>(frame.payload[0]);
      if (command > static_cast<int>(ShowCommand::ShowNormal)) return std::nullopt;
      r.command = static_cast<ShowCommand>(command);
      return r;
    }
    case Op::GetShowState:
    case Op::SetForeground:
      return r;
  }
  return std::nullopt;
}

bool peerIsSameUser(qintptr socketDescriptor) {
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  // The kernel supplies these credentials, not the peer's own messages. A failed query counts as a
  // different user.
  if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return len == sizeof(cred) && cred.uid == getuid();
}

QString privateSocketFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && isPrivateFolder(runtime)) return QFile::decodeName(runtime);

  const QByteArray fallback =
      QFile::encodeName(QDir::tempPath() + QStringLiteral("/qor_app-") + QString::number(getuid()));
  // An existing folder is no error, since an earlier start may have made it; the check below still
  // decides.
  if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) return {};
  // A folder someone else made (or opened up) is not used: they could read the links.
  if (!isPrivateFolder(fallback)) return {};
  return QFile::decodeName(fallback);
}

QString socketPathFor(std::u16string_view lockName) {
  const QString folder = privateSocketFolder();
  if (folder.isEmpty()) return {};
  QString name = QString::fromUtf16(lockName.data(), static_cast<qsizetype>(lockName.size()));
  // Keeps what follows the last backslash: `Local\Name` becomes `Name`. Without one, lastIndexOf
  // gives -1 and the whole name stays. For user 1000 the file is then `Name-1000`.
  name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
  return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(getuid());
}

}  // namespace qor::host::ipc
