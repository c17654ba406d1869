/*
 * Draws the admin console page and decides who sees it. A gate, worked out from the team context
 * and the view-as-rider switch, shows a spinner, a notice or the console. The console has one tab
 * and one stack page per section, and a section is built when it is first shown. Loads run side by
 * side as coroutines and write their answers into members of the screen, from which the home
 * figures, the ticket badge and the error line are filled. Those members and the chosen parts
 * belong to the screen and not to the page, so they survive when the page is built again.
 */
#include "app/features/admin_console/screens/admin_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/route_tab_sync.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_console_search.h"
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/feedback/feedback_api.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kAdminPanel = 0xef3d;
constexpr char16_t kSearch = 0xe8b6;
constexpr char16_t kRefresh = 0xe5d5;

QString newsForStaffText() {
  return QStringLiteral("News and banners are for Qorvane Dizuro staff (support admins help riders and teams).");
}

// A page another area registered under its screen name, hosted as a part.
QWidget* hostedScreen(const QString& screen, QVariantMap arguments = {}) {
  ScreenRequest request;
  request.screen = screen;
  request.arguments = std::move(arguments);
  return ScreenRegistry::instance().build(request, [](const ScreenRequest& r) -> QWidget* {
    return adminPartEmpty(r.screen);
  });
}

// What a section's frame needs. sectionSpec fills in the texts, keys and icons; buildSection adds
// the build functions and the ticket badge afterwards.
struct SectionSpec {
  QString title;
  QString subtitle;
  QList<AdminView> parts;
};

// Leaves the build function empty and the badge at 0, since neither can be known without the
// screen.
AdminView view(const char* key, const char* label, char16_t icon) {
  return {QString::fromLatin1(key), QString::fromUtf8(label), icon, {}, 0};
}

// The parts of a section in the order they are handed to its frame. The keys are more than labels:
// buildPart joins them as "section/part" to find the page, and playbook steps name them too, so a
// renamed key has to change in those places as well.
SectionSpec sectionSpec(const QString& section) {
  if (section == u"people")
    return {QStringLiteral("People"),
            QStringLiteral("Every rider: find someone, change roles, ban, check Zwift IDs, privacy requests."),
            {view("riders", "Riders", 0xf106), view("queues", "Queues", 0xf1bb), view("privacy", "Privacy & GDPR", 0xf0dc)}};
  if (section == u"teams")
    return {QStringLiteral("Teams"),
            QStringLiteral("League teams and teams outside the League: find a team, its requests, honours and kits."),
            {view("teams", "Teams", 0xf233), view("requests", "League requests", 0xea65),
             view("honours", "Trophies & kits", 0xea3f)}};
  if (section == u"assist")
    return {QStringLiteral("Assist a user"),
            QStringLiteral("Do something for a rider or a team owner who asked for help. Every step is logged and the "
                           "person gets a Mail saying what was done."),
            {view("assist", "Assist", 0xf0e2), view("playbooks", "Playbooks", 0xea19)}};
  if (section == u"seasons")
    return {QStringLiteral("Seasons & calendar"),
            QStringLiteral("Set up, start, pause and end seasons; build the stage calendar and the weekday races."),
            {view("seasons", "Seasons", 0xe616), view("race-builder", "Race builder", 0xe869),
             view("money", "Season money", 0xe84f), view("tools", "Season tools", 0xef48)}};
  if (section == u"results")
    return {QStringLiteral("Results & data"),
            QStringLiteral("Are results coming in? Stages waiting for results, the results fetcher, ZRL standings and "
                           "rider data runs."),
            {view("status", "Status", 0xeaa2)}};
  if (section == u"zrl")
    return {QStringLiteral("ZRL & Manager"),
            QStringLiteral("Every team's ZRL rounds at a glance (League teams and teams outside it), and the race "
                           "call keys riders made."),
            {view("zrl", "ZRL rounds", 0xe153), view("keys", "Call keys", 0xe73c),
             view("zrl-config", "Times and zones", 0xe8b5)}};
  if (section == u"comms")
    return {QStringLiteral("Communications"), QStringLiteral("News articles, scheduled banners and the Discord server."),
            {view("news", "News", 0xeb81), view("announcements", "Banners", 0xef49), view("discord", "Discord", 0xe0bf)}};
  if (section == u"moderation")
    return {QStringLiteral("Moderation"),
            QStringLiteral("Support tickets and reports (from the Report button), blocks and banned riders."),
            {view("tickets", "Support tickets", 0xe638), view("bans", "Bans & blocks", 0xe14b)}};
  // Reached for "system" and for any name not matched above. "home" doesn't come this far, because
  // buildSection answers it first.
  return {QStringLiteral("System"), QStringLiteral("Switches, scheduled jobs, the admin log and settings."),
          {view("switches", "Switches", 0xe9f6), view("jobs", "Scheduled jobs", 0xe8b5),
           view("audit", "Admin log", 0xe889), view("settings", "Settings", 0xe429),
           view("economy", "Test tools", 0xea4b), view("analytics", "Analytics", 0xf092),
           view("tasks", "Tasks", 0xe2e6)}};
}

}  // namespace

