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
  QString base = SupabaseService::client().config().projectUrl.path(QUrl::FullyDecoded);
  while (base.endsWith(u'/')) base.chop(1);
  // What a server reads: under the storage objects, with no step out of them.
  const QString path = parsed.path(QUrl::FullyDecoded);
  return path.startsWith(base + QStringLiteral("/storage/v1/object/")) && !path.contains(QStringLiteral("/..")) &&
         !path.contains(u'\\');
}

}  // namespace qor
