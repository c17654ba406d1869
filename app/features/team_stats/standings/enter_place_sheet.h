#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/standings/standings_loader.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class TeamStatsApi;

// What the enter-place sheet sends.
struct PlaceEntry {
  int place = 0;
  std::optional<int> of;
  std::optional<double> points;

  bool operator==(const PlaceEntry&) const = default;
};

// Reads the sheet's three texts, each trimmed: the place and the number of
// teams as whole numbers, the points as a number with "," read as "."
// (anything else is left out). A place below 1 or above the number of teams
// answers the line to show.
std::variant<PlaceEntry, QString> readPlaceEntry(const QString& place, const QString& of, const QString& points);

// The sheet on which a squad's captain types the squad's place in the
// division after one race: "Place", "Of teams" and "Points", started from
// what is stored for the race (the points exactly as stored). "Save our
// place" sends the place, then has the page behind reload, and closes once
// the new standings are shown; a refused or failed write keeps the sheet and
// its texts and shows why. A write that went through closes the sheet even
// when the reload after it failed: it answers `reloadFailed` then.
class EnterPlaceSheet : public QWidget {
  Q_OBJECT
 public:
  enum Outcome { saved = 1, reloadFailed = 2 };

  EnterPlaceSheet(StandingsRace race, std::optional<int> of, StandingsRefresh refresh, QorModal& modal,
                  TeamStatsApi* api, QWidget* parent = nullptr);

  void save();
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }

 private:
  static QCoro::Task<> send(QPointer<EnterPlaceSheet> self, TeamStatsApi* api, QString eventId, PlaceEntry entry,
                            StandingsRefresh refresh);
  void refreshView();

  StandingsRace race_;
  StandingsRefresh refresh_;
  QPointer<QorModal> modal_;
  TeamStatsApi* api_;
  bool saving_ = false;
  std::optional<QString> error_;
  QLineEdit* place_ = nullptr;
  QLineEdit* of_ = nullptr;
  QLineEdit* points_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the sheet for `race` over the page of `context`; `of` is the
// standings' number of teams, used when the race carries none. True once a
// place was saved (after "Saved. Could not refresh the standings." in a snack
// bar when the reload after it failed); nothing when dismissed.
QCoro::Task<std::optional<bool>> showEnterPlaceSheet(QWidget* context, StandingsRace race, std::optional<int> of,
                                                     StandingsRefresh refresh, TeamStatsApi* api = nullptr);

}  // namespace qor
