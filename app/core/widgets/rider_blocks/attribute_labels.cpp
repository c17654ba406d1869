/*
 * Keeps one table of rating keys with their labels and answers lookups from it. attributeValues()
 * pairs the table with RiderAttributes::values() by position alone, so a row must not be moved,
 * added or removed without the same change there.
 */
#include "app/core/widgets/rider_blocks/attribute_labels.h"

namespace qor {

const QList<AttributeLabel>& riderAttributeLabels() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const QList<AttributeLabel> labels{
      {QStringLiteral("sprint"), QStringLiteral("SPR"), QStringLiteral("Sprint")},
      {QStringLiteral("climbing"), QStringLiteral("CLI"), QStringLiteral("Climbing")},
      {QStringLiteral("time_trial"), QStringLiteral("TT"), QStringLiteral("Time trial")},
      {QStringLiteral("endurance"), QStringLiteral("END"), QStringLiteral("Endurance")},
      {QStringLiteral("acceleration"), QStringLiteral("ACC"), QStringLiteral("Acceleration")},
      {QStringLiteral("recovery"), QStringLiteral("REC"), QStringLiteral("Recovery")},
      {QStringLiteral("technical_descent"), QStringLiteral("TEC"), QStringLiteral("Descending")},
      {QStringLiteral("long_tt_ability"), QStringLiteral("LTT"), QStringLiteral("Long TT")},
      {QStringLiteral("resistance"), QStringLiteral("RES"), QStringLiteral("Resistance")},
  };
  return labels;
}

QStringList riderRadarLabels() {
  QStringList out;
  for (const AttributeLabel& l : riderAttributeLabels()) out << l.radarLabel;
  return out;
}

QString attributeChangeLabel(const QString& key) {
  for (const AttributeLabel& l : riderAttributeLabels())
    if (l.key == key) return l.changeLabel;
  return key;
}

QMap<QString, double> attributeValues(const RiderAttributes& attributes) {
  const QList<int> values = attributes.values();
  const QList<AttributeLabel>& labels = riderAttributeLabels();
  QMap<QString, double> out;
  // Stops at the shorter list: the third value goes under time_trial, and with only seven values
  // the last two keys are absent. The QMap then iterates in key order, not in table order.
  for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i) out.insert(labels[i].key, values[i]);
  return out;
}

}  // namespace qor
