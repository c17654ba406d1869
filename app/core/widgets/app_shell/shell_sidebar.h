#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/shell_nav_tables.h"
#include "app/core/team/team_context.h"
#include "app/core/widgets/app_shell/shell_actions.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The footer's name rules: the team context's display name, else the part
// of the e-mail before "@", else "Rider"; initials from the first and last
// word, else the first two characters; the role line by staff and team.
QString sidebarUserName(const std::optional<TeamContext>& context, const std::optional<QString>& email);
QString sidebarInitials(const QString& name);
QString sidebarRoleLine(const std::optional<TeamContext>& context, bool viewAsRider);
QString sidebarVersionStamp();

// The shell's navigation column: 240 px wide with labels, or 60 px with
// icons and tooltips. Header (logo, mode switch, search "shell-sidebar-search",
// collapse "shell-sidebar-collapse"), the mode's top tiles and sections
// ("shell-side-<route>"), the version line and the user footer. Object name
// "shell-sidebar".
class ShellSidebar : public QWidget {
  Q_OBJECT
 public:
  ShellSidebar(AppMode mode, bool extended, QString location, ShellActions actions, QWidget* parent = nullptr);

  bool isExtended() const { return extended_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* header();
  QWidget* navList();
  QWidget* footer();
  QWidget* tile(const NavItem& item, bool badge);

  AppMode mode_;
  bool extended_;
  QString location_;
  ShellActions actions_;
};

}  // namespace qor
