#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace qor {

// How long a system tool of the detection may run before it is killed.
inline constexpr std::chrono::milliseconds kDeckCommandTimeout{5000};
// The longest plugin manifest read.
inline constexpr qint64 kDeckFileMax = 65536;

// Runs `program` (an absolute path) directly, no shell, with `args`; its
// standard output as UTF-8 (malformed bytes replaced), or none when it could
// not start or ran past kDeckCommandTimeout (then it is killed). The exit
// code is not looked at.
QCoro::Task<std::optional<QString>> runDeckCommand(QString program, QStringList args);
// A file or a folder is at `path`; false on any failure.
bool deckPathExists(const QString& path);
// The whole file as UTF-8; none when it is missing, unreadable, longer than
// kDeckFileMax bytes or not valid UTF-8.
std::optional<QString> deckReadFile(const QString& path);
// An environment variable; none when unset or empty.
std::optional<QString> deckEnvironment(const char* name);

}  // namespace qor
