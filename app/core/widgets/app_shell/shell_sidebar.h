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
// collapse "shell-sidebar-collapse"), in the wide form the season bar, the
// mode's top tiles and sections ("shell-side-<route>"; in admin mode the
// view-as controls first), in the wide form the version and sponsor lines,
// and the user footer. Object name "shell-sidebar".
//
// The content keeps the width of its form while the sidebar itself may be
// narrower (the shell animates the width between the forms): what does not
// fit is clipped at the right edge, and the background fills the width the
// sidebar has.
class ShellSidebar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideWidth = 240;
  static constexpr int kNarrowWidth = 60;
  static int formWidth(bool extended) { return extended ? kWideWidth : kNarrowWidth; }

  ShellSidebar(AppMode mode, bool extended, QString location, ShellActions actions, QWidget* parent = nullptr);

  bool isExtended() const { return extended_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* header();
  QWidget* navList();
  QWidget* tile(const NavItem& item, bool badge);

  AppMode mode_;
  bool extended_;
  QString location_;
  ShellActions actions_;
  QWidget* content_;
};

}  // namespace qor
