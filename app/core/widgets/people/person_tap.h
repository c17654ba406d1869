#pragma once

#include "app/core/widgets/people/person_ref.h"
#include "lib/base/clock.h"

#include <QPoint>
#include <QWidget>

namespace qor {

// Makes a person's name or avatar open the person menu: on a long press and
// a right-click, and on a click where the caller asks for it. Shows the
// child bare for an unknown person, or for oneself when the profile entry
// is off (the menu would be empty).
class PersonTap : public QWidget {
  Q_OBJECT
 public:
  PersonTap(PersonRef person, QWidget* child, bool openOnTap = false, bool showProfile = true, bool closeSheet = false,
            QWidget* parent = nullptr);

  static constexpr int kLongPressMs = 500;

  bool isActive() const { return active_; }
  const PersonRef& person() const { return person_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open(std::optional<QPoint> at);

  PersonRef person_;
  bool openOnTap_;
  bool showProfile_;
  bool closeSheet_;
  bool active_ = false;
  bool longPressed_ = false;
  QPoint pressAt_;
  TimerHandle longPress_;
};

}  // namespace qor
