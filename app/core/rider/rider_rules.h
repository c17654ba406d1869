#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// --- Age ---------------------------------------------------------------

// 1 - k·(age - 28)², k = 0.0032 below 28 and 0.0048 from 28, clamped to 0.3 … 1.0.
double ageCurveValue(double age);
// Room left to grow: (28 - age) / 10 clamped to 0 … 1 below 28, else 0.
double potentialHeadroom(int age);

enum class CareerPhase { developing, rising, peak, experienced, veteran };
// Below 23 developing, 23-26 rising, 27-30 peak, 31-33 experienced, 34+ veteran.
CareerPhase careerPhaseFor(int age);

// --- Health ------------------------------------------------------------

// A rider's condition ("rider_condition").
struct RiderCondition {
  std::optional<int> fitness;
  std::optional<int> fatigue;
  std::optional<int> morale;
  std::optional<QString> availability;
  std::optional<QString> notes;

  bool operator==(const RiderCondition&) const = default;
};

enum class HealthTone { fit, doubtful, out };

struct HealthStatus {
  QString label;
  HealthTone tone = HealthTone::fit;
  std::optional<QString> note;

  bool operator==(const HealthStatus&) const = default;
};

// "Doubtful", "Injured" or "Unavailable" (with the condition's notes) from the
// availability; anything else, or no condition, "Fit to Race".
HealthStatus healthStatusFor(const std::optional<RiderCondition>& condition);

// --- Private status ----------------------------------------------------

// The private status fields of a rider row: a list reads as its first
// element; a non-object gives an empty object; otherwise those of
// "last_seen_at", "ban_reason" and "gdpr_deletion_requested_at" that the row
// holds, nulls included.
QJsonObject riderPrivateStatusRow(const QJsonValue& value);

// --- Names -------------------------------------------------------------

// "anna de vries" -> "A. de vries"; a single word unchanged; blank -> "".
QString formatRiderName(const QString& name);

}  // namespace qor
