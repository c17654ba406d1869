/*
 * Maps each specialty to its stored word, label, colour and icon, and maps stored words back. One
 * static table, built on first use, feeds both directions: enum lookups index it by position, and
 * word lookups scan it. Text that names no specialty gives no value, a dash or a readable form of
 * itself, depending on the function called.
 */
#include "app/core/rider/rider_specialty.h"


namespace qor {

namespace {

struct SpecialtyRow {
  RiderSpecialty specialty;
  const char* word;
  const char* label;
  quint32 argb;
  SpecialtyIcon icon;
};

// The rows must stand in the enum's declaration order, because row() uses the enum value as the
// index without checking it. A specialty inserted in only one of the two places would shift the
// words, labels and colours of those after it.
const QList<SpecialtyRow>& rows() {
  static const QList<SpecialtyRow> table = {
      {RiderSpecialty::timeTrialist,
       "time_trialist",
       "Time-trialist",
       0xFF14B8A6,
       {QStringLiteral("speed"), 0xe9e4, false}},
      {RiderSpecialty::climber, "climber", "Climber", 0xFF22C55E, {QStringLiteral("terrain"), 0xe564, false}},
      {RiderSpecialty::puncher, "puncher", "Puncher", 0xFFEF4444, {QStringLiteral("flash_on"), 0xe3e7, false}},
      {RiderSpecialty::classics, "classics", "Classics", 0xFF8B5CF6, {QStringLiteral("landscape"), 0xe3f7, false}},
      {RiderSpecialty::baroudeur,
       "baroudeur",
       "Baroudeur",
       0xFFF97316,
       {QStringLiteral("rocket_launch"), 0xeb9b, true}},
      {RiderSpecialty::stageRacer, "stage_racer", "Stage racer", 0xFF6366F1, {QStringLiteral("repeat"), 0xe040, false}},
      {RiderSpecialty::sprinter, "sprinter", "Sprinter", 0xFFF5D20A, {QStringLiteral("bolt"), 0xea0b, false}},
  };
  return table;
}

const SpecialtyRow& row(RiderSpecialty s) {
  return rows()[static_cast<int>(s)];
}

}  // namespace

const QList<RiderSpecialty>& allRiderSpecialties() {
  static const QList<RiderSpecialty> all = {
      RiderSpecialty::timeTrialist, RiderSpecialty::climber,    RiderSpecialty::puncher, RiderSpecialty::classics,
      RiderSpecialty::baroudeur,    RiderSpecialty::stageRacer, RiderSpecialty::sprinter};
  return all;
}

QString specialtySqlValue(RiderSpecialty specialty) {
  return QString::fromLatin1(row(specialty).word);
}
QString specialtyLabel(RiderSpecialty specialty) {
  return QString::fromLatin1(row(specialty).label);
}
quint32 specialtyArgb(RiderSpecialty specialty) {
  return row(specialty).argb;
}
SpecialtyIcon specialtyIcon(RiderSpecialty specialty) {
  return row(specialty).icon;
}

std::optional<RiderSpecialty> riderSpecialtyFromSql(const QString& word) {
  for (const auto& r : rows())
    if (word == QLatin1StringView(r.word)) return r.specialty;
  // These two words are accepted for reading only: "gc" becomes stageRacer, which is written back
  // as "stage_racer".
  if (word == u"gc") return RiderSpecialty::stageRacer;
  if (word == u"allrounder") return RiderSpecialty::classics;
  return std::nullopt;
}

// The word is matched untrimmed, so " climber" gives the dash here, while specialtyText trims
// first and finds the label.
QString specialtyLabelFromSql(const QString& word) {
  const auto s = riderSpecialtyFromSql(word);
  return s ? specialtyLabel(*s) : QStringLiteral("\u2014");
}

QString specialtyText(const QString& word) {
  const QString trimmed = word.trimmed();
  if (const auto s = riderSpecialtyFromSql(trimmed)) return specialtyLabel(*s);
  QString shown = trimmed;
  shown.replace(u'_', u' ');
  // The check guards shown[0], since a blank word is an empty string by now.
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  return shown;
}

}  // namespace qor
