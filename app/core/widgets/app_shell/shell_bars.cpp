/*
 * Builds the two compact forms of the shell's navigation, a side rail and a bottom bar, from the
 * same stacked entries. Mode, routes and location are read once in the constructors, so a new
 * location shows only in a newly built widget. Taps leave through the ShellActions callbacks. The
 * bottom bar's "More" entry opens a sheet whose rows only close it with a string; the completion
 * handler in openMore() then turns that string into a search, a mode switch or a navigation.
 */
#include "app/core/widgets/app_shell/shell_bars.h"

#include "app/core/navigation/shell_nav_tables.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/app_shell/league_credits_balance.h"
#include "app/core/widgets/app_shell/mode_switch.h"
#include "app/core/widgets/app_shell/prefetch_on_hover.h"
#include "app/core/widgets/app_shell/shell_nav_parts.h"
#include "app/core/widgets/app_shell/shell_services.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kMore = 0xe5d3, kSearch = 0xe8b6;

// Wraps a stacked face in a tap target of at least 56 by 56 px. The "active" property repeats the
// face's state on the target, where it can be read without reaching into the face. Only the mail
// route has its badge follow the mail count.
TapTarget* barEntry(const NavItem& item, QColor accent, bool active, const QString& key, std::function<void()> onTap) {
  auto* face = new NavFace(item, accent, active, NavFace::Form::stacked);
  auto* target = new TapTarget(face, std::move(onTap), item.label, item.label, 12);
  target->setObjectName(key);
  target->setProperty("active", active);
  target->setMinimumSize(56, 56);
  target->setFillsChild(true);
  if (item.route == QStringLiteral("/mail")) {
    face->badge()->followMail();
  }
  return target;
}

// Keeps the order of the routes. A route the table lacks yields a default NavItem, so the result
// is as long as the input.
QList<NavItem> barItems(const QStringList& routes) {
  QList<NavItem> items;
  for (const QString& route : routes) items.append(navItemsByRoute().value(route));
  return items;
}
}  // namespace

ShellRail::ShellRail(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("shell-rail"));
  setFixedWidth(80);
  const QColor accent = appModeColor(mode);
  const QList<NavItem> items = barItems(barRoutes);
  bool anyActive = false;
  auto* list = new QWidget;
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(4, 0, 4, 0);
  col->setSpacing(4);
  for (const NavItem& item : items) {
    const bool active = routeActiveNow(location, item.route);
    anyActive = anyActive || active;
    const QString route = item.route;
    // The handler holds its own copies of the actions and the route, because the constructor's
    // parameters are gone by the time of a tap.
    auto* entry = barEntry(item, accent, active, QStringLiteral("shell-rail-") + route,
                           [actions, route] { actions.goTo(route); });
    new PrefetchOnHover(entry, route);
    col->addWidget(entry);
  }
  col->addWidget(
      barEntry(railSearchItem(), accent, false, QStringLiteral("rail-search"), [actions] { actions.openSearch(); }));
  // Lights up when the location belongs to none of the bar routes, so the rail still marks one
  // entry. The drawer callback may be left empty; a tap then does nothing.
  col->addWidget(barEntry(railMenuItem(), accent, !anyActive, QStringLiteral("rail-menu"), [actions] {
    if (actions.openDrawer) actions.openDrawer();
  }));
  col->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The list is stretched to the viewport's height, and the stretch at its end then keeps the
  // entries at the top.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  scroll->viewport()->setAutoFillBackground(false);
  // Must follow setWidget(), which turns the list's background filling on. With either fill left
  // on, the translucent backdrop from paintEvent() would be covered.
  list->setAutoFillBackground(false);
  auto* modeSwitch =
      new ModeSwitch(true, mode, offeredModes(shellNavInputsNow()), [actions](AppMode m) { actions.switchTo(m); });
  auto* logo = new ShellLogoMark(36);
  using namespace ui;
  Column{padding(0, 12, 0, 12), gap(8), align(logo, Qt::AlignHCenter), align(modeSwitch, Qt::AlignHCenter),
         grow(scroll, 1)}
      .into(this);
}

void ShellRail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.85);
  p.fillRect(rect(), bg);
  // With the fixed width of 80 px this is the pixel column x = 79, the edge towards the page.
  p.fillRect(QRect(width() - 1, 0, 1, height()), QorColors::borderSubtle());
}

