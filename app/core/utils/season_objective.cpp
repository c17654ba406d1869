/*
 * Reads season objectives from backend rows and derives their wording, tone and scores. fromJson()
 * fills the record, and objectiveToneFor() reduces its flags to one tone. boardConfidence() and
 * boardReason() both build on that tone, so a change to its order of tests shifts the number and
 * the sentence together. slateScore() works on the progress values instead and also supplies the
 * confidence once the whole slate is settled.
 */
#include "app/core/utils/season_objective.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/json_text.h"
#include "app/core/utils/rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qor {

namespace {

bool present(const QJsonValue& v) {
  return !v.isUndefined() && !v.isNull();
}

// A number as it is; any other value through its text form.
std::optional<double> looseNumber(const QJsonValue& v) {
  if (!present(v)) return std::nullopt;
  if (v.isDouble()) return v.toDouble();
  const QJsonValue text(jsonTextForm(v));
  // The integer reading is tried first; text it does not accept gets a second chance as a decimal
  // number.
  if (const auto i = readIntLoose(text)) return static_cast<double>(*i);
  return readDouble(text);
}

std::optional<qint64> looseInt(const QJsonValue& v) {
  // The exact reading comes first because the path below goes through a double, which cannot hold
  // every integer beyond 2^53.
  if (const auto exact = jsonExactInteger(v)) return exact;
  const auto d = looseNumber(v);
  if (!d) return std::nullopt;
  return readIntOrNull(QJsonValue(*d));
}

std::optional<QString> looseText(const QJsonValue& v) {
  if (!present(v)) return std::nullopt;
  return jsonTextForm(v);
}

// Only the three listed colours are translated; other text is shown unchanged, and a missing one
// gives an empty name.
QString jerseyName(const std::optional<QString>& text) {
  if (!text) return {};
  if (*text == u"yellow") return QStringLiteral("Yellow");
  if (*text == u"green") return QStringLiteral("Green");
  if (*text == u"red") return QStringLiteral("KOM");
  return *text;
}

QString numberOr(const std::optional<qint64>& n, const QString& fallback) {
  return n ? QString::number(*n) : fallback;
}

}  // namespace

SeasonObjective SeasonObjective::fromJson(const QJsonObject& row) {
  SeasonObjective o;
  o.id = looseText(row.value(u"id")).value_or(QString());
  // The value is clamped while still 64 bits wide, so that the cast to int cannot change it. A
  // missing slot becomes 0.
  o.slot = static_cast<int>(std::clamp<qint64>(looseInt(row.value(u"slot")).value_or(0), INT_MIN, INT_MAX));
  o.metric = looseText(row.value(u"metric")).value_or(QString());
  o.target = looseInt(row.value(u"target"));
  o.targetAux = looseInt(row.value(u"target_aux"));
  o.targetText = looseText(row.value(u"target_text"));
  // Only an unreadable or missing weight becomes 1. A weight of 0 stays 0 and takes the objective
  // out of the averages.
  o.weight = looseInt(row.value(u"weight")).value_or(1);
  o.currentValue = looseNumber(row.value(u"current_value"));
  o.progress = looseNumber(row.value(u"progress")).value_or(0.0);
  o.achieved = readStrictBool(row.value(u"achieved"));
  o.onTrack = readStrictBool(row.value(u"on_track"));
  o.hasData = readStrictBool(row.value(u"has_data"));
  o.finalProgress = looseNumber(row.value(u"final_progress"));
  // This field alone decides isSettled(), and through it the tone, the score and the confidence.
  if (const auto settled = looseText(row.value(u"settled_at"))) o.settledAt = parseIsoTimestamp(*settled);
  return o;
}

// The order of the tests matters. Once settled, an objective is either done or missed, whatever
// its other flags say. Before that, achieved wins over the data flags, and onTrack counts only
// when there is data.
ObjectiveTone objectiveToneFor(const SeasonObjective& o) {
  if (o.isSettled()) return o.achieved ? ObjectiveTone::done : ObjectiveTone::missed;
  if (o.achieved) return ObjectiveTone::done;
  if (o.hasData) return o.onTrack ? ObjectiveTone::onTrack : ObjectiveTone::atRisk;
  return ObjectiveTone::notStarted;
}

