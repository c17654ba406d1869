#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/stage_page_data.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

// The "Start list" tab: before the deadline the teams enrolled in each
// division that races the stage; once the league has locked and published
// the line-ups, every team's starters and reserves in starting order, each
// division a painted table. A note says where things stand, and a rider's
// own team line-up is recalled while the list is unpublished. Loads when
// built and, quietly, when handed a new page data value; loads are numbered
// and only the newest applies. A failed first load is the load-error view
// with "Retry"; a failed quiet reload keeps what is shown. Failures are
// logged. View keys "stage-startlist", "stage-startlist-note",
// "stage-startlist-mine", "stage-startlist-<division id>".
class StageStartlistTab : public QWidget {
  Q_OBJECT
 public:
  explicit StageStartlistTab(std::shared_ptr<const StagePageData> data, QWidget* parent = nullptr);

  void setData(std::shared_ptr<const StagePageData> data);
  const std::optional<QList<StartlistTeam>>& teams() const { return teams_; }
  const QList<StartlistEntry>& entries() const { return entries_; }

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> load(QPointer<StageStartlistTab> self, LoadTicket ticket);
  void startLoad();
  void retry();
  void rebuild();

  std::shared_ptr<const StagePageData> data_;
  std::optional<QList<StartlistTeam>> teams_;
  QList<StartlistEntry> entries_;
  std::exception_ptr error_;
  LoadTickets loads_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
