#pragma once

#include "app/features/admin/admin_api.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

struct AdminSearchRider {
  QString riderId;
  QString name;
  std::optional<QString> subtitle;
};

struct AdminTool {
  QString label;
  QString section;
  QString part;
  QString keywords;
  char16_t icon = 0;
};

// What the console search answers: a rider, a team or a tool.
struct AdminSearchPick {
  enum class Kind { rider, team, tool } kind = Kind::tool;
  QString riderId;
  QString riderName;
  AdminTeamRow team;
  QString section;
  QString part;
};

// The console's tools in catalogue order.
const QList<AdminTool>& adminToolCatalogue();
// The tools every word of the query occurs in (label and keywords, lower
// case, a word may be part of a longer one), in catalogue order.
QList<AdminTool> matchAdminTools(const QString& query);
// The first 8 riders whose name holds the query, and the first 8 teams whose
// name or tag holds it; none below 2 characters. The query is lower case.
QList<AdminSearchRider> matchAdminRiders(const QList<AdminSearchRider>& riders, const QString& query);
QList<AdminTeamRow> matchAdminTeams(const QList<AdminTeamRow>& teams, const QString& query);

// The search sheet's content: the field ["admin-search-field"] over the
// groups TOOLS, RIDERS and TEAMS, or "Nothing found." ["admin-search-none"].
class AdminSearchSheet : public QWidget {
  Q_OBJECT
 public:
  AdminSearchSheet(QList<AdminSearchRider> riders, QList<AdminTeamRow> teams, QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }

 Q_SIGNALS:
  void picked(const qor::AdminSearchPick& pick);

 private:
  void rebuild();

  QList<AdminSearchRider> riders_;
  QList<AdminTeamRow> teams_;
  QLineEdit* field_ = nullptr;
  QVBoxLayout* results_ = nullptr;
};

// Opens the search in a bottom sheet; the pick, or nothing when dismissed.
QCoro::Task<std::optional<AdminSearchPick>> showAdminConsoleSearch(QWidget* context, QList<AdminSearchRider> riders,
                                                                   QList<AdminTeamRow> teams);

}  // namespace qor
