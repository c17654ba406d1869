/*
 * Builds a heap-allocated popup menu in which each entry holds its own copy of the callback and
 * its role, so a choice still works after the function has returned.
 */
#include "app/features/lineup_board/views/role_picker.h"

#include <QMenu>

namespace qor {

void showRolePicker(QWidget* context, QPoint at, std::optional<RaceRole> current,
                    std::function<void(std::optional<RaceRole>)> chosen) {
  auto* menu = new QMenu(context);
  menu->setObjectName(QStringLiteral("role-menu"));
  // popup() returns while the menu is still open, so the menu must outlive this call and delete
  // itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto add = [&](const QString& label, const QString& key, std::optional<RaceRole> role) {
    QAction* action = menu->addAction(label);
    action->setObjectName(QStringLiteral("role-menu-") + key);
    action->setCheckable(true);
    action->setChecked(current == role);
    QObject::connect(action, &QAction::triggered, menu, [chosen, role] { chosen(role); });
  };
  add(QStringLiteral("No role"), QStringLiteral("none"), std::nullopt);
  for (RaceRole role : kRaceRoles) add(raceRoleLabel(role), raceRoleKey(role), role);
  menu->popup(at);
}

}  // namespace qor