// An unknown tab leads to the first section: indexOf gives -1 and max(0, -1) is 0. The result can
// thus be used as an index without a check as long as there is at least one section.
int adminTabIndex(const QString& tab) {
  return std::max<qsizetype>(0, adminSections().indexOf(canonicalAdminSection(tab)));
}

QString adminSectionShortLabel(const QString& section) {
  static const QHash<QString, QString> labels = {
      {QStringLiteral("home"), QStringLiteral("Home")},         {QStringLiteral("people"), QStringLiteral("People")},
      {QStringLiteral("teams"), QStringLiteral("Teams")},       {QStringLiteral("assist"), QStringLiteral("Assist")},
      {QStringLiteral("seasons"), QStringLiteral("Seasons")},   {QStringLiteral("results"), QStringLiteral("Results")},
      {QStringLiteral("zrl"), QStringLiteral("ZRL")},           {QStringLiteral("comms"), QStringLiteral("Comms")},
      {QStringLiteral("moderation"), QStringLiteral("Moderation")}, {QStringLiteral("system"), QStringLiteral("System")}};
  // A section without an entry shows its own key, so a new one still gets a readable tab.
  return labels.value(section, section);
}

// Tells whether someone holds a role beyond support. No roles at all counts as true; a set with
// "press" in it is true whatever else it holds; a set with none of the six names is false.
bool adminStaffNotOnlySupport(const QSet<QString>& roles) {
  if (roles.isEmpty()) return true;
  for (const char* r : {"admin", "executive_staff", "technical_staff", "design_staff", "press", "division_lead"})
    if (roles.contains(QString::fromLatin1(r))) return true;
  return false;
}

