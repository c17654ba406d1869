#pragma once

#include "app/core/account/user_status_service.h"
#include "app/core/shell/shell_actions.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorModal;

// The presence labels of the picker and the footer line.
QString presenceLabel(UserPresence presence);

// The sidebar's user footer ("shell-sidebar-footer"): the avatar with the
// initials (a tap opens the account menu, "shell-account-menu"), and in the
// wide form the shown name, the role line and the presence line
// ("shell-sidebar-presence"; a tap opens the presence picker,
// "shell-presence-picker", rows "presence-option-<word>"). Rebuilt by the
// sidebar with the team context and view-as-rider; the presence line
// follows the user's presence itself.
class ShellSidebarFooter : public QWidget {
  Q_OBJECT
 public:
  ShellSidebarFooter(bool extended, ShellActions actions, QWidget* parent = nullptr);

  void openAccountMenu();
  void openPresencePicker();

 private:
  QWidget* avatar_ = nullptr;
  bool extended_;
  ShellActions actions_;
  std::optional<QString> email_;
};

}  // namespace qor
