/*
 * Converts directory searches to and from their stored JSON and words them for the user. Reading
 * goes from the row through SavedRiderSearch::fromMap() to RiderSearchSpec::fromJson(), which also
 * translates the older rider types into specialties. A type with no counterpart is remembered in
 * retiredType, which summary() and retiredTypeNote() then mention. Wrong kinds of value in some
 * fields throw, while in others they are quietly ignored.
 */
#include "app/features/scouting/models/rider_search_spec.h"

#include "app/core/utils/record_format_error.h"

#include <QHash>
#include <QJsonArray>

namespace qor {

namespace {

// The only words fromJson() accepts as a specialty. A word added here also needs an entry in the
// plurals of summary(), or it is shown as its bare word with a capital.
const QStringList& specialtyWords() {
  static const QStringList words{QStringLiteral("time_trialist"), QStringLiteral("climber"),
                                 QStringLiteral("puncher"),       QStringLiteral("classics"),
                                 QStringLiteral("baroudeur"),     QStringLiteral("stage_racer"),
                                 QStringLiteral("sprinter")};
  return words;
}

// A text (trimmed), or none for null and missing; another kind fails the read.
std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return std::nullopt;
  if (!value.isString()) throw RecordFormatError(QStringLiteral("saved search: %1 is no text").arg(QLatin1String(key)));
  return value.toString().trimmed();
}

// Translates the older rider types; "gc", for example, becomes "stage_racer". None means the type
// has no successor, which leads fromJson() to record it as retired.
std::optional<QString> specialtyOfRiderType(const QString& type) {
  if (type == u"sprinter") return QStringLiteral("sprinter");
  if (type == u"climber") return QStringLiteral("climber");
  if (type == u"gc") return QStringLiteral("stage_racer");
  if (type == u"allrounder") return QStringLiteral("classics");
  return std::nullopt;
}

// Only exactly 1 takes the singular, so 0 reads as "0 riders".
QString plural(qsizetype n, const char* one, const char* many) {
  return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

}  // namespace

// Raises the first character only and leaves the rest alone: "time_trialist" becomes
// "Time_trialist".
QString RiderSearchSpec::titleCase(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

// Since retiredType is left out, saving an old search again drops the retired type for good. The
// keys that are skipped when empty read back as the same empty values.
QJsonObject RiderSearchSpec::toJson() const {
  QJsonObject out;
  out.insert(QStringLiteral("query"), query);
  if (specialty) out.insert(QStringLiteral("specialty"), *specialty);
  out.insert(QStringLiteral("sortKey"), sortKey);
  out.insert(QStringLiteral("sortDesc"), sortDesc);
  if (!filters.isEmpty()) out.insert(QStringLiteral("filters"), filters);
  if (!ids.isEmpty()) out.insert(QStringLiteral("ids"), QJsonArray::fromStringList(ids));
  return out;
}

RiderSearchSpec RiderSearchSpec::fromJson(const QJsonObject& json) {
  RiderSearchSpec spec;
  spec.query = optionalText(json, "query").value_or(QString());
  const std::optional<QString> riderType = optionalText(json, "riderType");
  const QJsonValue specialty = json.value(u"specialty");
  // A known specialty wins over riderType. The word must match exactly, without trimming; an
  // unknown one doesn't throw but falls back to riderType, or to all types when there is none.
  if (specialty.isString() && specialtyWords().contains(specialty.toString()))
    spec.specialty = specialty.toString();
  else if (riderType)
    spec.specialty = specialtyOfRiderType(*riderType);
  // Set only when nothing usable was found: "gc" leaves this empty because it was translated,
  // while an unknown "xyz" gives no specialty and retiredType "xyz".
  if (!spec.specialty && riderType && !riderType->isEmpty()) spec.retiredType = riderType;
  // A blank sort key counts as missing, so the default "zrs" stays.
  if (const std::optional<QString> sortKey = optionalText(json, "sortKey"); sortKey && !sortKey->isEmpty())
    spec.sortKey = *sortKey;
  const QJsonValue sortDesc = json.value(u"sortDesc");
  if (!sortDesc.isUndefined() && !sortDesc.isNull()) {
    if (!sortDesc.isBool()) throw RecordFormatError(QStringLiteral("saved search: sortDesc is no boolean"));
    spec.sortDesc = sortDesc.toBool();
  }
  // Filters and ids are read leniently: a value of another kind is ignored, and entries in ids
  // that aren't text are skipped one by one.
  if (const QJsonValue filters = json.value(u"filters"); filters.isObject()) spec.filters = filters.toObject();
  if (const QJsonValue ids = json.value(u"ids"); ids.isArray())
    for (const QJsonValue& id : ids.toArray())
      if (id.isString()) spec.ids.append(id.toString());
  return spec;
}

QString RiderSearchSpec::summary() const {
  const QString queryPart =
      query.isEmpty() ? QString() : QStringLiteral("\"") + query + QStringLiteral("\" \u00b7 ");
  // A shortlist names its riders exactly, so the type, filter and sort parts are left out of its
  // line.
  if (!ids.isEmpty()) return queryPart + plural(ids.size(), "rider", "riders") + QStringLiteral(" \u00b7 shortlist");
  static const QHash<QString, QString> plurals{
      {QStringLiteral("time_trialist"), QStringLiteral("Time-trialists")},
      {QStringLiteral("climber"), QStringLiteral("Climbers")},
      {QStringLiteral("puncher"), QStringLiteral("Punchers")},
      {QStringLiteral("classics"), QStringLiteral("Classics riders")},
      {QStringLiteral("baroudeur"), QStringLiteral("Baroudeurs")},
      {QStringLiteral("stage_racer"), QStringLiteral("Stage racers")},
      {QStringLiteral("sprinter"), QStringLiteral("Sprinters")}};
  static const QHash<QString, QString> sorts{
      {QStringLiteral("zrs"), QStringLiteral("ZRS")},         {QStringLiteral("value"), QStringLiteral("Value")},
      {QStringLiteral("age"), QStringLiteral("Age")},         {QStringLiteral("name"), QStringLiteral("Name")},
      {QStringLiteral("evalStars"), QStringLiteral("Eval")},  {QStringLiteral("fitness"), QStringLiteral("Fitness")},
      {QStringLiteral("wins"), QStringLiteral("Wins")},       {QStringLiteral("team"), QStringLiteral("Team")},
      {QStringLiteral("morale"), QStringLiteral("Morale")}};
  QString typePart;
  // A retired type "xyz" reads "All types (was Xyz)". Specialties and sort keys missing from the
  // tables fall back to titleCase(), so there is always something to show.
  if (specialty)
    typePart = plurals.value(*specialty, titleCase(*specialty));
  else if (retiredType)
    typePart = QStringLiteral("All types (was ") + titleCase(*retiredType) + u')';
  else
    typePart = QStringLiteral("All types");
  const QString filterPart =
      filters.isEmpty() ? QString() : QStringLiteral(" \u00b7 ") + plural(filters.size(), "filter", "filters");
  const QString sortPart = QStringLiteral(" \u00b7 ") + sorts.value(sortKey, titleCase(sortKey)) + u' ' +
                           (sortDesc ? QStringLiteral("\u2193") : QStringLiteral("\u2191"));
  return queryPart + typePart + filterPart + sortPart;
}

std::optional<QString> RiderSearchSpec::retiredTypeNote() const {
  if (!retiredType) return std::nullopt;
  return QStringLiteral("This search was saved with the old \"") + titleCase(*retiredType) +
         QStringLiteral("\" type, which is gone: it now shows all types. Save it again to keep the new filter.");
}

SavedRiderSearch SavedRiderSearch::fromMap(const QJsonObject& row) {
  SavedRiderSearch out;
  const QJsonValue id = row.value(u"id");
  // Only the kind is checked; an empty text passes as an id.
  if (!id.isString()) throw RecordFormatError(QStringLiteral("saved search: a row without an id"));
  out.id = id.toString();
  const QJsonValue name = row.value(u"name");
  if (!name.isUndefined() && !name.isNull() && !name.isString())
    throw RecordFormatError(QStringLiteral("saved search: name is no text"));
  // A null or missing name turns into an empty string here, and trimming comes before the check
  // below, so a name of blanks also becomes "Untitled".
  out.name = name.toString().trimmed();
  if (out.name.isEmpty()) out.name = QStringLiteral("Untitled");
  const QJsonValue spec = row.value(u"spec");
  // An error thrown by fromJson() isn't caught, so one bad field in the spec fails the whole row.
  out.spec = RiderSearchSpec::fromJson(spec.isObject() ? spec.toObject() : QJsonObject());
  return out;
}

}  // namespace qor
