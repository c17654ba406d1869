/*
 * Turns the backend's JSON rows into the join screen's records and decides whether a decision is
 * still fresh enough to show. The fromJson methods share the helpers at the top: requiredId throws
 * and so fails the whole record, while textOf and embeddedName return none, which leaves a default
 * name in place.
 */
#include "app/features/joining/models/join_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"

namespace qor {

namespace {

QString requiredId(const QJsonObject& json, const QString& key, const char* record) {
  const QJsonValue value = json.value(key);
  // An empty string is not accepted as an id; it goes on to the number reading and, if that gives
  // nothing, to the throw.
  if (value.isString() && !value.toString().isEmpty()) return value.toString();
  // Some tables key by number; their ids read as text.
  if (auto number = readIntOrNull(value)) return QString::number(*number);
  throw RecordFormatError(QString::fromLatin1(record) + QStringLiteral(" without ") + key);
}

// An empty string still counts as text, so a name of "" replaces the default.
std::optional<QString> textOf(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

// The name of an embedded object ("teams": {"name": ...}); none when either is missing or mistyped.
std::optional<QString> embeddedName(const QJsonObject& json, const QString& relation) {
  const QJsonValue embedded = json.value(relation);
  if (!embedded.isObject()) return std::nullopt;
  return textOf(embedded.toObject().value(QStringLiteral("name")));
}

}  // namespace

JoinTeam JoinTeam::fromJson(const QJsonObject& json) {
  JoinTeam team;
  team.id = requiredId(json, QStringLiteral("id"), "JoinTeam");
  if (auto name = textOf(json.value(QStringLiteral("name")))) team.name = *name;
  team.divisionName = embeddedName(json, QStringLiteral("divisions"));
  return team;
}

MyApplication MyApplication::fromJson(const QJsonObject& json) {
  MyApplication application;
  application.id = requiredId(json, QStringLiteral("id"), "MyApplication");
  application.teamId = requiredId(json, QStringLiteral("team_id"), "MyApplication");
  if (auto name = embeddedName(json, QStringLiteral("teams"))) application.teamName = *name;
  return application;
}

JoinOffer JoinOffer::fromJson(const QJsonObject& json) {
  JoinOffer offer;
  offer.id = requiredId(json, QStringLiteral("id"), "JoinOffer");
  if (auto name = embeddedName(json, QStringLiteral("from_club"))) offer.clubName = *name;
  offer.founding = readStrictBool(json.value(QStringLiteral("is_founding")));
  return offer;
}

MyDecision MyDecision::fromJson(const QJsonObject& json) {
  MyDecision decision;
  decision.applicationId = requiredId(json, QStringLiteral("id"), "MyDecision");
  decision.teamId = requiredId(json, QStringLiteral("team_id"), "MyDecision");
  const QJsonValue teams = json.value(QStringLiteral("teams"));
  if (teams.isObject()) {
    const QJsonObject team = teams.toObject();
    if (auto name = textOf(team.value(QStringLiteral("name")))) decision.teamName = *name;
    // The division is nested inside the embedded team here, so it is read from `team` and not from
    // the row itself.
    decision.divisionName = embeddedName(team, QStringLiteral("divisions"));
  }
  // Any other status, or none at all, reads as not accepted.
  decision.accepted = json.value(QStringLiteral("status")).toString() == QStringLiteral("accepted");
  // Only a date-time counts: a bare date says nothing about the hour of the review.
  const QJsonValue reviewed = json.value(QStringLiteral("reviewed_at"));
  // "2024-05-01" has 10 characters and is left out; "2024-05-01T09:30:00Z" has 20 and is read.
  if (reviewed.isString() && reviewed.toString().trimmed().size() > 10) decision.reviewedAt = readDateTime(reviewed);
  return decision;
}

bool MyDecision::recent(const QDateTime& now) const {
  if (!reviewedAt || !reviewedAt->isValid()) return false;
  // The window is 14 * 24 * 3600 * 1000 = 1,209,600,000 ms; a review exactly that old is no longer
  // recent.
  return reviewedAt->msecsTo(now) < qint64(kRecentDays) * 24 * 3600 * 1000;
}

}  // namespace qor
