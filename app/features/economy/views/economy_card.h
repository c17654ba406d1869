#pragma once

#include <QWidget>

namespace qor {

// The box behind an economy panel, painted from the active palette each time:
// `standard` is the theme's card (with the accent border on request; the
// shadow would be cut at the widget's edge, so the border carries it alone),
// `surface` the surface colour with a border in the border colour. Both have
// corners of 12; what it holds is laid out by its owner.
class EconomyCard : public QWidget {
  Q_OBJECT
 public:
  enum class Look { standard, accentBorder, surface };

  explicit EconomyCard(Look look = Look::standard, QWidget* parent = nullptr);

  Look look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

}  // namespace qor
