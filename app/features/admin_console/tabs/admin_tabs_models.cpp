/*
 * Turns JSON rows into news articles and tracker tasks, and derives what the parts show from them:
 * previews, priority colours, letters and ranks, and the tasks grouped by assignee. Parsing
 * doesn't fail on a missing field but falls back to a default. Grouping relies on the parsed
 * assignee, state and priority.
 */
#include "app/features/admin_console/tabs/admin_tabs_models.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/graphemes.h"

#include <QMap>

#include <algorithm>

namespace qor {

namespace {

// The fallback stands in only for a missing or null field; an empty string is kept as it is. Going
// through QVariant turns a number into text too, so 7 becomes "7".
QString textOr(const QJsonObject& row, const char* key, const QString& fallback) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (v.isNull() || v.isUndefined()) return fallback;
  const QString t = v.toVariant().toString();
  return t;
}

}  // namespace

NewsArticle NewsArticle::fromJson(const QJsonObject& row) {
  NewsArticle a;
  a.id = row.value(u"id").toVariant().toString();
  a.title = textOr(row, "title", {});
  a.category = textOr(row, "category", QStringLiteral("LEAGUE UPDATE"));
  a.body = textOr(row, "body", {});
  // A missing or unreadable time leaves publishedAt empty instead of holding an invalid date.
  const QDateTime at = QDateTime::fromString(row.value(u"published_at").toString(), Qt::ISODateWithMs);
  if (at.isValid()) a.publishedAt = at.toLocalTime();
  return a;
}

const QStringList& newsCategories() {
  static const QStringList categories = {QStringLiteral("RACE REPORT"), QStringLiteral("STAGE UPDATE"),
                                         QStringLiteral("TRANSFER WINDOW"), QStringLiteral("LEAGUE UPDATE"),
                                         QStringLiteral("ANNOUNCEMENT")};
  return categories;
}

// size() counts UTF-16 units, which are never fewer than the graphemes, so a short body skips the
// slower count. A body of 120 units that form 90 graphemes comes back whole; one of 101 graphemes
// is cut to 100 plus the ellipsis.
QString newsPreview(const QString& body) {
  // Characters a reader sees: an emoji or an accented letter at the cut goes whole.
  if (body.size() <= 100 || graphemeCount(body) <= 100) return body;
  return firstGraphemes(body, 100) + QStringLiteral("\u2026");
}

PlaneTask PlaneTask::fromJson(const QJsonObject& row) {
  PlaneTask t;
  t.identifier = textOr(row, "identifier", {});
  t.title = textOr(row, "title", {});
  t.priority = textOr(row, "priority", QStringLiteral("none"));
  t.stateGroup = textOr(row, "state_group", QStringLiteral("backlog"));
  t.projectName = textOr(row, "project_name", {});
  // An empty name counts as no assignee, so the task lands under "Unassigned" and not in a group
  // without a name.
  const QJsonValue a = row.value(u"assignee_name");
  if (a.isString() && !a.toString().isEmpty()) t.assigneeName = a.toString();
  return t;
}

QColor planePriorityColor(const QString& priority) {
  if (priority == u"urgent") return QorColors::error();
  if (priority == u"high") return QorColors::warning();
  if (priority == u"medium") return QorColors::accent();
  return QorColors::textMuted();
}

QString planePriorityLetter(const QString& priority) {
  return priority.isEmpty() ? QStringLiteral("N") : priority.left(1).toUpper();
}

int planePriorityRank(const QString& priority) {
  static const QStringList ranked = {QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("medium"),
                                     QStringLiteral("low")};
  // The match is exact and case-sensitive: "high" gives 1, while "High" is not found (-1) and
  // gives 4, the size of the list.
  const qsizetype at = ranked.indexOf(priority);
  return at < 0 ? int(ranked.size()) : int(at);
}

QList<PlaneTaskGroup> groupPlaneTasks(const QList<PlaneTask>& tasks) {
  // Upper case sorts before lower case here, so "Zoe" comes before "anna".
  QMap<QString, QList<PlaneTask>> named;  // QString's order: plain character codes
  QList<PlaneTask> unassigned;
  for (const PlaneTask& t : tasks) {
    if (t.assigneeName) named[*t.assigneeName].append(t);
    else unassigned.append(t);
  }
  // The backend orders "priority" by its text (high, low, medium, none,
  // urgent): the rank is set here.
  const auto activeFirst = [](QList<PlaneTask> list) {
    // Being active outweighs priority: a started "low" task stands before an "urgent" one in the
    // backlog. The sort must be stable, or tasks of equal rank would lose their load order.
    std::stable_sort(list.begin(), list.end(), [](const PlaneTask& a, const PlaneTask& b) {
      if (a.active() != b.active()) return a.active();
      return planePriorityRank(a.priority) < planePriorityRank(b.priority);
    });
    return list;
  };
  QList<PlaneTaskGroup> groups;
  for (auto it = named.cbegin(); it != named.cend(); ++it) groups.append({it.key(), activeFirst(it.value()), false});
  // The flag tells this group from that of an assignee whose name really is "Unassigned".
  if (!unassigned.isEmpty()) groups.append({QStringLiteral("Unassigned"), activeFirst(unassigned), true});
  return groups;
}

}  // namespace qor
