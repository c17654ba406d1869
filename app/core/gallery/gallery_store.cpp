/*
 * Decides whether a stored file may go by searching the gallery's rows for its path. The server
 * narrows the rows with a LIKE pattern, then pathOf reads each hit exactly.
 * removeUnreferencedGalleryFile() must run after the row's own delete, or that row would count as
 * a reference and keep the file.
 */
#include "app/core/gallery/gallery_store.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/rest_value.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

std::optional<QString> galleryRowId(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("id"));
  if (id.isString()) return id.toString();
  if (const auto n = jsonWholeInteger(id, OutOfRange::refuse)) return QString::number(*n);
  return std::nullopt;
}

QCoro::Task<bool> galleryFileReferenced(GalleryFiles files, QString path) {
  const auto result = co_await SupabaseService::client()
                          .from(files.table)
                          .select(QStringLiteral("id, ") + files.column)
                          .like(files.column, u'%' + backend::escapeLikePattern(path) + u'%')
                          .execute();
  // The pattern also matches longer texts: a search for "t1/5_a.png" finds "xt1/5_a.png" as well.
  // Only a reference that pathOf reads as this very path counts.
  for (const QJsonValue& v : result.rows()) {
    if (files.pathOf(v.toObject().value(files.column).toString()) == path) co_return true;
  }
  co_return false;
}

QCoro::Task<> removeGalleryFile(GalleryFiles files, QString path) {
  try {
    const QStringList paths{path};
    co_await SupabaseService::client().storage().from(files.bucket).remove(paths);
  } catch (const std::exception& e) {
    log(files.area, u"could not remove " + path + u": " + errorText(e));
  }
}

QCoro::Task<> removeUnreferencedGalleryFile(GalleryFiles files, QString path) {
  // settle() hands a failed read back as a value, so it ends here in a log line and does not reach
  // the caller, whose row is already deleted.
  const Settled<bool> referenced = co_await settle(galleryFileReferenced(files, path));
  if (referenced.failure) {
    // Not knowing whether another row shows it, the file stays.
    log(files.area, u"kept " + path + u": could not read its references: " + errorText(referenced.failure));
    co_return;
  }
  if (!*referenced.value) co_await removeGalleryFile(std::move(files), std::move(path));
}

}  // namespace qor
