/*
 * Turns a season board into the plain values the season grid paints: headers with chips, squad
 * strips, rows, and one cell for each row and race. SeasonGridModel::build() drives it all, taking
 * the races in board order and using a race's position as its column index in headers, squads and
 * cells. Rows come before cells, because each cell is worked out from its row. Time enters only
 * through the caller's now and the started flags of the races, so the model shows one moment and
 * has to be built again to move on.
 */
#include "app/features/zrl/season/season_grid_model.h"

#include "app/core/utils/league_time.h"

#include <chrono>

namespace qor {

namespace {

// Staff keep the WTRL chip in the warning colour while half a day or more is left.
constexpr auto kWtrlUrgent = std::chrono::hours(12);

// The first chip tells how far the line-up is, and the furthest stage wins: a result hides "Pub",
// and "Pub" hides "Draft". The second is about WTRL registration and is chosen independently of
// the first.
QList<SeasonChip> chipsOf(const ZrlSeasonRace& race, const QDateTime& now) {
  QList<SeasonChip> chips;
  if (race.result)
    chips << SeasonChip{race.result->positionLabel(), SeasonTone::primary, {}};
  else if (race.published)
    chips << SeasonChip{QStringLiteral("Pub"), SeasonTone::success, {}};
  else if (race.starters > 0)
    chips << SeasonChip{QStringLiteral("Draft"), SeasonTone::muted, {}};

  if (race.wtrlRegistered && !race.result) {
    chips << SeasonChip{QStringLiteral("Reg ✓"), SeasonTone::success, QStringLiteral("season-wtrl-done-") + race.eventId};
  } else if (race.wtrlDeadline && !race.started) {
    // Exactly 12 hours left is 43,200,000 ms, which is not below the limit, so the chip is still a
    // warning; one millisecond less makes it an error. A deadline already past gives a negative
    // value and stays an error until the race starts.
    const qint64 left = now.msecsTo(*race.wtrlDeadline);
    const bool urgent = left < std::chrono::duration_cast<std::chrono::milliseconds>(kWtrlUrgent).count();
    chips << SeasonChip{QStringLiteral("WTRL"), urgent ? SeasonTone::error : SeasonTone::warning,
                        QStringLiteral("season-wtrl-") + race.eventId};
  }
  return chips;
}

// Groups runs of neighbouring races, not all races of a squad. Squads A, A, B, A give A (first 0,
// count 2), B (first 2, count 1) and A again (first 3, count 1), with keys ending in "A", "B" and
// "A-2". A race with no squad and one with an empty squad name fall in the same group.
QList<SeasonSquadLabel> squadGroups(const QList<ZrlSeasonRace>& races) {
  QList<SeasonSquadLabel> groups;
  QHash<QString, int> seen;
  for (int i = 0; i < races.size(); ++i) {
    const QString squad = races[i].squad.value_or(QString());
    if (!groups.isEmpty() && groups.back().first + groups.back().count == i &&
        races[groups.back().first].squad.value_or(QString()) == squad) {
      ++groups.back().count;
      continue;
    }
    // Counts the runs of a squad, not its races, so that a later run gets a key of its own.
    const int times = ++seen[squad];
    QString key = QStringLiteral("season-squad-") + squad;
    if (times > 1) key += QStringLiteral("-%1").arg(times);
    groups << SeasonSquadLabel{key, squad.isEmpty() ? QStringLiteral("No squad") : QStringLiteral("Squad ") + squad, i, 1};
  }
  return groups;
}

SeasonCell cellOf(const ZrlSeasonRace& race, const SeasonRow& row, const ZrlSeasonRiderResults& places,
                  const std::optional<QString>& myRiderId) {
  const QString who = row.riderId.value_or(QStringLiteral("me"));
  // The own row has no riderId, so row.own must be tested before the id is dereferenced. A rider
  // who is not a member of the race leaves the answer empty.
  std::optional<ZrlSeasonAnswer> answer;
  if (row.own)
    answer = race.my;
  else if (const auto member = race.member(*row.riderId))
    answer = member->answer;

  std::optional<StageAvailability> status;
  // An effective answer of unknown says nothing, so the stored status is used instead, and that
  // may be empty too.
  if (answer) status = answer->effective != StageAvailability::unknown ? std::optional(answer->effective) : answer->status;

  SeasonCell cell;
  cell.key = QStringLiteral("cell-%1-%2").arg(race.eventId, who);
  cell.placeKey = QStringLiteral("season-place-%1-%2").arg(race.eventId, who);
  cell.setByKey = QStringLiteral("season-setby-%1-%2").arg(race.eventId, who);
  cell.look = seasonCellLook(status);
  // The own row shows a pick only once the line-up was shown to riders.
  cell.picked = answer && answer->inLineup && (!row.own || answer->lineupShown);
  if (answer) cell.setBy = answer->setByLine();

  std::optional<ZrlPlace> place;
  // The own row finds its place through the signed-in user's rider id; without one it never shows
  // a place.
  const std::optional<QString> placeId = row.own ? myRiderId : row.riderId;
  if (race.started && placeId) place = places.place(race.eventId, *placeId);
  if (place) cell.placeLabel = place->label();

  QString state;
  if (place)
    state = place->category.isEmpty() ? place->label() : place->label() + QStringLiteral(" in ") + place->category;
  else
    // Read out as shown: the effective answer, else the rider's own.
    state = answer ? stageAvailabilityLabel(status.value_or(StageAvailability::unknown)) : QStringLiteral("no answer");
  // Passing all three texts to one arg() call fills them in a single pass, so a "%1" inside a
  // rider's name is left as it is. With no answer and no place the own row reads "You R3·2: no
  // answer".
  cell.semanticLabel = QStringLiteral("%1 %2: %3").arg(row.name, race.columnLabel(), state);
  if (cell.setBy) cell.semanticLabel += QStringLiteral(", ") + *cell.setBy;
  return cell;
}

}  // namespace

// No status and unknown look the same: both end at the muted dash after the switch.
SeasonCellLook seasonCellLook(std::optional<StageAvailability> status) {
  switch (status.value_or(StageAvailability::unknown)) {
    case StageAvailability::yes: return {QStringLiteral("In"), SeasonTone::success};
    case StageAvailability::maybe: return {QStringLiteral("?"), SeasonTone::warning};
    case StageAvailability::no: return {QStringLiteral("Out"), SeasonTone::error};
    case StageAvailability::injured: return {QStringLiteral("Inj"), SeasonTone::error};
    case StageAvailability::unavailable: return {QStringLiteral("N/A"), SeasonTone::error};
    case StageAvailability::unknown: break;
  }
  return {QStringLiteral("–"), SeasonTone::muted};
}

// Converts to local time before taking the date, since the day can differ: 23:30 UTC on Tuesday 3
// November is "Wed 4/11" at UTC+1.
QString seasonShortDate(const QDateTime& start) {
  const QDate day = start.toLocalTime().date();
  return QStringLiteral("%1 %2/%3").arg(weekdayAbbreviation(day.dayOfWeek())).arg(day.day()).arg(day.month());
}

SeasonGridModel SeasonGridModel::build(const ZrlSeasonBoard& board, const QDateTime& now,
                                       const ZrlSeasonRiderResults& places, const std::optional<QString>& myRiderId) {
  SeasonGridModel m;
  m.races = board.races;
  // With no races the model keeps its defaults, without even the own row, whatever riders the
  // board lists.
  if (m.races.isEmpty()) return m;
  m.staffRows = !board.riders.isEmpty();
  m.hasSquads = !board.squads.isEmpty();

  const std::optional<ZrlSeasonRace> next = board.nextRace(now);
  for (int i = 0; i < m.races.size(); ++i) {
    const ZrlSeasonRace& race = m.races[i];
    const bool isNext = next && race.eventId == next->eventId;
    // Only the first matching column becomes nextIndex, so nextIndex and nextLabel describe the
    // same race.
    if (isNext && !m.nextIndex) {
      m.nextIndex = i;
      m.nextLabel = race.columnLabel();
    }
    m.headers << SeasonHeader{QStringLiteral("season-header-") + race.eventId, race.columnLabel(),
                              seasonShortDate(race.startsAt), isNext, chipsOf(race, now)};
  }
  if (m.hasSquads) m.squads = squadGroups(m.races);

  if (m.staffRows) {
    for (const ZrlSeasonRider& rider : board.riders)
      m.rows << SeasonRow{rider.riderId, rider.name, false, !rider.hasZwiftId,
                          QStringLiteral("season-no-zwift-") + rider.riderId};
  } else {
    m.rows << SeasonRow{std::nullopt, QStringLiteral("You"), true, false, {}};
  }
  // Cells are added in the order of rows and races, which is what makes cells[row][race] line up
  // with rows[row] and headers[race].
  for (const SeasonRow& row : m.rows) {
    QList<SeasonCell> line;
    for (const ZrlSeasonRace& race : m.races) line << cellOf(race, row, places, myRiderId);
    m.cells << line;
  }
  return m;
}

// The top of the row after the last is the bottom of the grid: with a squad strip and three rows,
// 24 + 76 + 3 * 44 = 232.
int SeasonGridModel::height() const {
  return rowTop(int(rows.size()));
}

}  // namespace qor