AdminScreen::AdminScreen(std::optional<QString> tab, QWidget* parent) : QWidget(parent), requested_(std::move(tab)) {
  setObjectName(QStringLiteral("admin-screen"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  const AdminTab resolved = resolveAdminTab(requested_);
  // Must come before the first build, because buildSection reads chosen_ to decide which part a
  // frame starts on.
  if (resolved.part) chosen_.insert(resolved.section, *resolved.part);
  // Both signals can change who may see the console, so each works the gate out again. With `this`
  // as context the connections end with the screen.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuildGate(); });
  connect(&viewAsRider(), &Notifier::changed, this, [this] { rebuildGate(); });
  // Labels take their colours when built: a palette switch builds the page
  // again on the section that shows, without loading anything again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuildForTheme(); });
  // There is no page yet, so this call can't take the early return and always builds one.
  rebuildGate();
}

AdminScreen::~AdminScreen() = default;

// False while the context hasn't arrived.
bool AdminScreen::leagueAdmin() const {
  const std::optional<TeamContext>& c = TeamContextService::instance().contextNotifier().value();
  return c && c->isLeagueAdmin;
}

// While the context is missing this passes an empty set, for which the answer is true, unlike
// leagueAdmin.
bool AdminScreen::staffNotOnlySupport() const {
  const std::optional<TeamContext>& c = TeamContextService::instance().contextNotifier().value();
  return adminStaffNotOnlySupport(c ? c->leagueRoles : QSet<QString>());
}

// The shown index is read first because rebuildGate drops the tab bar, and the new console opens
// on the section first requested, not on the one in view. An index of -1 means no console was
// showing, and there is nothing to restore.
void AdminScreen::rebuildForTheme() {
  if (!page_) return;
  const int shown = shownSection();
  rebuildGate(GateBuild::themeOnly);
  if (tabBar_ && shown >= 0) tabBar_->setCurrentIndex(shown);
}

// No context means waiting; league staff get the console unless they view the app as a rider;
// everyone else gets the notice. A staff member who turns on the rider view therefore moves from
// console to noAccess, and the console is built afresh when it is turned off. A theme build goes
// past the early return even though the gate is the same.
void AdminScreen::rebuildGate(GateBuild build) {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  Gate next = !context ? Gate::waiting
              : (context->isLeagueStaff && !viewAsRider().value()) ? Gate::console
                                                                   : Gate::noAccess;
  // The console keeps its state across context refreshes; the admin flag's
  // parts are rebuilt so that a change of roles shows at once.
  if (next == gate_ && page_ && build == GateBuild::whenChanged) {
    if (gate_ == Gate::console) {
      // frames_ holds only the sections shown so far; the others read the roles when they are
      // built.
      for (auto it = frames_.begin(); it != frames_.end(); ++it) it.value()->setChosen(chosen_.value(it.key()));
    }
    return;
  }
  // Set before anything is built or loaded, since loadAll does nothing unless the gate is already
  // the console.
  gate_ = next;
  if (page_) {
    // deleteLater leaves the old page alive until the event loop runs again, which matters when
    // this was called from a signal of one of its own widgets. It is hidden at once so that it
    // doesn't show beside the new page.
    root_->removeWidget(page_);
    page_->hide();
    page_->deleteLater();
  }
  // These point into the page that is going away. sections_ must be empty as well, or
  // ensureSection would take the sections for built and leave the new holders blank.
  sections_.clear();
  frames_.clear();
  tabBar_ = nullptr;
  stack_ = nullptr;
  errorHost_ = nullptr;
  QWidget* page = nullptr;
  if (gate_ == Gate::waiting) {
    page = Column{Stretch{}, align(new QorSpinner(46), Qt::AlignCenter), Stretch{}}.widget();
    page->setObjectName(QStringLiteral("admin-waiting"));
  } else if (gate_ == Gate::noAccess) {
    QLabel* label = qorFlowLabel(QStringLiteral("You don't have access to the admin area."),
                                 QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("admin-no-access"));
    label->setAlignment(Qt::AlignCenter);
    page = Column{padding(32), Stretch{}, label, Stretch{}}.widget();
  } else {
    page = buildConsole();
  }
  page_ = page;
  root_->addWidget(page);
  // The other two pages show no loaded data.
  if (gate_ != Gate::console) return;
  // A theme build puts what is already held into the new widgets; a real change of gate reads
  // everything again.
  if (build == GateBuild::themeOnly) {
    updateHomeFigures();
    updateLoadError();
  } else {
    loadAll();
  }
}

// Builds header, error line, tab bar and stack, and sets the members that point at them.
// rebuildGate clears those members first. The widget returned is the route sync wrapped around the
// content, not the content itself.
QWidget* AdminScreen::buildConsole() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The header: icon, title, search and refresh.
  QLabel* title = qorPlainLabel(QStringLiteral("Admin console"), {QorType::font(18, 700), QorColors::textPrimary()},
                                QStringLiteral("admin-console-title"));
  // The title asks for no width of its own, so on a narrow window it gives way and the two buttons
  // keep their place.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  TapTarget* search = TapTarget::icon(
      kSearch, [this] { openConsoleSearch(); }, QStringLiteral("Find a rider, team or tool"), QorColors::textSecondary(),
      QStringLiteral("admin-search-btn"));
  TapTarget* refresh = TapTarget::icon(
      kRefresh, [this] { loadAll(); }, QStringLiteral("Refresh"), QorColors::textSecondary(),
      QStringLiteral("admin-refresh-btn"));
  column->addWidget(Row{padding(16, 12, 8, 0), gap(8),
                        align(new MaterialIconView(kAdminPanel, 24, QorColors::secondary()), Qt::AlignVCenter),
                        grow(title), search, refresh}
                        .widget());

  // A first load that failed is told here (never as zero or empty); the
  // console's Refresh reads again.
  auto* errorHost = new QWidget;
  errorHost->setObjectName(QStringLiteral("admin-console-load-error"));
  // Stays empty until updateLoadError finds a failure to tell.
  errorHost_ = new QVBoxLayout(errorHost);
  errorHost_->setContentsMargins(16, 4, 16, 0);
  column->addWidget(errorHost);

  tabBar_ = new QorTabBar;
  tabBar_->setObjectName(QStringLiteral("admin-section-bar"));
  tabBar_->setExpanding(false);
  tabBar_->setUsesScrollButtons(true);
  // A row that scrolls: each section keeps its whole short name.
  tabBar_->setElideMode(Qt::ElideNone);
  // Tabs and stack pages are both added in the order of adminSections(), so one index serves for
  // the tab, the stack page and the section. QTabBar reports a change as soon as its first tab is
  // added; the handler is connected further down, once the stack is filled, and so misses that
  // early signal.
  for (const QString& s : adminSections()) tabBar_->addTab(adminSectionShortLabel(s));
  column->addWidget(Column{padding(16, 8, 16, 0), tabBar_}.widget());

  stack_ = new QStackedWidget;
  stack_->setObjectName(QStringLiteral("admin-sections"));
  // Only empty holders for now. ensureSection puts the real section inside on first show, so
  // sections nobody opens cost nothing.
  for (int i = 0; i < adminSections().size(); ++i) {
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(holder);
  }
  column->addWidget(stack_, 1);

  const int start = adminTabIndex(requested_.value_or(QString()));
  // The section is built before the stack turns to it, so an empty holder is never what comes into
  // view.
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
    ensureSection(index);
    stack_->setCurrentIndex(index);
    reportShown(index);
  });
  // When `start` is already the current tab, setting it emits nothing, so the steps of the handler
  // are done here by hand. If the signal did fire, repeating them changes nothing: ensureSection
  // returns at once for a built section.
  tabBar_->setCurrentIndex(start);
  ensureSection(start);
  stack_->setCurrentIndex(start);
  reportShown(start);
  updateTabBarVisible();

  // Ties the "/admin" route to the tab bar. One function turns a tab name into an index, the other
  // picks the part inside the section when the name stands for one.
  auto* sync = new RouteTabSync(QStringLiteral("/admin"), [](const QString& tab) { return adminTabIndex(tab); },
                                [this](const QString& tab) { openPartOf(tab); }, content);
  sync->setTabBar(tabBar_);
  return sync;
}

