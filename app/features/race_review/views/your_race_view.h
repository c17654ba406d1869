#pragma once

#include "app/features/race_review/models/your_race_data.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// The rider's own race page for loaded data: the empty cards ("your-race-not-in",
// "your-race-no-result"), or the column "your-race" with the title, the hero
// ("your-race-hero" or "your-race-no-own-result"), the "DS debrief" and
// "Team result" sections ("your-race-debrief", "your-race-team"; open states
// remembered under "your_race.debrief" and "your_race.team") and the
// "Full results" button ("your-race-full-results"). `open` pushes a route.
QWidget* createYourRaceView(const YourRaceData& data, std::function<void(QString route)> open);

// The finish-flag card with one button ("your-race-open-stage").
QWidget* createYourRaceEmptyCard(const QString& key, const QString& title, const QString& message,
                                 const QString& button, char16_t icon, std::function<void()> onTap);

}  // namespace qor
