#pragma once

#include "app/core/widgets/step_row.h"

#include <QString>

namespace qor {

// The team hub's checklist row that opens "Share your team"; never done. It
// reads nothing: its detail is the same whether the page is on or off.
class ShareStepRow : public StepRow {
  Q_OBJECT
 public:
  explicit ShareStepRow(QString teamId, QWidget* parent = nullptr);
  const QString& teamId() const { return teamId_; }

 private:
  QString teamId_;
};

}  // namespace qor
