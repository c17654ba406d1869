/*
 * Folds database-style role rows and a separately given owner into one sorted list of staff. Rows
 * are first gathered per rider id in a hash, with a list beside it that remembers the order of
 * first appearance. The owner is merged in next, then each person's roles are sorted, and finally
 * the people.
 */
#include "app/features/staff/models/staff_member.h"

#include "app/features/staff/models/staff_roles.h"

#include <algorithm>

namespace qor {

namespace {

struct Acc {
  QString displayName;
  std::optional<QString> avatarUrl;
  QStringList roles;  // insertion order, each once
};

// A missing, non-string or blank name gives "Unknown", which aggregateStaff later compares
// against.
QString nameOf(const QJsonObject& profile) {
  const QJsonValue name = profile.value(u"display_name");
  if (name.isString() && !name.toString().trimmed().isEmpty()) return name.toString().trimmed();
  return QStringLiteral("Unknown");
}

Acc accFrom(const QJsonObject& profile) {
  Acc acc;
  acc.displayName = nameOf(profile);
  const QJsonValue avatar = profile.value(u"avatar_url");
  if (avatar.isString()) acc.avatarUrl = avatar.toString();
  return acc;
}

}  // namespace

QList<StaffMember> aggregateStaff(const std::optional<QString>& ownerId, const std::optional<QJsonObject>& ownerProfile,
                                  const QList<QJsonObject>& rows) {
  QStringList order;
  QHash<QString, Acc> accs;
  for (const QJsonObject& row : rows) {
    const QJsonValue rider = row.value(u"rider_id");
    if (!rider.isString()) continue;
    const QString role = row.value(u"role").toString();
    // Skipped before the person is inserted, so somebody whose rows are all "rider" never enters
    // the list.
    if (role.isEmpty() || role == u"rider") continue;
    const QString id = rider.toString();
    // The first accepted row supplies name and avatar; later rows of the same rider add only
    // roles.
    if (!accs.contains(id)) {
      accs.insert(id, accFrom(row.value(u"riders").toObject()));
      order.append(id);
    }
    Acc& acc = accs[id];
    if (!acc.roles.contains(role)) acc.roles.append(role);
  }
  if (ownerId) {
    const QJsonObject profile = ownerProfile.value_or(QJsonObject());
    if (!accs.contains(*ownerId)) {
      accs.insert(*ownerId, accFrom(profile));
      order.append(*ownerId);
    }
    Acc& owner = accs[*ownerId];
    // A name found in the role rows wins; the owner's profile only replaces "Unknown".
    if (owner.displayName == u"Unknown" && nameOf(profile) != u"Unknown") owner.displayName = nameOf(profile);
  }
  QList<StaffMember> members;
  for (const QString& id : std::as_const(order)) {
    Acc acc = accs.value(id);
    // Sorting comes before "owner" is prepended. An owner with rows captain and manager ends as
    // owner, manager, captain, so primaryRole() is "owner".
    std::stable_sort(acc.roles.begin(), acc.roles.end(),
                     [](const QString& a, const QString& b) { return staffRoleRank(a) < staffRoleRank(b); });
    const bool owner = ownerId && id == *ownerId;
    if (owner) acc.roles.prepend(QStringLiteral("owner"));
    members.append(StaffMember{id, acc.displayName, acc.avatarUrl, acc.roles, owner});
  }
  // People who tie on rank and name keep the order in which they were first met, which is why the
  // ids were kept in a list and not read from the hash.
  std::stable_sort(members.begin(), members.end(), [](const StaffMember& a, const StaffMember& b) {
    if (a.isOwner != b.isOwner) return a.isOwner;
    const int ra = staffRoleRank(a.primaryRole());
    const int rb = staffRoleRank(b.primaryRole());
    if (ra != rb) return ra < rb;
    return a.displayName.toLower() < b.displayName.toLower();
  });
  return members;
}

}  // namespace qor
