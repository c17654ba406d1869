/*
 * Gives QorMomentHeroes two makers that capture nothing; each call builds a new hero, moves the
 * arguments into it and parents it to the given widget, while a null parent leaves the hero to the
 * caller.
 */
#include "app/core/feedback/moment_hero_views.h"

#include "app/core/feedback/season_report_hero.h"
#include "app/core/feedback/welcome_hero.h"
#include "app/core/moments/qor_moment_heroes.h"

namespace qor {

void installMomentHeroViews() {
  QorMomentHeroes::setWelcomeMaker([](QWidget* parent, QString teamId, QString teamName) -> QWidget* {
    return new WelcomeHero(std::move(teamId), std::move(teamName), std::nullopt, parent);
  });
  QorMomentHeroes::setSeasonReportMaker([](QWidget* parent, QList<SeasonObjective> objectives) -> QWidget* {
    return new SeasonReportHero(std::move(objectives), parent);
  });
}

}  // namespace qor
