#pragma once

#include <QAbstractButton>

namespace qor {

// One filter chip of the highlights card: a pill, filled with the primary
// colour's tint and outlined while selected. A button to the keyboard and to
// assistive technology, with the tap target's height.
class HighlightChip : public QAbstractButton {
  Q_OBJECT
 public:
  HighlightChip(const QString& label, bool selected, QWidget* parent = nullptr);
  // Choosing a chip rebuilds the row, so a chip keeps the state it was made with.
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool selected_ = false;
  bool hovered_ = false;
};

}  // namespace qor
