#pragma once

#include <QWidget>

namespace qor {

// The frosted card that holds the sign-in and registration forms: the
// palette's background at 78 % with 20-pixel corners and a hairline of the
// overlay colour, its content inset by 28 pixels.
class GlassCard : public QWidget {
  Q_OBJECT
 public:
  explicit GlassCard(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
