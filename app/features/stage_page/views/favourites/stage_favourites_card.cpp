/*
 * Fills a card with the riders who suit a stage best and builds the two forms in which the card is
 * made. The constructor hides the card and starts load(), which awaits rank() for the reads and
 * the ranking, stores the result and has render() show it. rank() works on its own copies, so the
 * widget is touched again only after load() has checked that it still exists. The two make
 * functions differ in the builder they pass: with one the favourites sit in a folding section,
 * without one they appear as the standard list.
 */
#include "app/features/stage_page/views/favourites/stage_favourites_card.h"

#include "app/core/league/league_data_service.h"
#include "app/core/stages/stage_profile.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/stages/views/stage_favourites_list.h"
#include "app/features/home/home_api.h"
#include "app/features/stage_page/views/stage_sections.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

#include <utility>

namespace qor {

StageFavouritesCard::StageFavouritesCard(Stage stage, std::optional<RouteFacts> routeFacts,
                                         std::optional<QString> divisionId, QMargins spacing, Builder builder,
                                         QWidget* parent)
    : QWidget(parent),
      stage_(std::move(stage)),
      routeFacts_(std::move(routeFacts)),
      divisionId_(std::move(divisionId)),
      spacing_(spacing),
      builder_(std::move(builder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(spacing_);
  layout->setSpacing(0);
  hide();
  // Must come last: the task runs at once up to its first real wait, and render() needs the
  // layout. A stage type without an archetype involves no read, so loadEnded() can fire before the
  // caller has connected; loaded() tells in that case.
  startDetached(load(QPointer<StageFavouritesCard>(this)));
}

// The parameters are taken by value because the card may be destroyed while a read is pending.
QCoro::Task<StageFavouritesCard::Outcome> StageFavouritesCard::rank(Stage stage, std::optional<RouteFacts> routeFacts,
                                                                    std::optional<QString> divisionId) {
  Outcome outcome;
  const QString stageType = stage.stageType.value_or(QString());
  if (!favouriteArchetypeForStageType(stageType)) co_return outcome;
  auto divisionsRead = StagePageService::divisions(stage.id);
  const QList<StageDivisionInfo> divisions = co_await std::move(divisionsRead);
  if (!divisionId && stage.seasonId) {
    auto mine = LeagueDataService::instance().myDivisionId(*stage.seasonId);
    divisionId = co_await std::move(mine);
  }
  QStringList all;
  // With divisions A and B on the stage, a user in B gets chosen = [B] and the name of B. A user
  // in C gets an empty chosen, so both are queried and no name is set. With no known division,
  // chosen holds both.
  QList<StageDivisionInfo> chosen;
  for (const StageDivisionInfo& d : divisions) {
    all.append(d.divisionId);
    if (!divisionId || d.divisionId == *divisionId) chosen.append(d);
  }
  QStringList queried;
  for (const StageDivisionInfo& d : chosen) queried.append(d.divisionId);
  // The user's division does not ride this stage: the whole field, unnamed.
  if (queried.isEmpty()) queried = all;
  auto teamsRead = StagePageService::enrolledTeams(queried);
  const QList<StartlistTeam> teams = co_await std::move(teamsRead);
  QStringList teamIds;
  for (const StartlistTeam& t : teams) teamIds.append(t.teamId);
  auto fieldRead = StagePageService::favouritesField(teamIds, stage.seasonId);
  const QList<StageEntrant> entrants = co_await std::move(fieldRead);
  const QString routeClass = routeFacts ? routeClassName(routeClassOf(*routeFacts)) : QString();
  const bool uphill = routeFacts && routeFacts->finishType == QStringLiteral("uphill");
  outcome.favourites = rankStageFavouritesForRoute(stageType, entrants, routeClass, uphill);
  // A single match gives the name, also when no division is known and the stage has just one.
  if (chosen.size() == 1) outcome.divisionName = chosen.first().name;
  co_return outcome;
}

QCoro::Task<> StageFavouritesCard::load(QPointer<StageFavouritesCard> self) {
  Outcome outcome;
  try {
    auto pending = rank(self->stage_, self->routeFacts_, self->divisionId_);
    outcome = co_await std::move(pending);
  } catch (...) {
    // The card is an extra: without its field it simply stays away.
    outcome = Outcome();
  }
  // The card can be gone after the wait, so this check has to precede every use of self below.
  if (!self) co_return;
  self->favourites_ = std::move(outcome.favourites);
  self->divisionName_ = std::move(outcome.divisionName);
  self->loaded_ = true;
  self->render();
  Q_EMIT self->loadEnded();
}

// Runs once per card, from load(). It only adds a view and removes none, so a second call would
// stack another below the first.
void StageFavouritesCard::render() {
  if (favourites_.isEmpty()) {
    hide();
    return;
  }
  QWidget* view = builder_ ? builder_(favourites_, divisionName_) : nullptr;
  if (!view) {
    const std::optional<QString> scope =
        divisionName_ ? std::optional<QString>(divisionName_->toUpper()) : std::nullopt;
    view = new StageFavouritesList(favourites_, stage_.stageType.value_or(QString()), scope, true);
  }
  layout()->addWidget(view);
  show();
}

QWidget* stageOverviewFavouritesSection(const QList<StageFavourite>& favourites,
                                        const std::optional<QString>& divisionName, const QString& stageType) {
  QStringList firstThree;
  for (const StageFavourite& f : favourites.mid(0, 3)) firstThree << f.entrant.displayName;
  const QString title =
      divisionName ? QStringLiteral("Favourites \u00B7 ") + *divisionName : QStringLiteral("Favourites");
  return makeFoldingSection(title, 0xe83a /* star outline */, firstThree.join(QStringLiteral(" \u00B7 ")),
                            QStringLiteral("stage.overview.favourites"), QStringLiteral("stage-overview-favourites"),
                            [favourites, divisionName, stageType]() -> QWidget* {
                              return new StageFavouritesList(favourites, stageType, divisionName, false);
                            });
}

QWidget* makeStageOverviewFavourites(const Stage& stage, const std::optional<RouteFacts>& routeFacts,
                                     const std::optional<QString>& myDivisionId, QWidget* parent) {
  const QString stageType = stage.stageType.value_or(QString());
  auto* card = new StageFavouritesCard(
      stage, routeFacts, myDivisionId, {},
      [stageType](const QList<StageFavourite>& f, const std::optional<QString>& d) {
        return stageOverviewFavouritesSection(f, d, stageType);
      },
      parent);
  card->setObjectName(QStringLiteral("stage-favourites-card"));
  return card;
}

QWidget* makeStageFavouritesCard(const Stage& stage, const std::optional<RouteFacts>& routeFacts,
                                 const std::optional<QString>& myDivisionId, QWidget* parent) {
  auto* card = new StageFavouritesCard(stage, routeFacts, myDivisionId, {}, {}, parent);
  card->setObjectName(QStringLiteral("stage-favourites-card"));
  return card;
}

}  // namespace qor
