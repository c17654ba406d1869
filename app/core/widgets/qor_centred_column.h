#pragma once

#include <QMargins>
#include <QWidget>

namespace qor {

// Holds one child centred across, at most `maxWidth` wide inside `margins`,
// and centred down while it is shorter than the view: the column of the
// sign-in and onboarding pages, put in a scroll area that resizes it. With
// `compactSide` at 0 or more, the sides narrow to it in a compact window.
class QorCentredColumn : public QWidget {
 public:
  struct Options {
    int maxWidth = 440;
    QMargins margins{24, 24, 24, 24};
    int compactSide = -1;
  };

  explicit QorCentredColumn(Options options, QWidget* parent = nullptr);

  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  // The child asks for a new size when its content changes (a line that
  // arrives later, an error shown): place it again and tell the scroll area.
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  int side() const;
  int columnWidth(int width) const;
  int childHeight(int width) const;

  Options options_;
  QWidget* child_ = nullptr;
};

}  // namespace qor
