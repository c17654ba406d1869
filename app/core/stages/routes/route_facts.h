#pragma once

#include "app/core/stages/routes/profile_point.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One segment a Zwift route passes, in route order.
struct RouteSegment {
  std::optional<int> ord;
  QString slug;
  std::optional<double> fromKm;
  std::optional<double> toKm;
  std::optional<QString> name;
  std::optional<QString> type;
  std::optional<QString> climbType;
  std::optional<double> elevationM;
  std::optional<double> avgIncline;

  bool isSprint() const { return type == QStringLiteral("sprint"); }
  bool isClimb() const { return type == QStringLiteral("climb"); }
  // Height gained over the segment: its own elevation, else its length times
  // its average incline.
  double gainM() const;
  QString nameOrDefault() const { return name.value_or(QStringLiteral("Segment")); }

  bool operator==(const RouteSegment&) const = default;
};

// The facts of one Zwift route as the "zwift_routes" table holds them, with
// its segments. Read leniently: absent or null fields default, a value of the
// wrong JSON type throws RecordFormatError.
struct RouteFacts {
  qint64 id = 0;
  QString slug;
  QString world;
  QString name;
  std::optional<double> distanceKm;
  std::optional<double> elevationM;
  std::optional<double> leadInKm;
  std::optional<double> leadInM;
  bool lap = false;
  std::optional<QString> finishType;
  std::optional<QString> ziUrl;
  std::optional<QString> wozUrl;
  QJsonValue profile;  // the recorded profile, as stored
  std::optional<QString> profileSource;
  QJsonObject profileMeta;
  QList<RouteSegment> segments;  // by "ord"

  // From a row with its nested "zwift_route_segments" and "zwift_segments".
  static RouteFacts fromRow(const QJsonObject& row);

  // The stored ride, when "profile" is a list holding at least two [km, m]
  // entries; malformed entries are skipped.
  std::optional<QList<ProfilePoint>> profilePoints() const;
  // Whether the stored ride covers one lap ("lap") or the race from its start ("event").
  QString profileOrigin() const;
  // A stored ride the profile builder follows instead of approximating.
  bool hasRecordedProfile() const;

  bool operator==(const RouteFacts&) const = default;
};

}  // namespace qor
