#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QTabBar;

namespace qor {

// Tab pages that follow a tab bar. On a narrow window (under 600 px) with
// motion allowed, a switch moves the page position over 300 ms and each
// page fades by its distance from it (fully visible at its own place,
// gone from 0.6 pages away); otherwise pages switch at once.
class QorTabBarView : public QWidget {
  Q_OBJECT
 public:
  // `controller` (optional) drives the current page.
  QorTabBarView(QTabBar* controller, QList<QWidget*> pages, QWidget* parent = nullptr);

  void setCurrentIndex(int index);
  int currentIndex() const { return current_; }
  // The page position (fractional while switching).
  double position() const { return position_.value(); }
  // How visible page i is now.
  double pageOpacity(int i) const;
  bool fades() const;
  // Inside a scrolling page, each page is as tall as its own content: the
  // view takes the current page's height (not the tallest page's), so a
  // short page is not stretched to a long one's height. Off by default:
  // pages that scroll themselves fill the view.
  void setFitsCurrentPage(bool fits);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A page that asks for a new size (a section that loaded) is placed again,
  // and a view sized to its page asks its own parent for the new size.
  bool event(QEvent* event) override;

 private:
  void layoutPages();

  QPointer<QTabBar> controller_;
  QList<QWidget*> pages_;
  int current_ = 0;
  bool fitsCurrent_ = false;
  AnimatedValue<double> position_;
};

}  // namespace qor
