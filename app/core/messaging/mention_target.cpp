/*
 * Builds the entries of the pick list and decides which of them fit the typed text. Groups come
 * from a fixed list and riders from database rows, but both end up as the same struct, so matches
 * and the callers can treat them alike. A rider's handle is made by mentionSlug, and matches
 * compares against that handle as well as the name.
 */
#include "app/core/messaging/mention_target.h"

namespace qor {

// inRun lets a run of other characters add just one "_": "J.-P. Roux" gives "j_p_roux". A name
// without a-z or 0-9 gives an empty slug.
QString mentionSlug(const QString& name) {
  QString slug;
  bool inRun = false;
  for (const QChar c : name.trimmed().toLower()) {
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
      slug.append(c);
      inRun = false;
    } else if (!inRun) {
      slug.append(u'_');
      inRun = true;
    }
  }
  while (slug.startsWith(u'_')) slug.remove(0, 1);
  while (slug.endsWith(u'_')) slug.chop(1);
  return slug;
}

bool MentionTarget::matches(const QString& query) const {
  if (query.isEmpty()) return true;
  const QString q = query.toLower();
  const QString name = displayName.toLower();
  const QString bare = handle.startsWith(u'@') ? handle.mid(1).toLower() : handle.toLower();
  if (name.startsWith(q) || bare.startsWith(q)) return true;
  // The looser test is for riders: "ber" finds "Anna Berg", but "tains" does not find the group
  // Captains.
  return !isGroup && name.contains(q);
}

const QList<MentionTarget>& MentionTarget::groups() {
  // Built once, on first use. Each word is also in mentionRoleWords, which is what makes
  // encodeMentions store it as a role.
  static const QList<MentionTarget> list = [] {
    auto group = [](const char* word, const char* name, const char* description, const char* icon) {
      MentionTarget t;
      t.id = QString::fromUtf8(word);
      t.displayName = QString::fromUtf8(name);
      t.description = QString::fromUtf8(description);
      t.handle = u'@' + t.id;
      t.isGroup = true;
      t.mentionValue = t.id;
      t.icon = QString::fromUtf8(icon);
      return t;
    };
    return QList<MentionTarget>{
        group("team", "Team", "Everyone on your team", "shield"),
        group("captains", "Captains", "Captains and vice-captains", "star"),
        group("management", "Management", "Owners, managers, staff", "badge"),
        group("riders", "Riders", "Active racing roster", "directions_bike"),
        group("everyone", "Everyone", "Notify all conversation members", "groups"),
    };
  }();
  return list;
}

std::optional<MentionTarget> MentionTarget::rider(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("id"));
  const QJsonValue name = row.value(QStringLiteral("display_name"));
  if (!id.isString() || id.toString().isEmpty() || !name.isString() || name.toString().trimmed().isEmpty())
    return std::nullopt;
  MentionTarget t;
  t.id = id.toString();
  t.displayName = name.toString().trimmed();
  t.handle = u'@' + mentionSlug(t.displayName);
  t.mentionValue = t.id;
  t.icon = QStringLiteral("person");
  const QJsonValue avatar = row.value(QStringLiteral("avatar_url"));
  // A null or missing avatar leaves avatarUrl unset and does not reject the rider.
  if (avatar.isString()) t.avatarUrl = avatar.toString();
  return t;
}

}  // namespace qor
