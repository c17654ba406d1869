#include "app/core/shell/app_shell.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_season.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/page_card_corners.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/shell/shell_banners.h"
#include "app/core/shell/shell_bars.h"
#include "app/core/shell/shell_help_sheet.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_shortcuts.h"
#include "app/core/shell/shell_sidebar.h"
#include "app/core/shell/connection_banner.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/shell/profile_load_banner.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/navigator.h"
#include "lib/routing/route_information.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {
bool gStartServices = true;

// The page card: the pages' content surface, opaque over the living
// backdrop, so no moving part of it runs through a page's text and the
// backdrop leaves the card's area alone when it moves.
class PageCard : public QWidget {
 public:
  explicit PageCard(QWidget* parent) : QWidget(parent) {
    QorLivingBackground::addOpaqueCover(this, QorStyles::surface().decoration.radius);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    const QorCardStyle style = QorStyles::surface();
    // The card's paint for the part asked for, not the whole card clipped.
    if (corners_.paint(p, style.decoration, size(), devicePixelRatioF(), event->region())) return;
    p.setRenderHint(QPainter::Antialiasing);
    style.paint(p, QRectF(rect()));
  }

 private:
  PageCardCorners corners_;
};

// Stands under the page card, over the backdrop, where the card paints
// every pixel (inside its corners): a repaint of the card or of anything in
// it (a navigation, a page's content changing) then stops here instead of
// reaching the backdrop, which would be asked to paint the card's whole
// area only to find it covered. It paints nothing itself: the card above it
// paints those pixels whenever they are repainted.
class PageCardShield : public QWidget {
 public:
  explicit PageCardShield(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shell-page-card-shield"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  // Covers `card`'s box less its rounded corners of `radius`.
  void fit(const QRect& card, qreal radius) {
    const int k = int(std::ceil(radius));
    setGeometry(card);
    const QRect r = rect();
    const QRegion inner = QRegion(r.adjusted(k, 0, -k, 0)) + QRegion(r.adjusted(0, k, 0, -k));
    if (mask() != inner) setMask(inner);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// The mode cue's floating band: the surface colour, rounded, bordered.
class ModeCue : public QWidget {
 public:
  explicit ModeCue(QWidget* parent, std::function<void()> placed) : QWidget(parent), placed_(std::move(placed)) {
    setObjectName(QStringLiteral("mode-cue"));
  }
  // The line, which gives way (elides) only when the window is too narrow for it.
  void setLine(QLabel* line) { line_ = line; }
  // As wide as its line and buttons ask (at least 280), within the window less 16 each side.
  void fit() {
    const int room = std::max(0, (parentWidget() ? parentWidget()->width() : width()) - 32);
    // The line's width is not in the row's wish: it is laid out to elide.
    const int wanted = std::max(sizeHint().width() + (line_ ? line_->sizeHint().width() : 0), 280);
    const QSize size(std::min(wanted, room), sizeHint().height());
    if (size != this->size()) resize(size);
  }

 protected:
  bool event(QEvent* e) override {
    const bool done = QWidget::event(e);
    // The buttons take their final size once styled, after the cue was first sized.
    if (e->type() == QEvent::LayoutRequest && placed_) placed_();
    return done;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }

 private:
  std::function<void()> placed_;
  QPointer<QLabel> line_;
};

// The sidebar's width moves between its forms with an ease-in-out curve.
constexpr CubicBezier kEaseInOut{0.42, 0.0, 0.58, 1.0};
constexpr std::chrono::milliseconds kSidebarMotion{220};

}  // namespace

void AppShell::setStartServicesForTesting(bool start) {
  gStartServices = start;
}

bool& AppShell::navigatedFromChrome() {
  static bool value = false;
  return value;
}

AppShell::AppShell(routing::ShellContext& shell, QWidget* parent)
    : QWidget(parent),
      shell_(&shell),
      backdrop_(new QorAppBackdrop(this)),
      shield_(new PageCardShield(this)),
      card_(new PageCard(this)),
      cardLayout_(new QVBoxLayout(card_)),
      tabSlot_(new QWidget),
      sideWidth_(this, ShellSidebar::kWideWidth, [this] { place(); }) {
  setObjectName(QStringLiteral("app-shell"));
  card_->setObjectName(QStringLiteral("shell-page-card"));
  cardLayout_->setContentsMargins(1, 1, 1, 1);
  cardLayout_->setSpacing(0);
  // Made inside the card: a banner with nothing to hold it would show as a window of its own.
  cardLayout_->addWidget(new ConnectionBanner(card_));
  cardLayout_->addWidget(new ProfileLoadBanner(card_));
  tabSlot_->setObjectName(QStringLiteral("shell-tab-slot"));
  auto* tabLayout = new QVBoxLayout(tabSlot_);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->setSpacing(0);
  cardLayout_->addWidget(tabSlot_);
  cardLayout_->addWidget(new ShellBanners(card_));
  auto* page = WindowClassScope::measure(shell.branchContainer());
  page->setObjectName(QStringLiteral("shell-page"));
  cardLayout_->addWidget(page, 1);

  ShellShortcuts::Callbacks keys;
  QPointer<AppShell> guard(this);
  keys.destination = [guard](int index) {
    if (guard && index < guard->barRoutes_.size()) guard->goFromChrome(guard->barRoutes_[index]);
  };
  keys.route = [guard](const QString& route) {
    if (guard) guard->goFromChrome(route == QStringLiteral("home") ? homeRouteOf(guard->mode_) : route);
  };
  keys.search = [guard] {
    if (guard) openGlobalSearch(guard);
  };
  keys.searchAvailable = [] { return globalSearchInstalled(); };
  keys.help = [guard] {
    if (guard) showShortcutsHelp(guard, guard->barRoutes_);
  };
  keys.focusSearchTarget = [] { return SearchTarget::focusCurrent(); };
  keys.isTopmost = [guard] { return guard && guard->isTopmost(); };
  shortcuts_ = new ShellShortcuts(this, keys);

  // Whatever changes what the chrome shows brings it up to date.
  auto rebuild = [this] { rebuildChrome(); };
  auto restyle = [this] { restyleChrome(); };
  connect(&qorAccentNotifier(), &Notifier::changed, this, restyle);
  connect(&qorSeasonNotifier(), &Notifier::changed, this, restyle);
  connect(&qorThemeChanges(), &Notifier::changed, this, restyle);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, rebuild);
  connect(&AppModeService::instance().mode(), &Notifier::changed, this, rebuild);
  viewAsRider().setValue(false);
  connect(&viewAsRider(), &Notifier::changed, this, rebuild);
  connect(&teamRunsSeveralSquads(), &Notifier::changed, this, rebuild);
  connect(&adminShownTab(), &Notifier::changed, this, rebuild);
  connect(&appShellTab(), &Notifier::changed, this, [this] {
    const AppShellTabState tab = appShellTab().value();
    tabByRoute_.insert(tab.route, tab.index);
    rebuildTabBar();
  });
  connect(&shell.router(), &routing::Router::locationChanged, this, [this] { routeChanged(); });
  shell.router().backDispatcher().addHandler(this, 0, [guard] { return guard && guard->handleBack(); });
  routeChanged();
}

AppShell::~AppShell() = default;

void AppShell::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!started_) {
    started_ = true;
    if (gStartServices) startServices();
  }
}

