/*
 * Judges addresses by parsing them and comparing decoded paths, so an escaped step such as
 * "%2e%2e" is seen as "..". riderGalleryObjectPath() starts from isGalleryMediaUrl() and narrows
 * it to one bucket and one rider's folder.
 */
#include "app/core/gallery/team_gallery_links.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/loopback_host.h"

#include <QUrl>

namespace qor {

bool isGalleryMediaUrl(const QString& url) {
  if (!SupabaseService::isInitialized()) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.userInfo().isEmpty() || !SupabaseService::isBackendAddress(parsed)) return false;
  const QString scheme = parsed.scheme();
  if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(parsed.host()))) return false;
  // A project URL with the path "/api/" gives "/api" and one without a path gives "", so the
  // prefix appended below always joins with a single slash.
  QString base = SupabaseService::client().config().projectUrl.path(QUrl::FullyDecoded);
  while (base.endsWith(u'/')) base.chop(1);
  // What a server reads: under the storage objects, with no step out of them.
  const QString path = parsed.path(QUrl::FullyDecoded);
  return path.startsWith(base + QStringLiteral("/storage/v1/object/")) && !path.contains(QStringLiteral("/..")) &&
         !path.contains(u'\\');
}

QString riderGalleryObjectPath(const QString& url, const QString& riderId) {
  if (riderId.isEmpty() || riderId.contains(u'/') || !isGalleryMediaUrl(url)) return {};
  QString base = SupabaseService::client().config().projectUrl.path(QUrl::FullyDecoded);
  while (base.endsWith(u'/')) base.chop(1);
  const QString prefix = base + QStringLiteral("/storage/v1/object/public/rider-gallery/");
  const QString path = QUrl(url, QUrl::StrictMode).path(QUrl::FullyDecoded);
  if (!path.startsWith(prefix)) return {};
  const QString object = path.mid(prefix.size());
  // For rider "r7", "r7/a.png" passes; "r70/a.png" fails on the slash, and "r7/" is refused
  // because it names no object.
  if (!object.startsWith(riderId + u'/') || object.size() <= riderId.size() + 1) return {};
  return object;
}

bool isRiderGalleryPictureUrl(const QString& url, const QString& riderId) {
  return !riderGalleryObjectPath(url, riderId).isEmpty();
}

}  // namespace qor
