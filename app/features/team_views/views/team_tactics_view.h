#pragma once

#include "app/features/team_views/models/team_tactics.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QScrollArea;

namespace qor {

class TeamViewsApi;
class UnsavedChangesGuard;

// The team's default tactics tab: staff with the edit right change and save
// the standing plan and the riders' default roles, the read right reads
// them, anyone else sees their own default role. Loads are numbered (only
// the newest applies); a save is based on the "updated_at" text exactly as
// the backend sent it, and a stale save keeps the edits and offers a reload.
// Its state lives while the tab is out of sight. Key of its parts "tactics-…".
class TeamTacticsView : public QWidget {
  Q_OBJECT
 public:
  explicit TeamTacticsView(QString teamId, TeamViewsApi* api = nullptr, QWidget* parent = nullptr);

  // Another team: nothing of the old team's tactics or edits is kept.
  void setTeamId(const QString& teamId);
  QCoro::Task<> load();
  QCoro::Task<> save();

  const QString& teamId() const { return teamId_; }
  const std::optional<TeamTactics>& tactics() const { return tactics_; }
  const RacePlan& workingPlan() const { return plan_; }
  const RiderRoles& workingRoles() const { return roles_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  bool stale() const { return stale_; }
  bool dirty() const;
  const std::optional<QString>& errorLine() const { return errorLine_; }
  const std::optional<QString>& message() const { return message_; }
  UnsavedChangesGuard* guard() const { return guard_; }

  // The edits the controls make (also reached by the tests through the controls).
  void editDial(PlanDial dial, std::optional<int> step);
  void editRole(const QString& riderId, std::optional<RaceRole> role);
  void editBriefing();
  void editInstruction(RaceRole role);

 private:
  TeamViewsApi& api() const;
  void take(const std::optional<TeamTactics>& tactics);
  void edit(RacePlan plan);
  void render();
  QWidget* buildContent();
  QWidget* editor();
  QWidget* readOnly();
  QWidget* riderCard();
  QWidget* rosterRows(bool editable);
  static QCoro::Task<> quietReread(QPointer<TeamTacticsView> self, QString sent);

  QString teamId_;
  TeamViewsApi* api_;
  std::optional<TeamTactics> tactics_;
  std::exception_ptr loadError_;
  bool loading_ = true;
  RacePlan plan_;
  RiderRoles roles_;
  QString baseline_;
  bool saving_ = false;
  std::optional<QString> errorLine_;
  std::optional<QString> message_;
  bool stale_ = false;
  LoadTickets loads_;
  UnsavedChangesGuard* guard_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
