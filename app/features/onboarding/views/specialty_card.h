#pragma once

#include "app/features/onboarding/models/rider_specialty_choice.h"
#include "lib/ui/motion/animation.h"

#include <QWidget>

namespace qor {

// One answer on the specialty page: a radio mark, the label and what the
// specialty means. The whole card takes a click, Space or Enter. When it
// becomes the selected one its mark pops.
class SpecialtyCard : public QWidget {
  Q_OBJECT
 public:
  SpecialtyCard(RiderSpecialtyChoice choice, bool selected, QWidget* parent = nullptr);

  const RiderSpecialtyChoice& choice() const { return choice_; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isPopping() const { return pop_.isRunning(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void tapped();
  void submitRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  double popScale() const;
  void describe();

  RiderSpecialtyChoice choice_;
  bool selected_;
  Animation pop_;
};

}  // namespace qor
