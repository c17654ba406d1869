#pragma once

#include "lib/base/load_ticket.h"
#include "app/features/open_races/open_races_api.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The category the rider entered of an event: the first of its races (in
// the event's order, cancelled ones too) whose id is in `myRaceIds`; none
// when none matches or that race names no category.
std::optional<QString> enteredCategory(const WeekdayEvent& event, const QSet<QString>& myRaceIds);

// One weekday open event ("weekday-event-<group>"): its name, division
// limit, start in the rider's clock (and the league's when that reads
// differently), fee and pool, the rider's own entry, and one chip per live
// category that opens that race's page.
class WeekdayEventTile : public QWidget {
  Q_OBJECT
 public:
  WeekdayEventTile(const WeekdayEvent& event, const QHash<QString, qint64>& entryCounts,
                   const QSet<QString>& myRaceIds, const QString& timeZone, QWidget* parent = nullptr);
  // "Mon 4 Jan · 19:30 your time · 100 LC · pool 4,500 LC".
  static QString startLine(const WeekdayEvent& event, const QString& timeZone);
  static QString chipText(const Race& race, const QHash<QString, qint64>& entryCounts);
};

// "WEEKDAY OPENS" under the stage list ("races-weekday"): the upcoming
// weekday open events with their entry counts and the rider's entries,
// loaded once when the section is made; league admins also get the link to
// the entry requests. Takes no space when there is nothing to show to a
// user who is not a league admin. A failed load keeps what was shown.
// Another user signing in drops the previous user's entries at once and
// loads again; only the newest started load applies.
class WeekdayOpensSection : public QWidget {
  Q_OBJECT
 public:
  explicit WeekdayOpensSection(QWidget* parent = nullptr);

  const QList<WeekdayEvent>& events() const { return events_; }
  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  const QString& timeZone() const { return timeZone_; }
  // Whether the section shows anything (the heading at least).
  bool showsAnything() const { return body_ != nullptr; }
  // The league's zone of the current season; none when unknown. Never fails.
  static QCoro::Task<std::optional<QString>> leagueTimezone();

 private:
  static QCoro::Task<> load(QPointer<WeekdayOpensSection> self, LoadTicket ticket);
  void userChanged();
  void rebuild();

  QList<WeekdayEvent> events_;
  QHash<QString, qint64> entryCounts_;
  QSet<QString> myRaceIds_;
  QString timeZone_ = QStringLiteral("Europe/Copenhagen");
  bool loaded_ = false;
  bool loading_ = false;
  LoadTickets loads_;
  std::optional<QString> userId_;
  QWidget* body_ = nullptr;
};

}  // namespace qor
