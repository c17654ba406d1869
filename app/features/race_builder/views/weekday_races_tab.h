#pragma once

#include "app/features/open_races/open_races_api.h"
#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QPushButton;

namespace qor {

class QorKeptScrollArea;

// "Tue 3 Mar 2026 · 19:30": a local time as the weekday views write it,
// English names, hours 00 to 23.
QString weekdayTimeText(const QDateTime& time);
// "open", "started", "results in", "settled", "cancelled".
QString weekdayRaceStatusLabel(WeekdayRaceStatus status);
// "Cat B · 1 entry · open"; "Cat ?" for a race without a category.
QString weekdayRaceChipText(const Race& race, qint64 entries, WeekdayRaceStatus status);
// The start, the fee ("free" for none), the pool and, with a minimum tier,
// "Division ≤ n", joined by " · ".
QString weekdayEventSummary(const WeekdayEvent& event);
// What a settle answered, in words: "Already settled", "Settled · pool …
// · burned …" (a missing figure is 0), or a bare "Settled" for an answer
// whose figures cannot be read: the money moved all the same.
QString weekdaySettleText(const QJsonObject& answer);
// "Race cancelled · 2 refunds"; a bare "Race cancelled" when the answer gave no count.
QString weekdayCancelText(std::optional<qint64> refunds);
// The race is past its correction day (a day after the start), so its pool may be paid out.
bool weekdayRaceSettleable(const Race& race, const QDateTime& now);

// The race builder's weekday open races: every event of the last 30 days
// and the future as a card with one row per category race, each with its
// entries and status. From here a league admin adds an event or edits a
// coming one (in the weekday event editor), cancels a category race
// (entrants are refunded and told the reason) and pays out a race's prize
// pool once its results can no longer be corrected.
//
// Only the newest load lands. Every load shows the spinner in the list's
// place, and a failed one shows its error text there, centred in the error
// colour, until a load succeeds ("Refresh"). "Settle now" and "Cancel race"
// stay enabled while their write runs (a second settle answers "Already
// settled"); "Settle now" asks nothing.
//
// View keys: "wk-add", "wk-refresh", "wk-loading", "wk-empty", "wk-error",
// "wk-list"; per event "wk-event-<group>", "wk-event-name-<group>",
// "wk-summary-<group>", "wk-edit-<group>"; per race "wk-chip-<race id>",
// "wk-settle-<race id>", "wk-cancel-<race id>".
class WeekdayRacesTab : public QWidget {
  Q_OBJECT
 public:
  explicit WeekdayRacesTab(QWidget* parent = nullptr);
  ~WeekdayRacesTab() override;

  // Reads the races and their entry counts again; completes when this load
  // ended (also when a newer one overtook it).
  QCoro::Task<> load();
  // Opens the editor for a new event (none) or a coming one.
  QCoro::Task<> openEditor(std::optional<WeekdayEvent> event);
  QCoro::Task<> cancelRace(Race race);
  QCoro::Task<> settleRace(Race race);

  bool isLoading() const { return loading_; }
  bool hasLoaded() const { return loaded_; }
  const QList<WeekdayEvent>& events() const { return events_; }
  const QHash<QString, qint64>& entryCounts() const { return counts_; }
  const std::exception_ptr& loadFailure() const { return failure_; }

 Q_SIGNALS:
  // A load landed (or failed) and is shown.
  void loadSettled();
  // An editor, cancel or settle flow ended, its reload included.
  void actionSettled();

 private:
  static QCoro::Task<> runLoad(QPointer<WeekdayRacesTab> self, LoadTicket ticket);
  static QCoro::Task<> runCancel(QPointer<WeekdayRacesTab> self, Race race);
  static QCoro::Task<> runSettle(QPointer<WeekdayRacesTab> self, Race race);
  static QCoro::Task<> runEditor(QPointer<WeekdayRacesTab> self, std::optional<WeekdayEvent> event);

  void showState();
  QWidget* buildList() const;
  QWidget* eventCard(const WeekdayEvent& event, const QDateTime& now) const;
  QWidget* raceRow(const Race& race, const QDateTime& now) const;

  LoadTickets tickets_;
  bool loading_ = true;
  bool loaded_ = false;
  QList<WeekdayEvent> events_;
  QHash<QString, qint64> counts_;
  std::exception_ptr failure_;
  QWidget* body_ = nullptr;
  QWidget* shownView_ = nullptr;
  QorKeptScrollArea* scroll_ = nullptr;
};

}  // namespace qor
