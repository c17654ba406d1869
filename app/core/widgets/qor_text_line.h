#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// One line of plain text painted in the font and colour it is given, cut
// with an ellipsis when it does not fit, and then showing the whole text as a
// plain tooltip (unless a tooltip of its own is set); optionally with tabular
// digits so that figures do not jitter. Its accessible name is the text.
class QorTextLine : public QWidget {
  Q_OBJECT
  // The fixed colour the text was given, none while it follows a palette
  // source: what a palette switch swaps for the same token of the new palette.
  Q_PROPERTY(QColor fixedTextColor READ fixedTextColor WRITE setFixedTextColor)
 public:
  explicit QorTextLine(const QString& text = {}, QWidget* parent = nullptr);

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
  void setTabular(bool tabular);
  // Whether the whole text fits in the current width.
  bool isElided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal naturalWidth() const;

  QString text_;
  QFont font_;
  QColor color_;
  std::function<QColor()> source_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  bool tabular_ = false;
};

}  // namespace qor
