/*
 * Keeps two published lists of announcements in step with the backend table. start() sets off a
 * first read and a periodic one, both through refresh(), which parses all rows before it touches
 * either notifier. create() inserts a row and then awaits the same refresh(), so the lists are
 * normally up to date when the caller gets the id.
 */
#include "app/core/league/system_announcements_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

SystemAnnouncementsService* testInstance = nullptr;

const QString kTable = QStringLiteral("system_announcements");

// Gives the backend an unambiguous time: 14:00 at UTC+2 is sent as 12:00 with the suffix "Z".
QString utcIso(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace

SystemAnnouncementsService& SystemAnnouncementsService::instance() {
  static SystemAnnouncementsService service;
  return testInstance ? *testInstance : service;
}

void SystemAnnouncementsService::setInstanceForTesting(SystemAnnouncementsService* service) {
  testInstance = service;
}

void SystemAnnouncementsService::start() {
  if (started_) return;
  // Set before the first read is launched, so a second call cannot add another timer.
  started_ = true;
  startDetached(refresh());
  poll_ = clock().periodic(60s, [this] { startDetached(refresh()); });
}

QCoro::Task<> SystemAnnouncementsService::refresh() {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(kTable)
                            .select(QStringLiteral("id, kind, severity, message, starts_at, ends_at"))
                            .gt(QStringLiteral("ends_at"), utcIso(clock().nowDateTime()))
                            .order(QStringLiteral("starts_at"), backend::Order::Desc, backend::Nulls::Last)
                            .execute();
    QList<SystemAnnouncement> upcoming;
    // A row that throws here ends the whole refresh before the notifiers are set, so both lists
    // keep the last good read.
    for (const QJsonValue& row : result.rows()) upcoming.append(SystemAnnouncement::fromMap(row.toObject()));

    // The clock is read again because time passed during the request. A row that ended meanwhile
    // stays in upcoming but is not active.
    const QDateTime now = clock().nowDateTime();
    QList<SystemAnnouncement> active;
    for (const auto& a : upcoming)
      if (a.isActiveAt(now)) active.append(a);
    // Two warnings from 08:00 and 09:00 and a critical one from 10:00 sort as critical, 08:00,
    // 09:00. Full ties keep the query's order.
    std::stable_sort(active.begin(), active.end(), [](const SystemAnnouncement& a, const SystemAnnouncement& b) {
      if (a.severityRank() != b.severityRank()) return a.severityRank() > b.severityRank();
      return a.startsAt < b.startsAt;
    });
    upcoming_.setValue(upcoming);
    active_.setValue(active);
  } catch (const std::exception& e) {
    log(u"SystemAnnouncements", u"refresh failed: " + errorText(e));
  }
}

QCoro::Task<std::optional<QString>> SystemAnnouncementsService::create(QString kind, QString severity, QString message,
                                                                       QDateTime startsAt, QDateTime endsAt) {
  try {
    QJsonObject row{{"kind", kind},
                    {"severity", severity},
                    {"message", message},
                    {"starts_at", utcIso(startsAt)},
                    {"ends_at", utcIso(endsAt)}};
    // Without a signed-in user the column is left out of the row.
    if (const auto user = SupabaseService::currentUser()) row.insert(QStringLiteral("created_by"), user->id);
    const auto result =
        co_await SupabaseService::client().from(kTable).insert(row).select(QStringLiteral("id")).single();
    const QJsonValue id = result.row().value(QStringLiteral("id"));
    if (!id.isString()) throw Error(QStringLiteral("FormatException"), QStringLiteral("the new row has no id"));
    // refresh() swallows its own failures, so the id is still returned when the insert worked but
    // the reread did not.
    co_await refresh();
    co_return id.toString();
  } catch (const std::exception& e) {
    log(u"SystemAnnouncements", u"create failed: " + errorText(e));
    co_return std::nullopt;
  }
}

}  // namespace qor
