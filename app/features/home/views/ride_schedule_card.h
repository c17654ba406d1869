#pragma once

#include "app/features/home/models/ride_schedule_entry.h"
#include "lib/base/load_ticket.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QVBoxLayout;

namespace qor {

class PageRevisit;

// One row of the ride schedule: date, type badge, title, world, minutes.
class RideRow : public QAbstractButton {
  Q_OBJECT
 public:
  explicit RideRow(RideEntry entry, QWidget* parent = nullptr);
  const RideEntry& entry() const { return entry_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  RideEntry entry_;
  bool hovered_ = false;
};

// The "Ride schedule" section's card: the next eight calendar entries of
// the coming 90 days, each opening its stage page or its event sheet. Only
// the latest started load applies; a failed reload keeps the rows and logs;
// with nothing ever loaded the failure is the error row with "Retry".
class RideScheduleCard : public QWidget {
  Q_OBJECT
 public:
  using Events = std::function<QCoro::Task<QList<CalendarEvent>>(QDateTime from, QDateTime to)>;
  struct Options {
    Events events;                                       // the calendar service by default
    std::function<void(QWidget*, QString)> openStage;    // the stage page by default
    std::function<void(QWidget*, CalendarEvent)> openEvent;  // the calendar's event sheet by default
  };
  static constexpr int kMaxRows = 8;
  static constexpr qint64 kRangeSeconds = 7776000;  // 90 days

  explicit RideScheduleCard(Options options = {}, QWidget* parent = nullptr);
  ~RideScheduleCard() override;

  QCoro::Task<> load();
  void retry();
  const QList<RideEntry>& entries() const { return entries_; }
  bool isLoadingSchedule() const { return loading_; }
  bool hasError() const { return static_cast<bool>(error_); }

 private:
  void rebuild();
  void open(const RideEntry& entry);
  QWidget* skeleton();

  Options options_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QList<RideEntry> entries_;
  bool everLoaded_ = false;
  bool loading_ = true;
  std::exception_ptr error_;
  LoadTickets loads_;
};

}  // namespace qor
