#pragma once

#include "app/features/race_review/models/your_race_data.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class RaceReviewApi;

// Everything the rider's own race page of a stage shows, loaded afresh: the
// stage page data, the team's review (none when refused with "42501" or
// "P0002"), and the results of the chosen division when the stage has any.
// None only for an unknown stage; every other failure reaches the caller.
// `reviewApi` null: RaceReviewApi::instance().
QCoro::Task<std::optional<YourRaceData>> loadYourRace(QString stageId, RaceReviewApi* reviewApi = nullptr);

}  // namespace qor
