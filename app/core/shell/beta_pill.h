#pragma once

#include "app/core/widgets/qor_chip.h"

#include <optional>

namespace qor {

// "BETA" in a pill, with the tooltip that explains what beta means for the
// user; in the accent colour unless given one.
class BetaPill : public QorTextBox {
  Q_OBJECT
 public:
  explicit BetaPill(std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

  static QString tooltipText();
};

}  // namespace qor
