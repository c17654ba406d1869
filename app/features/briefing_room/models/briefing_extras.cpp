/*
 * Derives what a briefing shows of results and opponents: printed lines, a podium and the other
 * teams by strength. Riders are looked up by their short magnet name, and the podium order is read
 * back out of the printed place texts. Results are computed anew on each call, from the outcome or
 * the start list as it then is.
 */
#include "app/features/briefing_room/models/briefing_extras.h"

#include "app/features/briefing_room/models/briefing_data.h"

#include <QRegularExpression>

#include <algorithm>

namespace qor {

QString RaceOutcome::place() const {
  return placeNumber ? ordinal(*placeNumber) : QStringLiteral("—");
}

QStringList RaceOutcome::lines() const {
  QStringList out;
  for (const OutcomeRider& r : riders) out.append(magnetName(r.name) + QStringLiteral(" — ") + r.place);
  out += extraLines;
  return out;
}

std::optional<QString> RaceOutcome::resultOf(const QString& name) const {
  const QString wanted = magnetName(name);
  for (const OutcomeRider& r : riders)
    if (magnetName(r.name) == wanted) return r.place;
  return std::nullopt;
}

QList<OutcomeRider> debriefPodium(const RaceOutcome& outcome) {
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  struct Ranked {
    OutcomeRider rider;
    std::optional<qint64> number;
  };
  QList<Ranked> ranked;
  for (const OutcomeRider& r : outcome.riders) {
    // The first run of digits decides: "3rd" gives 3, "DNF" gives no number.
    const QRegularExpressionMatch m = digits.match(r.place);
    std::optional<qint64> number;
    bool ok = false;
    // A run of digits too long for a number counts as no number.
    if (m.hasMatch()) number = m.captured(0).toLongLong(&ok);
    if (!ok) number.reset();
    ranked.append({r, number});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.number && b.number) return *a.number < *b.number;
    // Two riders without a number compare as equal, which the sort needs for a consistent order
    // and which keeps them in their original sequence.
    return a.number.has_value() && !b.number.has_value();
  });
  QList<OutcomeRider> out;
  for (qsizetype i = 0; i < ranked.size() && i < 3; ++i) out.append(ranked[i].rider);
  return out;
}

QList<OpponentGroup> BriefingExtras::opponents(const QString& myTeamId) const {
  std::optional<QString> division;
  for (const StartlistEntry& e : startlist)
    if (e.teamId == myTeamId) division = e.divisionId;
  QList<OpponentGroup> groups;
  QHash<QString, qsizetype> groupOf;
  for (const StartlistEntry& e : startlist) {
    if (e.teamId == myTeamId || e.reserve) continue;
    if (division && e.divisionId != *division) continue;
    // The hash holds indexes into `groups` instead of pointers, because appending may move the
    // list's elements. The index is the size before the append, so insert and append must stay in
    // this order.
    auto at = groupOf.find(e.teamId);
    if (at == groupOf.end()) {
      at = groupOf.insert(e.teamId, groups.size());
      groups.append(OpponentGroup{{}, e.teamName, std::nullopt});
    }
    groups[*at].riders.append(e);
  }
  for (OpponentGroup& g : groups) {
    double sum = 0;
    int count = 0;
    for (const StartlistEntry& e : g.riders) {
      // A rider missing from the hash gives an empty value, just like one without figures, and
      // stays out of the mean: 600, 400 and one unknown give 500.
      const auto data = zwift.value(e.riderId);
      if (data && data->velo) {
        sum += *data->velo;
        ++count;
      }
    }
    if (count > 0) g.velo = sum / count;
  }
  std::stable_sort(groups.begin(), groups.end(), [](const OpponentGroup& a, const OpponentGroup& b) {
    return a.velo.value_or(-1) > b.velo.value_or(-1);
  });
  return groups;
}

}  // namespace qor
