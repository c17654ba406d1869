/*
 * Paints a row of race columns, each with a count, a framed bar and two lines of text. The races
 * and their common scale are fixed at construction, and sizeHint(), boxRect() and fillRect()
 * derive all geometry from the same constants, so a change to one of these moves size and painting
 * together. attendanceBarsView() wraps the widget in a sideways scroll area, or returns a line of
 * text when there are no races.
 */
#include "app/features/team_stats/attendance/attendance_bars.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/team_stats/attendance/attendance_rules.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace qor {

namespace {

constexpr int kColumn = 48;
constexpr int kGap = 8;
constexpr int kCount = 20;
constexpr int kBox = 96;
constexpr int kBoxWidth = 22;
constexpr int kLabel = 20;
constexpr int kSigned = 16;

}  // namespace

AttendanceBars::AttendanceBars(QList<AttendanceRace> races, QWidget* parent)
    : QWidget(parent), races_(std::move(races)), scale_(attendanceBarScale(races_)) {
  setObjectName(QStringLiteral("attendance-bars"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QStringList spoken;
  // The bars are painted and have no child widgets, so their text is joined into the accessible
  // name for screen readers.
  for (const AttendanceRace& r : races_)
    spoken << attendanceRaceLabel(r) + QStringLiteral(": ") + attendanceBarCount(r);
  setAccessibleName(spoken.join(QStringLiteral(", ")));
}

QSize AttendanceBars::sizeHint() const {
  const int n = int(races_.size());
  // Three races give 3 * 48 + 2 * 8 = 160 px in width; the height is 20 + 4 + 96 + 4 + 20 + 16 =
  // 160 px for any number of them. std::max keeps the gap count from going below zero for an empty
  // list.
  return {n * kColumn + std::max(0, n - 1) * kGap, kCount + 4 + kBox + 4 + kLabel + kSigned};
}

QRectF AttendanceBars::boxRect(int index) const {
  // The box is centred in its column: for index 1 the column starts at 56 and the box at 56 + 13 =
  // 69.
  const double left = index * (kColumn + kGap) + (kColumn - kBoxWidth) / 2.0;
  return {left, double(kCount + 4), double(kBoxWidth), double(kBox)};
}

QRectF AttendanceBars::fillRect(int index) const {
  const QRectF box = boxRect(index);
  // One pixel on each side is left for the frame, so a full bar is 94 px high. A fill of 0.5 gives
  // 47 px and, with the box bottom at 120, a top edge at 72. The index is not checked and must be
  // a valid one.
  const double h = (box.height() - 2) * attendanceBarFill(races_[index], scale_);
  return {box.left() + 1, box.bottom() - 1 - h, box.width() - 2, h};
}

void AttendanceBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont bold = QorType::captionStyle(std::nullopt, 700).font;
  QFont small = QorType::captionStyle(std::nullopt, 500).font;
  // A font sized in points reports a pixel size of -1, so the lower limit of 9 also covers that
  // case.
  small.setPixelSize(std::max(9, small.pixelSize() - 1));
  for (int i = 0; i < races_.size(); ++i) {
    const AttendanceRace& race = races_[i];
    const double left = i * (kColumn + kGap);
    p.setFont(bold);
    p.setPen(attendanceBarShort(race) ? QorColors::error() : QorColors::textSecondary());
    p.drawText(QRectF(left, 0, kColumn, kCount), Qt::AlignCenter, attendanceBarCount(race));
    const QRectF box = boxRect(i);
    QPainterPath frame;
    // The half pixel puts the centre of the 1 px pen in the middle of a pixel, which keeps the
    // straight edges sharp under antialiasing.
    frame.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    const QRectF fill = fillRect(i);
    if (fill.height() > 0) {
      QPainterPath bar;
      bar.addRoundedRect(fill, 3, 3);
      p.fillPath(bar, QorColors::primary());
    }
    p.setFont(bold);
    p.setPen(QorColors::textPrimary());
    // The text may use half the gap on either side, 56 px in all, so neighbouring labels can touch
    // but their areas do not overlap.
    p.drawText(QRectF(left - kGap / 2.0, box.bottom() + 4, kColumn + kGap, kLabel), Qt::AlignCenter,
               attendanceRaceLabel(race));
    p.setFont(small);
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(left - kGap / 2.0, box.bottom() + 4 + kLabel, kColumn + kGap, kSigned), Qt::AlignCenter,
               attendanceSignedText(race));
  }
}

QWidget* attendanceBarsView(const QList<AttendanceRace>& races) {
  using namespace ui;
  if (races.isEmpty())
    return taSmall(QStringLiteral("Bars appear after the first race of the squad."), {}, std::nullopt,
                   QStringLiteral("attendance-bars-empty"));
  auto* bars = new AttendanceBars(races);
  QScrollArea* scroll = seeThroughScroll(bars);
  scroll->setObjectName(QStringLiteral("attendance-bars-scroll"));
  // The bars keep their own size instead of being fitted to the viewport; a long list overflows
  // and scrolls.
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The 14 px beyond the bars leave room for the horizontal scroll bar.
  scroll->setFixedHeight(bars->sizeHint().height() + 14);
  // Ignoring the width hint keeps many races from forcing the page wider.
  scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return Column{gap(QorSpace::s8),
                taSmall(QStringLiteral("Riders who rode, of the ones picked, per race"), {}, std::nullopt,
                        QStringLiteral("attendance-bars-line")),
                scroll}
      .widget(nullptr);
}

}  // namespace qor
