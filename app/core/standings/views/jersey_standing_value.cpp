/*
 * Turns a jersey standing into a text, a bar length and a painted cell. Yellow totals are times,
 * where less is better; other jerseys hold points, where more is better. The widget keeps its text
 * from construction for sizing and accessibility, but paints through the static paint(), which
 * works the text out again from row and leader. Tables that call paint() directly therefore draw
 * the same cell.
 */
#include "app/core/standings/views/jersey_standing_value.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

qint64 wholeMs(double value) {
  // NaN and infinity become 0, and the clamp keeps the rest within qint64, because casting a
  // double out of range is undefined.
  if (!std::isfinite(value)) return 0;
  return qint64(std::clamp(value, -1e15, 1e15));
}

double finite(double value) {
  return std::isfinite(value) ? value : 0.0;
}

QFont valueFont(int pointSize, int weight) {
  return QorType::font(pointSize, weight);
}

QFont incompleteFont() {
  QFont font = QorType::font(9, 900);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return font;
}
}  // namespace

QList<JerseyStandingRow> jerseyBoardRows(QList<JerseyStandingRow> rows, const QString& jersey) {
  for (JerseyStandingRow& row : rows) row.jersey = jersey;
  return rows;
}

QString jerseyValueText(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader) {
  if (row.jersey != u"yellow") {
    const double v = finite(row.totalValue);
    // Whole totals below 1e15 fit qint64 exactly, so 12.0 gives "12". Others print with up to 15
    // significant digits, which keeps 12.5 as "12.5" and drops binary rounding noise.
    const QString number =
        v == std::trunc(v) && std::abs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
    return number + QStringLiteral(" pts");
  }
  const qint64 mine = wholeMs(row.totalValue);
  if (!row.complete || !leader || !leader->complete) return formatRaceClock(mine);
  const qint64 lead = wholeMs(leader->totalValue);
  // The leader's own row is equal, not greater, so it falls through to its race clock, as does a
  // row for which formatGap gives nothing.
  if (mine > lead) {
    if (const std::optional<QString> gap = formatGap(mine, lead)) return *gap;
  }
  return formatRaceClock(mine);
}

double jerseyBarFraction(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader) {
  const double lead = leader ? finite(leader->totalValue) : 0.0;
  const double mine = finite(row.totalValue);
  double fraction = 0.0;
  if (row.jersey == u"yellow") {
    // The zero tests keep the division defined. A leader at 3600000 and a row at 4000000 fill 0.9
    // of the bar; for points, 30 against a leader's 40 fill 0.75.
    if (!row.complete || lead <= 0 || mine <= 0) return 0.0;
    fraction = lead / mine;
  } else {
    if (lead <= 0) return 0.0;
    fraction = mine / lead;
  }
  // Negative points end at 0, and a row ahead of the given leader stops at a full bar.
  return std::clamp(fraction, 0.0, 1.0);
}

JerseyStandingValue::JerseyStandingValue(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, int pointSize,
                                         int weight, QColor color, QWidget* parent)
    : QWidget(parent),
      row_(std::move(row)),
      leader_(std::move(leader)),
      pointSize_(pointSize),
      weight_(weight),
      color_(color) {
  setObjectName(QStringLiteral("jersey-value"));
  text_ = jerseyValueText(row_, leader_);
  // Reads text_, so it has to follow the assignment above.
  setAccessibleName(row_.complete ? text_ : text_ + QStringLiteral(", incomplete"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measures with the same fonts paint() uses; if the two differ, the text is elided or cut. An
// incomplete row takes the wider of its two lines and the sum of their heights.
QSize JerseyStandingValue::sizeHint() const {
  const QFontMetrics value(valueFont(pointSize_, weight_));
  int w = value.horizontalAdvance(text_) + 2;
  int h = value.height();
  if (!row_.complete) {
    const QFontMetrics small(incompleteFont());
    w = std::max(w, small.horizontalAdvance(QStringLiteral("INCOMPLETE")) + 2);
    h += small.height();
  }
  return {w, h};
}

QSize JerseyStandingValue::minimumSizeHint() const {
  return sizeHint();
}

void JerseyStandingValue::paint(QPainter& p, const QRectF& rect, const JerseyStandingRow& row,
                                const std::optional<JerseyStandingRow>& leader, int pointSize, int weight,
                                const QColor& color, Qt::Alignment alignment) {
  p.save();
  const QFont font = valueFont(pointSize, weight);
  const QFontMetrics fm(font);
  const QString text = jerseyValueText(row, leader);
  // Only the horizontal part of the caller's alignment counts; the text is centred vertically in
  // either case.
  const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
  p.setFont(font);
  if (row.complete) {
    p.setPen(color);
    p.drawText(rect, h | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, int(rect.width())));
  } else {
    const QFontMetrics small(incompleteFont());
    const qreal total = fm.height() + small.height();
    // Centres both lines as one block: in a 40 high cell, lines of 20 and 12 start 4 below the
    // top.
    const qreal top = rect.top() + (rect.height() - total) / 2;
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(rect.left(), top, rect.width(), fm.height()), h | Qt::AlignVCenter,
               fm.elidedText(text, Qt::ElideRight, int(rect.width())));
    p.setFont(incompleteFont());
    p.drawText(QRectF(rect.left(), top + fm.height(), rect.width(), small.height()), h | Qt::AlignVCenter,
               QStringLiteral("INCOMPLETE"));
  }
  // Gives the caller back its own font and pen, which a table painting many cells relies on.
  p.restore();
}

void JerseyStandingValue::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  paint(p, QRectF(rect()), row_, leader_, pointSize_, weight_, color_, Qt::AlignRight);
}
}  // namespace qor
