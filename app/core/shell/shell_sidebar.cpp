/*
 * Builds the shell's side column, wide or as a narrow icon form, and keeps it in step with the
 * user's roles and the current page. build() stacks the header, the scrolling list and the footer.
 * refresh() compares a stored key of each part with one computed now and renews only what differs,
 * unless a new mode or form calls for a full build. Replacing a part saves the focused control's
 * name, retires the old widgets through deleteLater, then renews the tab order and the focus.
 * showLocation() marks the active tile and scrolls it into view once the list can hold it.
 */
#include "app/core/shell/shell_sidebar.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/beta_pill.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/mode_switch.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/core/shell/shell_footer_names.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_nav_scroll.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_sidebar_footer.h"
#include "app/core/shell/shell_view_as.h"
#include "app/core/shell/team_sponsor_badge.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/paint_bands.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kSearch = 0xe8b6, kChevronLeft = 0xe5cb;

// A 1 px line in the subtle border colour.
class Divider : public QWidget {
 public:
  Divider() {
    setFixedHeight(1);
    setObjectName(QStringLiteral("shell-divider"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::borderSubtle());
  }
};

QLabel* text(const QString& value, const QorTextStyle& style) {
  auto* label = new QLabel(value);
  // Plain text keeps QLabel from reading markup in the value.
  label->setTextFormat(Qt::PlainText);
  style.applyTo(label);
  return label;
}

QWidget* divider() {
  return new Divider;
}
}  // namespace

ShellSidebar::ShellSidebar(AppMode mode, bool extended, QString location, ShellActions actions, QWidget* parent)
    : QWidget(parent), mode_(mode), extended_(extended), location_(std::move(location)), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("shell-sidebar"));
  // Its veil (paintEvent) hides most of the backdrop's motion: the backdrop
  // moves on under it at a slow pace, not repainting its tiles every frame.
  QorLivingBackground::addVeil(this);
  setMinimumWidth(0);
  build();
  resize(formWidth(extended_), 600);
  // Admin items count as active by the admin tab shown.
  connect(&adminShownTab(), &Notifier::changed, this, [this] { showLocation(); });
}

QSize ShellSidebar::sizeHint() const {
  // content_ is placed by hand and not by a layout of this widget, so its height has to be passed
  // on here.
  return {formWidth(extended_), content_->sizeHint().height()};
}

void ShellSidebar::refresh(AppMode mode, bool extended, const QString& location) {
  // Stored before any rebuild, because tile() reads it to choose each entry's first active state.
  location_ = location;
  // Mode and form are not part of the three keys below, so a change of either has to rebuild
  // everything. build() ends with showLocation() itself, hence the early return.
  if (mode != mode_ || extended != extended_) {
    mode_ = mode;
    extended_ = extended;
    build();
    return;
  }
  // With all three keys unchanged, a page change only moves the active mark, and the list keeps
  // its widgets and scroll position.
  if (headerKeyNow() != headerKey_) replaceHeader();
  if (navSpecNow() != navSpec_) fillNavList();
  if (footerKeyNow() != footerKey_) replaceFooter();
  // Has to follow fillNavList, which clears activeTile_: this call finds the active tile among the
  // new ones.
  showLocation();
}

// Applies changed colours. The header and footer are made anew, while the tiles and muted labels
// are updated in place, so the list is not refilled.
void ShellSidebar::restyle() {
  replaceHeader();
  replaceFooter();
  for (const NavTile& t : std::as_const(tiles_))
    if (t.face) t.face->setAccent(appModeColor(mode_));
  // The weight is read back from each label, so section titles stay at 700 and the version line
  // keeps its own.
  for (const QPointer<QLabel>& label : std::as_const(mutedLabels_))
    if (label) QorType::captionStyle(QorColors::textMuted(), int(label->font().weight())).applyTo(label);
  update();
}

