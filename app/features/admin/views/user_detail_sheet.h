#pragma once

#include "app/features/admin/services/admin_service.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class AdminZwiftDataRow;

// A league admin's sheet for one user: profile, Zwift ID, roles, balances and
// ledger, and the per-user actions. Each action reports in the status line at
// the foot ("user-status") and re-reads the sheet; from a tap until its
// reload has ended the sheet is busy and its actions are disabled.
class UserDetailSheet : public AdminDetailSheet {
  Q_OBJECT
 public:
  explicit UserDetailSheet(AdminUserRow row, QWidget* parent = nullptr);
  ~UserDetailSheet() override;

  // Opens the sheet for the row; completes when it is closed.
  static QCoro::Task<> show(QWidget* context, AdminUserRow row);

 protected:
  QCoro::Task<> read(LoadTicket ticket) override;
  QWidget* header() override;
  std::vector<QWidget*> sections() override;
  void aboutToRebuild() override;

 private:
  static QCoro::Task<> load(QPointer<UserDetailSheet> self, LoadTicket ticket);
  static QCoro::Task<> toggleBan(QPointer<UserDetailSheet> self);
  static QCoro::Task<> resetPassword(QPointer<UserDetailSheet> self);
  static QCoro::Task<> grantCreditsDialog(QPointer<UserDetailSheet> self);
  static QCoro::Task<> addRoleDialog(QPointer<UserDetailSheet> self);
  static QCoro::Task<> removeRole(QPointer<UserDetailSheet> self, QJsonObject row);
  static QCoro::Task<> linkPastResults(QPointer<UserDetailSheet> self);
  static QCoro::Task<> editZwiftId(QPointer<UserDetailSheet> self);
  static QCoro::Task<> consoleFlow(QPointer<UserDetailSheet> self, int which);

  QWidget* profileSection();
  QWidget* rolesSection();
  QWidget* economySection();
  QWidget* accountSection();

  bool editingSelf() const;
  bool viewerIsAdmin() const;
  bool adminFlag() const;
  // Whether the profile read last holds a ban ("banned_at" set).
  bool bannedNow() const;
  std::optional<qint64> zwiftId() const;
  // Whether the rider holds the league's "support" role.

  AdminUserRow row_;
  std::optional<QJsonObject> profile_;
  QList<QJsonObject> roles_;
  std::optional<RosterTeam> team_;
  std::optional<qint64> pouch_;
  std::optional<qint64> dowry_;
  QList<QJsonObject> ledger_;
  QList<UnclaimedResult> unclaimed_;
  QPointer<AdminZwiftDataRow> zwiftData_;
};

}  // namespace qor
