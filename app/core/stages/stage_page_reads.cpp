// The stage page's route facts and the divisions' outside links.
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/stages/zwift_event_link.h"

#include <QRegularExpression>

namespace qor {

namespace {

constexpr const char* kZwiftPowerHost = "zwiftpower.com";

}  // namespace

std::optional<QUrl> StageDivisionInfo::zwiftEventUri() const {
  if (!zwiftEventUrl) return std::nullopt;
  return qor::zwiftEventUri(QJsonValue(*zwiftEventUrl));
}

std::optional<QUrl> StageDivisionInfo::zwiftPowerUri(const std::optional<QString>& fallbackEventId) const {
  QString id = zpEventId.value_or(QString()).trimmed();
  if (id.isEmpty() && fallbackEventId) id = fallbackEventId->trimmed();
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
  if (id.isEmpty() || !digits.match(id).hasMatch()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QString::fromLatin1(kZwiftPowerHost));
  url.setPath(QStringLiteral("/events.php"));
  url.setQuery(QStringLiteral("zid=") + id);
  return url;
}

QCoro::Task<std::optional<RouteFacts>> StagePageService::routeFacts(qint64 routeId) {
  // The catalogue keeps a route's facts for the run; an admin's stored or
  // cleared profile drops them there, so this read then goes to the backend.
  auto pending = RouteCatalogue::instance().facts(routeId);
  co_return co_await std::move(pending);
}

}  // namespace qor