void ShellSidebar::build() {
  // Read before the old content is hidden, since hiding a focused widget takes the focus away from
  // it.
  const QString focus = focusedNameIn(this);
  // Later: the control whose tap led here may still be running.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // The old widgets live until deleteLater runs. Forgetting them here keeps showLocation() and
  // restyle() from working on controls that are on their way out.
  tiles_.clear();
  mutedLabels_.clear();
  activeTile_ = nullptr;
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("shell-sidebar-content"));
  // Added one by one, so that the focus moves through them in this order.
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(8, 12, 8, 12);
  column->setSpacing(8);
  header_ = header();
  headerKey_ = headerKeyNow();
  column->addWidget(header_);
  if (extended_) {
    column->addWidget(new SeasonProgressBar);
    column->addWidget(divider());
  }
  // The list's row spans the whole width, margins included: the scroll bar
  // lies over the right margin instead of narrowing the tiles.
  navSlot_ = new QWidget;
  navSlot_->setObjectName(QStringLiteral("shell-sidebar-list-slot"));
  navSlot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  column->addWidget(navSlot_, 1);
  // The scroll area is not in the column layout. The slot only reserves its place, and eventFilter
  // moves the scroll area whenever the layout moves or resizes the slot.
  navSlot_->installEventFilter(this);
  navList_ = new QWidget;
  auto* list = new QVBoxLayout(navList_);
  // Repeats the column's side margins of 8, because the scroll area starts at x 0: the tiles then
  // line up with the header and footer.
  list->setContentsMargins(8, 0, 8, 0);
  list->setSpacing(2);
  navScroll_ = new ShellNavScroll(navList_, 8, content_);
  navScroll_->setObjectName(QStringLiteral("shell-sidebar-list"));
  fillNavList();
  if (extended_) {
    auto* version = text(sidebarVersionStamp() + QStringLiteral("  \u00b7  BETA \u00b7 free for now"),
                         QorType::captionStyle(QorColors::textMuted()));
    version->setObjectName(QStringLiteral("shell-sidebar-version"));
    mutedLabels_.append(version);
    column->addWidget(version);
  }
  column->addWidget(divider());
  if (extended_) column->addWidget(new TeamSponsorBadge(16));
  footer_ = footer();
  footerKey_ = footerKeyNow();
  column->addWidget(footer_);
  // The content is never narrower than its form's width. In a narrower sidebar it is clipped
  // instead of squeezed; resizeEvent keeps the same rule.
  content_->setGeometry(0, 0, std::max(formWidth(extended_), width()), height());
  content_->show();
  // fillNavList has already done this once, but before the new footer was made.
  fixTabOrder();
  refocusByName(content_, focus);
  // Lets showEvent and eventFilter keep trying until the new list has brought its active tile into
  // view.
  revealed_ = false;
  showLocation();
}

void ShellSidebar::replaceHeader() {
  if (!header_ || !content_) return;
  replacePart(header_, header());
  // Renewed together with the widget, or the next refresh() would find a difference and replace
  // the header again.
  headerKey_ = headerKeyNow();
}

void ShellSidebar::replaceFooter() {
  if (!footer_ || !content_) return;
  replacePart(footer_, footer());
  footerKey_ = footerKeyNow();
}

void ShellSidebar::replacePart(QPointer<QWidget>& part, QWidget* next) {
  const QString focus = focusedNameIn(part);
  // replaceWidget returns the old layout item, which now belongs to the caller. Deleting it does
  // not delete the old widget, which is retired below.
  delete content_->layout()->replaceWidget(part, next);
  // Later: the control whose tap led here may still be running.
  part->hide();
  part->deleteLater();
  // part refers to header_ or footer_ itself, so it must point to the new widget before
  // fixTabOrder() reads those members.
  part = next;
  fixTabOrder();
  refocusByName(part, focus);
}

