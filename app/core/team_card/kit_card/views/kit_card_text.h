#pragma once

#include <QColor>
#include <QFont>
#include <QGradient>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// Text on a kit card, in the card's design units. Sizes are fractional
// (8.5, 31.28): glyphs are laid out sixteen times larger and drawn scaled
// down, so a card looks the same at every width and in every picture, and
// no user text scale reaches it. Texts are drawn as plain characters.
namespace qor {

struct CardInk {
  double size = 10;
  int weight = 400;  // 100 to 900
  QColor color;
  double spacing = 0;  // letter spacing
  bool italic = false;
  double lineHeight = 1.15;
};

class CardText {
 public:
  // The font at the layout scale.
  static QFont font(const CardInk& ink);
  // The one-line width of a text.
  static double width(const QString& text, const CardInk& ink);
  static double lineHeight(const CardInk& ink) { return ink.size * ink.lineHeight; }
  // The text broken at `width` into at most `maxLines` lines, the last one
  // ending in an ellipsis when the text runs on. An empty text is one empty line.
  static QStringList lines(const QString& text, const CardInk& ink, double width, int maxLines);
  // Draws lines from the top of `box`, each aligned across the box's
  // width; with `gradient` (in design units) the glyphs are filled with it.
  // Returns the height drawn.
  static double draw(QPainter& p, const QRectF& box, const QStringList& lines, const CardInk& ink,
                     Qt::Alignment alignment = Qt::AlignLeft, const std::optional<QGradient>& gradient = {});
  // Breaks and draws in one go.
  static double draw(QPainter& p, const QRectF& box, const QString& text, const CardInk& ink, int maxLines,
                     Qt::Alignment alignment = Qt::AlignLeft, const std::optional<QGradient>& gradient = {});
  // A Material glyph of `size` in a square at `topLeft`.
  static void glyph(QPainter& p, QPointF topLeft, double size, char16_t codepoint, const QColor& color,
                    bool outlined);

  static constexpr double kScale = 16;
};

}  // namespace qor
