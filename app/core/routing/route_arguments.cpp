#include "app/core/routing/route_arguments.h"

#include <QRegularExpression>

namespace qor {

namespace {

QString lowerTab(const QHash<QString, QString>& query) {
  return query.value(QStringLiteral("tab")).toLower();
}

bool isOneOf(const QString& value, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (value == QLatin1String(n)) return true;
  return false;
}

}  // namespace

std::optional<RaceDayKind> raceDayKindFromName(const QString& name) {
  if (name == QStringLiteral("zrl")) return RaceDayKind::zrl;
  if (name == QStringLiteral("stage")) return RaceDayKind::stage;
  return std::nullopt;
}

QString raceDayKindName(RaceDayKind kind) {
  return kind == RaceDayKind::zrl ? QStringLiteral("zrl") : QStringLiteral("stage");
}

std::optional<QDate> parseCalendarDate(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  static const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
  if (!shape.match(*text).hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid() || date.toString(QStringLiteral("yyyy-MM-dd")) != *text) return std::nullopt;
  return date;
}

int contractHubInitialTab(const QHash<QString, QString>& query) {
  const QString tab = lowerTab(query);
  if (tab == QStringLiteral("overview")) return 0;
  if (isOneOf(tab, {"active", "0"})) return 1;
  if (isOneOf(tab, {"history", "1"})) return 2;
  if (isOneOf(tab, {"offers", "2"})) return 3;
  const auto isTrue = [&](const char* key) { return query.value(QLatin1String(key)) == QStringLiteral("true"); };
  return isTrue("inbox") || isTrue("outgoing") ? 3 : 0;
}

int stageDetailInitialTab(const QHash<QString, QString>& query) {
  const QString tab = lowerTab(query);
  if (isOneOf(tab, {"profile", "0"})) return 0;
  if (isOneOf(tab, {"briefing", "1"})) return 1;
  if (isOneOf(tab, {"tactics", "lineup", "2"})) return 2;
  if (tab == QStringLiteral("startlist")) return 3;
  if (isOneOf(tab, {"results", "3"})) return 4;
  return 0;
}

int recruitmentInitialTab(const QHash<QString, QString>& query) {
  const QString tab = lowerTab(query);
  if (isOneOf(tab, {"inbox", "applications", "0"})) return 0;
  if (isOneOf(tab, {"scouting", "1"})) return 1;
  return 0;
}

}  // namespace qor
