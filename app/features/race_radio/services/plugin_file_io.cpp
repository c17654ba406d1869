/*
 * Checks the name and the platform before touching the disk, then writes the bytes into a
 * subfolder of the temporary folder, throwing an Error for each refusal.
 */
#include "app/features/race_radio/services/plugin_file_io.h"

#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/error.h"

#include <QDir>
#include <QSaveFile>

namespace qor {

QCoro::Task<QString> savePluginToTemp(QString fileName, QByteArray bytes, std::optional<QString> tempDir) {
  if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
      fileName.contains(QStringLiteral("..")))
    throw Error(QStringLiteral("ArgumentError"), QStringLiteral("bad file name"));
  // A given `tempDir` lifts this check.
  if (appDeckHost() == DeckHost::other && !tempDir)
    throw Error(QStringLiteral("UnsupportedError"), QStringLiteral("no Stream Deck on this platform"));
  const QString folder = QDir(tempDir.value_or(QDir::tempPath())).filePath(QStringLiteral("qor-streamdeck"));
  if (!QDir().mkpath(folder))
    throw Error(QStringLiteral("FileSystemException"), QStringLiteral("cannot make the folder"));
  const QString path = QDir(folder).filePath(fileName);
  // QSaveFile writes beside the target and renames on commit, so a failed write leaves an earlier
  // file of this name as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Error(QStringLiteral("FileSystemException"), QStringLiteral("cannot write the file"));
  co_return QDir::toNativeSeparators(path);
}

}  // namespace qor
