#pragma once

#include <QAbstractButton>

namespace qor {

// The kit's on/off switch: a rounded track with its knob, centred in a
// 44 x 44 hit area. On, the track is the accent and the knob white; off, the
// track is the border colour. A click flips it and emits clicked(checked),
// as a checkable button does; the owner may set it back with setChecked.
class QorSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kTrackWidth = 36;
  static constexpr int kTrackHeight = 20;

  explicit QorSwitch(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace qor
