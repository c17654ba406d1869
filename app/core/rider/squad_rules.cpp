/*
 * Analyses a squad for gaps in its line-up and ranks a stage's entrants by how well they suit it.
 * The gap analysis tallies the roster per specialty, adds an age check and orders its findings by
 * priority; the prompt builder then writes roster and findings out as text. The rankings score
 * entrants on the specialty the stage type favours, optionally blended with one drawn from the
 * route, and share a final sort and cut. Nothing is kept between calls.
 */
#include "app/core/rider/squad_rules.h"

#include "app/core/utils/rounding.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// The result indexes the seven-element arrays in analyzeSquad, so those must grow along with the
// enum.
size_t index(RiderSpecialty s) {
  return static_cast<size_t>(s);
}

QString rounded(double v) {
  return QString::number(roundHalfAwayFromZeroToInt(v));
}

// The stable sort leaves entrants with equal scores in the order they were passed in, which also
// decides who makes the cut at eight.
QList<StageFavourite> sortAndCut(QList<StageFavourite> list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const StageFavourite& a, const StageFavourite& b) { return a.score > b.score; });
  // Without the size check, resize would pad a shorter list with default entries.
  if (list.size() > 8) list.resize(8);
  return list;
}

}  // namespace

QList<SquadGap> analyzeSquad(const QList<ScoutRosterRider>& roster) {
  if (roster.isEmpty()) return {};
  // Per specialty (by index): riders who are best at it, and the best score
  // any rider reaches for it.
  std::array<int, 7> count{};
  // Empty until a first score arrives, so a score of 0 or below still registers as a best.
  std::array<std::optional<double>, 7> best{};
  for (const auto& rider : roster) {
    const QList<RiderCapacity> caps = riderCapacities(rider.attributes);
    // Relies on the list being non-empty with the rider's strongest specialty first. Each rider
    // therefore counts towards exactly one specialty, yet can set the best score in others.
    count[index(caps.first().specialty)] += 1;
    for (const auto& cap : caps) {
      auto& b = best[index(cap.specialty)];
      if (!b || cap.score > *b) b = cap.score;
    }
  }

  QList<SquadGap> gaps;
  // Only these four specialties are reported on; riders strongest in the other three are tallied
  // without producing a gap. The order here also settles ties in the final sort.
  for (RiderSpecialty s :
       {RiderSpecialty::sprinter, RiderSpecialty::climber, RiderSpecialty::timeTrialist, RiderSpecialty::puncher}) {
    const int n = count[index(s)];
    const double b = best[index(s)].value_or(0);
    const QString label = specialtyLabel(s);
    const QString lower = label.toLower();
    // The branches exclude each other, so a specialty yields at most one gap. The score matters
    // only from two specialists up: two sprinters with a best of 61.4 give "Weak Sprinter" and
    // "61/100", while a lone sprinter counts as thin whatever the score.
    if (n == 0) {
      gaps.append({SquadGapKind::missingSpecialty, QStringLiteral("No ") + label,
                   QStringLiteral("No rider specialises as a ") + label +
                       QStringLiteral(" \u2014 you'll be outgunned on ") + lower + QStringLiteral(" stages."),
                   88, s});
    } else if (n == 1) {
      gaps.append(
          {SquadGapKind::thinDepth, QStringLiteral("Thin at ") + label,
           QStringLiteral("Just one ") + label + QStringLiteral(" \u2014 no cover if they're unavailable or off form."),
           54, s});
    } else if (b < 65) {
      gaps.append({SquadGapKind::weakSpecialty, QStringLiteral("Weak ") + label,
                   QStringLiteral("Your best ") + label + QStringLiteral(" rates ") + rounded(b) +
                       QStringLiteral("/100 \u2014 an upgrade would lift results on ") + lower +
                       QStringLiteral(" stages."),
                   46, s});
    }
  }

  QList<int> ages;
  for (const auto& rider : roster)
    if (rider.age) ages << *rider.age;
  // Riders without an age are left out, and with no known age at all the age check is skipped,
  // which also avoids dividing by zero.
  if (!ages.isEmpty()) {
    const bool anyYoung = std::any_of(ages.begin(), ages.end(), [](int a) { return a < 26; });
    double sum = 0;
    for (int a : ages) sum += a;
    const double average = sum / ages.size();
    if (!anyYoung) {
      // At most one age gap is added, and the average counts only if somebody is under 26. Ages
      // 24, 33 and 38 average 31.67, so the second branch reports "Average age 32".
      gaps.append({SquadGapKind::ageing, QStringLiteral("No young prospects"),
                   QStringLiteral("Every rated rider is 26+. A prospect adds a development arc and resale value."), 42,
                   std::nullopt});
    } else if (average >= 31) {
      gaps.append({SquadGapKind::ageing, QStringLiteral("Ageing squad"),
                   QStringLiteral("Average age ") + rounded(average) +
                       QStringLiteral(" \u2014 start renewal with a younger signing."),
                   38, std::nullopt});
    }
  }

  // Gaps of equal priority stay in the order they were added, so two uncovered specialties at 88
  // keep sprinter ahead of climber.
  std::stable_sort(gaps.begin(), gaps.end(),
                   [](const SquadGap& a, const SquadGap& b) { return a.priority > b.priority; });
  return gaps;
}

