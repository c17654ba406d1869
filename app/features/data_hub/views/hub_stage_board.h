#pragma once

#include "lib/base/load_ticket.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// The latest scored stage's results in one division: the top ten by place
// with their points, read by itself (its failure is its own inline error
// with "Retry"). View keys "hub-stage-board", "hub-stage-row-<n>".
class HubStageBoard : public QWidget {
  Q_OBJECT
 public:
  HubStageBoard(QString stageId, QString divisionId, QWidget* parent = nullptr);
  bool isLoading() const { return loading_; }
  void reload();

 private:
  static QCoro::Task<> readBoard(QPointer<HubStageBoard> self, LoadTicket ticket, QString stageId, QString divisionId);
  void show();

  QString stageId_;
  QString divisionId_;
  LoadTickets tickets_;
  bool loading_ = true;
  std::optional<QJsonArray> rows_;
  std::exception_ptr error_;
  QVBoxLayout* layout_;
};

}  // namespace qor
