#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The roster meter, the source tag and the attendance marks of the team
// stats pages: painted, stateless views built from their inputs.

// WTRL takes at most this many riders on one team.
inline constexpr int kWtrlRosterLimit = 10;

// "9 / 10", "10 / 10 · full" or "13 / 10 · over the WTRL limit".
QString rosterLimitCaption(int count);
// The meter's colour for `count`: error above the limit, warning at it,
// else primary.
QColor rosterLimitColor(int count);

// Ten slots of 8 x 16 (6 x 12 compact), 2 apart, the first `count` of them
// (all ten above the limit) in the state colour, then 8 px and the caption in
// bold caption text (in the error colour above the limit). Screen readers
// read the caption.
class RosterLimitMeter : public QWidget {
  Q_OBJECT
 public:
  explicit RosterLimitMeter(int count, bool compact = false, QWidget* parent = nullptr);

  int count() const { return count_; }
  QString caption() const { return rosterLimitCaption(count_); }
  QColor captionColor() const;
  // Where slot `index` (0..9) is painted.
  QRectF slotRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int count_;
  bool compact_;
};

// "Qorvane Dizuro data", "ZwiftPower results", ...: where a figure comes from.
QString statsSourceText(StatsSource source);

// A muted line naming where a figure comes from: the source's 14 px icon, 4 px
// and its text, followed by a blank and `extra` when one is given.
class SourceTag : public QWidget {
  Q_OBJECT
 public:
  explicit SourceTag(StatsSource source, const std::optional<QString>& extra = std::nullopt,
                     QWidget* parent = nullptr);
  StatsSource source() const { return source_; }
  const QString& text() const { return text_; }

 private:
  StatsSource source_;
  QString text_;
};

// "Rode", "Said yes · bench", "Picked · did not start", ...
QString attendanceMarkText(AttendanceMark mark);

// One rider's attendance mark for one race: a circle of `diameter` with a
// 1.5 px outline, filled for rode and noShow, and its sign ("!", "…", "–",
// "?") from 16 px up; 3 px of room after it. Screen readers read the mark's
// text.
class MarkDot : public QWidget {
  Q_OBJECT
 public:
  explicit MarkDot(AttendanceMark mark, double diameter = 14, QWidget* parent = nullptr);

  AttendanceMark mark() const { return mark_; }
  // The sign inside the circle; empty below 16 px and for marks without one.
  QString shownSign() const;
  QRectF circleRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AttendanceMark mark_;
  double diameter_;
};

// The key of the attendance marks: rode, bench, noShow, no and noAnswer as
// 14 px dots with their texts, wrapping (16 px between entries, 4 between lines).
class MarkLegend : public QWidget {
  Q_OBJECT
 public:
  explicit MarkLegend(QWidget* parent = nullptr);
};

}  // namespace qor
