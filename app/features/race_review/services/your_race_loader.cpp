/*
 * Gathers what the rider's own race page shows, one request after another, since later ones depend
 * on earlier answers. The stage page comes first and decides whether there is a stage at all; the
 * review then settles the team, and the team and division select the results.
 */
#include "app/features/race_review/services/your_race_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/stages/stage_page_data.h"
#include "app/features/race_review/services/race_review_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"

namespace qor {

namespace {

// A refused review is no review for this user: the page still shows their result.
bool nothingToSee(const std::exception_ptr& failure) {
  // The exception's type is only known by throwing it again. Anything other than an Error with one
  // of these two codes counts as a real failure.
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    return e.code() == u"42501" || e.code() == u"P0002";
  } catch (...) {
    return false;
  }
}

}  // namespace

QCoro::Task<std::optional<YourRaceData>> loadYourRace(QString stageId, RaceReviewApi* reviewApi) {
  auto pagePending = loadStagePageData(stageId);
  const std::optional<StagePageData> page = co_await std::move(pagePending);
  if (!page) co_return std::nullopt;
  RaceReviewApi& api = reviewApi ? *reviewApi : RaceReviewApi::instance();

  YourRaceData data;
  data.stageId = stageId;
  data.stage = page->stage;
  auto pending = api.review(std::optional<QString>(stageId), std::optional<QString>());
  // `settle` hands a failure back as a value, so a refused review can be told from a broken one
  // without losing the page loaded so far.
  auto review = co_await settle(std::move(pending));
  if (review.failure && !nothingToSee(review.failure)) std::rethrow_exception(review.failure);
  if (!review.failure) data.review = std::move(*review.value);

  // Without a division of the user's own, a sole division is the obvious one. With none or several
  // the choice stays open and no results are loaded.
  std::optional<StageDivisionInfo> division = page->myDivision();
  if (!division && page->divisions.size() == 1) division = page->divisions.first();

  // The review's team wins over the page's.
  data.teamId = data.review ? std::optional<QString>(data.review->teamId) : page->myTeamId;
  if (page->hasResults && division) {
    auto pending = StagePageService::results(page->stage, division->divisionId, data.teamId);
    data.results = co_await std::move(pending);
  }

  if (const auto user = SupabaseService::currentUser()) data.myRiderId = user->id;
  data.divisionName = division ? std::optional<QString>(division->name)
                               : (data.review ? data.review->stage.divisionName : std::nullopt);
  if (data.review) data.teamName = data.review->teamName;
  co_return data;
}

}  // namespace qor
