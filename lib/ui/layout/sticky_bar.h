#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace qor::ui {

// A bar that scrolls with the content of a scroll area until it reaches the
// top of the viewport, and then stays there (a tab bar under a page's hero).
// `slot` is a widget in the scrolled content that keeps the bar's place (as
// tall as the bar); `bar` is laid over the viewport at the slot's place, or at
// the viewport's top once the slot has scrolled past it. The bar keeps its
// own background: what scrolls under it must not show through.
class StickyBar : public QObject {
 public:
  StickyBar(QScrollArea* area, QWidget* slot, QWidget* bar);

  // Where the slot starts in the scrolled content: the scroll value at which the bar pins.
  int pinOffset() const;
  bool isPinned() const;
  // Keeps `below` (what follows the slot) at least as tall as the viewport
  // under the bar, so the page can always scroll far enough to pin the bar,
  // and a short tab chosen while pinned does not move the page.
  void setFillBelow(QWidget* below);
  // Places the bar again (also done on every scroll, resize and move).
  void place();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QScrollArea> area_;
  QPointer<QWidget> slot_;
  QPointer<QWidget> bar_;
  QPointer<QWidget> below_;
};

}  // namespace qor::ui
