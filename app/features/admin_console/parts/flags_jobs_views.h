#pragma once

#include "app/core/config/app_flags.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class AdminLoader;

// One app switch as the server holds it.
struct AppFlagRow {
  QString key;
  std::optional<bool> enabled;  // none: the server holds no value, the app behaves as built
  std::optional<QString> note;  // the reason of the last change
  std::optional<QDateTime> updatedAt;  // local time
  std::optional<QString> changedByName;

  static AppFlagRow fromJson(const QJsonObject& row);
  static QList<AppFlagRow> listFromJson(const QList<QJsonObject>& rows);
};

// One timed job of the server.
struct ConsoleJob {
  QString job;       // "?" when missing
  QString schedule;  // five-field cron in UTC
  bool active = true;
  bool runnable = false;
  std::optional<QDateTime> lastRunAt;  // local time
  std::optional<QString> lastStatus;
  std::optional<QString> lastMessage;
  qint64 runs24h = 0;
  qint64 failures24h = 0;

  bool failed() const { return lastStatus == u"failed"; }
  static ConsoleJob fromJson(const QJsonObject& row);
  static QList<ConsoleJob> listFromJson(const QList<QJsonObject>& rows);
};

// A cron schedule in words ("every 5 min", "hourly at :07", "daily 04:30 UTC"); others unchanged.
QString adminScheduleWords(const QString& schedule);

// The System section's switches ["admin-flag-<key>"]: one card per app flag
// with Turn on / Turn off / Back to as built, each a logged change; league
// admins only (others see a notice and nothing is read).
class AdminFlagsView : public QWidget {
  Q_OBJECT
 public:
  AdminFlagsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const QList<AppFlagRow>& rows);
  void set(const AppFlagInfo& flag, std::optional<bool> value);

  AdminLoader* loader_ = nullptr;
};

// The server's timed jobs ["admin-job-<job>"] with their schedule, last run
// and failures; league admins pause, resume and run them now.
class AdminJobsView : public QWidget {
  Q_OBJECT
 public:
  AdminJobsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const QList<ConsoleJob>& jobs);
  void runNow(const ConsoleJob& job);
  void toggle(const ConsoleJob& job);

  bool leagueAdmin_ = false;
  AdminLoader* loader_ = nullptr;
};

}  // namespace qor
