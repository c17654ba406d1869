/*
 * Scores how satisfied a sponsor is, and maps satisfaction bands to text keys and back. Season
 * objectives decide whenever there are any; points against the target count only when the list is
 * empty. The objectives path rounds a slate score and derives its band from it, while the points
 * path picks fixed pairs of score and band by ratio.
 */
#include "app/features/sponsors/models/sponsor_satisfaction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

constexpr std::array<std::pair<SatisfactionBand, const char16_t*>, 5> kKeys = {{
    {SatisfactionBand::excellent, u"excellent"},
    {SatisfactionBand::onPace, u"on_pace"},
    {SatisfactionBand::concerning, u"concerning"},
    {SatisfactionBand::atRisk, u"at_risk"},
    {SatisfactionBand::failing, u"failing"},
}};

SponsorSatisfaction points(int score, SatisfactionBand band, std::optional<QString> note = std::nullopt) {
  return {score, band, std::move(note), SponsorBasis::points};
}

// Picks the key, and the key the member, as the backend's bands are keyed.
const char16_t* objectiveKey(int score) {
  if (score >= 90) return u"excellent";
  if (score >= 70) return u"on_pace";
  if (score >= 50) return u"concerning";
  if (score >= 25) return u"at_risk";
  return u"failing";
}

}  // namespace

QString satisfactionBandKey(SatisfactionBand band) {
  for (const auto& [member, key] : kKeys)
    if (member == band) return QString::fromUtf16(key);
  return {};
}

std::optional<SatisfactionBand> satisfactionBandFromKey(const QString& key) {
  for (const auto& [member, k] : kKeys)
    if (key == QStringView(k)) return member;
  return std::nullopt;
}

SatisfactionBand objectiveBand(int score) {
  // Goes through the text key, so the floors in objectiveKey and the table in kKeys must use the
  // same words; a key absent from the table would come out as failing.
  return satisfactionBandFromKey(QString::fromUtf16(objectiveKey(score))).value_or(SatisfactionBand::failing);
}

SponsorSatisfaction scoreSponsorSatisfaction(const SponsorSatisfactionInputs& in) {
  if (!in.objectives.isEmpty()) {
    const bool anySettled =
        std::any_of(in.objectives.begin(), in.objectives.end(), [](const SeasonObjective& o) { return o.isSettled(); });
    // One settled objective is enough to measure the slate before the season is raced.
    if (!in.seasonRaced && !anySettled)
      return {0, SatisfactionBand::onPace,
              QStringLiteral("Measured on your season objectives once the season is raced"), SponsorBasis::objectives};
    const double slate = slateScore(in.objectives);
    // A slate of 89.6 rounds to 90 and is banded excellent; a non-finite one scores 0, since it
    // has no integer to round to.
    const int score = std::isfinite(slate) ? int(std::llround(std::clamp(slate, 0.0, 100.0))) : 0;
    return {score, objectiveBand(score), std::nullopt, SponsorBasis::objectives};
  }

  if (!in.pointsTarget || *in.pointsTarget < 1)
    return points(75, SatisfactionBand::onPace,
                  QStringLiteral("No points target set: the sponsor pays in full at season end"));
  // An ended deal is held to its full target, a running one to the points expected by now. With
  // target 200, expected 80 and current 70, a running deal has ratio 0.875 and scores 80; an ended
  // one has 0.35 and scores 25.
  const double expected = in.ended ? double(*in.pointsTarget) : in.expectedPoints.value_or(0);
  // Written as a negation so that NaN also counts as not measured.
  if (!(expected > 0))
    return points(75, SatisfactionBand::onPace, QStringLiteral("Not measured until a stage is raced"));
  const qint64 current = in.currentPoints.value_or(0);
  if (current == 0) return points(0, SatisfactionBand::failing);
  const double ratio = double(current) / expected;
  if (ratio >= 1.0) return points(100, SatisfactionBand::excellent);
  if (ratio >= 0.8) return points(80, SatisfactionBand::onPace);
  if (ratio >= 0.5) return points(50, SatisfactionBand::concerning);
  if (ratio >= 0.2) return points(25, SatisfactionBand::atRisk);
  return points(10, SatisfactionBand::failing);
}

}  // namespace qor