// Builds a section at most once per page. The range test also covers the -1 that a tab bar uses
// for no current tab.
void AdminScreen::ensureSection(int index) {
  if (index < 0 || index >= adminSections().size() || sections_.contains(index) || !stack_) return;
  QWidget* section = buildSection(adminSections().at(index));
  sections_.insert(index, section);
  stack_->widget(index)->layout()->addWidget(section);
}

// Home has a view of its own; every other section is a frame around the parts from sectionSpec.
// The frame is remembered by section so that later choices and badges can reach it.
QWidget* AdminScreen::buildSection(const QString& section) {
  if (section == u"home") {
    QPointer<AdminScreen> self(this);
    auto* home = new AdminHomeView(
        &refresh_,
        [self](QString s, std::optional<QString> p) {
          if (self) self->open(s, p);
        },
        [self] {
          if (self) self->openConsoleSearch();
        },
        &loadHomeSummary);
    // home_ has to be set first, because updateHomeFigures returns without it. Figures that are
    // already loaded then show right away.
    home_ = home;
    updateHomeFigures();
    return home;
  }
  SectionSpec spec = sectionSpec(section);
  for (AdminView& v : spec.parts) {
    // Copied for the function below, which outlives both the loop and `spec`.
    const QString part = v.key;
    QPointer<AdminScreen> self(this);
    v.build = [self, section, part]() -> QWidget* { return self ? self->buildPart(section, part) : new QWidget; };
    // The count may have come in before this section was first shown. Counts that come later reach
    // the frame through loadTicketCounts.
    if (section == u"moderation" && part == u"tickets") v.badge = openTickets_;
  }
  // The frame starts on the remembered part, and a pick inside it comes back through select, so
  // chosen_ stays the one record of what is open.
  auto* frame = new AdminSectionFrame(section, spec.title, spec.subtitle, spec.parts, chosen_.value(section),
                                      [this, section](QString part) { select(section, part); });
  frames_.insert(section, frame);
  return frame;
}