QString objectiveLabel(const SeasonObjective& o) {
  const QString unknown = QStringLiteral("?");
  const QString& m = o.metric;
  if (m == u"division_position") return QStringLiteral("Finish top ") + numberOr(o.target, unknown);
  if (m == u"avoid_relegation") return QStringLiteral("Avoid relegation");
  if (m == u"earn_promotion") return QStringLiteral("Earn promotion");
  if (m == u"season_points") return QStringLiteral("Score ") + numberOr(o.target, unknown) + QStringLiteral(" points");
  if (m == u"stage_wins") {
    // A missing target reads as 0 here, giving "Win 0 stages", where the other numbered labels
    // show "?".
    const qint64 n = o.target.value_or(0);
    return QStringLiteral("Win ") + QString::number(n) +
           (n == 1 ? QStringLiteral(" stage") : QStringLiteral(" stages"));
  }
  // The target is how many finishes, targetAux the rank to reach. A target of 5 without a rank
  // gives "5 top-3 finishes".
  if (m == u"top_n_finishes")
    return numberOr(o.target, unknown) + QStringLiteral(" top-") + QString::number(o.targetAux.value_or(3)) +
           QStringLiteral(" finishes");
  if (m == u"jersey_win") return QStringLiteral("Win the ") + jerseyName(o.targetText) + QStringLiteral(" jersey");
  if (m == u"jersey_top3")
    return QStringLiteral("Top 3 in the ") + jerseyName(o.targetText) + QStringLiteral(" jersey");
  // An unknown metric is shown by its raw name, so a new one from the backend still gets a label.
  return m;
}

// For example, weights 2 and 1 with progress 0.5 and 1.0 give (100 + 100) / 3 = 66.67, shown as
// 67.
double slateScore(const QList<SeasonObjective>& objectives) {
  double weighted = 0;
  double weights = 0;
  for (const auto& o : objectives) {
    // A settled objective counts by its final progress alone. If that is missing it counts as 0,
    // even when the running progress is higher.
    const double value = o.isSettled() ? o.finalProgress.value_or(0.0) : o.progress;
    weighted += static_cast<double>(o.weight) * value * 100;
    weights += static_cast<double>(o.weight);
  }
  // Covers the empty list as well as weights that add up to 0, and prevents a division by zero.
  if (weights == 0) return 0;
  return roundHalfAwayFromZero(weighted / weights);
}

std::optional<int> boardConfidence(const QList<SeasonObjective>& objectives) {
  // This must come before the all_of test, which is true for an empty list and would report 0
  // instead of nothing.
  if (objectives.isEmpty()) return std::nullopt;
  const bool allSettled =
      std::all_of(objectives.begin(), objectives.end(), [](const SeasonObjective& o) { return o.isSettled(); });
  // The score is already rounded, so this step only changes its type.
  if (allSettled) return static_cast<int>(roundHalfAwayFromZeroToInt(slateScore(objectives)));
  double weighted = 0;
  double weights = 0;
  for (const auto& o : objectives) {
    const double p = std::clamp(o.progress, 0.0, 1.0);
    double contribution = 0;
    switch (objectiveToneFor(o)) {
      case ObjectiveTone::done:
        contribution = 1.0;
        break;
      case ObjectiveTone::onTrack:
        // On track spans 0.6 to 1.0 and at risk 0 to 0.4, so the two never overlap. At progress
        // 0.5 they contribute 0.8 and 0.2; with equal weights the confidence is 50.
        contribution = 0.6 + 0.4 * p;
        break;
      case ObjectiveTone::atRisk:
        contribution = 0.4 * p;
        break;
      case ObjectiveTone::missed:
        contribution = 0;
        break;
      case ObjectiveTone::notStarted:
        // No data is neutral: it pulls the result towards 50, neither praising nor blaming.
        contribution = 0.5;
        break;
    }
    weighted += static_cast<double>(o.weight) * contribution * 100;
    weights += static_cast<double>(o.weight);
  }
  if (weights == 0) return std::nullopt;
  return static_cast<int>(roundHalfAwayFromZeroToInt(weighted / weights));
}

QString boardReason(const QList<SeasonObjective>& objectives) {
  int met = 0, onTrack = 0, atRisk = 0, missed = 0;
  for (const auto& o : objectives) {
    switch (objectiveToneFor(o)) {
      case ObjectiveTone::done:
        ++met;
        break;
      case ObjectiveTone::onTrack:
        ++onTrack;
        break;
      case ObjectiveTone::atRisk:
        ++atRisk;
        break;
      case ObjectiveTone::missed:
        ++missed;
        break;
      case ObjectiveTone::notStarted:
        // Not counted in a group of its own, but still part of the total below. One met, two on
        // track and one not started read "1 met · 2 on track of 4 objectives".
        break;
    }
  }
  QStringList parts;
  if (met) parts << QString::number(met) + QStringLiteral(" met");
  if (onTrack) parts << QString::number(onTrack) + QStringLiteral(" on track");
  if (atRisk) parts << QString::number(atRisk) + QStringLiteral(" at risk");
  if (missed) parts << QString::number(missed) + QStringLiteral(" missed");
  // Reached for an empty list too, so the total below is at least 1.
  if (parts.isEmpty())
    return QStringLiteral("No stage scored yet \u2014 the season objectives start with the first result.");
  const qsizetype total = objectives.size();
  return parts.join(QStringLiteral(" \u00B7 ")) + QStringLiteral(" of ") + QString::number(total) +
         QStringLiteral(" objective") + (total == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace qor
