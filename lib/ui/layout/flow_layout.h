#pragma once

#include <QLayout>
#include <QList>

namespace qor::ui {

// A layout that places its items left to right at their preferred widths and
// starts a new line when the next item does not fit (chips, tags, buttons).
// An item wider than the line is narrowed to the line. Each line is as tall as
// its tallest item; items are top-aligned in their line. The layout's height
// depends on its width (hasHeightForWidth), so a parent box gives it the
// height its lines need.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  // Space between items on a line and between lines.
  void setSpacings(int horizontal, int vertical);
  int horizontalSpacing() const { return hSpacing_; }
  int verticalSpacing() const { return vSpacing_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int hSpacing_ = 0;
  int vSpacing_ = 0;
};

}  // namespace qor::ui
