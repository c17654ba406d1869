/*
 * Converts a race plan to and from JSON and tells whether it has content. Reading skips single
 * entries it cannot use instead of refusing the plan. Writing goes through toJson, which the save
 * form and the fingerprint both build on, so a change to its keys or trimming changes what is sent
 * and which plans count as equal.
 */
#include "app/features/race_plan/models/race_plan.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

// None and whitespace-only text count as the same, here and in the methods that use this.
bool blank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

QJsonValue trimmedOrNull(const std::optional<QString>& text) {
  return blank(text) ? QJsonValue(QJsonValue::Null) : QJsonValue(text->trimmed());
}

}  // namespace

std::optional<RacePlan> RacePlan::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  RacePlan plan;
  const QJsonObject roles = o.value("role_instructions").toObject();
  for (auto it = roles.begin(); it != roles.end(); ++it) {
    const std::optional<RaceRole> role = raceRoleFromName(it.key());
    // The text is stored as it came, with its outer spaces; trimming waits until toJson.
    if (role && it.value().isString() && !it.value().toString().trimmed().isEmpty())
      plan.roleInstructions[*role] = it.value().toString();
  }
  plan.strategy = readNonBlankString(o.value("strategy"));
  plan.notes = readNonBlankString(o.value("notes"));
  plan.dials = readDialMap(o.value("dials"));
  // An entry that cannot be read is left out and the later ones move up, so a phase's position can
  // differ from its place in the JSON.
  for (const QJsonValue& phase : o.value("phases").toArray())
    if (std::optional<PlanPhase> read = PlanPhase::fromJson(phase)) plan.phases.append(*read);
  for (const QJsonValue& moment : o.value("key_moments").toArray())
    if (std::optional<KeyMoment> read = KeyMoment::fromJson(moment)) plan.keyMoments.append(*read);
  return plan;
}

QJsonObject RacePlan::toJson() const {
  QJsonArray phaseArray;
  for (const PlanPhase& phase : phases) phaseArray.append(phase.toJson());
  QJsonArray momentArray;
  for (const KeyMoment& moment : keyMoments) momentArray.append(moment.toJson());
  QJsonObject roles;
  for (const auto& [role, text] : roleInstructions)
    if (!text.trimmed().isEmpty()) roles.insert(raceRoleKey(role), text.trimmed());
  // All six keys are written even for an empty plan: blank texts become null, and the rest become
  // empty objects or arrays.
  return QJsonObject{
      {QStringLiteral("strategy"), trimmedOrNull(strategy)},
      {QStringLiteral("notes"), trimmedOrNull(notes)},
      {QStringLiteral("dials"), dialMapToJson(dials)},
      {QStringLiteral("phases"), phaseArray},
      {QStringLiteral("key_moments"), momentArray},
      {QStringLiteral("role_instructions"), roles},
  };
}

// The base is added on top of toJson and not inside it, which keeps it out of the fingerprint: the
// same content saved over two different bases has one fingerprint.
QJsonObject RacePlan::saveJson(const std::optional<QString>& baseUpdatedAt) const {
  QJsonObject o = toJson();
  o.insert(QStringLiteral("base_updated_at"), baseUpdatedAt ? QJsonValue(utcBaseText(*baseUpdatedAt)) : QJsonValue());
  return o;
}

// QJsonObject keeps its keys sorted, so the order of insertion does not show in the text. A
// strategy of "Attack " and one of "Attack" give the same fingerprint although operator== tells
// the plans apart.
QString RacePlan::fingerprint() const {
  return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

bool RacePlan::isEmpty() const {
  if (!blank(strategy) || !blank(notes) || !dials.empty() || !phases.isEmpty() || !keyMoments.isEmpty())
    return false;
  // Role texts that are all blank still count as empty, just as toJson leaves them out.
  for (const auto& [role, text] : roleInstructions)
    if (!text.trimmed().isEmpty()) return false;
  return true;
}

bool RacePlan::hasBriefing() const { return !blank(strategy) || !blank(notes); }

RacePlan RacePlan::copyWith(const RacePlanChanges& changes) const {
  RacePlan copy = *this;
  // None means "keep", so strategy and notes are cleared by passing an empty text, which toJson
  // writes as null. The dials, lists and roles are cleared by passing an empty container.
  if (changes.strategy) copy.strategy = changes.strategy;
  if (changes.notes) copy.notes = changes.notes;
  if (changes.dials) copy.dials = *changes.dials;
  if (changes.phases) copy.phases = *changes.phases;
  if (changes.keyMoments) copy.keyMoments = *changes.keyMoments;
  if (changes.roleInstructions) copy.roleInstructions = *changes.roleInstructions;
  return copy;
}

}  // namespace qor
