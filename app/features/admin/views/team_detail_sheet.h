#pragma once

#include "app/core/roles/team_roles.h"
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

class QorModal;

// The explanatory line of a team-role change.
QString adminTeamRoleChangeMessage(const QString& displayName, const QString& role, bool grant);

// The header square's letters: the first three characters a reader sees of
// the tag, or of the name without one, in upper case.
QString adminTeamMonogram(const AdminTeamRow& row);

struct OwnershipTransfer {
  QString newOwnerId;
  QString reason;
};

// Asks for the new owner's rider id ("transfer-owner-id") and the reason.
QCoro::Task<std::optional<OwnershipTransfer>> showTransferOwnershipDialog(QWidget* context);

// A league admin's sheet for one team: facts, roster with team roles,
// treasury, and the per-team actions. One action at a time: from a tap until
// its reload has ended the sheet's actions are disabled.
class TeamDetailSheet : public AdminDetailSheet {
  Q_OBJECT
 public:
  TeamDetailSheet(QorModal& modal, AdminTeamRow row);
  ~TeamDetailSheet() override;

  static QCoro::Task<> show(QWidget* context, AdminTeamRow row);

 protected:
  QCoro::Task<> read(LoadTicket ticket) override;
  QWidget* header() override;
  std::vector<QWidget*> sections() override;

 private:
  static QCoro::Task<> load(QPointer<TeamDetailSheet> self, LoadTicket ticket);
  static QCoro::Task<> toggleTeamRole(QPointer<TeamDetailSheet> self, QString riderId, QString name, QString role,
                                      bool grant);
  static QCoro::Task<> removeRider(QPointer<TeamDetailSheet> self, QString rosterRowId, QString name);
  static QCoro::Task<> grantTeamCredits(QPointer<TeamDetailSheet> self);
  static QCoro::Task<> transferOwnership(QPointer<TeamDetailSheet> self);
  static QCoro::Task<> changeDivision(QPointer<TeamDetailSheet> self, std::optional<QString> current);
  static QCoro::Task<> consoleFlow(QPointer<TeamDetailSheet> self, int which);

  void openRiderMenu(const QJsonObject& rosterRow, QWidget* anchor);
  bool adminFlag() const;

  QWidget* infoSection();
  QWidget* rosterSection();
  QWidget* treasurySection();
  QWidget* dangerSection();

  QPointer<QorModal> modal_;
  AdminTeamRow row_;
  std::optional<QJsonObject> detail_;
  QList<QJsonObject> roster_;
  TeamRolesByRider rolesByRider_;
  std::optional<qint64> balance_;
  QList<QJsonObject> ledger_;
};

}  // namespace qor

Q_DECLARE_METATYPE(qor::OwnershipTransfer)
