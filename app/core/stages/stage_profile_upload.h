#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace qor {

// A picked file that cannot become a route's recorded profile; the message is
// one line for the admin as it stands.
class ProfileFormatError : public Error {
 public:
  explicit ProfileFormatError(QString message) : Error(QStringLiteral("FormatException"), std::move(message)) {}
};

// A recorded ride ready to be stored as a route's profile: [km, m] rows in
// strictly rising distance, with what the file said about the ride.
struct RouteProfileUpload {
  QJsonArray profile;  // [[km, m], ...], at least 2, at most 300 when resampled
  QJsonObject meta;    // "upload" is always "app"

  qsizetype size() const { return profile.size(); }
  double lastKm() const;
  double lowestM() const;
  double highestM() const;
};

// The league's profile file ({"profile": [[km, m], ...], "route_slug", "meta"})
// or a streams export of Intervals.icu, for the route `facts`. Throws
// ProfileFormatError with the line to show.
RouteProfileUpload parseRouteProfileUpload(const QJsonValue& json, const RouteFacts& facts);

// At most 300 [km, m] rows (3 and 1 decimals): every point when there are 300
// or fewer, else 300 evenly spaced samples.
QJsonArray downsampleProfile(const QList<ProfilePoint>& points);

}  // namespace qor