QString AppShell::currentPath() const {
  if (!shell_) return {};
  const auto state = shell_->router().currentState();
  return state ? state->path : QString();
}

void AppShell::afterFrame(std::function<void()> step) {
  QPointer<AppShell> guard(this);
  frameSteps_.push_back(clock().singleShot(Micros(0), [guard, step = std::move(step)] {
    if (guard) step();
  }));
}

void AppShell::routeChanged() {
  if (!shell_) return;
  const auto state = shell_->router().currentState();
  if (!state) return;
  const QString path = state->path;
  const QString full = state->location;
  std::erase_if(frameSteps_, [](const TimerHandle& t) { return !t.isActive(); });
  if (full != lastUri_) {
    lastUri_ = full;
    if (path == QStringLiteral("/admin"))
      if (const auto tab = state->queryParameter(u"tab")) {
        const QString section = canonicalAdminSection(*tab);
        afterFrame([section] { adminShownTab().setValue(section); });
      }
  }
  const bool firstRoute = lastRoute_.isEmpty();
  if (path != lastRoute_) {
    const bool quiet = navigatedFromChrome() || firstRoute;
    lastRoute_ = path;
    onStartRoute_ = firstRoute;
    navigatedFromChrome() = false;
    const int branch = shell_->currentIndex();
    if (currentBranch_ != branch) {
      if (currentBranch_) branchLeftAt_.insert(*currentBranch_, PageRevisit::now());
      branchLeftAt_.remove(branch);
      currentBranch_ = branch;
    }
    const int tab = arrivalTab(path);
    // The arrival tab is set a frame later; a tab chosen in between (a pill,
    // a link to a tab) is the newer wish and stays.
    if (!(appShellTab().value() == AppShellTabState{path, tab}))
      afterFrame([path, tab, before = appShellTab().value()] {
        if (appShellTab().value() == before) appShellTab().setValue({path, tab});
      });

    const ShellNavInputs in = shellNavInputsNow();
    const auto routeMode = appModeForRoute(path);
    const AppMode stored = AppModeService::instance().current();
    if (routeMode && offeredModes(in).contains(*routeMode) && *routeMode != stored) {
      const AppMode target = *routeMode;
      QPointer<AppShell> guard(this);
      afterFrame([this, target, stored, quiet] {
        if (appModeForRoute(currentPath()) != target) return;
        startDetached(AppModeService::instance().set(target));
        if (!quiet && offeredModes(shellNavInputsNow()).contains(stored))
          showModeCue(target, stored);
      });
    }
  }
  rebuildChrome();
}

