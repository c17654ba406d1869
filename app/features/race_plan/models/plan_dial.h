#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <map>

namespace qor {

// The six team dials that set how a team rides, in their fixed order.
enum class PlanDial { aggression, breakaway, paceControl, positioning, sprintLeadout, climbing };

// A dial's step (1 to 5) per set dial; ordered by the dial order, so two maps
// filled in different orders write the same JSON.
using DialMap = std::map<PlanDial, int>;

const QList<PlanDial>& allPlanDials();
QString planDialKey(PlanDial dial);
QString planDialLabel(PlanDial dial);
QString planDialHint(PlanDial dial);
// The icon's glyph name in the kit's icon set.
QString planDialIcon(PlanDial dial);
// The label of the step after clamping it to 1..5.
QString planDialStepLabel(PlanDial dial, int step);

// Anything but an object: empty. Unknown keys are skipped; a value reads like
// a truncated integer and is kept only from 1 to 5.
DialMap readDialMap(const QJsonValue& value);
// Each set dial in dial order, key to step.
QJsonObject dialMapToJson(const DialMap& dials);

}  // namespace qor
