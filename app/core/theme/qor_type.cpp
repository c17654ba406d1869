#include "app/core/theme/qor_type.h"

#include "app/core/theme/qor_colors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>

namespace qor {

namespace {

QorTextStyle style(int size, int weight, QColor color, std::optional<qreal> lineHeight) {
  return {QorType::font(size, weight), std::move(color), lineHeight};
}

}  // namespace

qreal QorTextStyle::lineSpacing() const {
  if (lineHeight) return *lineHeight * font.pixelSize();
  return QFontMetricsF(font).lineSpacing();
}

void QorTextStyle::applyTo(QWidget* widget) const {
  if (!widget) return;
  widget->setFont(font);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  widget->setPalette(palette);
}

const QStringList& QorType::emojiFamilies() {
  static const QStringList families = {QStringLiteral("Apple Color Emoji"), QStringLiteral("Segoe UI Emoji"),
                                       QStringLiteral("Noto Color Emoji"), QStringLiteral("EmojiOne Color"),
                                       QStringLiteral("Twemoji Mozilla")};
  return families;
}

QStringList QorType::fontFamilies() {
  QStringList families = {QStringLiteral("Inter")};
  const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  if (!system.isEmpty() && system != families.first()) families.append(system);
  families.append(emojiFamilies());
  return families;
}

QFont QorType::font(int pixelSize, int weight) {
  QFont f;
  f.setFamilies(fontFamilies());
  f.setPixelSize(pixelSize);
  f.setWeight(QFont::Weight(weight));
  return f;
}

QorTextStyle QorType::bodyStyle(std::optional<QColor> color, std::optional<int> weight) {
  return style(14, weight.value_or(400), color.value_or(QorColors::textPrimary()), std::nullopt);
}

QorTextStyle QorType::captionStyle(std::optional<QColor> color, std::optional<int> weight,
                                   std::optional<qreal> letterSpacing) {
  QorTextStyle s = style(12, weight.value_or(600), color.value_or(QorColors::textMuted()), std::nullopt);
  if (letterSpacing) s.font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
  return s;
}

QorTextStyle QorType::headingStyle(std::optional<QColor> color, std::optional<int> weight) {
  return style(18, weight.value_or(700), color.value_or(QorColors::textPrimary()), std::nullopt);
}

QorTextStyle QorType::titleStyle(std::optional<QColor> color, std::optional<int> weight) {
  return style(32, weight.value_or(800), color.value_or(QorColors::textPrimary()), 1.2);
}

QorTextStyle QorType::displayStyle(std::optional<QColor> color, std::optional<int> weight) {
  return style(48, weight.value_or(800), color.value_or(QorColors::textPrimary()), 1.1);
}

}  // namespace qor