// New widgets join the end of Qt's focus chain, so a replaced header would come after the footer.
// This links the controls that accept Tab again as header, list, footer.
void ShellSidebar::fixTabOrder() {
  QList<QWidget*> order;
  auto collect = [&order](QWidget* root) {
    if (!root) return;
    for (QWidget* w : root->findChildren<QWidget*>())
      if (w->focusPolicy() & Qt::TabFocus) order.append(w);
  };
  collect(header_);
  collect(navList_);
  collect(footer_);
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void ShellSidebar::showLocation() {
  QWidget* active = setActiveTiles(tiles_, location_);
  // The tile is the same and has been shown already: returning here keeps a refresh on the same
  // page from undoing the user's own scrolling.
  if (active == activeTile_ && revealed_) return;
  activeTile_ = active;
  // A location without an entry in this list leaves no tile active and nothing to scroll to.
  if (!active) return;
  // Once the list has its geometry: the tile is in view.
  QPointer<ShellSidebar> guard(this);
  // The callback reads the members when it runs, so it reveals the tile that is active by then,
  // not the one active when it was queued. The guard covers a sidebar destroyed in between.
  reveal_ = clock().singleShot(Micros(0), [guard] {
    if (!guard || !guard->activeTile_ || !guard->navScroll_) return;
    // A list not on show, or squeezed by a first layout at another size (a
    // window that takes its restored size later), cannot hold the tile:
    // scrolling it then would leave the list past its top once it has its
    // height. It waits for a list that can.
    if (!guard->isVisible() || !guard->navScroll_->canHold(guard->activeTile_)) return;
    guard->navScroll_->reveal(guard->activeTile_);
    guard->revealed_ = true;
  });
}

void ShellSidebar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A reveal asked for while the sidebar was hidden gave up in the callback, so it is asked for
  // again here.
  if (!revealed_) showLocation();
}

bool ShellSidebar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == navSlot_ && navScroll_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    // Slot and scroll area are both children of content_ and share its coordinates. Only y and
    // height come from the slot; x and width span the whole content, margins included.
    const QRect slot = navSlot_->geometry();
    navScroll_->setGeometry(0, slot.y(), content_->width(), slot.height());
    // The active tile, not yet shown for want of room, is shown once there is.
    if (!revealed_ && activeTile_ && isVisible() && navScroll_->canHold(activeTile_)) showLocation();
  }
  return QWidget::eventFilter(watched, event);
}

void ShellSidebar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  content_->setGeometry(0, 0, std::max(formWidth(extended_), width()), height());
  if (navSlot_ && navScroll_) {
    const QRect slot = navSlot_->geometry();
    navScroll_->setGeometry(0, slot.y(), content_->width(), slot.height());
  }
}

void ShellSidebar::paintEvent(QPaintEvent* event) {
  // The backdrop blur is approximated by a denser veil of the background.
  // The backdrop's frames repaint small scattered parts of it: filled part by
  // part, in bands of a few rows, the fills stay on this thread rather than
  // waking Qt's painting threads for a few pixels (the same pixels).
  QPainter p(this);
  QColor bg = QorColors::background();
  // At 0.85 the veil lets 15 percent of what lies beneath show through.
  bg.setAlphaF(0.85);
  const QRegion& area = event->region();
  // The border is the last pixel column on the right: x 239 at a width of 240. It is drawn after
  // the veil, which would otherwise tint it.
  const QRect line(width() - 1, 0, 1, height());
  forEachPaintBand(area, devicePixelRatioF(), [&](const QRect& band) {
    p.fillRect(band & rect(), bg);
    const QRect edge = band & line;
    if (!edge.isEmpty()) p.fillRect(edge, QorColors::borderSubtle());
  });
}

// Lists what header() depends on besides mode and form. A new input to header() needs an entry
// here, or refresh() would keep the old header. Absent values keep their place as empty strings:
// two modes, no viewing-as and an installed search give two names, two empty strings and "search".
QStringList ShellSidebar::headerKeyNow() const {
  QStringList key;
  for (AppMode m : offeredModes(shellNavInputsNow())) key << appModeName(m);
  const ViewingAs v = currentViewingAs();
  key << (v.rider ? QStringLiteral("rider") : QString()) << v.teamName.value_or(QString());
  key << (globalSearchInstalled() ? QStringLiteral("search") : QString());
  return key;
}

// Compares the finished texts rather than the team context, so a context change that leaves name,
// role line and email alike does not replace the footer.
QStringList ShellSidebar::footerKeyNow() const {
  const auto ctx = TeamContextService::instance().contextNotifier().value();
  std::optional<QString> email;
  // The user is asked for only once the service is initialized. Before that, or with nobody signed
  // in, the email stays absent and enters the key as an empty string.
  if (SupabaseService::isInitialized())
    if (const auto user = SupabaseService::currentUser()) email = user->email;
  return {sidebarUserName(ctx, email), sidebarRoleLine(ctx, viewAsRider().value()), email.value_or(QString())};
}

