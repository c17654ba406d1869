#pragma once

#include "app/core/calendar/calendar_service.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class ICalService;
class QorElidedText;
class QorModal;

// The calendar sync sheet: the personal feed address (copy, renew) and the
// iCalendar file export of the next six months with the given kind filter.
void openCalendarSyncSheet(QWidget* context, const EventFilter& filter);
// The same sheet; completes when it closes.
QCoro::Task<> showCalendarSyncSheet(QWidget* context, EventFilter filter);

// What the sync sheet shows: nothing is loaded when it opens.
struct CalendarSyncContentState {
  std::optional<QString> feedUrl;
  bool busy = false;       // the feed address is being made or renewed
  bool exporting = false;  // the file export runs (independent of busy)
};

// The day the six-month export ends: local midnight of the same day of the
// month six months on, a day the month lacks rolling into the next month.
QDateTime calendarExportEnd(const QDateTime& now);

class CalendarSyncContent : public QWidget {
  Q_OBJECT
 public:
  CalendarSyncContent(EventFilter filter, ICalService& ical, QWidget* parent = nullptr);

  const CalendarSyncContentState& state() const { return state_; }
  const EventFilter& filter() const { return filter_; }

  void loadSubscriptionUrl();
  void copyLink();
  void regenerateToken();
  void exportIcs();

 Q_SIGNALS:
  // After every change of the state (tests wait on it).
  void stateChanged();

 private:
  static QCoro::Task<> runLoad(QPointer<CalendarSyncContent> self, ICalService* ical);
  static QCoro::Task<> runRegenerate(QPointer<CalendarSyncContent> self, ICalService* ical);
  static QCoro::Task<> runExport(QPointer<CalendarSyncContent> self, EventFilter filter);
  void rebuild();
  QWidget* page() const;

  EventFilter filter_;
  ICalService* ical_;
  CalendarSyncContentState state_;
  QPushButton* getUrl_ = nullptr;
  QWidget* feedBox_ = nullptr;
  QorElidedText* feedText_ = nullptr;
  QPushButton* regenerate_ = nullptr;
  QPushButton* download_ = nullptr;
  QWidget* getUrlSpinner_ = nullptr;
  QWidget* downloadSpinner_ = nullptr;
};

}  // namespace qor
