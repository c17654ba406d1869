#pragma once

#include "app/core/navigation/app_mode.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/team/team_context.h"
#include "app/core/shell/shell_actions.h"
#include "app/core/shell/shell_nav_parts.h"
#include "lib/base/clock.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace qor {

class ShellNavScroll;

// The shell's navigation column: 240 px wide with labels, or 60 px with
// icons and tooltips. Header (logo, mode switch, search "shell-sidebar-search"
// while a global search is installed, collapse "shell-sidebar-collapse"), in
// the wide form the season bar, the mode's top tiles and sections
// ("shell-side-<route>"; in admin mode the view-as controls first) in a list
// that scrolls ("shell-sidebar-list"), in the wide form the version and
// sponsor lines, and the user footer. Object name "shell-sidebar".
//
// It stays while the location changes: refresh() moves the active tile and
// builds again only the parts whose content changed (everything when the
// mode or the form changes), so the list keeps its scroll position and the
// focus; the tile that becomes active is scrolled into view.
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
  AppMode mode() const { return mode_; }
  // Brings the sidebar up to date for the mode, form and location in place.
  void refresh(AppMode mode, bool extended, const QString& location);
  // After a palette, accent or season change: what holds colours of its own
  // is built again or recoloured; the list keeps its place.
  void restyle();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the list shows: the view-as controls, the top items, the sections
  // with the items that pass for the current context.
  struct NavSpec {
    bool viewAs = false;
    QList<NavItem> top;
    QList<NavSection> sections;
    bool operator==(const NavSpec&) const = default;
  };
  NavSpec navSpecNow() const;
  QStringList headerKeyNow() const;
  QStringList footerKeyNow() const;

  void build();
  void replaceHeader();
  void replaceFooter();
  // Puts `next` where `part` is in the column, keeping the focus by name.
  void replacePart(QPointer<QWidget>& part, QWidget* next);
  void fillNavList();
  void showLocation();
  void fixTabOrder();
  QWidget* header();
  QWidget* footer();
  QWidget* tile(const NavItem& item, bool badge);

  AppMode mode_;
  bool extended_;
  QString location_;
  ShellActions actions_;
  QWidget* content_ = nullptr;
  QPointer<QWidget> header_;
  QPointer<QWidget> footer_;
  QPointer<QWidget> navSlot_;
  ShellNavScroll* navScroll_ = nullptr;
  QWidget* navList_ = nullptr;
  QList<NavTile> tiles_;
  QList<QPointer<QLabel>> mutedLabels_;
  QPointer<QWidget> activeTile_;
  NavSpec navSpec_;
  QStringList headerKey_;
  QStringList footerKey_;
  bool revealed_ = false;
  TimerHandle reveal_;
};

}  // namespace qor