// Finds the page of a part in a fixed order: the staff notice, then an installed builder, then the
// pages hosted from other areas, and last an empty part. The frames call it through the build
// functions set in buildSection.
QWidget* AdminScreen::buildPart(const QString& section, const QString& part) {
  const QString key = section + u'/' + part;
  // Only news and banners stand behind a notice; every other part is built,
  // and the backend refuses whoever may not use it.
  if ((key == u"comms/news" || key == u"comms/announcements") && !staffNotOnlySupport())
    return adminOnlyNotice(newsForStaffText());
  AdminPartContext context;
  context.refresh = &refresh_;
  QPointer<AdminScreen> self(this);
  context.open = [self](QString s, std::optional<QString> p) {
    if (self) self->open(s, p);
  };
  // The roles as they are at this moment; a part already built keeps these values until it is
  // built again.
  context.leagueAdmin = leagueAdmin();
  context.staffNotOnlySupport = staffNotOnlySupport();
  // An installed builder wins over the pages below: one installed for "seasons" and "seasons"
  // would replace the hosted screen.
  if (const AdminPartBuilder* installed = adminConsolePart(section, part)) return (*installed)(context);
  // The pages of other areas the console hosts as they are.
  if (key == u"seasons/seasons") return hostedScreen(QStringLiteral("SeasonManagementScreen"));
  if (key == u"seasons/race-builder") return hostedScreen(QStringLiteral("RaceBuilderHubScreen"));
  if (key == u"zrl/zrl-config")
    return hostedScreen(QStringLiteral("ZrlConfigScreen"), {{QStringLiteral("embedded"), true}});
  if (key == u"moderation/tickets") return new AdminTicketsTab;
  if (key == u"comms/discord") return adminScrollView({new DiscordAdminCard});
  return adminPartEmpty(part);
}

// The choice is stored even when the section has no frame yet. Opening "race-builder" before
// Seasons was ever shown works because buildSection reads it later.
void AdminScreen::select(const QString& section, const QString& part) {
  chosen_.insert(section, part);
  if (AdminSectionFrame* frame = frames_.value(section)) frame->setChosen(part);
}

// The part is chosen before the tab moves, since moving it may build the section for the first
// time and the frame should start on the right part. Without a part, the section keeps the one
// chosen earlier.
void AdminScreen::open(const QString& section, const std::optional<QString>& part) {
  if (part) select(section, *part);
  const int index = adminSections().indexOf(section);
  if (tabBar_ && index >= 0) tabBar_->setCurrentIndex(index);
  // Written here too, because the tab bar emits nothing when the section was already showing.
  adminShownTab().setValue(section);
}

// Called by the route sync, and only picks the part; it moves no tab itself. A part that is
// already chosen is left alone, so the frame isn't told again for nothing.
void AdminScreen::openPartOf(const QString& tab) {
  const AdminTab resolved = resolveAdminTab(tab);
  if (resolved.part && chosen_.value(resolved.section) != *resolved.part) select(resolved.section, *resolved.part);
}

// -1 when there is no console, which rebuildForTheme and reportShown both treat as nothing shown.
int AdminScreen::shownSection() const {
  return tabBar_ ? tabBar_->currentIndex() : -1;
}

void AdminScreen::reportShown(int index) {
  if (index >= 0 && index < adminSections().size()) adminShownTab().setValue(adminSections().at(index));
}

void AdminScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateTabBarVisible();
}

