#include "app/core/widgets/specialty_badge.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/material_icon.h"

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
  setToolTip(label());
}

QWidget* SpecialtyBadge::fromSql(const QString& word, bool dense, QWidget* parent) {
  if (const auto s = riderSpecialtyFromSql(word)) return new SpecialtyBadge(*s, dense, parent);
  auto* empty = new QWidget(parent);
  empty->setFixedSize(0, 0);
  return empty;
}

QString SpecialtyBadge::label() const {
  return specialtyLabel(specialty_);
}

int SpecialtyBadge::iconSize() const {
  return dense_ ? kDenseIcon : kIcon;
}

QFont SpecialtyBadge::labelFont() const {
  return QorType::font(dense_ ? kDenseLabelSize : kLabelSize, 900);
}

QSize SpecialtyBadge::sizeHint() const {
  const QFontMetrics fm(labelFont());
  return {kPadding + iconSize() + kGap + fm.horizontalAdvance(label()) + kPadding, dense_ ? kDenseHeight : kHeight};
}

void SpecialtyBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = specialtyColor(specialty_);
  const qreal half = QorSize::hairline / 2;
  const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
  const qreal radius = QorRadius::clampTo(QorRadius::pill, box.width(), box.height());
  painter.setPen(QPen(qorWithOpacity(color, 0.45), QorSize::hairline));
  painter.setBrush(qorWithOpacity(color, 0.16));
  painter.drawRoundedRect(box, radius, radius);

  painter.setPen(color);
  drawIcon(painter, specialty_, QRectF(kPadding, 0, iconSize(), height()), iconSize());
  painter.setFont(labelFont());
  painter.drawText(QRectF(kPadding + iconSize() + kGap, 0, width() - kPadding * 2 - iconSize() - kGap, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label());
}

SpecialtyIconChip::SpecialtyIconChip(RiderSpecialty specialty, int iconSize, QWidget* parent)
    : QWidget(parent), specialty_(specialty), iconSize_(iconSize) {
  setFixedSize(kSize, kSize);
  setAccessibleName(specialtyLabel(specialty));
  setToolTip(specialtyLabel(specialty));
}

void SpecialtyIconChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintSpecialtyChip(painter, QRectF(rect()), specialty_, iconSize_);
}

}  // namespace qor
