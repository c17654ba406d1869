#pragma once

#include <QWidget>

namespace qor {

// The framed box every card of the career page stands in: the surface colour,
// a thin border and rounded corners, read from the palette as it paints.
class CareerFrame : public QWidget {
 public:
  explicit CareerFrame(int radius = 10, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int radius_;
};

}  // namespace qor
