/*
 * Reads the backend's answer about division changes into plain values. The answer's reader checks
 * visibility first, then the season and current division, then hands each list element to
 * DivisionChoice. Structure is strict, so one malformed division fails the whole answer, while the
 * reasons and the two flags of a division are read leniently.
 */
#include "app/core/economy/division_change_options.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_fields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

using namespace economy;

namespace {

// A reason that is not a text keeps its JSON text form ("1", "true", ...).
QString reasonText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  // A JSON document holds only an array or object at its top, so the number is wrapped and the
  // brackets are cut off again: 1 becomes "[1]", then "1]", then "1".
  if (value.isDouble()) return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isNull()) return QStringLiteral("null");
  if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  return {};
}

// `what` only names the value in the error, as in "division: expected an object".
QJsonObject objectElement(const QJsonValue& value, const char* what) {
  if (!value.isObject()) throw RecordFormatError(QLatin1StringView(what) + QStringLiteral(": expected an object"));
  return value.toObject();
}

}  // namespace

DivisionChoice DivisionChoice::fromJson(const QJsonObject& row) {
  DivisionChoice choice;
  choice.id = requiredText(row.value(u"id"), u"id");
  // Falls back to the member's own default, "?", when the name is absent or null; a name of
  // another type still throws.
  choice.name = optionalText(row.value(u"name"), u"name").value_or(choice.name);
  choice.tier = integerOr(row.value(u"tier"), u"tier", 0);
  choice.minRosterSize = optionalInteger(row.value(u"min_roster_size"), u"min_roster_size");
  choice.maxRosterSize = optionalInteger(row.value(u"max_roster_size"), u"max_roster_size");
  choice.current = row.value(u"current").isBool() && row.value(u"current").toBool();
  choice.allowed = row.value(u"allowed").isBool() && row.value(u"allowed").toBool();
  // toArray gives an empty array for anything that is not one, so missing or malformed reasons
  // leave the list empty without failing the division.
  for (const QJsonValue& reason : row.value(u"reasons").toArray()) choice.reasons.append(reasonText(reason));
  return choice;
}

DivisionChangeOptions DivisionChangeOptions::fromJson(const QJsonObject& answer) {
  const QJsonValue visible = answer.value(u"visible");
  // Returning here, before any other field is read, means a hidden answer cannot throw over the
  // rest of its contents.
  if (!visible.isBool() || !visible.toBool()) return {};
  DivisionChangeOptions options;
  options.visible = true;
  options.seasonId = optionalText(answer.value(u"season_id"), u"season_id");
  options.seasonName = optionalText(answer.value(u"season_name"), u"season_name");
  const QJsonValue current = answer.value(u"current");
  if (!isMissing(current))
    options.currentDivisionName = optionalText(objectElement(current, "current").value(u"name"), u"name");
  const QJsonValue divisions = answer.value(u"divisions");
  if (!isMissing(divisions)) {
    // Unlike "reasons", a present value that is not a list is an error; absent or null simply
    // leaves no divisions.
    if (!divisions.isArray()) throw RecordFormatError(QStringLiteral("divisions: expected a list"));
    for (const QJsonValue& d : divisions.toArray())
      options.divisions.append(DivisionChoice::fromJson(objectElement(d, "division")));
  }
  return options;
}

}  // namespace qor