QWidget* ShellSidebar::footer() {
  return new ShellSidebarFooter(extended_, actions_);
}

QWidget* ShellSidebar::header() {
  using namespace ui;
  const ShellNavInputs in = shellNavInputsNow();
  const QList<AppMode> modes = offeredModes(in);
  // The callbacks capture this copy and not the sidebar, so a tap that makes the sidebar replace
  // its own header does not depend on the sidebar's members.
  ShellActions actions = actions_;
  auto onSwitch = [actions](AppMode m) { actions.switchTo(m); };
  auto toggle = [actions] {
    if (actions.toggleSidebar) actions.toggleSidebar();
  };
  auto search = [actions] { actions.openSearch(); };
  // Search shows once something answers it.
  const bool searchable = globalSearchInstalled();
  if (!extended_) {
    const ViewingAs v = currentViewingAs();
    std::optional<QColor> ring;
    QString tip;
    // The narrow form does not build the viewing chips. A coloured ring and a tip on the mode
    // switch tell instead that the user is viewing as a rider or a team; with both set, the tip
    // says rider.
    if (v.rider || v.teamName) {
      ring = QorColors::secondary();
      tip = QStringLiteral("Viewing as ") + (v.rider ? QStringLiteral("rider") : QStringLiteral("team")) +
            QStringLiteral(" \u2014 expand to stop");
    }
    auto* logo = new TapTarget(new ShellLogoMark(36), toggle, QStringLiteral("Expand sidebar"));
    logo->setObjectName(QStringLiteral("shell-sidebar-expand"));
    QWidget* searchButton = nullptr;
    if (searchable)
      searchButton = TapTarget::icon(kSearch, search, QStringLiteral("Search"), std::nullopt,
                                     QStringLiteral("shell-sidebar-search"));
    return Column{gap(8), align(logo, Qt::AlignHCenter),
                  align(new ModeSwitch(true, mode_, modes, onSwitch, ring, tip), Qt::AlignHCenter),
                  searchButton ? align(searchButton, Qt::AlignHCenter) : Item(), divider()}
        .widget();
  }
  QString subtitle = mode_ == AppMode::manager  ? QStringLiteral("Dizuro Manager")
                     : mode_ == AppMode::league ? QStringLiteral("Dizuro League")
                                                : QStringLiteral("Dizuro Admin");
  auto* collapse = TapTarget::icon(kChevronLeft, toggle, QStringLiteral("Collapse sidebar"), std::nullopt,
                                   QStringLiteral("shell-sidebar-collapse"));
  // The drawer's sidebar has nothing to collapse. Only ever hide here: showing
  // a widget before it has a parent makes it a window of its own.
  if (!actions.toggleSidebar) collapse->hide();
  QWidget* searchField = nullptr;
  if (searchable) {
    // The label takes the spare width, which pushes the "Ctrl K" hint to the right edge.
    auto* searchBody = Row{padding(10, 0, 10, 0), gap(8), new MaterialIconView(kSearch, 18),
                           grow(text(QStringLiteral("Search"), QorType::bodyStyle(QorColors::textMuted())), 1),
                           text(QStringLiteral("Ctrl K"), QorType::captionStyle(QorColors::textMuted()))}
                           .widget();
    searchBody->setFixedHeight(36);
    auto* field = new TapTarget(searchBody, search, QStringLiteral("Search riders, teams and races"), {}, 8);
    field->setObjectName(QStringLiteral("shell-sidebar-search"));
    field->setFillsChild(true);
    searchField = field;
  }
  const std::optional<QColor> pill =
      mode_ == AppMode::manager ? std::nullopt : std::optional<QColor>(appModeColor(mode_));
  return Column{gap(8),
                Row{gap(8), new ShellLogoMark(44),
                    grow(Column{text(QStringLiteral("QORVANE"),
                                     QorTextStyle{QorType::font(17, 900), QorColors::jerseyYellow(), {}}),
                                text(subtitle, QorType::captionStyle(QorColors::textSecondary())), new BetaPill(pill)},
                         1),
                    align(collapse, Qt::AlignTop)},
                new ModeSwitch(false, mode_, modes, onSwitch),
                makeViewingChips(),
                searchField ? Item(searchField) : Item(),
                when(mode_ == AppMode::league, new LeagueCreditsBalance),
                when(mode_ == AppMode::admin, makeAdminContextStrip()),
                divider()}
      .widget();
}

