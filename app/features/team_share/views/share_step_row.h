#pragma once

#include "app/core/widgets/step_row.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

namespace qor {

// The team hub's checklist row that opens "Share your team"; never done.
// Its detail says the page is on once the team's status reads so, as the
// page line above it does.
class ShareStepRow : public StepRow {
  Q_OBJECT
 public:
  explicit ShareStepRow(QString teamId, QWidget* parent = nullptr);
  const QString& teamId() const { return teamId_; }

 private:
  static QCoro::Task<> readStatus(QPointer<ShareStepRow> self, QString teamId);

  QString teamId_;
};

}  // namespace qor