int AppShell::arrivalTab(const QString& route) {
  const int b = shell_ ? shell_->currentIndex() : 0;
  bool keep = false;
  if (shell_ && b < shell_->branchCount())
    keep = shell_->isBranchKeptAlive(b) && routeByBranch_.contains(b) && routeByBranch_.value(b) == route;
  routeByBranch_.insert(b, route);
  if (!keep) tabByRoute_.remove(route);
  return tabByRoute_.value(route, 0);
}

bool AppShell::staleDetail(int branch) const {
  if (!shell_ || !branchLeftAt_.contains(branch)) return false;
  routing::Navigator* nav = shell_->branchNavigator(branch);
  if (!nav || !nav->canPop()) return false;
  return PageRevisit::now() - branchLeftAt_.value(branch) >= kStaleDetail;
}

void AppShell::goFromChrome(const QString& route) {
  if (!shell_) return;
  // The shell replaces the route through the router: a page's unsaved-changes
  // guard asks only when the page itself is popped (its back and close).
  navigatedFromChrome() = true;
  // The main branches are the ones kept alive, each opening at its main path.
  int index = -1;
  for (int i = 0; i < shell_->branchCount() && index < 0; ++i)
    if (shell_->isBranchKeptAlive(i) && shell_->branchInitialLocation(i) == route) index = i;
  if (index < 0) {
    shell_->router().go(route);
    return;
  }
  // Every branch, the home's too, keeps the pages opened on it (a race day or
  // briefing room pushed from the home comes back with it): only a second
  // click on the branch shown, or a detail page left long ago, starts over.
  shell_->goBranch(index, index == shell_->currentIndex() || staleDetail(index));
}

