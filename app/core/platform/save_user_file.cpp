/*
 * Asks for a target path, then writes the bytes through a QSaveFile, so an existing file keeps its
 * old content until the commit succeeds.
 */
#include "app/core/platform/save_user_file.h"

#include "lib/base/error.h"
#include "lib/ui/file_dialogs.h"

#include <QSaveFile>

namespace qor {

namespace {

[[noreturn]] void fail(const QSaveFile& file, const QString& path) {
  throw Error(QStringLiteral("FileSystemException"),
              QStringLiteral("Cannot write file: ") + file.errorString() + QStringLiteral(", path = '") + path + u'\'');
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(file, path);
  // A short write is a failure too. Throwing destroys the uncommitted QSaveFile, which discards
  // what was written.
  if (file.write(bytes) != bytes.size()) fail(file, path);
  // commit() flushes to disk and then replaces the old file in one step.
  if (!file.commit()) fail(file, path);
}

}  // namespace

// The parameters are taken by value because the coroutine still needs the bytes after the dialog's
// suspension.
QCoro::Task<std::optional<QString>> saveUserFile(QString suggestedName, QByteArray bytes, QString dialogTitle) {
  FileDialogOptions options;
  options.title = dialogTitle;
  options.suggestedName = suggestedName;
  const auto chosen = co_await fileDialogs().saveFile(nullptr, options);
  if (!chosen || chosen->isEmpty()) co_return std::nullopt;
  writeAll(*chosen, bytes);
  co_return *chosen;
}

}  // namespace qor
