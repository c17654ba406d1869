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

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void place();

  QPointer<QWidget> child_;
  int maxWidth_;
  bool gutter_;
};

}  // namespace qor
