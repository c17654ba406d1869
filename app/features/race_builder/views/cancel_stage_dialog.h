#pragma once

#include "app/features/race_builder/models/race_builder_models.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;

// Asks for the public reason of a stage's cancellation. "Cancel stage"
// ("cancel-confirm") is enabled only while the reason, trimmed, is not
// empty, and closes with it; "Keep stage" ("cancel-keep") closes with
// nothing. View keys "cancel-stage-dialog", "cancel-reason-public",
// "cancel-reason".
class CancelStageDialog : public QWidget {
  Q_OBJECT
 public:
  CancelStageDialog(QorModal& modal, BuilderStage stage);
  ~CancelStageDialog() override;

  // Shows the dialog over `context`: the trimmed reason, or none.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, BuilderStage stage);

 private:
  QLineEdit* reason_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

}  // namespace qor
