#pragma once

#include <QWidget>

namespace qor {

class QorMomentClockWatch;

// A team role stamped on a note: the label in capitals, in the legible
// primary colour on a tint of it. Inside a moment it stamps in over 0.10 to
// 0.45 of the clock (from 1.3 times its size, with a fading shadow); outside
// one it stands still. View key: "role-stamp".
class RoleStamp : public QWidget {
  Q_OBJECT
 public:
  // The room the widget keeps around the stamp for its larger first frame and shadow.
  static constexpr int kRoom = 10;

  explicit RoleStamp(const QString& label, QWidget* parent = nullptr);

  QString text() const { return text_; }
  // The stamp's progress now (1 outside a moment).
  double progress() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QorMomentClockWatch* watch_ = nullptr;
};

}  // namespace qor