// Measures the window, not this widget: at 1023 the bar shows, at 1024 it is hidden. The parent is
// the padded column around the bar, so its margins go too. A hidden bar still holds the current
// index, so open keeps switching sections through it.
void AdminScreen::updateTabBarVisible() {
  if (tabBar_) tabBar_->parentWidget()->setVisible(window()->width() < 1024);
}

// Worked out on each call, so it follows the latest riders, scope and search text.
QList<AdminConsoleUser> AdminScreen::filteredUsers() const {
  return filterAdminConsoleUsers(users_, riderScope_, riderSearch_);
}

// Behind the Refresh button and the first build of the console. Each kind of load has its own
// tickets: pressing Refresh while riders are loading outdates the earlier riders load, but a teams
// load never outdates a riders load.
void AdminScreen::loadAll() {
  if (gate_ != Gate::console) return;
  // The value itself means nothing; its rise tells the parts that were given this notifier to read
  // again.
  refresh_.setValue(refresh_.value() + 1);
  startDetached(loadStats(this, statsTickets_.take()));
  startDetached(loadUsers(this, usersTickets_.take()));
  startDetached(loadTeams(this, teamsTickets_.take()));
  startDetached(loadTicketCounts(this, ticketTickets_.take()));
}

// Static and given a guarded pointer, because the screen may be destroyed while the answer is
// awaited; nothing of it may be touched after the await until `self` has been tested. settle hands
// a failure back as a value, so the code below runs either way.
QCoro::Task<> AdminScreen::loadStats(QPointer<AdminScreen> self, LoadTicket ticket) {
  ++self->running_;
  Settled<AdminConsoleFigures> read = co_await settle(loadAdminConsoleFigures());
  if (!self) co_return;
  // Counted down before the ticket test, so that an outdated load also gives back the count it
  // took.
  --self->running_;
  if (!ticket.isNewest()) co_return;  // a newer load applies its own answer
  if (read.failure) {
    log(u"AdminConsole", QStringLiteral("figures failed: ") + errorText(read.failure));
    // Told only while there are no figures at all. When a later refresh fails, the earlier figures
    // stay and no error shows.
    if (!self->figures_) self->figuresFailure_ = read.failure;
  } else {
    self->figures_ = *read.value;
    self->figuresFailure_ = nullptr;
  }
  self->updateHomeFigures();
  self->updateLoadError();
}

// Works like loadStats, but needs usersLoaded_ to know whether a load has succeeded: an empty list
// is a valid answer and can't serve as the sign.
QCoro::Task<> AdminScreen::loadUsers(QPointer<AdminScreen> self, LoadTicket ticket) {
  ++self->running_;
  Settled<QList<AdminConsoleUser>> read = co_await settle(loadAdminConsoleUsers());
  if (!self) co_return;
  --self->running_;
  if (!ticket.isNewest()) co_return;
  if (read.failure) {
    log(u"AdminConsole", QStringLiteral("riders failed: ") + errorText(read.failure));
    if (!self->usersLoaded_) self->usersFailure_ = read.failure;
  } else {
    self->users_ = *read.value;
    self->usersLoaded_ = true;
    self->usersFailure_ = nullptr;
  }
  self->updateLoadError();
}

// As for the riders, only a first load that fails leaves a failure to show; any success clears it.
QCoro::Task<> AdminScreen::loadTeams(QPointer<AdminScreen> self, LoadTicket ticket) {
  ++self->running_;
  Settled<QList<AdminTeamRow>> read = co_await settle(AdminService::instance().searchTeams());
  if (!self) co_return;
  --self->running_;
  if (!ticket.isNewest()) co_return;
  if (read.failure) {
    if (!self->teamsLoaded_) self->teamsFailure_ = read.failure;
  } else {
    self->teams_ = *read.value;
    self->teamsLoaded_ = true;
    self->teamsFailure_ = nullptr;
  }
  self->updateLoadError();
}

