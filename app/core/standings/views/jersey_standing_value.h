#pragma once

#include "app/core/league/records/jersey_standing_row.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// How a rider's jersey standing is written and how long its bar is, wherever
// a jersey board shows: the standings, the league home's leaders, the data
// hub.

// The rows of one board, each read as a row of that board's contest: the
// standings answer lists a board's riders without "jersey" (a row without it
// reads as yellow), and a points or mountains row shown as a race time
// reads "0:00".
QList<JerseyStandingRow> jerseyBoardRows(QList<JerseyStandingRow> rows, const QString& jersey);

// The value text of a board row: points as sent ("12 pts", "12.5 pts"); for
// the yellow board a race time, the gap to the leader ("+1:05") when both
// the row and the leader are complete and the row is behind, else its own
// race clock.
QString jerseyValueText(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader);

// How much of a full bar the row fills, 0..1: the leader's time over the
// row's for yellow (less is better, 0 for an incomplete row), the row's
// points over the leader's otherwise. The leader's bar is full.
double jerseyBarFraction(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader);

// The value cell of one row: one line of the value text; an incomplete row's
// value is muted with "INCOMPLETE" under it. Both lines end-aligned.
class JerseyStandingValue : public QWidget {
  Q_OBJECT
 public:
  JerseyStandingValue(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, int pointSize, int weight,
                      QColor color, QWidget* parent = nullptr);

  QString text() const { return text_; }
  bool showsIncomplete() const { return !row_.complete; }
  // The same cell painted into `rect` (for painted tables).
  static void paint(QPainter& p, const QRectF& rect, const JerseyStandingRow& row,
                    const std::optional<JerseyStandingRow>& leader, int pointSize, int weight, const QColor& color,
                    Qt::Alignment alignment = Qt::AlignRight);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  JerseyStandingRow row_;
  std::optional<JerseyStandingRow> leader_;
  QString text_;
  int pointSize_;
  int weight_;
  QColor color_;
};

}  // namespace qor
