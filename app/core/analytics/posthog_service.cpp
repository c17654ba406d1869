#include "app/core/analytics/posthog_service.h"

#include <QCryptographicHash>

namespace qor {

namespace {
bool g_initialized = false;
}

QCoro::Task<> PostHogService::initialize() {
  g_initialized = true;
  co_return;
}

bool PostHogService::isInitialized() {
  return g_initialized;
}

QString PostHogService::hashId(const QString& id) {
  if (id.isEmpty()) return {};
  const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QString::fromLatin1(digest.left(12));
}

QCoro::Task<> PostHogService::teamCreated(int rosterSize, QString teamId) {
  capture(QStringLiteral("team_created"), {{"team_h", hashId(teamId)}, {"roster_size", rosterSize}});
  co_return;
}

QCoro::Task<> PostHogService::divisionChanged(QString divisionId) {
  capture(QStringLiteral("division_changed"), {{"division_h", hashId(divisionId)}});
  co_return;
}

QCoro::Task<> PostHogService::adminSeedAction() {
  capture(QStringLiteral("admin_action"), {{"action", "seed_credits"}});
  co_return;
}

void PostHogService::screenViewed(const QString& routeName) {
  if (routeName.isEmpty()) return;
  capture(QStringLiteral("$screen"), {{"$screen_name", routeName}});
}

void PostHogService::capture(const QString& /*event*/, const QJsonObject& /*properties*/) {
  // Nothing is sent, stored or logged in this build.
}

}  // namespace qor
