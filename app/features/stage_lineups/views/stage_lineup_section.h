#pragma once

#include "app/core/lineups/stage_lineup_api.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class LineupPicker;

// The line-up block of a stage page: loads the team's board for the stage
// and shows the picker to staff who may edit it, else the team's line-up.
// Each load has a number and only the latest one applies; every load shows
// the loading area first, and a failed one shows its error line with Retry.
class StageLineupSection : public QWidget {
  Q_OBJECT

 public:
  // The team's default race roles (from its tactics); none when there are none.
  using DefaultRolesLoader = std::function<QCoro::Task<std::optional<QHash<QString, RaceRole>>>(QString teamId)>;

  struct Inputs {
    QString stageId;
    QString stageLabel;  // "Stage 4"
    std::optional<MyStageStatus> status;
    std::optional<QString> teamId;
  };

  explicit StageLineupSection(Inputs inputs, QWidget* parent = nullptr);

  // New inputs load again only when the stage or the team changed.
  void setInputs(Inputs inputs);
  void setApi(StageLineupApi* api) { api_ = api; }
  void setDefaultRolesLoader(DefaultRolesLoader loader) { rolesLoader_ = std::move(loader); }
  // The loader of every section that was given none (the team views install it).
  static void installDefaultRolesLoader(DefaultRolesLoader loader);
  QCoro::Task<> load();

  const std::optional<LineupBoard>& board() const { return board_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  LineupPicker* picker() const { return picker_; }

 Q_SIGNALS:
  // The picker saved, submitted or withdrew the line-up: whatever else shows
  // its counts reads them again.
  void written();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> run(QPointer<StageLineupSection> self, LoadTicket ticket);
  static QCoro::Task<> loadRoles(QPointer<StageLineupSection> self, LoadTicket ticket, QString teamId);
  std::optional<QString> teamOf(const Inputs& inputs) const;
  void rebuild();

  Inputs inputs_;
  StageLineupApi* api_ = nullptr;
  DefaultRolesLoader rolesLoader_;
  std::optional<LineupBoard> board_;
  QHash<QString, RaceRole> defaultRoles_;
  bool loading_ = true;
  bool failed_ = false;
  LoadTickets loads_;
  bool started_ = false;
  QPointer<LineupPicker> picker_;
};

}  // namespace qor
