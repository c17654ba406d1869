/*
 * Draws the navigation rail and the bottom bar from the same stacked entries and moves the
 * highlight among them. In both, refresh() either only moves the highlight or calls build(), which
 * replaces the whole body, gives keyboard focus back by object name and ends in showLocation().
 * That marks the entry of the current location or, when no entry matches, Menu or More. Taps run
 * through the ShellActions; the phone bar's sheet instead closes with a string, which is turned
 * into an action afterwards.
 */
#include "app/core/shell/shell_bars.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/mode_switch.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_nav_scroll.h"
#include "app/core/shell/shell_services.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kMore = 0xe5d3, kSearch = 0xe8b6;

// The key becomes the object name, and build() finds the focused entry again by that name, so keys
// must be unique within a bar and stable between builds.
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

// Keeps the order of the routes, one item for each; a route absent from the table gives a
// default-constructed item.
QList<NavItem> barItems(const QStringList& routes) {
  QList<NavItem> items;
  for (const QString& route : routes) items.append(navItemsByRoute().value(route));
  return items;
}
}  // namespace

ShellRail::ShellRail(AppMode mode, QStringList barRoutes, QString location, ShellActions actions, QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      barRoutes_(std::move(barRoutes)),
      location_(std::move(location)),
      actions_(std::move(actions)) {
  setObjectName(QStringLiteral("shell-rail"));
  setFixedWidth(80);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  build();
  connect(&adminShownTab(), &Notifier::changed, this, [this] { showLocation(); });
}

// Flattens what the built entries depend on into one list that can be compared: routes, mode,
// offered modes and search. With four routes and two offered modes it has 4 + 1 + 2 + 1 = 8
// strings, as search adds an empty one when not installed. The location is left out, so that
// moving about doesn't cause a rebuild.
QStringList ShellRail::keyNow() const {
  QStringList key = barRoutes_;
  key << appModeName(mode_);
  for (AppMode m : offeredModes(shellNavInputsNow())) key << appModeName(m);
  key << (globalSearchInstalled() ? QStringLiteral("search") : QString());
  return key;
}

void ShellRail::refresh(AppMode mode, const QStringList& barRoutes, const QString& location) {
  location_ = location;
  // The first two tests catch new arguments. keyNow() still works on the old fields here, so the
  // third catches what changed elsewhere since the last build, the offered modes or search.
  if (mode != mode_ || barRoutes != barRoutes_ || keyNow() != key_) {
    mode_ = mode;
    barRoutes_ = barRoutes;
    build();
    return;
  }
  showLocation();
}

void ShellRail::restyle() {
  // Colours are read while the entries are made, so this builds even when the key is unchanged.
  build();
}

void ShellRail::build() {
  // Read before the old body is hidden, because hiding it takes the focus away from its controls.
  const QString focus = focusedNameIn(this);
  // Later: the control whose tap led here may still be running.
  if (body_) {
    // A hidden widget takes no room in a layout, so the old body doesn't share the rail with the
    // new one while it waits for deletion.
    body_->hide();
    body_->deleteLater();
  }
  tiles_.clear();
  // Forgetting the old tile makes showLocation() treat the active one as new and scroll to it in
  // the fresh list.
  activeTile_ = nullptr;
  key_ = keyNow();
  const QColor accent = appModeColor(mode_);
  // Each closure below holds its own copy, so a tap doesn't reach back into the rail for its
  // actions.
  const ShellActions actions = actions_;
  auto* list = new QWidget;
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(4, 0, 4, 0);
  col->setSpacing(4);
  for (const NavItem& item : barItems(barRoutes_)) {
    const QString route = item.route;
    auto* entry = barEntry(item, accent, false, QStringLiteral("shell-rail-") + route,
                           [actions, route] { actions.goTo(route); });
    new PrefetchOnHover(entry, route);
    // Only route entries become tiles; Search and Menu stay out, so a location can't match them.
    tiles_.append({entry, entry->findChild<NavFace*>(), route});
    col->addWidget(entry);
  }
  if (globalSearchInstalled())
    col->addWidget(
        barEntry(railSearchItem(), accent, false, QStringLiteral("rail-search"), [actions] { actions.openSearch(); }));
  auto* menu = barEntry(railMenuItem(), accent, false, QStringLiteral("rail-menu"), [actions] {
    if (actions.openDrawer) actions.openDrawer();
  });
  menu_ = menu;
  menuFace_ = menu->findChild<NavFace*>();
  col->addWidget(menu);
  col->addStretch(1);
  // The list spans the rail; its thin bar lies over the right margin and
  // never pushes the items off the rail's centre line.
  scroll_ = new ShellNavScroll(list, 6);
  scroll_->setObjectName(QStringLiteral("rail-list"));
  auto* modeSwitch =
      new ModeSwitch(true, mode_, offeredModes(shellNavInputsNow()), [actions](AppMode m) { actions.switchTo(m); });
  auto* logo = new ShellLogoMark(36);
  using namespace ui;
  body_ = Column{padding(0, 12, 0, 12), gap(8), align(logo, Qt::AlignHCenter), align(modeSwitch, Qt::AlignHCenter),
                 grow(scroll_, 1)}
              .widget();
  layout()->addWidget(body_);
  refocusByName(body_, focus);
  showLocation();
}

void ShellRail::showLocation() {
  QWidget* active = setActiveTiles(tiles_, location_);
  if (menuFace_) menuFace_->setActive(!active);
  if (menu_) menu_->setProperty("active", !active);
  // Scrolling happens only when another tile becomes active, so a refresh on the same page leaves
  // the user's scroll position alone. With no match activeTile_ keeps the former tile.
  if (!active || active == activeTile_) return;
  activeTile_ = active;
  QPointer<ShellRail> guard(this);
  // Delayed by one timer turn so that a list just built can be laid out before the tile's position
  // is used. The rail or tile may be gone by then, hence the guards.
  reveal_ = clock().singleShot(Micros(0), [guard] {
    if (guard && guard->scroll_ && guard->activeTile_) guard->scroll_->reveal(guard->activeTile_);
  });
}

void ShellRail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.85);
  p.fillRect(rect(), bg);
  p.fillRect(QRect(width() - 1, 0, 1, height()), QorColors::borderSubtle());
}