// Makes one entry and records it in tiles_, through which showLocation() and restyle() reach it
// later.
QWidget* ShellSidebar::tile(const NavItem& item, bool badge) {
  const bool active = routeActiveNow(location_, item.route);
  auto* face =
      new NavFace(item, appModeColor(mode_), active, extended_ ? NavFace::Form::sideRow : NavFace::Form::sideIcon);
  ShellActions actions = actions_;
  // Copied for the tap callback, which outlives the item reference passed in.
  const QString route = item.route;
  auto* target = new TapTarget(
      face, [actions, route] { actions.goTo(route); }, extended_ ? QString() : item.label, item.label, 10);
  // Derived from the route, so an entry has the same name after a rebuild and the focus can return
  // to it: "/mail" gives "shell-side-/mail".
  target->setObjectName(QStringLiteral("shell-side-") + item.route);
  target->setProperty("active", active);
  target->setMinimumHeight(44);
  target->setFillsChild(true);
  if (badge && item.route == QStringLiteral("/mail")) {
    face->badge()->followMail();
  }
  new PrefetchOnHover(target, item.route);
  tiles_.append({target, face, item.route});
  return target;
}

// Takes a snapshot of what the list should hold. refresh() compares it and fillNavList() draws
// from it, so a rule added here takes effect in both.
ShellSidebar::NavSpec ShellSidebar::navSpecNow() const {
  const ShellNavInputs in = shellNavInputsNow();
  NavSpec spec;
  spec.viewAs = mode_ == AppMode::admin && extended_;
  for (const NavItem& item : topItemsFor(mode_))
    if (navItemVisibleFor(item, in)) spec.top.append(item);
  for (const NavSection& section : navSectionsFor(mode_, in)) {
    NavSection shown{section.title, {}};
    // navSectionsFor chooses the sections but leaves the item rule to its caller; the same inputs
    // are used for both, so they cannot disagree.
    for (const NavItem& item : section.items)
      if (navItemVisibleFor(item, in)) shown.items.append(item);
    spec.sections.append(shown);
  }
  return spec;
}

void ShellSidebar::fillNavList() {
  // The same list widget and scroll area take the new entries: the scroll
  // position stays where the new content allows, the focus stays on its entry.
  const QString focus = focusedNameIn(navList_);
  auto* col = qobject_cast<QVBoxLayout*>(navList_->layout());
  // takeAt gives null once the layout is empty and hands over each item it removes. Spacings and
  // the stretch have no widget, so for them only the item is deleted.
  while (QLayoutItem* item = col->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  tiles_.clear();
  // Drops this list's old titles, which are still children of navList_ until deleteLater runs, and
  // labels already destroyed. The version line lies outside the list and has to stay for
  // restyle().
  mutedLabels_.removeIf([this](const QPointer<QLabel>& l) { return !l || navList_->isAncestorOf(l); });
  activeTile_ = nullptr;
  navSpec_ = navSpecNow();
  if (navSpec_.viewAs) {
    col->addWidget(new ViewAsRiderToggle(actions_.switchMode, actions_.afterNavigation));
    col->addWidget(new ViewAsTeamPicker);
    col->addSpacing(4);
  }
  // Only top entries may carry the mail count; the section entries below pass false.
  for (const NavItem& item : navSpec_.top) col->addWidget(tile(item, true));
  if (!navSpec_.sections.isEmpty()) col->addSpacing(8);
  for (const NavSection& section : navSpec_.sections) {
    // The narrow form leaves the titles out and lists the entries of all sections one after
    // another.
    if (extended_) {
      auto* title = text(section.title, QorType::captionStyle(QorColors::textMuted(), 700));
      title->setObjectName(QStringLiteral("shell-sidebar-section"));
      title->setContentsMargins(12, 8, 0, 2);
      mutedLabels_.append(title);
      col->addWidget(title);
    }
    for (const NavItem& item : section.items) col->addWidget(tile(item, false));
  }
  // Takes up spare height, so a short list stays at the top instead of spreading its tiles.
  col->addStretch(1);
  fixTabOrder();
  refocusByName(navList_, focus);
}

}  // namespace qor
