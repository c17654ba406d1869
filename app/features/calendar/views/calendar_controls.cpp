/*
 * Paints and wires the calendar's pill-shaped controls: the joined view switch and the
 * sideways-scrolling strip of kind filters. Both are built from CalendarPill, which draws itself
 * from its selected flag and, as a segment, from the ends of the toggle it sits at. A tap runs one
 * way: the pill's clicked signal calls the owner's callback and leaves the highlight as it is. The
 * highlight moves when setView or setFilter is called, so whoever gets the callback has to pass
 * the new value back.
 */
#include "app/features/calendar/views/calendar_controls.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace qor {

namespace {

constexpr int kChipIcon = 14;
constexpr int kChipHeight = 32;
constexpr int kSegmentHeight = 34;

}  // namespace

CalendarPill::CalendarPill(Look look, const QString& label, char16_t icon, QWidget* parent)
    : QAbstractButton(parent), look_(look), icon_(icon) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  announce();
}

// setView and setFilter call this on pills whose state did not change too; the early return limits
// the new announcement and repaint to pills that flip.
void CalendarPill::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  announce();
  update();
}

void CalendarPill::setEnds(bool first, bool last) {
  first_ = first;
  last_ = last;
  update();
}

// Runs in the constructor after setText, because the accessible name is taken from text(). A later
// setText alone would leave the old name in place until the selection changes.
void CalendarPill::announce() {
  setAccessibleName(text());
  setAccessibleDescription(selected_ ? QStringLiteral("selected") : QString());
}

QSize CalendarPill::sizeHint() const {
  const bool chip = look_ == Look::chip;
  const QFont font = QorType::font(12, selected_ ? (chip ? 600 : 700) : 400);
  // Measured in the heavier weight so that selecting never shifts the strip.
  const QFontMetrics metrics(QorType::font(12, 700));
  Q_UNUSED(font);
  // The padding is 12 px a side for a chip and 14 for a segment. With a label 40 px wide in bold,
  // a chip with an icon gets 40 + 24 + 14 + 4 = 82 and a segment 40 + 28 = 68.
  int width = metrics.horizontalAdvance(text()) + (chip ? 24 : 28);
  if (chip && icon_) width += kChipIcon + 4;
  return {width, chip ? kChipHeight : kSegmentHeight};
}

void CalendarPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool chip = look_ == Look::chip;
  const QColor accent = QorColors::accent();
  const QColor fill = selected_ ? qorWithOpacity(accent, chip ? 0.20 : 0.15) : QorColors::surface();
  const QColor border = selected_ ? accent : QorColors::border();
  const QColor ink = selected_ ? accent : QorColors::textMuted();
  // Half a pixel in on each side puts the 1 px border pen on whole pixels and keeps it inside the
  // widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  if (chip) {
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
  } else {
    // Segments adjoin: only the toggle's outer corners are round.
    const double radius = 8;
    const double left = first_ ? radius : 0;
    const double right = last_ ? radius : 0;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    // The arc's box is twice the radius, 16 px for a radius of 8. Angles count counterclockwise
    // from three o'clock, so 90 with a sweep of -90 runs clockwise from the top edge to the right
    // one.
    if (right) path.arcTo(r.right() - 2 * right, r.top(), 2 * right, 2 * right, 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    if (right) path.arcTo(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right, 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    if (left) path.arcTo(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left, 270, -90);
    path.lineTo(r.left(), r.top() + left);
    if (left) path.arcTo(r.left(), r.top(), 2 * left, 2 * left, 180, -90);
    path.closeSubpath();
  }
  p.fillPath(path, fill);
  p.setPen(QPen(border, 1));
  p.drawPath(path);
  if (hasFocus()) {
    p.setPen(QPen(qorWithOpacity(accent, 0.6), 2));
    p.drawPath(path);
  }
  const QFont font = QorType::font(12, selected_ ? (chip ? 600 : 700) : 400);
  const QFontMetrics metrics(font);
  int textWidth = metrics.horizontalAdvance(text());
  int x = (width() - textWidth) / 2;
  if (chip && icon_) {
    const int total = kChipIcon + 4 + textWidth;
    x = (width() - total) / 2;
    // Without an icon font the glyph is skipped, but x still moves on below, so the label keeps
    // its place.
    if (const std::optional<QFont> iconFont = materialIconFont(kChipIcon)) {
      p.setFont(*iconFont);
      p.setPen(ink);
      p.drawText(QRect(x, 0, kChipIcon, height()), Qt::AlignCenter, QString(QChar(icon_)));
    }
    x += kChipIcon + 4;
  }
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

ViewToggle::ViewToggle(CalendarView view, std::function<void(CalendarView)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("calendar-view-toggle"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (CalendarView v : kCalendarViews) {
    auto* segment = new CalendarPill(CalendarPill::Look::segment, calendarViewLabel(v), 0, this);
    segment->setObjectName(QStringLiteral("calendar-view-") + calendarViewLabel(v).toLower());
    connect(segment, &QAbstractButton::clicked, this, [this, v] {
      if (onChanged_) onChanged_(v);
    });
    row->addWidget(segment);
    segments_.append({v, segment});
  }
  for (int i = 0; i < segments_.size(); ++i) segments_[i].second->setEnds(i == 0, i == segments_.size() - 1);
  setView(view);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ViewToggle::setView(CalendarView view) {
  for (auto& [v, segment] : segments_) segment->setSelected(v == view);
}

FilterBar::FilterBar(EventFilter filter, std::function<void(EventFilter)> onChanged, QWidget* parent)
    : QScrollArea(parent), filter_(std::move(filter)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("calendar-filter-bar"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip widens to the viewport, where the trailing stretch holds the chips at the left. A
  // pill's minimum equals its size hint, so in a narrow window the strip scrolls instead of
  // squeezing the chips.
  setWidgetResizable(true);
  setFixedHeight(44);
  viewport()->setAutoFillBackground(false);
  auto* strip = new QWidget;
  strip->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 6, 0, 6);
  row->setSpacing(8);
  for (const CalendarFilterChip& chip : calendarFilterChips()) {
    auto* pill = new CalendarPill(CalendarPill::Look::chip, chip.label, chip.icon, strip);
    pill->setObjectName(QStringLiteral("calendar-filter-") + chip.label);
    const QSet<QString> kinds = chip.kinds;
    connect(pill, &QAbstractButton::clicked, this, [this, kinds] {
      // filter_ is read at the tap, not captured at construction, so the result builds on the last
      // filter given to setFilter.
      if (onChanged_) onChanged_(calendarFilterTapped(filter_, kinds));
    });
    row->addWidget(pill);
    chips_.append(pill);
  }
  row->addStretch(1);
  setWidget(strip);
  setFilter(filter_);
}

void FilterBar::setFilter(EventFilter filter) {
  filter_ = std::move(filter);
  const QList<CalendarFilterChip>& table = calendarFilterChips();
  // chips_ was filled from the same table in the same order, so index i means the same chip in
  // both.
  for (int i = 0; i < chips_.size() && i < table.size(); ++i)
    chips_[i]->setSelected(calendarFilterChipSelected(filter_, table[i].kinds));
}

}  // namespace qor
