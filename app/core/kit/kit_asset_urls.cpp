#include "app/core/kit/kit_asset_urls.h"

#include "app/core/constants/build_settings.h"
#include "lib/base/loopback_host.h"

#include <QUrl>

namespace qor {

QString teamAssetsPrefix() {
  QString base = BuildSettings::current().backendUrl;
  while (base.endsWith(u'/')) base.chop(1);
  return base + QStringLiteral("/storage/v1/object/public/team-assets/");
}

bool isTeamAssetUrl(const QString& url) {
  const QString prefix = teamAssetsPrefix();
  if (!url.startsWith(prefix)) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.userInfo().isEmpty()) return false;
  if (parsed.scheme() == QStringLiteral("https")) return true;
  if (parsed.scheme() != QStringLiteral("http")) return false;
  const QString host = parsed.host();
  return isLoopbackHost(host);
}

}  // namespace qor
