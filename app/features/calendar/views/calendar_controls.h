#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/features/calendar/models/calendar_screen_model.h"

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// One painted pill of the calendar's controls: a filter chip (icon and
// label) or a segment of the view toggle (label only, corners rounded at the
// toggle's outer ends). Announced with its label and its selected state.
class CalendarPill : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Look { chip, segment };
  CalendarPill(Look look, const QString& label, char16_t icon, QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  void setEnds(bool first, bool last);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void announce();
  Look look_;
  char16_t icon_;
  bool selected_ = false;
  bool first_ = false;
  bool last_ = false;
};

// The four adjoining view segments; a tap on any (the selected one too)
// calls onChanged with its view.
class ViewToggle : public QWidget {
  Q_OBJECT
 public:
  ViewToggle(CalendarView view, std::function<void(CalendarView)> onChanged, QWidget* parent = nullptr);
  void setView(CalendarView view);

 private:
  QList<std::pair<CalendarView, CalendarPill*>> segments_;
  std::function<void(CalendarView)> onChanged_;
};

// The strip of eight kind chips, 44 px high, scrolling sideways.
class FilterBar : public QScrollArea {
  Q_OBJECT
 public:
  FilterBar(EventFilter filter, std::function<void(EventFilter)> onChanged, QWidget* parent = nullptr);
  void setFilter(EventFilter filter);
  const EventFilter& filter() const { return filter_; }

 private:
  EventFilter filter_;
  std::function<void(EventFilter)> onChanged_;
  QList<CalendarPill*> chips_;
};

}  // namespace qor