QString squadGapPrompt(const QList<ScoutRosterRider>& roster, const QList<SquadGap>& gaps) {
  QString out = QStringLiteral("Squad (") + QString::number(roster.size()) + QStringLiteral(" riders):\n");
  for (const auto& rider : roster) {
    const RiderCapacity top = dominantCapacity(rider.attributes);
    out += QStringLiteral("- ") + rider.displayName + QStringLiteral(": ") + specialtyLabel(top.specialty) + u' ' +
           rounded(top.score) + QStringLiteral("/100");
    if (rider.age) out += QStringLiteral(", age ") + QString::number(*rider.age);
    out += u'\n';
  }
  // The gaps are written in the order given, so the heading holds for a list as analyzeSquad
  // returns it.
  out += QStringLiteral("\nDetected gaps (most urgent first):\n");
  if (gaps.isEmpty()) {
    out += QStringLiteral("- none \u2014 the squad is well balanced.\n");
  } else {
    for (const auto& gap : gaps) out += QStringLiteral("- ") + gap.title + QStringLiteral(": ") + gap.detail + u'\n';
  }
  return out;
}

std::optional<RiderSpecialty> favouriteArchetypeForStageType(const QString& stageType) {
  if (stageType == u"flat") return RiderSpecialty::sprinter;
  if (stageType == u"hilly") return RiderSpecialty::puncher;
  if (stageType == u"mountainous") return RiderSpecialty::climber;
  if (stageType == u"time_trial" || stageType == u"team_time_trial") return RiderSpecialty::timeTrialist;
  return std::nullopt;
}

RiderSpecialty StageFavourite::dominantSpecialty() const {
  return dominantCapacity(entrant.attributes).specialty;
}

QList<StageFavourite> rankStageFavourites(const QString& stageType, const QList<StageEntrant>& entrants) {
  const auto archetype = favouriteArchetypeForStageType(stageType);
  // A stage type without a favoured specialty gives an empty ranking, not an unsorted list of
  // entrants.
  if (!archetype) return {};
  QList<StageFavourite> list;
  list.reserve(entrants.size());
  for (const auto& e : entrants) list.append({e, *archetype, capacityFor(e.attributes, *archetype)});
  return sortAndCut(std::move(list));
}

QList<StageFavourite> rankStageFavouritesForRoute(const QString& stageType, const QList<StageEntrant>& entrants,
                                                  const QString& routeClass, bool punchy) {
  const auto archetype = favouriteArchetypeForStageType(stageType);
  if (!archetype) return {};
  std::optional<RiderSpecialty> second;
  // For time trials the route is ignored and the ranking rests on the time-trial score alone.
  if (*archetype != RiderSpecialty::timeTrialist) {
    if (routeClass == u"flat")
      second = punchy ? RiderSpecialty::puncher : RiderSpecialty::sprinter;
    else if (routeClass == u"hilly")
      second = RiderSpecialty::puncher;
    else if (routeClass == u"mountainous")
      second = RiderSpecialty::climber;
  }
  // With no second specialty, or the same one twice, a blend would add nothing, so the plain
  // ranking is used. A hilly stage on a hilly route ends here.
  if (!second || *second == *archetype) return rankStageFavourites(stageType, entrants);
  QList<StageFavourite> list;
  list.reserve(entrants.size());
  // The stage type outweighs the route. On a flat stage over a hilly route, a rider with sprinter
  // 80 and puncher 60 scores 0.7 * 80 + 0.3 * 60 = 74; the entry still names sprinter as its
  // archetype.
  for (const auto& e : entrants)
    list.append(
        {e, *archetype, 0.7 * capacityFor(e.attributes, *archetype) + 0.3 * capacityFor(e.attributes, *second)});
  return sortAndCut(std::move(list));
}

}  // namespace qor
