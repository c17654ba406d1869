#pragma once

#include "app/core/theme/qor_type.h"

#include <QWidget>

namespace qor {

// Plain text wrapped at words over at most `maxLines` lines, the last one
// cut with an ellipsis when the text does not fit. Height follows the width.
class QorElidedText : public QWidget {
  Q_OBJECT
  // The fixed colour the text was given, none while it follows a palette
  // source: what a palette switch swaps for the same token of the new palette.
  Q_PROPERTY(QColor fixedTextColor READ fixedTextColor WRITE setFixedTextColor)
 public:
  QorElidedText(QString text, QorTextStyle style, int maxLines, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  const QColor& color() const { return style_.color; }
  void setText(const QString& text);
  void setColor(const QColor& color);
  QColor fixedTextColor() const { return style_.color; }
  void setFixedTextColor(const QColor& color) { setColor(color); }
  // The lines as drawn at the current width (the last may end in "…").
  QStringList shownLines() const { return linesFor(width()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList linesFor(int width) const;

  QString text_;
  QorTextStyle style_;
  int maxLines_;
};

}  // namespace qor
