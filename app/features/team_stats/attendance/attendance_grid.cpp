/*
 * Lays out and paints a table of riders with their race marks and attendance numbers, in a wide
 * form with columns or a compact form with one line of text per rider. Names and mark dots are
 * child widgets; the header, separators and numbers are painted. place() computes every rectangle
 * for a given width, heightForWidth() uses it to measure, and relayout() stores its result in
 * placed_ and moves the children. Painting and the cell queries read that stored layout, so
 * relayout() has to run before they give anything useful.
 */
#include "app/features/team_stats/attendance/attendance_grid.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/features/team_stats/attendance/attendance_rules.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// The four number columns together take 76 + 2 * 64 + 88 = 292 px at the right edge of the wide
// form.
constexpr int kHeader = 28;
constexpr int kPad = 10;
constexpr int kGap = 12;
constexpr int kAnswered = 76;
constexpr int kNumber = 64;
constexpr int kNoShow = 88;
constexpr int kLine = 18;

QFont numberFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}

QFont captionFont() {
  QFont f = QorType::captionStyle(std::nullopt, 700).font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  f.setCapitalization(QFont::AllUppercase);
  return f;
}

QColor toneColor(NoShowTone tone) {
  switch (tone) {
    case NoShowTone::error:
      return QorColors::error();
    case NoShowTone::warning:
      return QorColors::warning();
    case NoShowTone::muted:
      return QorColors::textMuted();
  }
  return QorColors::textMuted();
}

// Lays dots of `size` out in lines from `origin` within `width`; returns the height used.
int flow(QList<QRect>& out, QSize size, QPoint origin, int width, qsizetype count) {
  if (count == 0) return 0;
  const int perLine = std::max(1, width / std::max(1, size.width()));
  for (qsizetype i = 0; i < count; ++i) {
    const int line = int(i / perLine);
    const int column = int(i % perLine);
    out << QRect(origin + QPoint(column * size.width(), line * size.height()), size);
  }
  return int((count + perLine - 1) / perLine) * size.height();
}

}  // namespace

AttendanceGrid::AttendanceGrid(QList<AttendanceRow> rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows)) {
  setObjectName(QStringLiteral("attendance-grid"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // One entry is added to names_ and dots_ per row, so the same index leads to a rider's data,
  // name and dots in all three lists. The widgets are children of the grid, which deletes them.
  for (const AttendanceRow& row : rows_) {
    QWidget* name = taPersonName(row.riderId, row.name, QorType::bodyStyle(std::nullopt, 600));
    name->setParent(this);
    names_ << name;
    QList<MarkDot*> dots;
    for (AttendanceMark mark : row.marks) dots << new MarkDot(mark, 20, this);
    dots_ << dots;
  }
}

bool AttendanceGrid::compactFor(int) const {
  // The mode is asked of the widget itself; the width passed in has no influence.
  return isCompact(this);
}

// Changes nothing in the widget, so it can be called for widths that are only being tried.
// Measuring and laying out share it, which keeps the reported height equal to the height the rows
// take.
AttendanceGrid::Placed AttendanceGrid::place(int width, bool compact) const {
  Placed out;
  out.compact = compact;
  // The compact form has no header line, so its rows start at the top.
  int y = compact ? 0 : kHeader;
  const int dotSize = compact ? 18 : 20;
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    RowPlace row;
    row.top = y;
    QList<QRect> dots;
    const qsizetype count = dots_[i].size();
    // Dots take the size their widget asks for. A rider without marks has no dot to ask, so a
    // nominal size stands in for the width sums below.
    const QSize dot = dots_[i].isEmpty() ? QSize(dotSize + 3, dotSize) : dots_[i].first()->sizeHint();
    if (compact) {
      const int nameHeight = names_[i]->sizeHint().height();
      out.names << QRect(0, y + kPad, std::min(width, names_[i]->sizeHint().width()), nameHeight);
      int inner = y + kPad + nameHeight + 4;
      const int used = flow(dots, dot, QPoint(0, inner), width, count);
      // Without dots the extra gap is left out too, and the text line follows the name directly.
      if (used > 0) inner += used + 4;
      row.cells << QRect(0, inner, width, kLine);
      // With a name 20 px high and one line of 18 px dots, a row at y = 0 has its text at 10 + 20
      // + 4 + 18 + 4 = 56 and a height of 56 + 18 + 10 = 84.
      row.height = inner + kLine + kPad - y;
    } else {
      const int numbers = kAnswered + 2 * kNumber + kNoShow;
      const int nameWidth = std::clamp(width / 4, 120, 220);
      const int dotsLeft = nameWidth + kGap;
      // At a width of 800 the name gets 200 px and the dots 800 - 212 - 12 - 292 = 284. On a very
      // narrow grid the sum could turn negative, so room for one dot is the minimum.
      const int dotsWidth = std::max(dot.width(), width - dotsLeft - kGap - numbers);
      const int nameHeight = names_[i]->sizeHint().height();
      out.names << QRect(0, y + kPad, std::min(nameWidth, names_[i]->sizeHint().width()), nameHeight);
      const int used = flow(dots, dot, QPoint(dotsLeft, y + kPad), dotsWidth, count);
      // The tallest of name, dots and number line sets the row height, so dots that wrap push the
      // next rider down.
      const int inner = std::max({nameHeight, used, kLine + 4});
      int x = width - numbers;
      for (int w : {kAnswered, kNumber, kNumber, kNoShow}) {
        row.cells << QRect(x, y + kPad, w, std::max(nameHeight, kLine));
        x += w;
      }
      row.height = inner + 2 * kPad;
    }
    out.dots << dots;
    y += row.height;
    out.rows << row;
  }
  out.height = y;
  return out;
}

int AttendanceGrid::heightForWidth(int width) const {
  return place(width, compactFor(width)).height;
}

QSize AttendanceGrid::sizeHint() const {
  // Before the grid has a width, 600 is assumed so that a height can be given.
  return {600, heightForWidth(width() > 0 ? width() : 600)};
}

QSize AttendanceGrid::minimumSizeHint() const {
  return {200, 0};
}

void AttendanceGrid::relayout() {
  // compact_ and placed_ are set together, because painting and the queries combine them: the
  // number of cells in a row has to suit the mode the texts are made for.
  compact_ = compactFor(width());
  placed_ = place(width(), compact_);
  for (qsizetype i = 0; i < names_.size(); ++i) {
    names_[i]->setGeometry(placed_.names[i]);
    for (qsizetype d = 0; d < dots_[i].size(); ++d) dots_[i][d]->setGeometry(placed_.dots[i][d]);
  }
  // The row heights may have changed with the width or the mode, so the parent layout is told to
  // ask for the height again.
  updateGeometry();
  update();
}

void AttendanceGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void AttendanceGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The mode can change without a resize, so the rows are placed again on show as well.
  relayout();
}

