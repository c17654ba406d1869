#include "app/features/roster/views/kit_change_moment.h"

#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/base/prefs.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

QJsonValue colour(const std::optional<QString>& hex) {
  return hex ? QJsonValue(*hex) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QString kitSignature(const TeamIdentity& identity) {
  const QJsonArray parts{QJsonValue(identity.primaryHex()), colour(identity.secondaryHex()),
                         colour(identity.accentHex()), colour(identity.tertiaryHex()), identity.kit().toJson()};
  return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

std::optional<QString> kitChangeSince(const QString& teamId, const std::optional<TeamIdentity>& identity) {
  if (!identity) return std::nullopt;
  const QString signature = kitSignature(*identity);
  const QString key = QStringLiteral("qor_moments_kit:") + teamId;
  const std::optional<QString> stored = prefs().getString(key);
  if (stored == signature) return std::nullopt;
  prefs().setString(key, signature);
  if (!stored) return std::nullopt;  // first seen here: only remembered
  return signature;
}

QString kitChangeSubject(const QString& teamId, const QString& signature) {
  const QByteArray digest = QCryptographicHash::hash(signature.toUtf8(), QCryptographicHash::Sha1);
  quint32 hash = 0;
  for (int i = 0; i < 4; ++i) hash = (hash << 8) | quint8(digest[i]);
  return teamId + QStringLiteral(":") + QString::number(hash);
}

QWidget* kitChangeMoment(QWidget* card, const QString& teamId, const std::optional<QString>& pendingSignature) {
  QorSmallMoment::Options options;
  options.spec = moment::newTeamKit;
  options.active = pendingSignature.has_value();
  options.announce = QStringLiteral("Your team has a new kit");
  if (pendingSignature) options.onceKey = moment::newTeamKit.onceKey(kitChangeSubject(teamId, *pendingSignature));
  options.ribbonRadius = 12;
  options.ribbon = true;
  auto* moment = new QorSmallMoment(card, options);
  moment->setObjectName(QStringLiteral("kit-change-moment"));
  return moment;
}

}  // namespace qor
