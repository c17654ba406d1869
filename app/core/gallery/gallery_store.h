#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// A gallery row's id as text: a text as it is, a whole JSON number in
// decimal; none for a fraction, a number beyond the 64-bit range or no id.
std::optional<QString> galleryRowId(const QJsonObject& row);

// Where a gallery keeps its files and which rows point at them.
struct GalleryFiles {
  QString area;    // the log tag ("TeamGallery")
  QString bucket;  // the storage bucket of the files
  QString table;   // the rows
  QString column;  // a row's reference to its file
  // The object path that a stored reference names; none for anything else.
  std::function<std::optional<QString>(const QString&)> pathOf;
};

// Whether any row still references the object `path` (in any form `pathOf`
// reads). Fails when the read fails.
QCoro::Task<bool> galleryFileReferenced(GalleryFiles files, QString path);

// Removes the object; a failed removal is logged, never thrown.
QCoro::Task<> removeGalleryFile(GalleryFiles files, QString path);

// What follows a row's delete: the object goes unless another row still
// references it. When the references cannot be read the file stays (and
// that is logged): a picture another row shows is never lost.
QCoro::Task<> removeUnreferencedGalleryFile(GalleryFiles files, QString path);

}  // namespace qor
