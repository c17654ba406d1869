#pragma once

#include "app/features/race_day/models/race_day_data.h"
#include "app/features/race_day/services/race_day_api.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// Opens an outside link; false when it could not be opened. Race day opens
// every link from the backend through the app's URL launcher (http, https,
// mailto only).
using RaceDayLinkOpener = std::function<bool(const QString& uri)>;
RaceDayLinkOpener defaultRaceDayLinkOpener();

// The header: kicker, title, team, countdown and live chip, start lights,
// start label, detail and place lines. View keys "race-day-header",
// "race-day-title", "race-day-start".
QWidget* raceDayHeader(const RaceDayData& data);
// "YOUR RACE": the user's own place and instruction. View keys
// "race-day-my-race", "race-day-my-slot", "race-day-my-line", "race-day-my-instruction".
QWidget* myRaceCard(const RaceDayData& data);
// "LINE-UP" with its rider rows and "Copy as text". View keys
// "race-day-lineup", "race-day-copy", "race-day-no-lineup", "race-day-row-<name>".
QWidget* raceDayLineupCard(const RaceDayData& data);
// "THE PLAN": where the plan is read. View keys "race-day-plan", "race-day-plan-<label>".
QWidget* planCard(const RaceDayData& data, RaceDayLinkOpener open);
// "Quick calls": the calls and answers, folded at first and remembered. View key "race-day-calls".
QWidget* quickCallsCard(bool staff);
// "TEAM RADIO", with the team's radio presence when it counts (live or
// polled): who is on, who talks and how fresh that is. View keys
// "race-day-radio", "race-day-radio-soon", "race-day-radio-unlinked",
// "race-day-join-radio", "race-day-one-to-one", "race-day-on-radio",
// "race-day-radio-missing", "race-day-radio-talking", "radio-live-badge",
// "race-day-link-discord", "race-day-radio-guide".
QWidget* teamRadioCard(const RaceDayData& data, const std::optional<RaceDayRadioPanel>& panel, bool discordLive,
                       RaceDayLinkOpener open, const std::optional<RadioPresenceState>& presence = std::nullopt);
// The same card's content, for a card whose presence changed.
QWidget* teamRadioContent(const RaceDayData& data, const std::optional<RaceDayRadioPanel>& panel, bool discordLive,
                          RaceDayLinkOpener open, const std::optional<RadioPresenceState>& presence = std::nullopt);

}  // namespace qor
