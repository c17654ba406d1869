#pragma once

#include "app/features/weakest_position/models/weakest_position_models.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class QorTintedBox;

// "Squad fit for this race": one bar a stage type, weakest first, in its
// verdict colour, and a recommendation for the weakest one. It loads when
// made and again for another team or stage; only the newest load applies,
// so an answer for a team or race the panel no longer shows is dropped.
// While loading it shows a spinner; a failure shows its line
// ("weakest-position-error"), never an older report; a report without fits
// hides the panel. Rows are "fit-row-" + the stage type.
class WeakestPositionPanel : public QWidget {
  Q_OBJECT
 public:
  WeakestPositionPanel(QString teamId, QString stageId, QWidget* parent = nullptr);

  // Shows another team's or stage's fit (a new load); the same pair does nothing.
  void setIds(QString teamId, QString stageId);

  bool isLoading() const { return loading_; }
  const std::optional<WeakestPositionReport>& report() const { return report_; }
  std::exception_ptr error() const { return error_; }

 Q_SIGNALS:
  void loadSettled();

 private:
  static QCoro::Task<> load(QPointer<WeakestPositionPanel> self, LoadTicket ticket, QString teamId, QString stageId);
  void start();
  void rebuild();
  QWidget* reportView(const WeakestPositionReport& report) const;

  QString teamId_;
  QString stageId_;
  LoadTickets tickets_;
  bool loading_ = true;
  std::exception_ptr error_;
  std::optional<WeakestPositionReport> report_;
  QorTintedBox* box_ = nullptr;
};

}  // namespace qor
