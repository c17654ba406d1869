#pragma once

#include "app/core/widgets/adaptive/window_class.h"
#include "app/features/team_stats/standings/standings_loader.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QWidget>

#include <memory>
#include <utility>

class QBoxLayout;

namespace qor {

// The average and the best race of the points typed so far.
struct PointsSummary {
  std::optional<double> average;
  std::optional<StandingsRace> best;  // the first race with the highest points
  // "No points typed yet" or "Average <a> · best <b> in the <format>".
  QString text() const;
};
PointsSummary pointsSummary(const QList<StandingsRace>& races);
// Per format key in order of first appearance (no format is a key of its
// own): the label and "—" or "<a> pts on average".
QList<std::pair<QString, QString>> pointsByFormat(const QList<StandingsRace>& races);
// "<n> round · last <shade> <category><division>" or "The squad's first round".
QString pastRoundsSummary(const QList<PastRound>& rounds);

// One squad's standings: the hero card (caption, place, zone rules, the
// place chart and, for whoever may type places, the entry of the next one)
// and the race-by-race card in the main column; "Past rounds", "Points per
// race" and "Division table" in the side column, beside the main column
// (3 to 2) in an expanded window, else below it.
class StandingsView : public QWidget {
  Q_OBJECT
 public:
  StandingsView(TeamStatsScope scope, std::shared_ptr<const SquadStandings> standings, StandingsRefresh refresh,
                QWidget* parent = nullptr);

  WindowClass windowClass() const { return class_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  WindowClass measure() const;
  QWidget* hero();
  QWidget* raceByRace();
  QWidget* pastRounds();
  QWidget* pointsPerRace();
  QWidget* divisionSection();

  TeamStatsScope scope_;
  std::shared_ptr<const SquadStandings> standings_;
  StandingsRefresh refresh_;
  WindowClass class_ = WindowClass::medium;
  QWidget* content_ = nullptr;
};

}  // namespace qor
