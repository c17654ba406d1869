/*
 * Paints a rider's specialty in two forms, a pill with icon and label and a round chip with the
 * icon alone, both tinted from the specialty's one colour. The static size and paint functions of
 * the pill take specialty and density as arguments, and the widget's own sizeHint and paintEvent
 * go through them. Measuring and painting use the same padding, gap, icon size and label font, so
 * a change to the layout of one must be made in the other too.
 */
#include "app/core/widgets/specialty_badge.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QPainter>

namespace qor {

namespace {

// The badge's own sizes: a dense one fits beside small text in tables.
constexpr int kHeight = 20;
constexpr int kDenseHeight = 16;
constexpr int kIcon = 12;
constexpr int kDenseIcon = 10;
constexpr int kLabelSize = 10;
constexpr int kDenseLabelSize = 9;
constexpr int kPadding = QorSpace::s6;
constexpr int kGap = QorSpace::s4;

// Uses the pen already on the painter, so the caller sets the colour first. It leaves the icon
// font set on the painter, and draws nothing when no icon font is to be had.
void drawIcon(QPainter& painter, RiderSpecialty specialty, const QRectF& box, int pixelSize) {
  const SpecialtyIcon icon = specialtyIcon(specialty);
  const auto font = materialIconFont(pixelSize, icon.outlined);
  if (!font) return;
  painter.setFont(*font);
  painter.drawText(box, Qt::AlignCenter, QString(QChar(icon.codePoint)));
}

}  // namespace

void paintSpecialtyChip(QPainter& painter, const QRectF& box, RiderSpecialty specialty, int iconSize) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = specialtyColor(specialty);
  // A stroke is centred on its path, so the outline is pulled in by half the line's width to keep
  // its outer edge from being cut at the box.
  const qreal half = QorSize::hairline / 2;
  painter.setPen(QPen(qorWithOpacity(color, 0.5), QorSize::hairline));
  painter.setBrush(qorWithOpacity(color, 0.18));
  painter.drawEllipse(box.adjusted(half, half, -half, -half));
  painter.setPen(color);
  drawIcon(painter, specialty, box, iconSize);
  painter.restore();
}

SpecialtyBadge::SpecialtyBadge(RiderSpecialty specialty, bool dense, QWidget* parent)
    : QWidget(parent), specialty_(specialty), dense_(dense) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(label());
}

// An unknown word gives a plain zero-sized widget rather than null, so the result can go into a
// layout unchecked, but it must not be cast blindly to a badge.
QWidget* SpecialtyBadge::fromSql(const QString& word, bool dense, QWidget* parent) {
  if (const auto s = riderSpecialtyFromSql(word)) return new SpecialtyBadge(*s, dense, parent);
  auto* empty = new QWidget(parent);
  empty->setFixedSize(0, 0);
  return empty;
}

QString SpecialtyBadge::label() const {
  return specialtyLabel(specialty_);
}

namespace {

int iconSizeOf(bool dense) {
  return dense ? kDenseIcon : kIcon;
}

QFont labelFontOf(bool dense) {
  return QorType::font(dense ? kDenseLabelSize : kLabelSize, 900);
}

}  // namespace

QSize SpecialtyBadge::sizeFor(RiderSpecialty specialty, bool dense) {
  const QFontMetrics fm(labelFontOf(dense));
  // paint() takes the same padding, icon and gap off the width again, which leaves the label
  // exactly its measured advance.
  return {kPadding + iconSizeOf(dense) + kGap + fm.horizontalAdvance(specialtyLabel(specialty)) + kPadding,
          dense ? kDenseHeight : kHeight};
}

QSize SpecialtyBadge::sizeHint() const {
  return sizeFor(specialty_, dense_);
}

void SpecialtyBadge::paint(QPainter& painter, const QRectF& area, RiderSpecialty specialty, bool dense) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = specialtyColor(specialty);
  const qreal half = QorSize::hairline / 2;
  const QRectF box = area.adjusted(half, half, -half, -half);
  const qreal radius = QorRadius::clampTo(QorRadius::pill, box.width(), box.height());
  painter.setPen(QPen(qorWithOpacity(color, 0.45), QorSize::hairline));
  painter.setBrush(qorWithOpacity(color, 0.16));
  painter.drawRoundedRect(box, radius, radius);

  const int icon = iconSizeOf(dense);
  painter.setPen(color);
  drawIcon(painter, specialty, QRectF(area.left() + kPadding, area.top(), icon, area.height()), icon);
  // drawIcon has left the icon font on the painter, so the label's font is set only after it.
  painter.setFont(labelFontOf(dense));
  painter.drawText(QRectF(area.left() + kPadding + icon + kGap, area.top(), area.width() - kPadding * 2 - icon - kGap,
                          area.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, specialtyLabel(specialty));
  painter.restore();
}

void SpecialtyBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QRectF(rect()), specialty_, dense_);
}

SpecialtyIconChip::SpecialtyIconChip(RiderSpecialty specialty, int iconSize, QWidget* parent)
    : QWidget(parent), specialty_(specialty), iconSize_(iconSize) {
  // The chip's size is fixed; iconSize changes only the glyph inside it.
  setFixedSize(kSize, kSize);
  setAccessibleName(specialtyLabel(specialty));
}

void SpecialtyIconChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintSpecialtyChip(painter, QRectF(rect()), specialty_, iconSize_);
}

}  // namespace qor
