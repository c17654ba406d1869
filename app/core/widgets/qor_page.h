#pragma once

#include <QPointer>
#include <QWidget>

namespace qor {

// The body frame of a screen: side gutters by window class (16 compact, 24
// medium, 32 expanded), the content at most `maxWidth` wide (the gutters
// included), at the top and centred, filling the height it is given.
class QorPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultMaxWidth = 1200;

  explicit QorPage(QWidget* child, int maxWidth = kDefaultMaxWidth, bool gutter = true, QWidget* parent = nullptr);

  // The gutter for the window class of `view`.
  static int gutterOf(const QWidget* view);

  QWidget* child() const { return child_; }
  int maxWidth() const { return maxWidth_; }
  // Where the content sits inside the frame.
  QRect contentRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // As tall as the child is at the content width the frame gives it (a
  // child whose height follows its width, such as wrapping text, grows the
  // frame in a scroll area as it narrows).
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The child asks for a new size when its content changes (a section that
  // loads later, an error shown): the frame places it again and asks its
  // own parent for the new size.
  bool event(QEvent* event) override;

 private:
  void place();
  void followChildPolicy();
  int innerWidth(int width) const;

  QPointer<QWidget> child_;
  int maxWidth_;
  bool gutter_;
};

// A screen's whole body: `child` in a QorPage inside a frameless scroll
// area that scrolls only up and down and lets the backdrop show, filling
// `screen` edge to edge.
void fillWithScrollingPage(QWidget* screen, QWidget* child, int maxWidth = QorPage::kDefaultMaxWidth);

}  // namespace qor
