#pragma once

#include "app/core/economy/race.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the race builder's event editor hands to saveEvent: one weekday open
// event, new (no event group) or edited.
struct WeekdayEventDraft {
  std::optional<QString> eventGroup;
  QString name;
  std::optional<QDateTime> scheduledAt;
  std::optional<qint64> zpEventId;
  QStringList categories;
  qint64 entryFeeCredits = 0;
  std::optional<qint64> maxRiders;
  std::optional<qint64> minDivisionTier;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<qint64> laps;
  std::optional<double> distanceKm;
  std::optional<qint64> elevationM;
  std::optional<QString> routeUrl;
  std::optional<QString> description;

  // The route fields that are set, as "p_route" carries them.
  QJsonObject routeJson() const;
};

// The first problem that keeps the draft from being saved, or none.
// `now` is the current time (the clock's when not given).
std::optional<QString> validateWeekdayDraft(const WeekdayEventDraft& draft,
                                            std::optional<QDateTime> now = std::nullopt);

// How the client reads and administers weekday open races. It keeps nothing
// between calls. Reads fail as the backend failed; the three admin writes
// log "[WeekdayRaceService] <operation> failed: " and fail the same way.
class WeekdayRaceService {
 public:
  static WeekdayRaceService& instance();

  // Not started yet, soonest first, at most 60 (cancelled ones included).
  QCoro::Task<QList<Race>> upcoming();
  // The races the rider holds a live entry for, read page by page. With
  // `among`, only those races are asked about (in batches), which keeps a
  // long-time rider's history from running into the row cap.
  QCoro::Task<QSet<QString>> myActiveRaceIds(QString riderId, std::optional<QStringList> among = std::nullopt);
  // Every asked race with its live entries (0 when not named); no call for
  // no races; a long list is asked in batches.
  QCoro::Task<QHash<QString, qint64>> entryCounts(QStringList raceIds);
  // From 30 days ago onwards, newest first, at most 200.
  QCoro::Task<QList<Race>> forAdmin();

  // The three writes are committed once the procedure answered: an answer of
  // an unexpected shape is logged and read as empty (an empty text, no
  // refund count, an empty object), never thrown, so that the editor does
  // not offer a second save that would create the event twice. The caller
  // reloads its list after each.
  QCoro::Task<QString> saveEvent(WeekdayEventDraft draft);
  // The number of entry fees refunded; none when the answer did not say.
  QCoro::Task<std::optional<qint64>> cancelRace(QString raceId, QString reason);
  // {"status", "pool", "burned"}; "status" "already_settled" when it was.
  QCoro::Task<QJsonObject> settle(QString raceId);
};

}  // namespace qor
