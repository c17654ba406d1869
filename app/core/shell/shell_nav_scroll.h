#pragma once

#include <QScrollArea>

class QScrollBar;

namespace qor {

// The side navigation's scroll area: see-through, its content exactly as
// wide as the area, with a thin scroll bar laid over the strip `barWidth`
// wide at its right edge (where the content keeps a margin of that width)
// instead of taking that width from the content: when the list outgrows its
// height, no entry moves off its centre line or slides under the bar. The
// bar shows only while there is something to scroll.
class ShellNavScroll : public QScrollArea {
  Q_OBJECT
 public:
  ShellNavScroll(QWidget* content, int barWidth, QWidget* parent = nullptr);

  // The bar a user sees and drags.
  QScrollBar* bar() const;
  // Scrolls the least that brings `child` into view; nothing when it is.
  void reveal(QWidget* child);
  // Whether the view is high enough for `child` with the margins reveal keeps.
  bool canHold(const QWidget* child) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();

  QScrollBar* bar_;
  int barWidth_;
};

}  // namespace qor
