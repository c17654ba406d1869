#pragma once

#include "app/core/widgets/rider_blocks/self_loading_block.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMargins>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// A rider's recent events from "fn_rider_activity_feed" ("p_rider_id"): the
// answer must be a list of objects, each copied as it came; anything else
// fails.
QCoro::Task<QList<QJsonObject>> loadActivity(QString riderId);

// "Mar 5" for a time in `today`'s year, else "Nov 2023": the month's fixed
// English name, then the day or the year, all of the local date the time
// falls on.
QString activityShortDate(const QDateTime& at, const QDate& today);

struct RiderActivityFeedOptions {
  QString title;                      // "RECENT ACTIVITY"
  std::optional<QSet<QString>> kinds;  // only rows of these kinds; none: every kind
  int limit = 15;                     // the most rows shown
  std::optional<QString> emptyText;   // with it: a spinner, the empty line, the error with Retry
  QMargins padding;
  QString key;                        // the feed's object name ("rider-activity-feed" without one)
};

// One rider's activity: the title over a row a recent event (an icon by
// kind, the title on up to two lines, the subtitle, the date), up to the
// limit, in the answer's order. Without an empty text it stays silent while
// loading, when empty and on failure; with one it shows a spinner while
// loading, the empty text, or, for every failure, the load error with
// "Retry" ("activity-feed-retry"). setRiderId() starts over for another rider; an
// answer for the rider shown before is dropped.
class RiderActivityFeed : public SelfLoadingBlock<QList<QJsonObject>> {
  Q_OBJECT
 public:
  using Options = RiderActivityFeedOptions;

  RiderActivityFeed(QString riderId, Options options, QWidget* parent = nullptr);

  void setRiderId(QString riderId) { changeId(std::move(riderId)); }
  // The rows kept from the newest answer (kinds applied, before the limit);
  // empty after a failure.
  QList<QJsonObject> rows() const;
  // Loads again, as "Retry" does.
  void retry() { reload(); }

 private:
  QCoro::Task<QList<QJsonObject>> fetchData() override;
  QWidget* buildContent() override;
  QWidget* failureLine();

  Options options_;
};

}  // namespace qor
