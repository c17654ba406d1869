/*
 * Picking and reading are separate steps: the dialog yields a name, path and size, and the content
 * is loaded when a caller passes that record to the reader, which opens the path afresh.
 */
#include "app/core/platform/pick_file.h"

#include "lib/base/error.h"
#include "lib/ui/file_dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

QCoro::Task<std::optional<PickedFile>> pickOneFile(QString title, QStringList extensions) {
  QStringList patterns;
  // Extensions come without a dot: "png" and "jpg" give "Media (*.png *.jpg)".
  for (const QString& e : extensions) patterns.append(QStringLiteral("*.") + e);
  FileDialogOptions options;
  options.title = title;
  options.nameFilters = {QStringLiteral("Media (") + patterns.join(u' ') + u')'};
  const auto chosen = co_await fileDialogs().openFile(nullptr, options);
  // An empty path counts as a cancel.
  if (!chosen || chosen->isEmpty()) co_return std::nullopt;
  const QFileInfo info(*chosen);
  co_return PickedFile{info.fileName(), info.filePath(), info.size()};
}

QByteArray readPickedFile(const PickedFile& file) {
  QFile f(file.path);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("FileSystemException"), QStringLiteral("Cannot open file: ") + f.errorString());
  return f.readAll();
}

}  // namespace qor