void AppShell::switchMode(AppMode mode) {
  if (!shell_) return;
  goFromChrome(homeRouteOf(mode));
  startDetached(AppModeService::instance().set(mode));
}

ShellActions AppShell::actions() {
  QPointer<AppShell> guard(this);
  ShellActions a;
  a.go = [guard](const QString& route) {
    if (guard) guard->goFromChrome(route);
  };
  a.switchMode = [guard](AppMode mode) {
    if (guard) guard->switchMode(mode);
  };
  a.search = [guard] {
    if (guard) openGlobalSearch(guard);
  };
  a.openDrawer = [guard] {
    if (guard) guard->openDrawer();
  };
  a.toggleSidebar = [guard] {
    if (guard) guard->toggleSidebar();
  };
  return a;
}

void AppShell::toggleSidebar() {
  sidebarExpanded_ = !sidebarExpanded_;
  // The form changes at once; the width follows (a moving width survives the rebuild).
  sideWidth_.setTarget(ShellSidebar::formWidth(sidebarExpanded_), qorMotion(this, kSidebarMotion), kEaseInOut);
  rebuildChrome();
}

void AppShell::rebuildChrome() {
  if (!shell_) return;
  const QString path = currentPath();
  const ShellNavInputs in = shellNavInputsNow();
  const QList<AppMode> offered = offeredModes(in);
  const auto routeMode = appModeForRoute(path);
  const AppMode stored = AppModeService::instance().current();
  mode_ = routeMode && offered.contains(*routeMode) ? *routeMode : offered.contains(stored) ? stored : AppMode::manager;
  if (!offered.contains(stored) && in.context && !(routeMode && offered.contains(*routeMode)))
    afterFrame([this] {
      const AppMode was = AppModeService::instance().current();
      if (offeredModes(shellNavInputsNow()).contains(was)) return;
      startDetached(AppModeService::instance().set(AppMode::manager));
      // The mode is the device's, and the account was sent to its home before
      // its rights were known: it starts on the home of the mode it is given.
      if (onStartRoute_ && currentPath() == homeRouteOf(was)) goFromChrome(homeRouteOf(AppMode::manager));
    });
  barRoutes_ = barRoutesFor(mode_, in);
  class_ = windowClassForWidth(window() ? window()->width() : width());

  // The drawer belongs to the rail's width; there it stays open and shows the chrome anew.
  if (class_ != WindowClass::medium) closeDrawer();
  placeNavigation(path);
  rebuildTabBar();
  place();
  if (auto* drawer = qobject_cast<QorModal*>(drawer_.data()); drawer && isDrawerOpen())
    drawer->setContent(drawerContent());
}

void AppShell::placeNavigation(const QString& path) {
  // The form's widget stays while the location, the context or the mode
  // changes (it keeps its scroll position and focus); only a new form
  // replaces it.
  auto* sidebar = qobject_cast<ShellSidebar*>(side_.data());
  auto* rail = qobject_cast<ShellRail*>(side_.data());
  auto* phone = qobject_cast<ShellPhoneBar*>(bottom_.data());
  const bool kept = (class_ == WindowClass::compact && phone) || (class_ == WindowClass::medium && rail) ||
                    (class_ == WindowClass::expanded && sidebar);
  if (kept) {
    if (sidebar) sidebar->refresh(mode_, sidebarExpanded_, path);
    if (rail) rail->refresh(mode_, barRoutes_, path);
    if (phone) phone->refresh(mode_, barRoutes_, path);
    return;
  }
  for (QPointer<QWidget>* slot : {&side_, &bottom_}) {
    if (*slot) {
      (*slot)->hide();
      (*slot)->deleteLater();
    }
    *slot = nullptr;
  }
  switch (class_) {
    case WindowClass::compact:
      bottom_ = new ShellPhoneBar(mode_, barRoutes_, path, actions(), this);
      break;
    case WindowClass::medium:
      side_ = new ShellRail(mode_, barRoutes_, path, actions(), this);
      break;
    case WindowClass::expanded:
      side_ = new ShellSidebar(mode_, sidebarExpanded_, path, actions(), this);
      if (!sideWidth_.isAnimating()) sideWidth_.jumpTo(ShellSidebar::formWidth(sidebarExpanded_));
      break;
  }
  for (QWidget* w : {side_.data(), bottom_.data()})
    if (w) w->show();
}

