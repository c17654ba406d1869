#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qor {

// One of the nine ratings as the rider blocks name it: its row key, its
// short radar label and the word of its change badge.
struct AttributeLabel {
  QString key;          // "time_trial"
  QString radarLabel;   // "TT"
  QString changeLabel;  // "Time trial"
};

// The nine ratings in their fixed order: sprint, climbing, time_trial,
// endurance, acceleration, recovery, technical_descent, long_tt_ability,
// resistance.
const QList<AttributeLabel>& riderAttributeLabels();
// The nine radar labels in that order ("SPR", "CLI", "TT", ...).
QStringList riderRadarLabels();
// The change badge's word for a key; a key the table does not know shows itself.
QString attributeChangeLabel(const QString& key);

// What this device remembers of a rider's ratings: each key to its rating.
QMap<QString, double> attributeValues(const RiderAttributes& attributes);

}  // namespace qor
