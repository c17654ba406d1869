#include "lib/backend/backend_config.h"

namespace qor::backend {

QUrl BackendConfig::endpoint(const QString& path) const {
  QUrl u = projectUrl;
  QString base = u.path();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  u.setPath(base + path);
  u.setQuery(QString());
  u.setFragment(QString());
  return u;
}

QUrl BackendConfig::realtimeUrl() const {
  QUrl u = endpoint(QStringLiteral("/realtime/v1"));
  if (u.scheme() == QStringLiteral("https"))
    u.setScheme(QStringLiteral("wss"));
  else if (u.scheme() == QStringLiteral("http"))
    u.setScheme(QStringLiteral("ws"));
  return u;
}

QString BackendConfig::projectRef() const {
  return projectUrl.host().section(QLatin1Char('.'), 0, 0);
}

}  // namespace qor::backend
