#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The signed-in rider's row of `riders` as the settings page edits it.
struct RiderProfile {
  QString displayName;
  QString location;
  QString bio;
  std::optional<int> birthYear;
  std::optional<qint64> zwiftId;

  static RiderProfile fromRow(const QJsonObject& row);
};

// The changes the page writes; the Zwift ID is only read here.
struct RiderProfileChange {
  QString displayName;
  QString location;
  QString bio;
  std::optional<int> birthYear;  // none: cleared

  QJsonObject toRow() const;
};

// The page's backend operations, replaceable so that the page runs without
// a backend; the defaults go to the shared client.
struct ProfileApi {
  std::function<QCoro::Task<RiderProfile>(QString userId)> load = &ProfileApi::liveLoad;
  // Fails when no row was changed: an update that matched nothing is not a save.
  std::function<QCoro::Task<>(QString userId, RiderProfileChange change)> save = &ProfileApi::liveSave;

  static QCoro::Task<RiderProfile> liveLoad(QString userId);
  static QCoro::Task<> liveSave(QString userId, RiderProfileChange change);
};

ProfileApi& profileApi();

}  // namespace qor