void AppShell::restyleChrome() {
  rebuildChrome();
  if (auto* sidebar = qobject_cast<ShellSidebar*>(side_.data())) sidebar->restyle();
  if (auto* rail = qobject_cast<ShellRail*>(side_.data())) rail->restyle();
  if (auto* phone = qobject_cast<ShellPhoneBar*>(bottom_.data())) phone->restyle();
}

void AppShell::rebuildTabBar() {
  const QString path = currentPath();
  const QStringList tabs = shellTabsForRoute(path);
  const bool compact = class_ == WindowClass::compact;
  // The same row for the same route moves its selection instead of being built again.
  if (auto* shown = tabSlot_->findChild<ShellTopTabBar*>();
      shown && !shown->isHidden() && !shown->showsPicker() && shown->labels() == tabs &&
      shown->property("route").toString() == path && shown->property("compact").toBool() == compact) {
    const AppShellTabState tab = appShellTab().value();
    shown->setSelected(tab.route == path ? tab.index : tabByRoute_.value(path, 0));
    return;
  }
  auto* layout = tabSlot_->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  const QStringList labels = shellTabsForRoute(path);
  tabSlot_->setVisible(!labels.isEmpty());
  if (labels.isEmpty()) return;
  const AppShellTabState tab = appShellTab().value();
  const int selected = tab.route == path ? tab.index : tabByRoute_.value(path, 0);
  auto* bar = new ShellTopTabBar(labels, selected, compact, [path](int index) {
    appShellTab().setValue({path, index});
  });
  bar->setProperty("route", path);
  bar->setProperty("compact", compact);
  layout->addWidget(bar);
  auto* divider = new QWidget;
  divider->setObjectName(QStringLiteral("shell-tab-divider"));
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  layout->addWidget(divider);
}

void AppShell::place() {
  const int w = width();
  const int h = height();
  int left = 0;
  int bottom = 0;
  if (side_) {
    const int sideWidth = class_ == WindowClass::expanded ? int(std::lround(sideWidth_.value())) : side_->width();
    side_->setGeometry(0, 0, sideWidth, h);
    left = sideWidth;
  }
  if (bottom_) {
    bottom = std::max(60, bottom_->sizeHint().height());
    bottom_->setGeometry(0, h - bottom, w, bottom);
  }
  backdrop_->setGeometry(rect());
  backdrop_->lower();
  const int gap = class_ == WindowClass::compact ? 0 : 8;
  card_->setGeometry(left + gap, gap, std::max(0, w - left - 2 * gap), std::max(0, h - bottom - 2 * gap));
  static_cast<PageCardShield*>(shield_)->fit(card_->geometry(), QorStyles::surface().decoration.radius);
  shield_->stackUnder(card_);
  if (auto* cue = static_cast<ModeCue*>(cue_.data())) {
    cue->fit();
    cue->move((w - cue->width()) / 2, h - bottom - cue->height() - 16);
  }
}

void AppShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const WindowClass next = windowClassForWidth(window() ? window()->width() : width());
  if (next != class_) {
    rebuildChrome();
  } else {
    place();
  }
}

void AppShell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
}

bool AppShell::isDrawerOpen() const {
  const auto* drawer = qobject_cast<const QorModal*>(drawer_.data());
  return drawer && !drawer->isClosing();
}

