#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Usage analytics as the app calls it. This build sends nothing: every event
// ends in a capture step that discards it. Properties never carry a raw team
// or division id, only a short hash.
class PostHogService {
 public:
  PostHogService() = delete;

  static QCoro::Task<> initialize();
  static bool isInitialized();

  static QCoro::Task<> teamCreated(int rosterSize, QString teamId);
  static QCoro::Task<> divisionChanged(QString divisionId);
  static QCoro::Task<> adminSeedAction();
  // A route was shown (called by the route observer); unnamed routes are not captured.
  static void screenViewed(const QString& routeName);

  // The first 12 lower-case hex digits of SHA-256 of the UTF-8 text; empty for empty.
  static QString hashId(const QString& id);

 private:
  static void capture(const QString& event, const QJsonObject& properties);
};

}  // namespace qor
