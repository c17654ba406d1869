/*
 * Puts a backend value through a chain of tests and returns the parsed URL only when all of them
 * pass.
 */
#include "app/core/stages/zwift_event_link.h"

namespace qor {

std::optional<QUrl> zwiftEventUri(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QUrl url(value.toString().trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != u"https" || !url.userInfo().isEmpty()) return std::nullopt;
  if (url.port() != -1 && url.port() != 443) return std::nullopt;
  const QString host = url.host().toLower();
  const QString domain = QString::fromLatin1(kZwiftEventHost);
  if (host != domain && !host.endsWith(u'.' + domain)) return std::nullopt;
  return url;
}

}  // namespace qor
