#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A rider's specialty, in its fixed index order.
enum class RiderSpecialty { timeTrialist, climber, puncher, classics, baroudeur, stageRacer, sprinter };

// Every specialty in index order.
const QList<RiderSpecialty>& allRiderSpecialties();

// The stored word ("time_trialist", "stage_racer", ...).
QString specialtySqlValue(RiderSpecialty specialty);
// The shown label ("Time-trialist", "Stage racer", ...).
QString specialtyLabel(RiderSpecialty specialty);
// The specialty's own colour as 0xAARRGGBB, before the readability rule
// (the theme turns it into the colour to draw with).
quint32 specialtyArgb(RiderSpecialty specialty);

// The specialty's icon: its Material icon name and code point, with whether
// it is the outlined variant.
struct SpecialtyIcon {
  QString name;
  char16_t codePoint;
  bool outlined;
};
SpecialtyIcon specialtyIcon(RiderSpecialty specialty);

// The specialty whose stored word equals the text exactly (case-sensitive);
// "gc" reads as stageRacer and "allrounder" as classics.
std::optional<RiderSpecialty> riderSpecialtyFromSql(const QString& word);
// The label of that specialty, or "—".
QString specialtyLabelFromSql(const QString& word);
// What a screen shows for a stored specialty or rider type: the label of the
// specialty it names ("time_trialist" reads "Time-trialist"); another word
// readable, its first letter in capitals and "_" as blanks ("rouleur" reads
// "Rouleur"); empty for a blank word. Screens never show the stored word.
QString specialtyText(const QString& word);

}  // namespace qor
