#pragma once

#include "app/features/season_admin/models/calendar_template.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorStateText;

// A box on a tint of one palette colour with a border of the same colour
// (the calendar step's existing-stages and blockers boxes). The colour is
// read from the active palette each time it paints.
class CalendarTintBox : public QWidget {
  Q_OBJECT
 public:
  CalendarTintBox(std::function<QColor()> color, double fill, double border, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QColor()> color_;
  double fill_;
  double border_;
};

// A paragraph of plain text in a font and a palette colour, wrapping to its width.
QorStateText* calendarText(const QString& text, const QFont& font, std::function<QColor()> color,
                           const QString& key = {});
// A small upper-case heading in the muted colour ("WHEN", "STAGES").
QorStateText* calendarSection(const QString& title);

// The lines of one preview row: "Stage 3 · Alpe du Zwift"; "2027-03-17 20:00
// league · you Wed 17 Mar 20:00"; "Watopia · 2 laps · 12.2 km · 1036 m ·
// line-up deadline 2027-03-16 20:00".
QString calendarRowTitle(const CalendarRow& row);
QString calendarRowTimeLine(const CalendarRow& row);
QString calendarRowRouteLine(const CalendarRow& row);

struct CalendarPreviewActions {
  std::function<void(const CalendarRow&)> swap;
  std::function<void(const CalendarRow&)> skip;
};

// The preview block of a generation answer: its heading, whether it still
// belongs to the form (`fresh`; dry runs only), the warnings, the blockers,
// one card per row (with "Swap route" and "Skip this date" when
// `rowActions`) and the time-zone footer.
QWidget* calendarPreviewBlock(const CalendarPreview& preview, bool fresh, bool rowActions,
                              const CalendarPreviewActions& actions);

}  // namespace qor
