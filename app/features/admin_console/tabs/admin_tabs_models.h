#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// A league news article, read from "qor_news".
struct NewsArticle {
  QString id;
  QString title;
  QString category = QStringLiteral("LEAGUE UPDATE");
  QString body;
  std::optional<QDateTime> publishedAt;

  static NewsArticle fromJson(const QJsonObject& row);
};

// The categories in the order the compose sheet offers them.
const QStringList& newsCategories();
// (The label colour of a category is the news list's, newsCategoryColor.)
// The body up to 100 characters, else its first 100 and "…".
QString newsPreview(const QString& body);

// A task of the ticket tracker, mirrored into "plane_tasks".
struct PlaneTask {
  QString identifier;
  QString title;
  QString priority = QStringLiteral("none");
  QString stateGroup = QStringLiteral("backlog");
  QString projectName;
  std::optional<QString> assigneeName;

  static PlaneTask fromJson(const QJsonObject& row);
  bool active() const { return stateGroup == u"started"; }
  bool waiting() const { return stateGroup == u"unstarted"; }
};

QColor planePriorityColor(const QString& priority);
// The priority's first letter upper-cased ("N" for an empty one).
QString planePriorityLetter(const QString& priority);

// Where a priority stands, most pressing first: urgent 0, high 1, medium 2,
// low 3, and 4 for "none" or anything else.
int planePriorityRank(const QString& priority);

// The tasks by assignee: names in plain character order, "Unassigned" last;
// inside a group the active tasks first, each part by priority rank and, at
// one rank, in load order.
struct PlaneTaskGroup {
  QString name;
  QList<PlaneTask> tasks;
  bool unassigned = false;
};
QList<PlaneTaskGroup> groupPlaneTasks(const QList<PlaneTask>& tasks);

}  // namespace qor
