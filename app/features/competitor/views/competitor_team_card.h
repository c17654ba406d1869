#pragma once

#include "app/features/competitor/models/competitor_team.h"

#include <QString>
#include <QWidget>

namespace qor {

// "/peloton?team=" and the team id, encoded as a query value.
QString competitorTeamRoute(const QString& teamId);

// The label a specialty count shows: the specialty's label for a stored word
// that names one ("gc" reads "Stage racer"), else the word unchanged.
QString competitorSpecialtyLabel(const QString& word);

// One rival on a surface card ("competitor-card-" and the team id, tappable):
// name and division line, roster and classified figures, and its three
// strongest specialties as chips ("No classified riders." without any). A
// tap goes to the team in the peloton directory; without a router above
// the card it does nothing. The card shows the rival alone, with no
// comparison to the user's own team.
class CompetitorTeamCard : public QWidget {
  Q_OBJECT
 public:
  explicit CompetitorTeamCard(CompetitorTeam team, QWidget* parent = nullptr);

  const CompetitorTeam& team() const { return team_; }
  // Runs the tap.
  void open();

 private:
  CompetitorTeam team_;
};

}  // namespace qor
