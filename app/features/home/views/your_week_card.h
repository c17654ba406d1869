#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/home/models/home_board_model.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class NextRaceQuickAnswer;
class PageRevisit;
class QorTabbedCard;
class ZrlSeasonHomeCard;

// The inputs the rider's block shares with the home screen.
struct RiderHomeBoards {
  ValueNotifier<std::optional<ZrlBoard>>* zrlBoard = nullptr;
  Notifier* boardChanged = nullptr;
  std::function<std::optional<HomeBoardModel>()> board;
  // Reads the ZRL board again after a write (its loads before it are dropped).
  std::function<void()> reloadZrl;
};

// One calendar entry of the week: kind bar, local "Fri 19:30", title. A tap
// opens the stage page for a stage's entry, the event sheet for the others
// (once the calendar offers it).
class WeekRow : public QAbstractButton {
  Q_OBJECT
 public:
  explicit WeekRow(CalendarEvent event, QWidget* parent = nullptr);
  const CalendarEvent& event() const { return event_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  CalendarEvent event_;
  bool hovered_ = false;
};

// "Your week": what the rider should answer or handle now (the next
// stage's quick answer, open ZRL asks, own offers and renewals, official
// mail) and the calendar of the next 7 days, with "n to do" or "All set".
class YourWeekCard : public QWidget {
  Q_OBJECT
 public:
  YourWeekCard(bool wide, RiderHomeBoards boards, QWidget* parent = nullptr);
  ~YourWeekCard() override;

  void setWide(bool wide);
  // The race the hero above shows, which this card leaves out.
  void setHero(std::optional<QString> stageId, std::optional<QString> zrlEventId);

  void loadWeek();
  void redraw();
  void open(const QString& route);

  const std::optional<QList<CalendarEvent>>& events() const { return events_; }
  const std::optional<QString>& error() const { return error_; }
  int todoCount() const { return todoCount_; }
  QString statusText() const;

 private:
  static QCoro::Task<> fetchWeek(QPointer<YourWeekCard> self, LoadTicket ticket);
  void onRevisited();
  QWidget* todoPanel(QWidget* parent);
  QWidget* calendarPanel(QWidget* parent);

  bool wide_;
  RiderHomeBoards boards_;
  std::optional<QString> heroStageId_;
  std::optional<QString> heroZrlEventId_;
  std::optional<QList<CalendarEvent>> events_;
  std::optional<QString> error_;
  LoadTickets loads_;  // only the latest started load applies
  int todoCount_ = 0;
  QPointer<NextRaceQuickAnswer> quickAnswer_;  // kept across redraws: its state is its stage's
  // Kept across redraws too: its answers on their way (busy), just sent or refused are the rider's.
  QPointer<ZrlSeasonHomeCard> seasonCard_;
  QPointer<QorTabbedCard> card_;
  QVBoxLayout* layout_ = nullptr;
  PageRevisit* revisit_ = nullptr;
};

}  // namespace qor
