#include "app/core/widgets/specialty_badge.h"

#include "app/core/theme/qor_rule_colors.h"
#include "app/core/widgets/material_icon.h"

#include <QPainter>

namespace qor {

namespace {

QColor withAlpha(QColor c, double opacity) {
  c.setAlphaF(static_cast<float>(opacity));
  return c;
}

void drawIcon(QPainter& painter, RiderSpecialty specialty, const QRectF& box, int pixelSize) {
  const SpecialtyIcon icon = specialtyIcon(specialty);
  const auto font = materialIconFont(pixelSize, icon.outlined);
  if (!font) return;
  painter.setFont(*font);
  painter.drawText(box, Qt::AlignCenter, QString(QChar(icon.codePoint)));
}

constexpr int kPadding = 6;
constexpr int kGap = 4;

}  // namespace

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

QFont SpecialtyBadge::labelFont() const {
  QFont f = font();
  f.setPixelSize(dense_ ? 9 : 10);
  f.setWeight(QFont::Black);
  return f;
}

QSize SpecialtyBadge::sizeHint() const {
  const QFontMetrics fm(labelFont());
  const int height = dense_ ? 16 : 20;
  return {kPadding + iconSize() + kGap + fm.horizontalAdvance(label()) + kPadding, height};
}

void SpecialtyBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = specialtyColor(specialty_);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = box.height() / 2;
  painter.setPen(QPen(withAlpha(color, 0.45), 1));
  painter.setBrush(withAlpha(color, 0.16));
  painter.drawRoundedRect(box, radius, radius);

  painter.setPen(color);
  drawIcon(painter, specialty_, QRectF(kPadding, 0, iconSize(), height()), iconSize());
  painter.setFont(labelFont());
  painter.drawText(QRectF(kPadding + iconSize() + kGap, 0, width() - kPadding * 2 - iconSize() - kGap, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label());
}

SpecialtyIconChip::SpecialtyIconChip(RiderSpecialty specialty, int iconSize, QWidget* parent)
    : QWidget(parent), specialty_(specialty), iconSize_(iconSize) {
  setFixedSize(18, 18);
  setAccessibleName(specialtyLabel(specialty));
  setToolTip(specialtyLabel(specialty));
}

void SpecialtyIconChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = specialtyColor(specialty_);
  painter.setPen(QPen(withAlpha(color, 0.5), 1));
  painter.setBrush(withAlpha(color, 0.18));
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(color);
  drawIcon(painter, specialty_, QRectF(rect()), iconSize_);
}

}  // namespace qor
