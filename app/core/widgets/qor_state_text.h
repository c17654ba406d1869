#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// A line or paragraph of plain text that paints itself in the font and colour
// it is given, wrapping to its width (height for width), so that the state
// views carry no per-widget palette. Its accessible name is the text. Also
// paints a single icon glyph when given an icon font.
class QorStateText : public QWidget {
  Q_OBJECT
  // The fixed colour the text was given, none while it follows a palette
  // source: what a palette switch swaps for the same token of the new palette.
  Q_PROPERTY(QColor fixedTextColor READ fixedTextColor WRITE setFixedTextColor)
 public:
  explicit QorStateText(QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setTextFont(const QFont& font);
  const QFont& textFont() const { return font_; }
  void setColor(const QColor& color);
  // A colour read from the active palette each time the text paints (such as
  // &QorColors::textPrimary), so a palette switch repaints it right without a
  // rebuild; setColor() replaces it with a fixed colour.
  void setColor(std::function<QColor()> source);
  QColor color() const { return source_ ? source_() : color_; }
  QColor fixedTextColor() const { return source_ ? QColor() : color_; }
  void setFixedTextColor(const QColor& color) { setColor(color); }
  void setAlignment(Qt::Alignment alignment);
  void setWordWrap(bool wrap);
  // The widest the text is laid out (it wraps beyond); 0 for no limit.
  void setMaxTextWidth(int width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return wrap_; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int flags() const;
  QRect textRect(int width) const;
  void changed();

  QString text_;
  QFont font_;
  QColor color_;
  std::function<QColor()> source_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  bool wrap_ = true;
  int maxTextWidth_ = 0;
};

// A paragraph of plain text: left and top aligned, wrapping, giving its row
// no width of its own; `color` is read as it paints, so it follows a palette
// switch (none: the text's own default). Under `key` when one is given.
QorStateText* qorParagraph(const QString& text, const QFont& font, std::function<QColor()> color,
                           const QString& key = {});

}  // namespace qor
