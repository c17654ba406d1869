#pragma once

#include "app/features/team_stats/overview/overview_load.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qor {

// The loaded overview ["team-stats-overview"]: the badge row, the team shape
// card and the summary cards ["team-stats-cards"], two a line once the page
// is 640 px wide and the window is not compact. It lays itself out again
// when the window turns compact or back (two figures a card, the radar above
// the text). `now` is the local time ages are counted at.
class TeamStatsOverviewView : public QWidget {
  Q_OBJECT
 public:
  TeamStatsOverviewView(TeamStatsScope scope, OverviewData data, QDateTime now, QWidget* parent = nullptr);

  const OverviewData& data() const { return data_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void follow();
  void build(bool compact);

  TeamStatsScope scope_;
  OverviewData data_;
  QDateTime now_;
  QVBoxLayout* layout_;
  QPointer<QWidget> content_;
  std::optional<bool> compact_;
};

}  // namespace qor