QList<QRect> AttendanceGrid::cellRects(int index) const {
  return index >= 0 && index < placed_.rows.size() ? placed_.rows[index].cells : QList<QRect>{};
}

QStringList AttendanceGrid::cellTexts(int index) const {
  if (index < 0 || index >= rows_.size()) return {};
  const AttendanceRow& r = rows_[index];
  // The single text goes with the single cell that place() makes in compact form; the four below
  // follow the order of the wide cells and their heads.
  if (compact_) return {attendanceCompactLine(r)};
  return {QStringLiteral("%1/%2").arg(r.answered).arg(r.asked), QString::number(r.picked), QString::number(r.rode),
          noShowCell(r.noShows)};
}

QColor AttendanceGrid::toneOf(int index) const {
  if (index < 0 || index >= rows_.size()) return {};
  const NoShowTone tone = noShowTone(rows_[index].noShows);
  // The tone colours the whole line here, not one number, so only the error tone stands out and a
  // warning looks like ordinary text.
  if (compact_) return tone == NoShowTone::error ? QorColors::error() : QorColors::textSecondary();
  return toneColor(tone);
}

QList<MarkDot*> AttendanceGrid::dotsOf(int index) const {
  return index >= 0 && index < dots_.size() ? dots_[index] : QList<MarkDot*>{};
}

void AttendanceGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!compact_) {
    p.setFont(captionFont());
    p.setPen(QorColors::textMuted());
    // These widths repeat the sums in place(). Change both together, or the heads no longer stand
    // over their columns.
    const int numbers = kAnswered + 2 * kNumber + kNoShow;
    const int nameWidth = std::clamp(width() / 4, 120, 220);
    p.drawText(QRect(0, 0, nameWidth, kHeader), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rider"));
    p.drawText(QRect(nameWidth + kGap, 0, width() - nameWidth - kGap - numbers, kHeader), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Races, oldest first"));
    int x = width() - numbers;
    const QStringList heads{QStringLiteral("Answered"), QStringLiteral("Picked"), QStringLiteral("Rode"),
                            QStringLiteral("No-show")};
    const int widths[] = {kAnswered, kNumber, kNumber, kNoShow};
    for (int c = 0; c < 4; ++c) {
      p.drawText(QRect(x, 0, widths[c], kHeader), Qt::AlignRight | Qt::AlignVCenter, heads[c]);
      x += widths[c];
    }
  }
  for (int i = 0; i < placed_.rows.size(); ++i) {
    const RowPlace& row = placed_.rows[i];
    p.fillRect(QRect(0, row.top, width(), 1), QorColors::borderSubtle());
    const QStringList texts = cellTexts(i);
    if (compact_) {
      p.setFont(QorType::captionStyle(std::nullopt, 500).font);
      p.setPen(toneOf(i));
      p.drawText(row.cells.value(0), Qt::AlignLeft | Qt::AlignVCenter,
                 p.fontMetrics().elidedText(texts.value(0), Qt::ElideRight, row.cells.value(0).width()));
      continue;
    }
    p.setFont(numberFont());
    for (int c = 0; c < row.cells.size() && c < texts.size(); ++c) {
      // Column 3 is the no-show count, the only one coloured by its tone.
      p.setPen(c == 3 ? toneOf(i) : QorColors::textPrimary());
      drawTabularText(p, QRectF(row.cells[c]), Qt::AlignRight | Qt::AlignVCenter, texts[c]);
    }
  }
}

}  // namespace qor
