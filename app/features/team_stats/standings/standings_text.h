#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// The most teams a ZRL division can hold here. A number of teams above it is
// refused when typed, and views that draw one row per team clamp to it, so a
// wild figure in the data cannot make every squad member's page draw
// thousands of rows.
inline constexpr int kMaxDivisionTeams = 99;

// Points as text: "—" when unknown, "12" when whole, else one decimal
// ("12.5"); a value that rounds to a whole number at one decimal prints
// without one, and never as "-0".
QString standingsPoints(std::optional<double> points);

// "Race of Truth", "Scratch", "Points", "TTT"; "—" without a format, "Other"
// for any other key.
QString raceFormatLabel(const std::optional<QString>& format);

// Walking from the last race to the first: the first one that has started
// and has no place after it typed yet.
std::optional<StandingsRace> nextToEnter(const SquadStandings& standings);

// The last race, in list order, that has a place after it.
std::optional<StandingsRace> lastPlacedRace(const SquadStandings& standings);

// "<division> · Round <n> · after race <n>", leaving out what is unknown.
QString standingsCaptionText(const QString& divisionLabel, const SquadStandings& standings);

// "3 Jan": the local day and the English three-letter month.
QString raceDayText(const QDateTime& at);

// A stored number as it was written, for a form to start from: the shortest
// text that reads back as the same value ("12.5", "89"); empty when absent.
QString storedNumberText(std::optional<double> value);

}  // namespace qor
