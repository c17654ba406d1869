#pragma once

#include "lib/base/notifier.h"

#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Features that wait for something outside the app to go live. A flag the
// server has never reported is off.
enum class AppFlag {
  zwiftFetcherLive,
  inviteLinkLive,
  teamPageLive,
  shortTeamLinkLive,
  dsLive,
  briefingRoom,
  logoIntro
};

struct AppFlagInfo {
  AppFlag flag;
  QString key;
  QString label;
  QString description;
};

// Every flag in order, with its backend key and the admin-facing texts.
const QList<AppFlagInfo>& appFlagInfos();
const AppFlagInfo& appFlagInfo(AppFlag flag);

using FlagMap = QMap<QString, bool>;

// The server's feature flags as last reported, kept in the preferences store
// ("app_flags.v1") so the app starts with the last known values.
class AppFlags {
 public:
  static AppFlags& instance();

  bool isOn(AppFlag flag) const;
  ValueNotifier<FlagMap>& flags() { return flags_; }

  QCoro::Task<> loadCached();
  QCoro::Task<> refresh();

  // The booleans of a JSON object; anything else gives an empty map.
  static FlagMap parse(const QJsonValue& value);

  // Wins over the server (tests and debug builds).
  static QHash<AppFlag, bool>& debugOverrides();

  static QString prefsKey() { return QStringLiteral("app_flags.v1"); }

 private:
  ValueNotifier<FlagMap> flags_;
};

}  // namespace qor
