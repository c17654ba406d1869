#pragma once

#include <QLayout>
#include <QList>

#include <functional>

namespace qor {

// Equal columns whose count the owner decides from the width it is given
// (the club page: three cards at 1000 px and up, two below, one on a compact
// window), filled left to right with fixed gaps. Each cell is the column's
// width and as tall as it asks at that width; a row is as tall as its
// tallest cell, and cells sit at the top of their row.
class ClubGridLayout : public QLayout {
 public:
  using Columns = std::function<int(int width)>;
  ClubGridLayout(Columns columns, int horizontalGap, int verticalGap, QWidget* parent = nullptr);
  ~ClubGridLayout() override;

  int columnsFor(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  Columns columns_;
  int hGap_;
  int vGap_;
  QList<QLayoutItem*> items_;
};

}  // namespace qor
