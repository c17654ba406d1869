/*
 * Turns a big moment request into a compact JSON object and back, so that it can be kept and shown
 * later. Reading is strict about the four required texts and the spec, and lenient about the rest:
 * an optional value of the wrong type counts as absent. The hero is a function and cannot be
 * written, so it is rebuilt from the team and rider texts. A key renamed on one side only would
 * lose its value.
 */
#include "app/core/moments/qor_big_moment_request.h"

#include "app/core/moments/qor_moment_heroes.h"

#include <QJsonArray>

namespace qor {

namespace {

QJsonValue optionalText(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> readOptionalText(const QJsonObject& json, const QString& key) {
  const QJsonValue v = json.value(key);
  // A missing key, a null and a value of another type all end up as no text, while an empty string
  // stays a present, empty text.
  if (v.isString()) return v.toString();
  return std::nullopt;
}

}  // namespace

QJsonObject QorBigMomentRequest::toJson() const {
  QJsonObject json;
  // Only the key of the spec is written; the other spec values come from the catalogue when the
  // request is read back.
  json.insert(QStringLiteral("s"), spec.key);
  json.insert(QStringLiteral("k"), onceKey);
  json.insert(QStringLiteral("t"), title);
  json.insert(QStringLiteral("st"), optionalText(subtitle));
  json.insert(QStringLiteral("e"), optionalText(eyebrow));
  json.insert(QStringLiteral("sp"), optionalText(stamp));
  json.insert(QStringLiteral("p"), QJsonArray::fromStringList(people));
  json.insert(QStringLiteral("tl"), optionalText(taskLabel));
  json.insert(QStringLiteral("tr"), optionalText(taskRoute));
  json.insert(QStringLiteral("al"), awayLabel);
  json.insert(QStringLiteral("ar"), optionalText(awayRoute));
  json.insert(QStringLiteral("hi"), optionalText(heroTeamId));
  json.insert(QStringLiteral("hn"), optionalText(heroTeamName));
  json.insert(QStringLiteral("hr"), optionalText(heroRiderId));
  json.insert(QStringLiteral("hrn"), optionalText(heroRiderName));
  return json;
}

std::optional<QorBigMomentRequest> QorBigMomentRequest::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  // An object with "s", "k" and "t" but no "al" is refused as a whole rather than restored with an
  // empty label.
  for (const QString& key : {QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("al")})
    if (!json.value(key).isString()) return std::nullopt;
  auto spec = QorMomentSpec::byKey(json.value(QStringLiteral("s")).toString());
  // A key the catalogue does not know drops the request.
  if (!spec) return std::nullopt;

  QorBigMomentRequest request;
  request.spec = *spec;
  request.onceKey = json.value(QStringLiteral("k")).toString();
  request.title = json.value(QStringLiteral("t")).toString();
  request.subtitle = readOptionalText(json, QStringLiteral("st"));
  request.eyebrow = readOptionalText(json, QStringLiteral("e"));
  request.stamp = readOptionalText(json, QStringLiteral("sp"));
  // Entries that are not texts are skipped, so ["A", 3, "B"] gives A and B; a missing list gives
  // no people.
  for (const QJsonValue& person : json.value(QStringLiteral("p")).toArray())
    if (person.isString()) request.people.append(person.toString());
  request.taskLabel = readOptionalText(json, QStringLiteral("tl"));
  request.taskRoute = readOptionalText(json, QStringLiteral("tr"));
  request.awayLabel = json.value(QStringLiteral("al")).toString();
  request.awayRoute = readOptionalText(json, QStringLiteral("ar"));
  const auto teamId = readOptionalText(json, QStringLiteral("hi"));
  const auto teamName = readOptionalText(json, QStringLiteral("hn"));
  // Half a pair is ignored: "hi" without "hn" leaves both team fields unset and the request
  // without a hero, even if rider texts are present.
  if (teamId && teamName) {
    request.heroTeamId = teamId;
    request.heroTeamName = teamName;
    const auto riderId = readOptionalText(json, QStringLiteral("hr"));
    const auto riderName = readOptionalText(json, QStringLiteral("hrn"));
    if (riderId && riderName) {
      request.heroRiderId = riderId;
      request.heroRiderName = riderName;
      request.hero = QorMomentHeroes::newSigning(*teamId, *teamName, *riderId, *riderName);
    } else {
      // A team with only one of the two rider texts falls back to this hero, and the rider fields
      // stay unset.
      request.hero = QorMomentHeroes::welcome(*teamId, *teamName);
    }
  }
  return request;
}

}  // namespace qor
