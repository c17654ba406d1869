#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

#include <optional>

class QWidget;

namespace qor {

// A text style: font, colour and, where the style sets one, a line height as
// a multiple of the font size (the font's own line spacing otherwise).
struct QorTextStyle {
  QFont font;
  QColor color;
  std::optional<qreal> lineHeight;

  // Distance between baselines in pixels.
  qreal lineSpacing() const;
  // Sets the font and the text colours of a standard widget (a label, say).
  void applyTo(QWidget* widget) const;
};

// The app's five text styles, built from the active palette at the moment
// they are asked for. Weights are CSS-like (400 regular, 600 semibold,
// 700 bold, 800 extra bold); sizes are logical pixels.
class QorType {
 public:
  QorType() = delete;

  // The app's typeface: Inter, then the system's sans serif, then the emoji fonts.
  static QStringList fontFamilies();
  // The emoji fallback families, in the order they are tried.
  static const QStringList& emojiFamilies();
  // A font in the app's typeface.
  static QFont font(int pixelSize, int weight = 400);

  static QorTextStyle bodyStyle(std::optional<QColor> color = std::nullopt, std::optional<int> weight = std::nullopt);
  static QorTextStyle captionStyle(std::optional<QColor> color = std::nullopt, std::optional<int> weight = std::nullopt,
                                   std::optional<qreal> letterSpacing = std::nullopt);
  static QorTextStyle headingStyle(std::optional<QColor> color = std::nullopt,
                                   std::optional<int> weight = std::nullopt);
  static QorTextStyle titleStyle(std::optional<QColor> color = std::nullopt, std::optional<int> weight = std::nullopt);
  static QorTextStyle displayStyle(std::optional<QColor> color = std::nullopt,
                                   std::optional<int> weight = std::nullopt);
};

}  // namespace qor
