#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The colour role of a span of message text.
enum class InlineColor {
  inherit,       // the base style's colour
  primary,       // the accent colour: links and #tags
  jerseyYellow,  // @mentions
  textPrimary,   // code spans
};

struct InlineStyle {
  int weight = 0;  // 0 keeps the base weight; 800 for bold and tags
  bool italic = false;
  bool monospace = false;
  bool underline = false;
  bool codeBackground = false;  // the light surface behind code spans
  InlineColor color = InlineColor::inherit;

  bool operator==(const InlineStyle&) const = default;
};

struct InlineSpan {
  QString text;
  InlineStyle style;

  bool operator==(const InlineSpan&) const = default;
};

// Splits message text into styled spans by its light mark-up, in rule
// order: `code`, **bold**, *italic*, [label](http(s)://address), #tag and
// @mention (2 to 30 letters, digits or "_"). The earliest match wins, on equal
// starts the earlier rule; bold, italic and link labels are parsed again
// inside. A link's address is not kept: the label is not a tap target.
QList<InlineSpan> parseInlineMarkup(const QString& text, const InlineStyle& base = {});

// The colours the spans are drawn with.
struct InlineColors {
  QColor primary;
  QColor jerseyYellow;
  QColor textPrimary;
  QColor codeBackground;

  static InlineColors fromTheme();
};

// The spans as rich text for a text view; every piece of the message is
// escaped, so the message itself can never add mark-up, links or images.
QString inlineSpansToHtml(const QList<InlineSpan>& spans, const InlineColors& colors);

// The trimmed text when all of it is one http(s) image address (gif, gifv,
// png, jpg, jpeg, webp, any case; a query part allowed); else nothing.
std::optional<QString> extractMediaUrl(const QString& text);

}  // namespace qor
