#pragma once

#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_console_parts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qor {

class AdminTabsState;

// The teams after the scope ("all", "league": in the League, "manager":
// outside it; anything else: all) and the search text (name, tag or owner,
// any case), in the loaded order.
QList<AdminTeamRow> filterAdminTeams(const QList<AdminTeamRow>& teams, const QString& scope, const QString& query);
// The League status as the team card says it.
QString adminTeamStatusText(const QString& leagueStatus);
// The card's second line: status, division and tier, owner, points.
QString adminTeamCardLine(const AdminTeamRow& team);

// Every team, in the League or outside it, under a search field and the
// scope chips; a card opens the admin team sheet.
class TeamsTab : public QWidget {
  Q_OBJECT
 public:
  explicit TeamsTab(const AdminPartContext& context, QWidget* parent = nullptr);

  static QCoro::Task<> loadTeams(QPointer<AdminTabsState> state);

 private:
  void rebuild();
  QWidget* tile(const AdminTeamRow& team);

  AdminTabsState* state_;
  QLineEdit* search_ = nullptr;
  QLabel* count_ = nullptr;
  QWidget* chips_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
