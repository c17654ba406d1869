/*
 * Turns backend role names and rider records into what a recipient list searches, shows, orders
 * and stores. A backend name becomes a role through recipientRoleFromServer, and the role then
 * gives a label, a log text or a seniority number. A Recipient builds its display line and its
 * search match from the optional fields it holds. The JSON form is a reduced one, so a recipient
 * read back has no team id, tag, role, division or competition until it is looked up elsewhere.
 */
#include "app/features/mail_compose/models/recipient.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

QString recipientRoleLabel(RecipientRole role) {
  switch (role) {
    case RecipientRole::rider:
      return QStringLiteral("Rider");
    case RecipientRole::captain:
      return QStringLiteral("Captain");
    case RecipientRole::ds:
      return QStringLiteral("DS");
    case RecipientRole::coach:
      return QStringLiteral("Coach");
    case RecipientRole::manager:
      return QStringLiteral("Manager");
    case RecipientRole::admin:
      return QStringLiteral("Admin");
  }
  // Reached when the value is none of the enum's members. The switch has no default, so a compiler
  // can warn when a new role lacks its case.
  return {};
}

QString recipientRoleName(RecipientRole role) {
  switch (role) {
    case RecipientRole::rider:
      return QStringLiteral("rider");
    case RecipientRole::captain:
      return QStringLiteral("captain");
    case RecipientRole::ds:
      return QStringLiteral("ds");
    case RecipientRole::coach:
      return QStringLiteral("coach");
    case RecipientRole::manager:
      return QStringLiteral("manager");
    case RecipientRole::admin:
      return QStringLiteral("admin");
  }
  return {};
}

QString recipientRoleText(RecipientRole role) {
  return QStringLiteral("RecipientRole.") + recipientRoleName(role);
}

// The comparison is exact and case-sensitive: "Captain" gives none. Callers must handle none,
// since a name outside these lists is not mapped to rider.
std::optional<RecipientRole> recipientRoleFromServer(const QString& role) {
  if (role == u"captain" || role == u"vice_captain" || role == u"road_captain") return RecipientRole::captain;
  // The team roles store a DS as "directeur_sportif".
  if (role == u"ds" || role == u"director_sportif" || role == u"directeur_sportif" || role == u"sports_director")
    return RecipientRole::ds;
  if (role == u"coach") return RecipientRole::coach;
  if (role == u"manager" || role == u"deputy_manager" || role == u"owner") return RecipientRole::manager;
  if (role == u"admin" || role == u"executive_staff") return RecipientRole::admin;
  if (role == u"rider") return RecipientRole::rider;
  return std::nullopt;
}

// These numbers do not follow the enum's order: ds stands before coach there but ranks above it, 3
// to 2. Compare seniority through this function, not through the enum values.
int recipientRoleSeniority(RecipientRole role) {
  switch (role) {
    case RecipientRole::rider:
      return 0;
    case RecipientRole::captain:
      return 1;
    case RecipientRole::coach:
      return 2;
    case RecipientRole::ds:
      return 3;
    case RecipientRole::manager:
      return 4;
    case RecipientRole::admin:
      return 5;
  }
  return 0;
}

QList<RecipientRole> allRecipientRoles() {
  return {RecipientRole::rider, RecipientRole::captain, RecipientRole::ds,
          RecipientRole::coach, RecipientRole::manager, RecipientRole::admin};
}

// A DS of team Alpha reads "DS · Alpha"; without a team name it is "DS", and with neither part the
// line is empty.
QString Recipient::line() const {
  QStringList parts;
  if (role) parts << recipientRoleLabel(*role);
  if (teamName && !teamName->isEmpty()) parts << *teamName;
  return parts.join(QStringLiteral(" · "));
}

// Pieces may be found in different fields and inside words: "cap alp" finds a captain of team
// Alpha.
bool Recipient::matches(const QString& query) const {
  const QString q = query.trimmed().toLower();
  if (q.isEmpty()) return true;
  // The number must be the whole query: "123" does not find the Zwift ID 1234.
  if (zwiftId && QString::number(*zwiftId) == q) return true;
  QStringList hay{name};
  for (const auto& part : {teamName, teamTag, division})
    if (part) hay << *part;
  if (role) hay << recipientRoleLabel(*role) << recipientRoleName(*role);
  if (competition == u"zrl" || competition == u"league") hay << *competition;
  // The fields are joined by a space and a piece holds no whitespace, so a piece cannot match
  // across the border of two fields.
  const QString haystack = hay.join(QLatin1Char(' ')).toLower();
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList pieces = q.split(spaces, Qt::SkipEmptyParts);
  return std::all_of(pieces.begin(), pieces.end(), [&](const QString& p) { return haystack.contains(p); });
}

QJsonObject Recipient::toJson() const {
  QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
  if (avatarUrl) o.insert(QStringLiteral("avatar_url"), *avatarUrl);
  if (teamName) o.insert(QStringLiteral("team_name"), *teamName);
  return o;
}

// Lets an id be stored as text or as a number: 42 becomes "42". Null, a missing value, an array or
// an object becomes empty text, which fromJson refuses as an id.
static QString asText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) {
    const double d = v.toDouble();
    // A whole number is written without a fraction, as the backend wrote it.
    if (d == static_cast<double>(static_cast<qint64>(d)) && std::abs(d) < 9.0e15)
      return QString::number(static_cast<qint64>(d));
    return QString::number(d);
  }
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

std::optional<Recipient> Recipient::fromJson(const QJsonObject& json) {
  Recipient r;
  r.id = asText(json.value(QStringLiteral("id")));
  if (r.id.isEmpty()) return std::nullopt;
  const QJsonValue name = json.value(QStringLiteral("name"));
  r.name = name.isString() ? name.toString() : QStringLiteral("Rider");
  const QJsonValue avatar = json.value(QStringLiteral("avatar_url"));
  if (avatar.isString()) r.avatarUrl = avatar.toString();
  const QJsonValue team = json.value(QStringLiteral("team_name"));
  if (team.isString()) r.teamName = team.toString();
  return r;
}

// With own team t1 and recentIds [b, a], the riders a, b and d of other teams and c of t1 come out
// as c, b, a, d. A recent rider of the own team stays in the first group.
QList<Recipient> rankRecipients(const QList<Recipient>& recipients, const std::optional<QString>& teamId,
                                const QStringList& recentIds) {
  struct Ranked {
    int group;
    qsizetype recency;
    QString key;
    // Points into the caller's list, which must stay unchanged until the copies are made below.
    const Recipient* r;
  };
  QList<Ranked> ranked;
  ranked.reserve(recipients.size());
  for (const Recipient& r : recipients) {
    const qsizetype at = recentIds.indexOf(r.id);
    // The test of teamId comes first because two absent ids compare equal: without it, a user with
    // no team would get every teamless rider as a team mate.
    const int group = (teamId && r.teamId == teamId) ? 0 : at >= 0 ? 1 : 2;
    ranked.append({group, group == 1 ? at : 0, r.name.toLower(), &r});
  }
  // The sort is stable, so riders of one group with the same lower-cased name keep their input
  // order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.group == 1) return a.recency < b.recency;
    return a.key < b.key;
  });
  QList<Recipient> out;
  out.reserve(ranked.size());
  for (const Ranked& x : ranked) out.append(*x.r);
  return out;
}

}  // namespace qor
