#pragma once

#include "app/core/stages/stage_profile_upload.h"

#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Picking a ride file and storing it as a route's recorded profile, for the
// league admin's card on the stage page. Stateless.
class RouteProfileAdminApi {
 public:
  virtual ~RouteProfileAdminApi() = default;
  static RouteProfileAdminApi& standard();

  // Stores the upload as the route's recorded profile, or clears it without
  // one, then drops the route catalogue's kept facts of the route so every
  // view reads the new profile. Throws the backend's error.
  virtual QCoro::Task<void> save(qint64 routeId, std::optional<RouteProfileUpload> upload);
  // One ".json" file, decoded; none when the picker is cancelled or the file
  // is empty. Throws ProfileFormatError for a file too large to be a ride,
  // one that cannot be read, or one that is not JSON.
  virtual QCoro::Task<std::optional<QJsonValue>> pickJson();
};

// A ride file's decoded JSON; throws ProfileFormatError as pickJson does.
// `path` is the picked file; files over kMaxRideFileBytes are refused unread.
std::optional<QJsonValue> readRideFile(const QString& path);

// A recorded ride of a few hours at one sample a second stays far below this.
inline constexpr qint64 kMaxRideFileBytes = 16 * 1024 * 1024;

}  // namespace qor
