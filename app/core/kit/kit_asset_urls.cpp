#include "app/core/kit/kit_asset_urls.h"

#include "app/core/constants/build_settings.h"
#include "lib/base/loopback_host.h"

#include <QStringList>
#include <QUrl>

namespace qor {

namespace {

// The path as a server may read it: every escape decoded (an escaped dot or
// slash included), backslashes as slashes, "." and ".." resolved.
QString resolvedPath(const QUrl& url) {
  QString path = url.path(QUrl::FullyDecoded);
  path.replace(u'\\', u'/');
  const QStringList segments = path.split(u'/');
  QStringList out;
  for (qsizetype i = 0; i < segments.size(); ++i) {
    const QString& segment = segments.at(i);
    const bool last = i + 1 == segments.size();
    if (segment == u"." || segment == u"..") {
      if (segment == u".." && out.size() > 1) out.removeLast();
      if (last) out.append(QString());
      continue;
    }
    out.append(segment);
  }
  return out.join(u'/');
}

}  // namespace

QString teamAssetsPrefix() {
  QString base = BuildSettings::current().backendUrl;
  while (base.endsWith(u'/')) base.chop(1);
  return base + QStringLiteral("/storage/v1/object/public/team-assets/");
}

std::optional<QString> teamAssetPathOf(const QString& url) {
  const QString prefix = teamAssetsPrefix();
  if (!url.startsWith(prefix)) return std::nullopt;
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.userInfo().isEmpty()) return std::nullopt;
  const QString scheme = parsed.scheme();
  if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(parsed.host()))) return std::nullopt;
  // The raw text starts with the prefix; what counts is where it leads.
  const QString bucket = QUrl(prefix).path(QUrl::FullyDecoded);
  const QString path = resolvedPath(parsed);
  if (!path.startsWith(bucket) || path.size() == bucket.size()) return std::nullopt;
  return path.mid(bucket.size());
}

bool isTeamAssetUrl(const QString& url) {
  return teamAssetPathOf(url).has_value();
}

}  // namespace qor
