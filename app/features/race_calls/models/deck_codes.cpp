#include "app/features/race_calls/models/deck_codes.h"

#include "app/core/config/app_flags.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/utils/iso_timestamp.h"
#include "lib/base/checked_number.h"
#include "lib/routing/route_location.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace qor {

namespace {

// The range of a time the deck's own software writes: 100,000,000 days either side of 1970.
constexpr qint64 kMaxEventMs = 8'640'000'000'000'000;

// A route built from a race id opens only when it reads back as exactly the
// segments it was built from, and when the id is one the app's link rules
// take for a race day: so no id ("a/b", "?x", "..", "#") ever makes another route.
bool safeRoute(const QString& route, const QStringList& segments, RaceDayKind kind, const QString& raceId) {
  const QString raceDay = raceDayRoute(kind, raceId);
  if (allowedRoute(raceDay) != raceDay) return false;
  const std::optional<routing::RouteLocation> location = routing::RouteLocation::parse(route);
  return location && location->query().isEmpty() && location->segments() == segments;
}

}  // namespace

const QString& deckCodeAlphabet() {
  static const QString alphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
  return alphabet;
}

QString normalizeDeckCode(const QString& text) {
  QString out;
  for (const QChar c : text.toUpper()) {
    if (!deckCodeAlphabet().contains(c)) continue;
    out.append(c);
    if (out.size() == kDeckCodeLength) break;
  }
  return out;
}

bool isDeckCode(const QString& text) {
  return text.size() == kDeckCodeLength && normalizeDeckCode(text) == text;
}

std::optional<QDateTime> deckEventTime(const QJsonValue& value) {
  if (value.isString()) {
    const std::optional<QDateTime> at = parseIsoTimestamp(value.toString());
    if (!at || !at->isValid()) return std::nullopt;
    return at->toUTC();
  }
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number)) return std::nullopt;
  const std::optional<qint64> ms = truncateChecked<qint64>(number, OutOfRange::refuse);
  if (!ms || *ms > kMaxEventMs || *ms < -kMaxEventMs) return std::nullopt;
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
  if (!at.isValid()) return std::nullopt;
  return at;
}

std::optional<QString> deckOpenRoute(const QString& action, RaceDayKind kind, const QString& raceId) {
  const QString kindName = raceDayKindName(kind);
  QString route;
  QStringList segments;
  if (action == u"open.hud" && AppFlags::instance().isOn(AppFlag::dsLive)) {
    route = raceLiveRoute(kind, raceId, true);
    segments = {QStringLiteral("race-live"), kindName, raceId, QStringLiteral("me")};
  } else if (action == u"open.cockpit" && AppFlags::instance().isOn(AppFlag::dsLive)) {
    route = raceLiveRoute(kind, raceId);
    segments = {QStringLiteral("race-live"), kindName, raceId};
  } else if (action == u"open.briefing" && AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    route = briefingRoute(kind, raceId);
    segments = {QStringLiteral("briefing"), kindName, raceId};
  } else {
    return std::nullopt;
  }
  if (!safeRoute(route, segments, kind, raceId)) return std::nullopt;
  return route;
}

}  // namespace qor
