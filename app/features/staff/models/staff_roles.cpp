/*
 * Ranks and names staff roles, and turns the outcome of a roles save into one sentence for the
 * user. staffRolesSaveMessage joins the changes into clauses and appends a reason, which
 * staffRoleReason trims, rewords and ends with a period. Both rely on roleWord so that a role
 * reads the same way throughout a message.
 */
#include "app/features/staff/models/staff_roles.h"

#include "app/core/roles/team_roles.h"

#include <QHash>
#include <QRegularExpression>

namespace qor {

int staffRoleRank(const QString& key) {
  static const QHash<QString, int> ranks{
      {QStringLiteral("owner"), 0},
      {QStringLiteral("admin"), 5},
      {QStringLiteral("manager"), 10},
      {QStringLiteral("deputy_manager"), 11},
      {QStringLiteral("directeur_sportif"), 12},
      {QStringLiteral("coach"), 13},
      {QStringLiteral("captain"), 30},
      {QStringLiteral("vice_captain"), 31},
      {QStringLiteral("technical_staff"), 40},
      {QStringLiteral("design_staff"), 41},
      {QStringLiteral("executive_staff"), 42},
      {QStringLiteral("division_lead"), 50},
      {QStringLiteral("press"), 51},
  };
  // Unknown keys sort behind "press" (51) and tie with each other.
  return ranks.value(key, 100);
}

QString staffRoleLabel(const QString& key) {
  if (key == u"owner") return QStringLiteral("Team Principal");
  if (key == u"admin") return QStringLiteral("Team Admin");
  if (key == u"press") return QStringLiteral("Press Officer");
  return teamRoleLabel(key);
}

QString roleWord(const QString& key) {
  const QString label = staffRoleLabel(key);
  // "Team Admin" becomes "team admin", while a label already in capitals, such as "DS", is kept.
  return label == label.toUpper() ? label : label.toLower();
}

QString staffRoleRefusalText(const QString& text) {
  // Matches only a bare key at the very end of the text, with or without a period. "can assign
  // admin" becomes "can assign the Team Admin role."; running the result through again changes
  // nothing, because the spaces after "the" no longer fit the pattern.
  static const QRegularExpression pattern(QStringLiteral("can assign ([a-z_]+)\\.?\\z"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return text;
  QString out = text;
  out.replace(match.capturedStart(), match.capturedLength(),
              QStringLiteral("can assign the ") + staffRoleLabel(match.captured(1)) + QStringLiteral(" role."));
  return out;
}

QString staffRoleReason(const QString& text) {
  QString t = staffRoleRefusalText(text.trimmed());
  // The whole text must match, so a longer message that merely contains this phrase is left alone.
  // "The team has a captain already" becomes "the team already has a captain".
  static const QRegularExpression already(
      QRegularExpression::anchoredPattern(QStringLiteral("the team has (an? )?([a-z_ ]+?) already\\.?")),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = already.match(t);
  if (match.hasMatch()) {
    // The captured article includes its trailing space; without one in the text, "a " is used.
    const QString article = match.capturedLength(1) > 0 ? match.captured(1) : QStringLiteral("a ");
    t.replace(match.capturedStart(), match.capturedLength(),
              QStringLiteral("the team already has ") + article + roleWord(match.captured(2).trimmed()));
  }
  if (t.isEmpty()) return QStringLiteral("it could not be saved. Try again.");
  // The first letter is lowered only if the second is a lower case letter. "Roster is full"
  // becomes "roster is full", but a text opening with "DS" keeps its capitals.
  if (t.size() >= 2 && t.at(1).toUpper() != t.at(1)) t[0] = t.at(0).toLower();
  if (!t.endsWith(u'.')) t.append(u'.');
  return t;
}

QString staffRolesSaveMessage(const QString& name, const QList<RoleChange>& failed, const std::optional<QString>& reason,
                              const QList<RoleChange>& saved) {
  // Without failures the reason and the saved list are ignored.
  if (failed.isEmpty()) return QStringLiteral("Roles updated for ") + name;
  QStringList savedParts;
  for (const RoleChange& c : saved)
    savedParts.append(roleWord(c.role) + QString(c.on ? QStringLiteral(" given") : QStringLiteral(" removed")));
  QStringList failedParts;
  for (const RoleChange& c : failed)
    failedParts.append(c.on ? QString(QStringLiteral("couldn't make ") + name + u' ' + roleWord(c.role))
                            : QString(QStringLiteral("couldn't remove ") + roleWord(c.role) + QStringLiteral(" from ") + name));
  const QString reasonText = staffRoleReason(reason.value_or(QString()));
  const QString failedText = failedParts.join(QStringLiteral(", "));
  // A partial save names both halves, for example "Saved for X: coach given. Not saved: couldn't
  // remove captain from X — the connection was lost."
  if (!saved.isEmpty())
    return QStringLiteral("Saved for ") + name + QStringLiteral(": ") + savedParts.join(QStringLiteral(", ")) +
           QStringLiteral(". Not saved: ") + failedText + QStringLiteral(" \u2014 ") + reasonText;
  // With nothing saved the failures open the sentence, so the first letter is raised: "Couldn't
  // make X captain".
  QString lead = failedText;
  if (!lead.isEmpty()) lead[0] = lead.at(0).toUpper();
  return lead + QStringLiteral(" \u2014 ") + reasonText;
}

}  // namespace qor
