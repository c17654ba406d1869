#pragma once

#include <QColor>
#include <QWidget>

namespace qor {

// A Material icon in a square of its own size; not read by screen readers.
class QorIconGlyph : public QWidget {
  Q_OBJECT
 public:
  QorIconGlyph(char16_t icon, int size, const QColor& color, QWidget* parent = nullptr);

  char16_t icon() const { return icon_; }
  const QColor& color() const { return color_; }
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t icon_;
  int size_;
  QColor color_;
};

}  // namespace qor