ShellPhoneBar::ShellPhoneBar(AppMode mode, QStringList barRoutes, QString location, ShellActions actions,
                             QWidget* parent)
    : QWidget(parent), mode_(mode), actions_(actions) {
  setObjectName(QStringLiteral("shell-bottom-nav"));
  setMinimumHeight(60);
  const QColor accent = appModeColor(mode);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(0);
  bool anyActive = false;
  for (const NavItem& item : barItems(barRoutes)) {
    const bool active = routeActiveNow(location, item.route);
    anyActive = anyActive || active;
    const QString route = item.route;
    // Every entry, "More" included, has stretch 1. Four routes and "More" in a 360 px window share
    // 360 - 8 = 352 px, about 70 px each.
    row->addWidget(
        barEntry(item, accent, active, QStringLiteral("shell-nav-") + route, [actions, route] { actions.goTo(route); }),
        1);
  }
  NavItem more;
  more.icon = kMore;
  more.label = QStringLiteral("More");
  // The tap handler holds the bar weakly, so it does nothing once the bar has been destroyed.
  QPointer<ShellPhoneBar> guard(this);
  auto* moreButton = barEntry(more, accent, !anyActive, QStringLiteral("shell-nav-more"), [guard] {
    if (guard) guard->openMore();
  });
  moreButton->setToolTip(QStringLiteral("More"));
  row->addWidget(moreButton, 1);
}

// Copies the mode and the actions first, so that neither callback of the sheet touches this bar,
// which may be replaced while the sheet is open.
void ShellPhoneBar::openMore() {
  const AppMode mode = mode_;
  ShellActions actions = actions_;
  AdaptiveSheet::show(
      this,
      [mode](AdaptiveSheet* sheet) -> QWidget* {
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(16, 0, 16, 0);
        col->setSpacing(4);
        const ShellNavInputs in = shellNavInputsNow();
        // Closes with the home route of the chosen mode, which the completion handler recognises
        // as a mode switch.
        auto* modeSwitch =
            new ModeSwitch(false, mode, offeredModes(in), [sheet](AppMode m) { sheet->close(homeRouteOf(m)); });
        modeSwitch->setObjectName(QStringLiteral("more-mode-switch"));
        col->addWidget(modeSwitch);
        col->addWidget(makeViewingChips());
        if (mode == AppMode::league) col->addWidget(new LeagueCreditsBalance);
        // Builds one 48 px row. Its tap does not navigate but closes the sheet with `result`, so
        // the action runs from the completion handler.
        auto row = [sheet](char16_t icon, const QString& label, const QString& key, const QString& result) {
          auto* text = new QLabel(label);
          text->setTextFormat(Qt::PlainText);
          QorType::bodyStyle(QorColors::textPrimary()).applyTo(text);
          auto* glyph = new MaterialIconView(icon, 20, QorColors::textSecondary());
          glyph->setFixedSize(24, 24);
          auto* face = ui::Row{ui::padding(8, 0, 8, 0), ui::gap(12), glyph, ui::grow(text, 1)}.widget();
          face->setMinimumHeight(48);
          auto* target = new TapTarget(face, [sheet, result] { sheet->close(result); });
          target->setObjectName(key);
          return target;
        };
        col->addWidget(row(kSearch, QStringLiteral("Search riders, teams and races"),
                           QStringLiteral("shell-more-search"), QStringLiteral("__search__")));
        for (const NavSection& section : modeMoreSectionsFor(mode, in)) {
          auto* title = new QLabel(section.title);
          title->setTextFormat(Qt::PlainText);
          QorType::captionStyle(QorColors::textMuted(), 700).applyTo(title);
          title->setContentsMargins(8, 8, 0, 0);
          col->addWidget(title);
          for (const NavItem& item : section.items)
            if (navItemVisibleFor(item, in))
              col->addWidget(row(item.icon, item.label, QStringLiteral("shell-more-") + item.route, item.route));
        }
        return body;
      },
      {QStringLiteral("More")},
      [actions](std::optional<QVariant> value) {
        // No value means that the sheet was closed without a choice, and nothing changes.
        if (!value) return;
        const QString route = value->toString();
        // The search marker is not a route, so it is tested before the route lookups.
        if (route == QStringLiteral("__search__")) return actions.openSearch();
        // The home route of a mode counts as a switch to that mode, whether it came from the mode
        // switch or from a row. Any other route goes to goTo() below.
        if (const auto m = appModeForRoute(route); m && route == homeRouteOf(*m)) return actions.switchTo(*m);
        actions.goTo(route);
        // A row of another mode's navigation takes that mode along.
        if (const auto m = appModeForRoute(route)) startDetached(AppModeService::instance().set(*m));
      });
}

void ShellPhoneBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.92);
  p.fillRect(rect(), bg);
  // The line runs along the top edge, since the bar sits below the page.
  p.fillRect(QRect(0, 0, width(), 1), QorColors::borderSubtle());
}

}  // namespace qor
