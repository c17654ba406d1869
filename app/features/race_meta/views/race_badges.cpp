/*
 * Paints two small race badges, one for a category and one for a race that must be ridden. Both
 * share the font, the padding, the height and the tinted box drawn by paintBox. Each sizeHint
 * measures the same text in the same font and letter spacing that paintEvent draws with, so a
 * change to one has to be made in the other or the text may not fit.
 */
#include "app/features/race_meta/views/race_badges.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr int kPadX = 6;
constexpr int kHeight = 20;
constexpr int kIcon = 12;
constexpr char16_t kShieldIcon = 0xe9e0;  // shield (outlined font)

QFont badgeFont(qreal spacing) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

// The half-pixel inset centres the 1-pixel border on whole pixels: a box 20 high is outlined from
// 0.5 to 19.5, so the stroke fills rows 0 and 19 without being cut off.
void paintBox(QPainter& p, const QRectF& rect, const QColor& color, double fill, double border, qreal radius) {
  p.setRenderHint(QPainter::Antialiasing);
  QColor f = color;
  f.setAlphaF(fill);
  QColor b = color;
  b.setAlphaF(border);
  p.setPen(QPen(b, 1));
  p.setBrush(f);
  p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

CategoryBadge::CategoryBadge(qint64 category, QWidget* parent) : QWidget(parent), category_(category) {
  setObjectName(QStringLiteral("category-badge"));
  setAccessibleName(text(category));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CategoryBadge::text(qint64 category) {
  static const char* kNumerals[] = {"I", "II", "III", "IV"};
  // The range check guards the array index: 2 reads kNumerals[1] and gives "CAT II", while 0 or 5
  // falls through to "CAT 0" or "CAT 5".
  if (category >= 1 && category <= 4) return QStringLiteral("CAT ") + QLatin1String(kNumerals[category - 1]);
  return QStringLiteral("CAT ") + QString::number(category);
}

QColor CategoryBadge::color(qint64 category) {
  switch (category) {
    case 1: return QorColors::error();
    case 2: return QorColors::warning();
    case 3: return QorColors::accent();
    default: return QorColors::textSecondary();
  }
}

QSize CategoryBadge::sizeHint() const {
  return {QFontMetrics(badgeFont(0.4)).horizontalAdvance(text(category_)) + 2 * kPadX + 1, kHeight};
}

void CategoryBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor c = color(category_);
  paintBox(p, QRectF(rect()), c, 0.15, 0.6, QorRadius::xs);
  p.setPen(c);
  p.setFont(badgeFont(0.4));
  p.drawText(rect(), Qt::AlignCenter, text(category_));
}

ObligatoryBadge::ObligatoryBadge(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("obligatory-badge"));
  setAccessibleName(QStringLiteral("OBLIGATORY"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ObligatoryBadge::sizeHint() const {
  // Text width plus 29: icon 12, gap 4, padding 6 on both sides and 1 spare pixel.
  return {QFontMetrics(badgeFont(1.0)).horizontalAdvance(QStringLiteral("OBLIGATORY")) + kIcon + 4 + 2 * kPadX + 1,
          kHeight};
}

void ObligatoryBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor c = QorColors::accent();
  paintBox(p, QRectF(rect()), c, 0.18, 1.0, QorRadius::sm);
  // At height 20 the icon starts 4 down and spans 6 to 18 across, so the text begins at 22 and
  // ends 6 short of the right edge.
  const QRectF icon(kPadX, (height() - kIcon) / 2.0, kIcon, kIcon);
  drawMaterialIcon(p, icon, kShieldIcon, kIcon, c, true);
  p.setPen(c);
  p.setFont(badgeFont(1.0));
  p.drawText(QRectF(icon.right() + 4, 0, width() - icon.right() - 4 - kPadX, height()), Qt::AlignVCenter,
             QStringLiteral("OBLIGATORY"));
}

}  // namespace qor
