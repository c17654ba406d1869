/*
 * Turns what is known about a race or a team into the text the coach reads. For a line-up,
 * fromContext checks the backend's JSON and fills a LineupPromptInput, which buildLineupPrompt
 * then writes out. A strategic question has no JSON step here: buildStrategicPrompt takes a struct
 * its caller has filled. The builders keep no state, so equal input gives equal text.
 */
#include "app/features/ai_recommend/services/prompt_builders.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace qor {

namespace {

// A list the answer may leave out or send as null; any other non-list is a fault.
QJsonArray listOrEmpty(const QJsonObject& answer, const QString& key) {
  // A missing key gives an undefined value and an explicit null a null one, so both are tested
  // before the list check that throws.
  const QJsonValue v = answer.value(key);
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) throw RecordFormatError(QStringLiteral("lineupFor: \"") + key + QStringLiteral("\" is not a list"));
  return v.toArray();
}

LineupPromptRider riderOf(const QJsonValue& element) {
  if (!element.isObject()) throw RecordFormatError(QStringLiteral("lineupFor: a roster entry is not an object"));
  const QJsonObject row = element.toObject();
  LineupPromptRider rider;
  rider.displayName = strict::text(row, u"display_name", QStringLiteral("Unknown"));
  rider.specialty = strict::text(row, u"specialty", QStringLiteral("unclassified"));
  rider.form = strict::integer(row, u"form", 0);
  rider.riderV = strict::integer(row, u"rider_v", 0);
  // The fallback must stay the exact word buildLineupPrompt compares with; another one would mark
  // each rider without this field as unavailable.
  rider.availability = strict::text(row, u"availability", QStringLiteral("available"));
  return rider;
}

}  // namespace

LineupPromptInput LineupPromptInput::fromContext(const QJsonValue& answer) {
  if (!answer.isObject()) throw Error(QStringLiteral("StateError"), QStringLiteral("lineupFor: unexpected response shape"));
  const QJsonObject context = answer.toObject();
  LineupPromptInput input;
  for (const QJsonValue& element : listOrEmpty(context, QStringLiteral("roster"))) input.roster.append(riderOf(element));
  const QJsonObject stage = strict::objectOrEmpty(context, u"stage");
  input.raceName = strict::text(stage, u"name", QStringLiteral("Stage"));
  // An entry that is not a text is skipped, where a bad roster entry throws: ["flat", 3, "hilly"]
  // gives "flat" and "hilly".
  for (const QJsonValue& type : listOrEmpty(context, QStringLiteral("stage_types")))
    if (type.isString()) input.stageTypes.append(type.toString());
  return input;
}

QString buildLineupPrompt(const LineupPromptInput& input) {
  QString out;
  out += QStringLiteral("Race: ") + input.raceName + u'\n';
  out += QStringLiteral("Stage types: ") +
         (input.stageTypes.isEmpty() ? QStringLiteral("unknown") : QStringList(input.stageTypes).join(QStringLiteral(", "))) +
         u'\n';
  out += u'\n';
  out += QStringLiteral("Roster (") + QString::number(input.roster.size()) + QStringLiteral(" riders):\n");
  // Set by the roster loop and read after it, so the warning about marked riders is added only
  // when the roster holds one.
  bool anyUnavailable = false;
  for (const LineupPromptRider& r : input.roster) {
    out += QStringLiteral("- ") + r.displayName + QStringLiteral(" \u2014 ") + r.specialty + QStringLiteral(", form ") +
           QString::number(r.form) + QStringLiteral(", value ") + QString::number(r.riderV);
    // The comparison is case-sensitive, and any word but "available" is shown in capitals. A
    // climber A with form -5, value 40 and "injured" gives "- A — climber, form -5, value 40,
    // INJURED", the spelling the closing warning uses.
    if (r.availability != u"available") {
      anyUnavailable = true;
      out += QStringLiteral(", ") + r.availability.toUpper();
    }
    out += u'\n';
  }
  out += u'\n';
  out += QStringLiteral(
      "Pick the 4\u20136 strongest riders for this race and assign each a role. Be concrete; favour the right specialty "
      "for the stage type and avoid riders whose form is below -20 unless coverage demands it.\n");
  if (anyUnavailable)
    out += QStringLiteral(
        "Never pick a rider marked INJURED or UNAVAILABLE; pick a DOUBTFUL rider only as a last resort.\n");
  return out;
}

QString buildStrategicPrompt(const StrategicPromptInput& input) {
  QString out;
  out += QStringLiteral("Team: ") + input.teamName + u'\n';
  // Name and tier are independent: a team with neither reads "Division: unassigned", and a tier
  // without a name still adds its brackets.
  out += QStringLiteral("Division: ") + input.divisionName.value_or(QStringLiteral("unassigned"));
  if (input.divisionTier) out += QStringLiteral(" (tier ") + QString::number(*input.divisionTier) + u')';
  out += u'\n';
  out += QStringLiteral("Roster: ") + QString::number(input.rosterSize) + QStringLiteral(" riders, ") +
         QString::number(input.classifiedCount) + QStringLiteral(" classified\n");
  // An empty mix drops the whole line. Otherwise the pairs keep their order, as in "Specialty mix:
  // climber×3, sprinter×2".
  if (!input.specialtyMix.isEmpty()) {
    QStringList items;
    for (const auto& [word, count] : input.specialtyMix) items << word + u'\u00d7' + QString::number(count);
    out += QStringLiteral("Specialty mix: ") + items.join(QStringLiteral(", ")) + u'\n';
  }
  // With 900 committed and a cap of 1000 this reads "Salary committed: 900 / 1000 cap"; with no
  // cap it ends after 900.
  out += QStringLiteral("Salary committed: ") + QString::number(input.salaryCommitted);
  if (input.salaryCap) out += QStringLiteral(" / ") + QString::number(*input.salaryCap) + QStringLiteral(" cap");
  out += u'\n';
  out += u'\n';
  // No length limit on this side: the question goes as typed.
  out += QStringLiteral("Question: ") + input.question + u'\n';
  return out;
}

}  // namespace qor
