#pragma once

#include "app/features/economy/controllers/actor_role.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>


class QPushButton;

namespace qor {

// What a rider may do with their own contract by themself: "Break Contract"
// (view key "break-btn"). It asks first ("Break contract?", confirmed by
// "confirm-yes"), breaks the contract through the economy service and says
// how it went in a snack bar. From the tap until the answer the button is
// disabled and a second tap does nothing; after a break it stays off. Nothing
// is reported back to the screen that holds the bar, which keeps showing what
// it showed until it is loaded again.
class ContractActionsBar : public QWidget {
  Q_OBJECT
 public:
  ContractActionsBar(QString contractId, ActorRole role, QWidget* parent = nullptr);

  bool isBusy() const { return busy_; }

 private:
  void breakContract();
  static QCoro::Task<> run(QPointer<ContractActionsBar> self, QString contractId);
  void setBusy(bool busy);

  QString contractId_;
  QPointer<QPushButton> breakButton_;
  bool busy_ = false;
};

}  // namespace qor
