#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/zrl/zrl_season_board.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The colours the season grid paints in, named by role; the view maps them
// onto the active palette.
enum class SeasonTone { success, warning, error, muted, primary };

// How a cell shows an answer: "In", "?", "Out", "Inj", "N/A" or "–".
struct SeasonCellLook {
  QString text;
  SeasonTone tone = SeasonTone::muted;
  bool operator==(const SeasonCellLook&) const = default;
};
SeasonCellLook seasonCellLook(std::optional<StageAvailability> status);

// A status chip of a column header.
struct SeasonChip {
  QString text;
  SeasonTone tone = SeasonTone::muted;
  QString key;  // empty for none
  bool operator==(const SeasonChip&) const = default;
};

// One race's column header.
struct SeasonHeader {
  QString key;          // "season-header-<event id>"
  QString columnLabel;  // "R3·2"
  QString date;         // "Wed 4/11"
  bool next = false;
  QList<SeasonChip> chips;  // at most two
};

// A label over consecutive races of one squad.
struct SeasonSquadLabel {
  QString key;   // "season-squad-<squad>"; a squad that comes back adds "-2", "-3"
  QString text;  // "Squad A", "No squad"
  int first = 0;
  int count = 0;
};

// One row: a rider of the board, or the signed-in user's own ("You").
struct SeasonRow {
  std::optional<QString> riderId;  // none for the own row
  QString name;                    // "You" for the own row
  bool own = false;
  bool noZwiftId = false;
  QString noZwiftKey;  // "season-no-zwift-<rider id>"
};

// One cell: a row's answer for one race.
struct SeasonCell {
  QString key;  // "cell-<event id>-<rider id or me>"
  SeasonCellLook look;
  std::optional<QString> placeLabel;  // shown instead of the look once the race started
  QString placeKey;                   // "season-place-<event id>-<rider id or me>"
  bool picked = false;
  std::optional<QString> setBy;  // "set by Ana · away"
  QString setByKey;              // "season-setby-<event id>-<rider id or me>"
  QString semanticLabel;
};

// What the season grid shows of a board at a moment, worked out once per
// rebuild; the view paints it and lays its tap targets over it.
struct SeasonGridModel {
  static constexpr int kNamesWidth = 120;
  static constexpr int kColumnWidth = 100;
  static constexpr int kHeaderHeight = 76;
  static constexpr int kRowHeight = 44;
  static constexpr int kSquadHeight = 24;

  bool staffRows = false;  // the board lists riders: one row each, no own row
  bool hasSquads = false;
  std::optional<int> nextIndex;  // the next race's column
  QString nextLabel;             // its column label
  QList<ZrlSeasonRace> races;
  QList<SeasonSquadLabel> squads;
  QList<SeasonHeader> headers;
  QList<SeasonRow> rows;
  QList<QList<SeasonCell>> cells;  // [row][race]

  static SeasonGridModel build(const ZrlSeasonBoard& board, const QDateTime& now, const ZrlSeasonRiderResults& places,
                               const std::optional<QString>& myRiderId);

  bool isEmpty() const { return races.isEmpty(); }
  // The grid's own height: squad strip, headers and rows.
  int height() const;
  int gridWidth() const { return int(races.size()) * kColumnWidth; }
  // Top of the headers and of the first row.
  int headerTop() const { return hasSquads ? kSquadHeight : 0; }
  int rowTop(int row) const { return headerTop() + kHeaderHeight + row * kRowHeight; }
};

// "<Mon … Sun> <day>/<month>" of a local start.
QString seasonShortDate(const QDateTime& start);

}  // namespace qor
