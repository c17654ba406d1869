#pragma once

#include "app/core/widgets/qor_chip.h"

#include <QWidget>

namespace qor {

// "Estimated" in an unfilled, outlined box; the explanation is its tooltip.
class EstimatedLabel : public QorTextBox {
  Q_OBJECT
 public:
  explicit EstimatedLabel(const QString& explanation, QWidget* parent = nullptr);
};

// An EstimatedLabel followed by a short muted note that takes the rest of
// the row.
class EstimatedNote : public QWidget {
  Q_OBJECT
 public:
  EstimatedNote(const QString& note, const QString& explanation, QWidget* parent = nullptr);
};

}  // namespace qor
