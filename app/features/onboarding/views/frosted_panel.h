#pragma once

#include <QWidget>

namespace qor {

// The frosted box of the welcome page, the sign-in card's quieter sibling:
// the palette's background at 93 % with 16-pixel corners and a hairline of
// the overlay colour. Its content is inset by 24 pixels (the host lays it out).
class FrostedPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kInset = 24;

  explicit FrostedPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
