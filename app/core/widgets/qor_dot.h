#pragma once

#include <QColor>
#include <QWidget>

namespace qor {

// A filled dot in a colour: a status, a tier, a mode or a legend's mark.
// The widget is `box` square (the dot's own diameter unless given larger,
// as when the dot must line up with text) and the dot sits at its centre.
class QorDot : public QWidget {
 public:
  explicit QorDot(QColor color, int diameter = 8, int box = 0, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  int diameter_;
};

}  // namespace qor
