#pragma once

#include <QAbstractButton>
#include <QString>

namespace qor {

// A choice chip of a wrap of choices: tinted in the primary colour with a
// primary border and label while selected, else the surface with the
// palette's border and a muted label. It shows what its owner says
// (`setSelected`) and only reports taps (`clicked`), so the owner's value is
// always what is shown. At least the tap target high.
class QorChoiceChip : public QAbstractButton {
  Q_OBJECT
 public:
  QorChoiceChip(const QString& label, const QString& key, QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool event(QEvent* event) override;
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
