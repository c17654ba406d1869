#pragma once

#include "app/core/models/team_standing_row.h"
#include "app/features/standings/v2/standings_v2_data.h"
#include "lib/base/clock.h"

#include <QHash>

#include <QList>
#include <QWidget>

#include <optional>

class QPushButton;

namespace qor::ui {
class ListModel;
class PaintedList;
}  // namespace qor::ui

namespace qor {

// The zone table of the Teams tab on the kit's painted list: one 52 px row
// a team in standing order (the first six until "Show all" is tapped), with
// the promotion and relegation lines between them, form, average and the
// gap to the last promotion place in the user's own division, and each
// team's move since the last stage.
class StandingsTableV2 : public QWidget {
  Q_OBJECT
 public:
  StandingsTableV2(QList<TeamStandingRow> rows, StandingsV2Data data, QWidget* parent = nullptr);

  // Derived values of the current build.
  struct Zones {
    int promotion = 0;   // P
    int relegation = 0;  // R
    int count = 0;
    int shown = 0;
    bool promotionLine = false;
    bool relegationLine = false;
    std::optional<qint64> cutPoints;
  };
  static Zones zonesOf(const QList<TeamStandingRow>& sorted, const StandingsV2Data& data, bool showAll);
  // "leader", "in the zone" or "−<points short>" (never below 0 short).
  static QString gapText(qint64 position, qint64 totalPoints, int promotion, std::optional<qint64> cutPoints);

  const Zones& zones() const { return zones_; }
  bool showsAll() const { return showAll_; }
  // The scope of the stored places a team row is measured against.
  static QString memoryScope(const TeamStandingRow& row);
  void setShowAll(bool showAll);

 Q_SIGNALS:
  void showAllChanged(bool showAll);

 public:
  ui::PaintedList* list() const { return list_; }
  // The painted rows' keys in order ("standings-v2-row-<team>", "zone-promotion", "zone-relegation").
  QStringList rowKeys() const;
  // The text a team's cell shows (for a column title as in the header); empty when the column is not shown.
  QString cellText(const QString& teamId, const QString& column) const;
  QStringList columnTitles() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();

  QList<TeamStandingRow> sorted_;
  StandingsV2Data data_;
  bool showAll_ = false;
  bool wide_ = false;
  int formColumns_ = 5;
  Zones zones_;
  ui::ListModel* model_ = nullptr;
  ui::PaintedList* list_ = nullptr;
  QPushButton* showAllButton_ = nullptr;
  QWidget* historyNote_ = nullptr;
  // Moves against the stored places, worked out once per team for the
  // table's life; shown as bare arrows from 2 s after the first.
  QHash<QString, std::optional<int>> placeMoves_;
  bool movesBare_ = false;
  TimerHandle bareTimer_;
};

}  // namespace qor
