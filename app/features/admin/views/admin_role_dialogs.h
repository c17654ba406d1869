#pragma once

#include "app/features/admin/services/admin_service.h"

#include <QJsonObject>
#include <QMetaType>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the add-role dialog hands back.
struct AddRoleResult {
  QString reason;
  QString role;
  std::optional<QString> scopeId;
  QString scopeType;
};

struct BanChoice {
  QString reason;  // trimmed; may be empty
  bool release = false;
};

// The scope a role key is granted in: "division" for "division_lead",
// "team" for a team role, "league" for everything else.
QString adminRoleScope(const QString& role);

// The role keys the add-role dialog offers, in order.
QStringList adminOfferedRoles(bool editingSelf, bool hasTeam, bool viewerIsAdmin);

// An option's label: "Captain (team)", "Division lead (division)", "executive staff (league)".
QString adminRoleOptionLabel(const QString& role);

// Whether the sheet offers to remove a role row.
bool adminCanRemoveRoleRow(const QJsonObject& row, bool editingSelf, bool viewerIsAdmin);

// The add-role dialog: a role drop-down ("add-role-role"), the scope line or
// the division id field ("add-role-division"), the reason field and "Add".
QCoro::Task<std::optional<AddRoleResult>> showAddRoleDialog(QWidget* context, bool editingSelf,
                                                            std::optional<RosterTeam> team, bool viewerIsAdmin);

// The ban dialog: the reason ("ban-reason-field"), "Also release from the
// roster" ("ban-release-roster") and "Ban" ("ban-confirm").
QCoro::Task<std::optional<BanChoice>> showBanDialog(QWidget* context);

// The Zwift ID row of the user sheet, with the unclaimed results under the
// ID and the button that links them.
class ZwiftIdAdminPanel : public QWidget {
 public:
  ZwiftIdAdminPanel(std::optional<qint64> zwiftId, const QList<UnclaimedResult>& unclaimed,
                    std::function<void()> onEdit, std::function<void()> onLink, QWidget* parent = nullptr);
};

}  // namespace qor

Q_DECLARE_METATYPE(qor::AddRoleResult)
Q_DECLARE_METATYPE(qor::BanChoice)
