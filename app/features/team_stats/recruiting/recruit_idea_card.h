#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/recruiting/recruit_candidate_row.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class RecruitingBody;

// What every idea card of one answer shares.
struct RecruitIdeaContext {
  std::optional<Squad> squad;  // the chosen squad; none for the whole team
  std::optional<QString> leagueTime;
  RecruitRowRules rules;
  int count = 0;  // ideas in the answer
};

// One idea: the hero card for the first ["recruiting-hero"] (highlighted,
// with the role's icon, "Idea 1 of <n> · biggest gap" ["recruit-idea-caption"]
// and the role's title ["recruit-idea-title"]), else the plain card that
// sits inside the idea's section ["recruit-idea-<role key>"]. Both show how
// many riders match ["recruit-idea-matches"], then a row per candidate or
// "Nobody on the market fits yet." ["recruit-idea-nobody"]; the hero ends
// with who decides ["recruit-idea-note"].
class RecruitIdeaCard : public QWidget {
  Q_OBJECT
 public:
  RecruitIdeaCard(RecruitingBody* body, RecruitIdea idea, int index, bool hero, const RecruitIdeaContext& context,
                  QWidget* parent = nullptr);

  const RecruitIdea& idea() const { return idea_; }
  bool isHero() const { return hero_; }

 private:
  RecruitIdea idea_;
  bool hero_;
};

}  // namespace qor
