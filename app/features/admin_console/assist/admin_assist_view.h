#pragma once

#include "app/core/moderation/admin_console_flows.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

class AdminReasonField;
class AssistLineupTool;
class AssistValues;
struct AssistLogInputs;

// Acting for one rider or one team, the way their own buttons do it, with
// the admin's reason (and a support ticket id) logged with every action
// ["admin-assist"]. For league admins and support admins only; support
// admins cannot open the kit designer nor touch league line-ups.
// Picking another rider or team starts afresh: its reason, ticket and every
// form's values are emptied, so nothing typed for one is logged with another.
class AdminAssistView : public QWidget {
  Q_OBJECT
 public:
  AdminAssistView(std::optional<PickedRider> rider = std::nullopt, std::optional<PickedTeam> team = std::nullopt,
                  QWidget* parent = nullptr);
  ~AdminAssistView() override;

  bool allowed() const { return allowed_; }
  bool leagueAdmin() const { return leagueAdmin_; }
  bool teamMode() const { return teamMode_; }
  const std::optional<PickedRider>& rider() const { return rider_; }
  const std::optional<PickedTeam>& team() const { return team_; }
  const std::optional<QJsonObject>& answer() const { return answer_; }
  std::exception_ptr loadFailure() const { return failure_; }
  int loadsStarted() const { return sequence_; }
  bool loading() const { return loading_; }
  AdminReasonField* reasonField() const { return reason_; }
  QLineEdit* ticketField() const { return ticket_; }

  // The subject as the pickers set it.
  void setRider(const PickedRider& rider);
  void setTeam(const PickedTeam& team);
  void setTeamMode(bool team);
  QCoro::Task<> load();
  // The one way an action reaches the backend: refused without a reason;
  // nothing when refused or failed.
  QCoro::Task<std::optional<QJsonObject>> runAction(QString action, QJsonObject args, bool check = false,
                                                    std::optional<QString> teamOverride = std::nullopt);

 private:
  static QCoro::Task<> runLoad(QPointer<AdminAssistView> self);
  // The pickers of the head: the one picked becomes the subject.
  static QCoro::Task<> askForRider(QPointer<AdminAssistView> self);
  static QCoro::Task<> askForTeam(QPointer<AdminAssistView> self);
  void startAfresh();
  void rebuildHead();
  void rebuildSubject();
  void rebuildSummary();
  QWidget* riderSummary() const;
  QWidget* teamSummary() const;
  QList<QWidget*> riderActions();
  QList<QWidget*> teamActions();
  // The forms' run actions: each takes what it needs by value and does
  // nothing more once the view has gone.
  // Runs `action` with `args` (nothing without them).
  static QCoro::Task<> send(QPointer<AdminAssistView> self, QString action, std::optional<QJsonObject> args, bool dry,
                            std::optional<QString> teamOverride = std::nullopt);
  static QCoro::Task<> authMail(QPointer<AdminAssistView> self, bool signUp);
  static QCoro::Task<> openKitDesigner(QPointer<AdminAssistView> self, QString teamId);
  static QCoro::Task<> showInvite(QPointer<AdminAssistView> self, QString teamName, AssistValues values, bool dry);
  // Without a written reason an action runs bare, which refuses with the
  // missing reason's message: true then (or when the view is gone), and the
  // caller stops.
  static QCoro::Task<bool> refusedForReason(QPointer<AdminAssistView> self, QString action);
  static QCoro::Task<> openZrlRounds(QPointer<AdminAssistView> self, QString teamId);
  static QCoro::Task<> openTactics(QPointer<AdminAssistView> self, QString teamId, QString teamName);
  // The reason and ticket the team's own editors log, read when they save.
  static AssistLogInputs logInputs(QPointer<AdminAssistView> self);
  QString trimmedReason() const;

  bool allowed_ = false;
  bool leagueAdmin_ = false;
  std::optional<PickedRider> rider_;
  std::optional<PickedTeam> team_;
  bool teamMode_ = false;
  std::optional<QJsonObject> answer_;
  std::exception_ptr failure_;
  int sequence_ = 0;
  bool loading_ = false;

  AdminReasonField* reason_ = nullptr;
  QLineEdit* ticket_ = nullptr;
  QVBoxLayout* head_ = nullptr;
  QVBoxLayout* subject_ = nullptr;
  QVBoxLayout* summary_ = nullptr;
  QPointer<AssistLineupTool> lineup_;
};

// The assist page for a rider or a team, as the user and team sheets open it.
QCoro::Task<> openAssistPage(QWidget* context, std::optional<PickedRider> rider, std::optional<PickedTeam> team);

// What a dry run would do, in a learn-more sheet.
QCoro::Task<> showAdminAssistPreview(QWidget* context, QString actingAs, QString summary);

}  // namespace qor
