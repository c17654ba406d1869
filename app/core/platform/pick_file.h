#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A file the user picked, not yet read.
struct PickedFile {
  QString name;  // the file name without folders
  QString path;
  qint64 size = 0;
};

// Asks the platform's open dialog for one file offering `extensions`
// ("png", "jpg", ...); none when the user cancels.
QCoro::Task<std::optional<PickedFile>> pickOneFile(QString title, QStringList extensions);

// The file's bytes; a read failure throws.
QByteArray readPickedFile(const PickedFile& file);

}  // namespace qor