QWidget* AppShell::drawerContent() {
  // The sidebar in its wide form; it has no collapse control here: the
  // drawer closes by its scrim, Escape, Back or after a navigation.
  ShellActions a = actions();
  QPointer<AppShell> guard(this);
  a.afterNavigation = [guard] {
    if (guard) guard->closeDrawer();
  };
  a.toggleSidebar = nullptr;
  a.openDrawer = nullptr;
  auto* sidebar = new ShellSidebar(mode_, true, currentPath(), a);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("shell-management-drawer"));
  ui::Column{sidebar}.into(content);
  return content;
}

void AppShell::openDrawer() {
  if (isDrawerOpen()) return;
  // A layer of the window's overlay stack, so Escape and Back reach whatever
  // lies above it first; it opens from the rail's side, where its menu is.
  QorModal::Options options;
  options.kind = QorModal::Kind::drawer;
  options.drawerWidth = 280;
  options.drawerAtStart = true;
  options.barrier = QColor(0, 0, 0, 110);
  QPointer<AppShell> guard(this);
  drawer_ = QorModal::open(
      this, [guard](QorModal&) -> QWidget* { return guard ? guard->drawerContent() : nullptr; }, options);
}

void AppShell::closeDrawer() {
  if (auto* drawer = qobject_cast<QorModal*>(drawer_.data())) drawer->close();
  drawer_ = nullptr;
}

bool AppShell::handleBack() {
  // An open drawer, sheet or dialog takes Back first, topmost only.
  if (OverlayStack::backIn(this)) return true;
  if (!shell_ || !isTopmost()) return false;
  if (routing::Navigator* nav = shell_->currentNavigator(); nav && nav->canPop()) return false;
  // On the mode's home a desktop window stays open: Back has nowhere to go.
  if (currentPath() == homeRouteOf(mode_)) return true;
  goFromChrome(homeRouteOf(mode_));
  return true;
}

bool AppShell::isTopmost() const {
  if (!shell_ || AdaptiveSheet::topmostIn(window()) || QorModal::topmost(window())) return false;
  for (QWidget* dialog : window()->findChildren<QWidget*>(QStringLiteral("qor-dialog"), Qt::FindDirectChildrenOnly))
    if (dialog->isVisible()) return false;
  return shell_->router().isTopmost(this);
}

void AppShell::showModeCue(AppMode now, AppMode previous) {
  // The cue is the snack bar now: it takes the place of the one shown, and
  // the next one takes its place. It does not time out; it goes with its Back.
  hideSnackBar(this);
  QPointer<AppShell> placer(this);
  auto* cue = new ModeCue(this, [placer] {
    if (placer) placer->place();
  });
  cue->setProperty("qorSnackBar", true);
  auto* dot = new QorDot(appModeColor(now), 10);
  auto* label = new ShellElidedLabel(QStringLiteral("Opened in ") + appModeLabel(now));
  label->setObjectName(QStringLiteral("mode-cue-text"));
  cue->setLine(label);
  QorType::bodyStyle(QorColors::textPrimary()).applyTo(label);
  auto* back = new QPushButton(QStringLiteral("Back"));
  back->setObjectName(QStringLiteral("mode-cue-back"));
  qorSetButtonKind(back, QorButtonKind::text);
  ui::Row{ui::padding(16, 4, 8, 4), ui::gap(10), ui::align(dot, Qt::AlignVCenter), ui::grow(label, 1), back}
      .into(cue);
  QPointer<AppShell> guard(this);
  QPointer<ModeCue> self(cue);
  connect(back, &QPushButton::clicked, this, [guard, self, previous] {
    if (self) self->deleteLater();
    if (!guard || !guard->shell_) return;
    routing::Router& router = guard->shell_->router();
    if (router.canPop()) {
      // Stored first, so the page it goes back to is no move into another mode.
      startDetached(AppModeService::instance().set(previous));
      startDetached(router.pop());
    } else {
      // Nothing lies under this page: the previous mode, from its home.
      guard->switchMode(previous);
    }
  });
  cue_ = cue;
  cue->show();
  cue->raise();
  place();
}

}  // namespace qor