ShellPhoneBar::ShellPhoneBar(AppMode mode, QStringList barRoutes, QString location, ShellActions actions,
                             QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      barRoutes_(std::move(barRoutes)),
      location_(std::move(location)),
      actions_(std::move(actions)) {
  setObjectName(QStringLiteral("shell-bottom-nav"));
  setMinimumHeight(60);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  build();
  connect(&adminShownTab(), &Notifier::changed, this, [this] { showLocation(); });
}

void ShellPhoneBar::refresh(AppMode mode, const QStringList& barRoutes, const QString& location) {
  location_ = location;
  // Needs no key like the rail's: the offered modes and search appear only in the More sheet,
  // which reads them each time it opens.
  if (mode != mode_ || barRoutes != barRoutes_) {
    mode_ = mode;
    barRoutes_ = barRoutes;
    build();
    return;
  }
  showLocation();
}

void ShellPhoneBar::restyle() {
  build();
}

void ShellPhoneBar::build() {
  const QString focus = focusedNameIn(this);
  // Later: the control whose tap led here may still be running.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  tiles_.clear();
  const QColor accent = appModeColor(mode_);
  const ShellActions actions = actions_;
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(0);
  for (const NavItem& item : barItems(barRoutes_)) {
    const QString route = item.route;
    auto* entry =
        barEntry(item, accent, false, QStringLiteral("shell-nav-") + route, [actions, route] { actions.goTo(route); });
    tiles_.append({entry, entry->findChild<NavFace*>(), route});
    // Equal stretch shares the width evenly, More included: 368 px less the 8 px of margins, with
    // five routes, is 360 / 6 = 60 px an entry.
    row->addWidget(entry, 1);
  }
  NavItem more;
  more.icon = kMore;
  more.label = QStringLiteral("More");
  // This entry calls the bar itself rather than a copied action, so it must check that the bar
  // still exists.
  QPointer<ShellPhoneBar> guard(this);
  auto* moreButton = barEntry(more, accent, false, QStringLiteral("shell-nav-more"), [guard] {
    if (guard) guard->openMore();
  });
  moreButton->setToolTip(QStringLiteral("More"));
  more_ = moreButton;
  moreFace_ = moreButton->findChild<NavFace*>();
  row->addWidget(moreButton, 1);
  body_ = body;
  layout()->addWidget(body);
  refocusByName(body, focus);
  showLocation();
}

void ShellPhoneBar::showLocation() {
  const bool anyActive = setActiveTiles(tiles_, location_) != nullptr;
  if (moreFace_) moreFace_->setActive(!anyActive);
  if (more_) more_->setProperty("active", !anyActive);
}

void ShellPhoneBar::openMore() {
  // Mode and actions are copied because the sheet's callbacks can run after the bar has been
  // rebuilt or has gone.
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
        // A mode is reported as its home route, so the sheet has a single kind of result, a
        // string; the handler below tells a mode switch from a plain page by that route.
        auto* modeSwitch =
            new ModeSwitch(false, mode, offeredModes(in), [sheet](AppMode m) { sheet->close(homeRouteOf(m)); });
        modeSwitch->setObjectName(QStringLiteral("more-mode-switch"));
        col->addWidget(modeSwitch);
        col->addWidget(makeViewingChips());
        if (mode == AppMode::league) col->addWidget(new LeagueCreditsBalance);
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
        if (globalSearchInstalled())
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
        // The sheet closed without a choice, so nothing is navigated.
        if (!value) return;
        const QString route = value->toString();
        if (route == QStringLiteral("__search__")) return actions.openSearch();
        // The order of these tests matters: the search marker is no route and must be caught
        // first, and a mode's home route must become a switch before goTo() would treat it as an
        // ordinary page. A row that leads to a home route therefore switches mode as well.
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
  p.fillRect(QRect(0, 0, width(), 1), QorColors::borderSubtle());
}

}  // namespace qor
