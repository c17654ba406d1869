#pragma once

#include "app/features/team_stats/standings/standings_loader.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor {

// One place of the division table as it is drawn.
struct DivisionRow {
  enum class Tint { ours, promotion, drop, plain };
  enum class Tone { none, points, up, down };
  int place = 0;
  bool ours = false;
  Tint tint = Tint::plain;
  Tone tone = Tone::none;
  QString end;  // "<points> pts", "Up", "Down" or ""

  bool operator==(const DivisionRow&) const = default;
};

// The standings' number of teams, 8 when unknown, clamped to 0..kMaxDivisionTeams.
int divisionRowCount(std::optional<int> of);
// Places 1 to divisionRowCount: our row, then the promotion places, then the
// drop places, else plain; at the end our points, else "Up" or "Down".
QList<DivisionRow> divisionTableRows(const SquadStandings& standings);

// The painted rows of the table (key "division-rows"), 44 px each: the place,
// our squad's name on our row and a blank bar on every other, and the end text.
class DivisionRowsView : public QWidget {
  Q_OBJECT
 public:
  DivisionRowsView(QList<DivisionRow> rows, QString squadName, QWidget* parent = nullptr);
  const QList<DivisionRow>& rows() const { return rows_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<DivisionRow> rows_;
  QString squadName_;
};

// The table card (caption, place, zone chip, rows, source) and the WTRL
// locked card below it, at most 640 px wide.
class DivisionTableView : public QWidget {
  Q_OBJECT
 public:
  DivisionTableView(TeamStatsScope scope, std::shared_ptr<const SquadStandings> standings, StandingsRefresh refresh,
                    QWidget* parent = nullptr);
};

// "/team-stats/standings/division": the chosen squad's division as places
// first to last, in the team stats frame (key "division-loader").
class DivisionTableScreen : public TeamStatsFrame {
  Q_OBJECT
 public:
  explicit DivisionTableScreen(std::optional<QString> squadId = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace qor
