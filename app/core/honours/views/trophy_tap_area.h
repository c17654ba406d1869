#pragma once

#include <QAbstractButton>

namespace qor {

// A tappable area of the honours views (a shelf slot, a stack sheet row):
// one button for the keyboard and assistive technology, its children only
// drawn (they take no input), a rounded hover and focus wash.
class TrophyTapArea : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TrophyTapArea(QWidget* parent = nullptr);
  // Children added later take no input either.
  void adopt(QWidget* child);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace qor
