/*
 * Holds the fixed wording of the team dials and converts dial maps to and from JSON. The texts sit
 * in one table indexed by the enum's integer value, and the reader and the writer take a dial's
 * key from the same row. Steps run from 1 to 5 in maps and JSON but from 0 to 4 in the table.
 */
#include "app/features/race_plan/models/plan_dial.h"

#include "app/core/utils/json_readers.h"

#include <algorithm>

namespace qor {

namespace {

struct DialText {
  const char* key;
  const char* label;
  const char* hint;
  const char* icon;
  const char* steps[5];
};

// Rows must follow the order of the PlanDial enumerators, because int(dial) is the row index. A
// row out of place would give a dial another dial's key and texts, and saved plans would then read
// back under the wrong dial.
constexpr DialText kDials[] = {
    {"aggression", "Aggression", "How much the team takes the race on", "bolt",
     {"Passive", "Cautious", "Balanced", "Aggressive", "All-out"}},
    {"breakaway", "Breakaways", "What the team does when a move goes", "call_split",
     {"Let them go", "Follow", "Bridge", "Control", "Chase down"}},
    {"pace_control", "Pace control", "Who sets the pace in the bunch", "speed",
     {"Sit in", "Share", "Steady", "Set the pace", "Drive it"}},
    {"positioning", "Positioning", "Where the team rides in the bunch", "groups",
     {"Back", "Middle", "Front third", "Front", "On the front"}},
    {"sprint_leadout", "Sprint lead-out", "How the team leads its sprinter out", "sprint",
     {"Freelance", "Late help", "Short train", "Full train", "Long train"}},
    {"climbing", "Climbing", "How the team rides the climbs", "landscape",
     {"Defend", "Follow", "Tempo", "Set the pace", "Attack"}},
};

}  // namespace

const QList<PlanDial>& allPlanDials() {
  static const QList<PlanDial> dials{PlanDial::aggression,  PlanDial::breakaway,     PlanDial::paceControl,
                                     PlanDial::positioning, PlanDial::sprintLeadout, PlanDial::climbing};
  return dials;
}

QString planDialKey(PlanDial dial) { return QString::fromLatin1(kDials[int(dial)].key); }
QString planDialLabel(PlanDial dial) { return QString::fromLatin1(kDials[int(dial)].label); }
QString planDialHint(PlanDial dial) { return QString::fromLatin1(kDials[int(dial)].hint); }
QString planDialIcon(PlanDial dial) { return QString::fromLatin1(kDials[int(dial)].icon); }

QString planDialStepLabel(PlanDial dial, int step) {
  // The clamp comes before the shift to a zero-based index, so step 0 shows steps[0] and step 9
  // shows steps[4].
  return QString::fromLatin1(kDials[int(dial)].steps[std::clamp(step, 1, 5) - 1]);
}

DialMap readDialMap(const QJsonValue& value) {
  DialMap dials;
  if (!value.isObject()) return dials;
  const QJsonObject o = value.toObject();
  for (auto it = o.begin(); it != o.end(); ++it) {
    for (PlanDial dial : allPlanDials()) {
      if (it.key() != QLatin1String(kDials[int(dial)].key)) continue;
      const std::optional<qint64> step = readIntLoose(it.value());
      // A step out of range leaves its dial unset instead of being clamped as in
      // planDialStepLabel: 6 is dropped, not stored as 5.
      if (step && *step >= 1 && *step <= 5) dials[dial] = int(*step);
    }
  }
  return dials;
}

QJsonObject dialMapToJson(const DialMap& dials) {
  QJsonObject o;
  for (const auto& [dial, step] : dials) o.insert(planDialKey(dial), step);
  return o;
}

}  // namespace qor
