#pragma once

#include "app/core/league/records/peloton_team_entry.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>

namespace qor {

class PelotonTeamCard;
class TeamStaffLookup;

// The teams as a scrolling grid of flip cards, 200 px tall, 12 apart, with
// padding 12 on the sides, 4 on top and 16 below. A card is made only when
// its row comes into view (with one row to spare), so a league of many
// teams builds a screenful; cards are kept by team id across new lists, so
// a reload does not turn back a card the pointer rests on, and the scroll
// position stays. Object name "peloton-teams-grid".
class PelotonTeamGrid : public QScrollArea {
  Q_OBJECT
 public:
  using OpenTeam = std::function<void(const PelotonTeamEntry&)>;

  static constexpr int kTileHeight = 200;
  static constexpr int kGap = 12;

  PelotonTeamGrid(OpenTeam openTeam, TeamStaffLookup* staff = nullptr, QWidget* parent = nullptr);

  void setTeams(QList<PelotonTeamEntry> teams, int columns);
  const QList<PelotonTeamEntry>& teams() const { return teams_; }
  int columns() const { return columns_; }
  // The cards made so far (those in view or scrolled past).
  int builtCards() const { return int(cards_.size()); }
  PelotonTeamCard* cardFor(const QString& teamId) const { return cards_.value(teamId); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutTiles();

  OpenTeam openTeam_;
  TeamStaffLookup* staff_;
  QList<PelotonTeamEntry> teams_;
  int columns_ = 1;
  QWidget* content_;
  QHash<QString, PelotonTeamCard*> cards_;
};

}  // namespace qor
