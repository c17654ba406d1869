#pragma once

#include "app/core/widgets/rider_blocks/team_history.h"
#include "app/core/widgets/rider_blocks/self_loading_block.h"

#include <QMargins>
#include <QString>

namespace qor {

// A team's finished seasons from "fn_team_season_history", one row a
// season: nothing until loaded, when there are none or after a failure;
// otherwise TeamHistoryTable inside the padding, whose rows open the season
// report sheet (seasonReportSheet()) for their season. setTeamId() starts
// over for another team; an answer for the team shown before is dropped, so
// another team's seasons never show under this one.
class TeamHistoryLoader : public SelfLoadingBlock<QList<TeamHistoryRow>> {
  Q_OBJECT
 public:
  TeamHistoryLoader(QString teamId, QMargins padding = {}, QWidget* parent = nullptr);

  void setTeamId(QString teamId) { changeId(std::move(teamId)); }
  QList<TeamHistoryRow> rows() const;

 private:
  QCoro::Task<QList<TeamHistoryRow>> fetchData() override;
  QWidget* buildContent() override;
};

}  // namespace qor