// A failure here leaves the last count in place and doesn't reach the error line.
QCoro::Task<> AdminScreen::loadTicketCounts(QPointer<AdminScreen> self, LoadTicket ticket) {
  ++self->running_;
  Settled<QMap<QString, qint64>> read = co_await settle(FeedbackService::instance().ticketCounts());
  if (!self) co_return;
  --self->running_;
  if (!ticket.isNewest() || read.failure) co_return;
  // An answer without an "open" entry counts as 0.
  self->openTickets_ = read.value->value(QStringLiteral("open"), 0);
  // There is no frame until Moderation was shown; buildSection then takes the badge from
  // openTickets_.
  if (AdminSectionFrame* frame = self->frames_.value(QStringLiteral("moderation")))
    frame->setBadge(QStringLiteral("tickets"), self->openTickets_);
  self->updateHomeFigures();
}

// Called after a load and whenever the home view is built, so either may come first. Until the
// figures are in, their fields keep the defaults, while the ticket count is passed on regardless.
void AdminScreen::updateHomeFigures() {
  if (!home_) return;
  AdminHomeFigures f;
  if (figures_) {
    f.riders = figures_->riders;
    f.teams = figures_->teams;
    f.freeAgents = figures_->freeAgents;
    // A dash in place of a title means there is none to show, so the field stays unset.
    if (figures_->seasonTitle != u"\u2014") f.seasonTitle = figures_->seasonTitle;
  }
  f.openTickets = openTickets_;
  home_->setFigures(f);
}

// Empties the line and fills it again from the stored failures, so calling it repeatedly never
// stacks up messages.
void AdminScreen::updateLoadError() {
  if (!errorHost_) return;
  // takeAt hands the item over to the caller, which must delete it; the widget inside is separate
  // and is hidden now and deleted later.
  while (QLayoutItem* item = errorHost_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // One message at most, riders before teams before figures: if teams and figures both failed, the
  // text is made from the teams' failure.
  const std::exception_ptr failure = usersFailure_ ? usersFailure_ : teamsFailure_ ? teamsFailure_ : figuresFailure_;
  if (!failure) return;
  errorHost_->addWidget(qorFlowLabel(loadFailedText(failure, QStringLiteral("the console's riders, teams and figures")),
                                     QorType::captionStyle(QorColors::error()), QStringLiteral("load-error-text")));
}

// searching_ is set by searchAndOpen and cleared at its end, so it also blocks a new search while
// a rider or team sheet opened from the last one is still up.
void AdminScreen::openConsoleSearch() {
  if (searching_) return;  // one search sheet at a time
  startDetached(searchAndOpen(this));
}

// Shows the search over what is loaded at that moment, then follows the pick: a rider or team
// opens its sheet, anything else opens a console section. The screen may go away during either
// wait, so `self` is tested after each.
QCoro::Task<> AdminScreen::searchAndOpen(QPointer<AdminScreen> self) {
  // Set before the first wait. A QCoro task runs at once up to that point, so a second tap already
  // finds the flag.
  self->searching_ = true;
  QList<AdminSearchRider> riders;
  // Each rider is listed with the highest league role, or with the rider type when there is none.
  for (const AdminConsoleUser& u : self->users_)
    riders.append({u.riderId, u.displayName, u.highestRole ? u.highestRole : u.riderType});
  const std::optional<AdminSearchPick> pick = co_await showAdminConsoleSearch(self, riders, self->teams_);
  if (!self) co_return;
  if (!pick) {
    self->searching_ = false;
    co_return;
  }
  if (pick->kind == AdminSearchPick::Kind::rider) {
    AdminUserRow row;
    row.riderId = pick->riderId;
    row.displayName = pick->riderName;
    // Looked up again instead of kept from before, as a refresh may have replaced users_ while the
    // search was open. A rider no longer in the list just goes without a picture.
    for (const AdminConsoleUser& u : self->users_)
      if (u.riderId == pick->riderId) row.avatarUrl = u.avatarUrl;
    // The sheet reads the rider's own state (ban, roles) when it opens.
    co_await UserDetailSheet::show(self, row);
  } else if (pick->kind == AdminSearchPick::Kind::team) {
    co_await TeamDetailSheet::show(self, pick->team);
  } else {
    self->open(pick->section, pick->part);
  }
  if (self) self->searching_ = false;
}

}  // namespace qor
