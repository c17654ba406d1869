/*
 * Works out which first steps of a career have been reached, from rows the caller has already
 * loaded and from server flags. The rows come newest first, so the oldest loaded row is the last
 * one. Either rows or a flag can prove a step, except the podium, which needs a result row.
 * Nothing is read or stored here, so the same input gives the same list.
 */
#include "app/features/career/models/career_milestones.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/utils/formatters.h"
#include "app/features/career/services/career_reads.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

constexpr char16_t kFlag = 0xe153;       // flag
constexpr char16_t kTrophy = 0xea23;     // emoji_events
constexpr char16_t kBike = 0xe52f;       // directions_bike
constexpr char16_t kHandshake = 0xebcb;  // handshake

// The trimmed name of a row's embedded object; none when it is no text or blank.
std::optional<QString> trimmedName(const QJsonObject& row, const QString& embed) {
  // A missing embedded object or a name that is not text gives none, so callers drop the name and
  // keep the plain label.
  const QJsonValue name = careerEmbedded(row, embed, QStringLiteral("name"));
  if (!name.isString()) return std::nullopt;
  const QString trimmed = name.toString().trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace

std::optional<QString> careerRaceName(const QJsonObject& row) {
  return trimmedName(row, QStringLiteral("races"));
}

QList<CareerMilestone> careerMilestones(const QList<QJsonObject>& contracts, const QSet<QString>& flags,
                                        const QList<QJsonObject>& results) {
  QList<CareerMilestone> out;
  // A full page may not reach back to the rider's first row: its name is then unknown.
  const bool resultsComplete = results.size() < kCareerRowLimit;
  const bool contractsComplete = contracts.size() < kCareerRowLimit;

  if (!results.isEmpty() || flags.contains(QStringLiteral("first_race_completed"))) {
    // `last()` is the oldest loaded row. It is the rider's first race only when the page was not
    // full, and the empty check must come first, as a flag alone can lead here.
    const std::optional<QString> name =
        !results.isEmpty() && resultsComplete ? careerRaceName(results.last()) : std::nullopt;
    out.append({QStringLiteral("first_race"),
                name ? QStringLiteral("First race · ") + *name : QStringLiteral("First race"), kFlag, moment::cvFirstRace,
                std::nullopt});
  }

  // Runs from the oldest loaded row to the newest and stops at the first hit. With places 2, 8, 3,
  // 11 (newest first) it passes 11 and takes 3.
  for (qsizetype i = results.size() - 1; i >= 0; --i) {
    const std::optional<int> place =
        jsonInteger<int>(results.at(i).value(QStringLiteral("finish_position")), OutOfRange::refuse);
    // A place that is missing or not a whole number is passed over like one outside 1 to 3.
    if (!place || *place < 1 || *place > 3) continue;
    QStringList parts{QStringLiteral("First podium"), ordinal(*place)};
    if (const auto name = careerRaceName(results.at(i))) parts << *name;
    out.append({QStringLiteral("first_podium"), parts.join(QStringLiteral(" · ")), kTrophy, moment::cvFirstPodium, place});
    break;
  }

  if (results.size() >= 10 || flags.contains(QStringLiteral("ten_races_completed")))
    out.append({QStringLiteral("ten_races"), QStringLiteral("10 races"), kBike, moment::cvRaceCount, std::nullopt});

  if (!contracts.isEmpty() || flags.contains(QStringLiteral("first_contract_signed"))) {
    const std::optional<QString> club = !contracts.isEmpty() && contractsComplete
                                            ? trimmedName(contracts.last(), QStringLiteral("teams"))
                                            : std::nullopt;
    out.append({QStringLiteral("first_contract"),
                club ? QStringLiteral("First contract · ") + *club : QStringLiteral("First contract"), kHandshake,
                moment::firstContract, std::nullopt});
  }
  return out;
}

}  // namespace qor
