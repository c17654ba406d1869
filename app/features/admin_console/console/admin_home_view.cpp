/*
 * Builds the admin console's start page: what waits for a person, the season's state, quick
 * counts, health and the latest logged actions. A load function gives one summary; if the server
 * doesn't offer it, three separate counts stand in and the summary stays marked as not available.
 * The loader passes the result to build, which makes a whole new page from it and from the figures
 * set separately on the view. Taps leave through the callbacks handed in or, for queues with a
 * route, through the router.
 */
#include "app/features/admin_console/console/admin_home_view.h"

#include "app/core/league/league_entry_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_glance.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/qualification/qualification_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kSearch = 0xe8b6;
constexpr char16_t kEmojiEvents = 0xea65;
constexpr char16_t kPeople = 0xe7fb;
constexpr char16_t kGroups = 0xf233;
constexpr char16_t kSwapHoriz = 0xe8d4;
constexpr char16_t kConfirmationNum = 0xe638;
constexpr char16_t kCheckCircle = 0xe86c;
constexpr char16_t kDownload = 0xf090;
constexpr char16_t kPersonSearch = 0xf106;
constexpr char16_t kSchedule = 0xe8b5;
constexpr char16_t kForum = 0xe0bf;
constexpr char16_t kMenuBook = 0xea19;
constexpr char16_t kHistory = 0xe889;
constexpr char16_t kSupportAgent = 0xf0e2;

// A queue carries either a section and part or a route, and openQueue picks its way by which of
// them is set. The count is stored as given; whether the queue gets a card is decided later in
// build.
HomeQueue queue(const char* key, const char* label, char16_t icon, qint64 count, std::optional<QString> section,
                std::optional<QString> part, std::optional<QString> route, bool failure) {
  return {QString::fromLatin1(key), QString::fromUtf8(label), icon, count, std::move(section), std::move(part),
          std::move(route), failure};
}

QLabel* caption(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 700));
  QFont f = label->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(f);
  return label;
}

QLabel* muted(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textMuted()), key);
}

QString countText(qint64 n) {
  return QString::number(n);
}

// Turns a failed count into 0, so one broken source doesn't take the others down. The function is
// taken by value and so lives in the coroutine's frame until its count has ended.
QCoro::Task<qint64> quietCount(std::function<QCoro::Task<qint64>()> count) {
  Settled<qint64> s = co_await settle(count());
  co_return s.failure ? 0 : *s.value;
}

// A plain function without parameters that the log's loader can call; it hands the feed's task on
// and isn't a coroutine itself.
QCoro::Task<QList<AuditEntry>> latestActions() {
  return AdminConsoleApi::instance().auditFeed(6);
}

}  // namespace

// Makes the full list, empty queues included, in the order the page shows them; a count the
// summary lacks is 0. The flag at the end marks queues of failures, which get the error tone
// instead of the warning one. The keys become part of the cards' object names.
QList<HomeQueue> homeQueues(const ConsoleSummary& s) {
  // Makes a target that two queues share: tickets and reports open the same part, as do deletion
  // requests and failed exports.
  const auto at = [](const char* section, const char* part) {
    return std::pair{std::optional(QString::fromLatin1(section)), std::optional(QString::fromLatin1(part))};
  };
  const auto [mod, tickets] = at("moderation", "tickets");
  const auto [people, privacy] = at("people", "privacy");
  return {
      queue("registration", "Registration requests", 0xe174, s.count(QStringLiteral("registration_requests")), {}, {},
            QStringLiteral("/admin/registration-requests"), false),
      queue("league", "League join / leave requests", kEmojiEvents, s.count(QStringLiteral("league_requests")), {}, {},
            QStringLiteral("/admin/league-requests"), false),
      queue("zwift", "Zwift ID checks", 0xe8e8, s.count(QStringLiteral("zwift_checks")), {}, {},
            QStringLiteral("/admin/zwift-checks"), false),
      queue("tickets", "Open support tickets", kConfirmationNum, s.count(QStringLiteral("tickets_open")), mod, tickets,
            {}, false),
      queue("reports", "Reports (Report button)", 0xe16e, s.count(QStringLiteral("reports_open")), mod, tickets, {},
            false),
      queue("erasure", "Account deletion requests", 0xef66, s.count(QStringLiteral("erasure_requests")), people,
            privacy, {}, false),
      queue("exports", "Failed data exports (7 days)", 0xe4fe, s.count(QStringLiteral("exports_failed")), people,
            privacy, {}, true),
      queue("jobs", "Scheduled jobs that failed (24 h)", kSchedule, s.count(QStringLiteral("jobs_failed_24h")),
            QStringLiteral("system"), QStringLiteral("jobs"), {}, true),
      queue("discord", "Discord updates that failed", kForum, s.count(QStringLiteral("discord_failed")),
            QStringLiteral("comms"), QStringLiteral("discord"), {}, true),
      queue("results", "Stage results not in yet", 0xf20c, s.count(QStringLiteral("results_waiting")),
            QStringLiteral("results"), QStringLiteral("status"), {}, false),
      queue("zrl", "ZRL results not entered", 0xe153, s.count(QStringLiteral("zrl_results_missing")),
            QStringLiteral("zrl"), QStringLiteral("zrl"), {}, false),
  };
}

// A status without an entry is shown as the server wrote it, so a new one still appears instead of
// leaving a gap.
QString adminSeasonStatusWord(const QString& status) {
  static const QHash<QString, QString> words = {
      {QStringLiteral("registration"), QStringLiteral("Registration")},
      {QStringLiteral("pre_season"), QStringLiteral("Pre-season")},
      {QStringLiteral("active"), QStringLiteral("Dizuro")},
      {QStringLiteral("transfer_window"), QStringLiteral("Transfer window")},
      {QStringLiteral("paused"), QStringLiteral("Paused")},
      {QStringLiteral("completed"), QStringLiteral("Completed")},
  };
  return words.value(status, status);
}

// Holds functions, not started tasks: nothing is asked of the server until one is called, so the
// three count sources stay idle when the summary answers.
HomeSummarySources HomeSummarySources::live() {
  HomeSummarySources s;
  s.summary = [] { return AdminConsoleApi::instance().summary(); };
  s.registrationRequests = []() -> QCoro::Task<qint64> {
    // The number is the length of the list that was read; the requests themselves are dropped.
    const QList<PendingRequest> pending = co_await AdminRequestService::instance().listPending();
    co_return pending.size();
  };
  s.leagueRequests = []() -> QCoro::Task<qint64> {
    // The service is a temporary. Keeping the call and the co_await in one expression keeps it
    // alive until the answer is in.
    const QList<AdminLeagueRequest> requests = co_await SupabaseLeagueEntryService().adminRequests();
    co_return requests.size();
  };
  s.zwiftChecks = []() -> QCoro::Task<qint64> {
    const ZwiftQueue q = co_await SupabaseZwiftChecks().queue();
    co_return q.waiting();
  };
  return s;
}

// Ties the page's loading to the live services; the variant below takes its sources as a
// parameter, so it can run with others.
QCoro::Task<ConsoleSummary> loadHomeSummary() {
  return loadHomeSummaryFrom(HomeSummarySources::live());
}

// Three ways out: an available summary is returned as it is; a failure other than a missing server
// function is raised; a missing function, or an answer that isn't available, leads to the separate
// counts.
QCoro::Task<ConsoleSummary> loadHomeSummaryFrom(HomeSummarySources sources) {
  Settled<ConsoleSummary> answer = co_await settle(sources.summary());
  // The failure test has to come first, as there is a value to look at just when the call
  // succeeded.
  if (!answer.failure && answer.value->available) co_return *answer.value;
  if (answer.failure && !isMissingServerFunction(answer.failure)) std::rethrow_exception(answer.failure);
  // An older backend: three counts of its own, side by side; a failed one counts 0.
  auto registration = quietCount(sources.registrationRequests);
  auto league = quietCount(sources.leagueRequests);
  auto zwift = quietCount(sources.zwiftChecks);
  // available stays false in this summary, and build goes by that when it shows the update note,
  // leaves out the health strip and takes the quick counts from the figures set on the view.
  ConsoleSummary fallback;
  // The keys are those homeQueues reads, so these three queues fill and the other eight stay at 0.
  // Since quietCount swallows failures, a broken source can't cut the later waits short.
  fallback.counts.insert(QStringLiteral("registration_requests"), co_await std::move(registration));
  fallback.counts.insert(QStringLiteral("league_requests"), co_await std::move(league));
  fallback.counts.insert(QStringLiteral("zwift_checks"), co_await std::move(zwift));
  co_return fallback;
}

// Looks for a fixed phrase first, then treats the assist group, then makes the key itself
// readable, so an action unknown here still gets a label.
QString auditActionLabel(const QString& action) {
  static const QHash<QString, QString> known = {
      {QStringLiteral("role.grant"), QStringLiteral("gave a role")},
      {QStringLiteral("role.revoke"), QStringLiteral("took a role away")},
      {QStringLiteral("rider.ban_release"), QStringLiteral("banned / unbanned")},
      {QStringLiteral("team.transfer_ownership"), QStringLiteral("moved team ownership")},
      {QStringLiteral("team.change_division"), QStringLiteral("moved a team to another division")},
      {QStringLiteral("league_settings.seasons_on_hold"), QStringLiteral("paused / resumed the seasons")},
      {QStringLiteral("league_settings.maintenance_mode"), QStringLiteral("switched maintenance mode")},
      {QStringLiteral("app_flag.set"), QStringLiteral("flipped an app switch")},
      {QStringLiteral("news.retire"), QStringLiteral("took a News article down")},
      {QStringLiteral("gdpr.erasure_cancelled"), QStringLiteral("took back a deletion request")},
      {QStringLiteral("trophy.retract"), QStringLiteral("took a trophy back")},
      {QStringLiteral("trophy.restore"), QStringLiteral("gave a trophy back")},
      {QStringLiteral("race_call_key.admin_revoke"), QStringLiteral("switched a call key off")},
      {QStringLiteral("cron.run_now"), QStringLiteral("ran a scheduled job")},
      {QStringLiteral("team_identity.admin_reset"), QStringLiteral("reset a team's look")},
      {QStringLiteral("special_kit.create"), QStringLiteral("made a special kit")},
      {QStringLiteral("special_kit.grant"), QStringLiteral("gave a special kit")},
      {QStringLiteral("league_request_approved"), QStringLiteral("approved a League request")},
      {QStringLiteral("league_request_rejected"), QStringLiteral("turned down a League request")},
  };
  if (const auto it = known.constFind(action); it != known.constEnd()) return it.value();
  // Seven is the length of "assist.", so "assist.reset_name" becomes "assisted: reset name".
  if (action.startsWith(u"assist.")) return QStringLiteral("assisted: ") + action.mid(7).replace(u'_', u' ');
  // Just the separators change: "stage.reopen_now" becomes "stage · reopen now".
  QString label = action;
  label.replace(u'_', u' ');
  label.replace(u'.', QStringLiteral(" \u00b7 "));
  return label;
}

// Joins who, what and whom into one text. Without an actor it reads "The server · ran a scheduled
// job"; a rider and then a team follow when they are set.
QWidget* auditLine(const AuditEntry& e) {
  QString head = e.actorName.value_or(QStringLiteral("The server")) + QStringLiteral(" \u00b7 ") +
                 auditActionLabel(e.action);
  QStringList about;
  if (e.riderName) about.append(*e.riderName);
  if (e.teamName) about.append(*e.teamName);
  if (!about.isEmpty()) head += QStringLiteral(" \u00b7 ") + about.join(QStringLiteral(" \u00b7 "));
  QLabel* title = qorFlowLabel(head, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("admin-audit-text"));
  // Ignoring the text's own width lets the line shrink with the page instead of a long entry
  // forcing it wider.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> text{gap(2), title};
  if (e.reason) {
    QLabel* reason = qorFlowLabel(QStringLiteral("\u201c") + *e.reason + QStringLiteral("\u201d"),
                                  QorType::captionStyle(QorColors::textSecondary()),
                                  QStringLiteral("admin-audit-reason"));
    reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text.push_back(reason);
  }
  // Assisted actions get an icon of their own, told by the same key prefix that the label uses.
  QWidget* line = Row{gap(10),
                      align(new MaterialIconView(e.action.startsWith(u"assist.") ? kSupportAgent : kHistory, 18,
                                                 QorColors::textMuted()),
                            Qt::AlignTop),
                      grow(Column{std::move(text)}),
                      align(qorPlainLabel(agoText(e.at), QorType::captionStyle(QorColors::textMuted()),
                                          QStringLiteral("admin-audit-ago")),
                            Qt::AlignTop)}
                      .widget();
  line->setObjectName(QStringLiteral("admin-audit-line"));
  return line;
}

// The page content is made through the loader, which calls build with a loaded summary and is
// given the refresh notifier. The lambda may hold a bare this, because the loader sits in this
// view's layout and so is destroyed with it.
AdminHomeView::AdminHomeView(ValueNotifier<int>* refresh, Open open, std::function<void()> openSearch,
                             std::function<QCoro::Task<ConsoleSummary>()> load, QWidget* parent)
    : QWidget(parent), open_(std::move(open)), openSearch_(std::move(openSearch)) {
  setObjectName(QStringLiteral("admin-home-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loader_ = AdminLoader::make<ConsoleSummary>(
      std::move(load), [this](const ConsoleSummary& s, AdminLoader::Reload) { return build(s); }, refresh);
  layout->addWidget(loader_);
}

// The figures come apart from the summary and may arrive before or after it, so they are stored
// first in either case.
void AdminHomeView::setFigures(AdminHomeFigures figures) {
  figures_ = std::move(figures);
  // The console's own figures stand in only for a summary that is not available.
  const ConsoleSummary* shown = loader_->valueAs<ConsoleSummary>();
  // Before the first summary there is nothing to rebuild; build reads the stored figures when it
  // runs. An available summary that names its season uses none of them, so a rebuild would just
  // make the same page again.
  if (shown && (!shown->available || !shown->seasonName)) loader_->rebuildView();
}

void AdminHomeView::openQueue(const HomeQueue& q) {
  if (q.route) {
    // A queue with a route ends here even when no router is found: nothing opens then. push gives
    // back a task, and startDetached lets it run on its own, as a tap handler can't wait for it.
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(*q.route));
    return;
  }
  // Both the target and the callback may be unset; the tap then does nothing.
  if (q.section && open_) open_(*q.section, q.part);
}

// Makes the page from top to bottom as a flat list of widgets and wraps it in a scroll view. It
// changes no field of the view, so it can run as often as the loader asks, and each run gives a
// new widget tree.
QWidget* AdminHomeView::build(const ConsoleSummary& s) {
  // Makes a tap handler for a fixed target. The texts are copied into the inner lambda, as the
  // handler runs after this call has returned; open_ is tested at the tap.
  const auto opener = [this](const char* section, const char* part) {
    return [this, section = QString::fromLatin1(section), part = QString::fromLatin1(part)] {
      if (open_) open_(section, part);
    };
  };
  QList<QWidget*> children;

  // 1. The search bar into the console search.
  auto* search = new QPushButton;
  search->setObjectName(QStringLiteral("admin-home-search"));
  search->setFlat(true);
  search->setCursor(Qt::PointingHandCursor);
  search->setMinimumHeight(44);
  QLabel* hint = qorPlainLabel(QStringLiteral("Find a rider, a team or a tool\u2026"),
                               QorType::bodyStyle(QorColors::textMuted()));
  // Hint and icon let the mouse through so that the whole bar acts as one button.
  hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* searchIcon = new MaterialIconView(kSearch, 20, QorColors::textMuted());
  searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Row{padding(12, 8, 12, 8), gap(10), align(searchIcon, Qt::AlignVCenter), grow(hint)}.into(search);
  connect(search, &QPushButton::clicked, this, [this] {
    if (openSearch_) openSearch_();
  });
  children.append(search);

  // 2. The season card.
  QStringList phrases;
  // Status, hold and maintenance can apply together: a completed season on hold starts with
  // "Completed · Paused: no stage starts". With none of them the card tells what it opens.
  if (s.seasonStatus) phrases.append(adminSeasonStatusWord(*s.seasonStatus));
  if (s.seasonsOnHold) phrases.append(QStringLiteral("Paused: no stage starts, results and Discord posts wait"));
  if (s.maintenanceMode) phrases.append(QStringLiteral("Maintenance mode is ON: riders see the maintenance notice"));
  // Hold and maintenance both colour the card, but just the hold adds the pill.
  const bool warn = s.seasonsOnHold || s.maintenanceMode;
  // The title falls back in steps: the summary's season, the title set through the figures, then a
  // fixed text.
  children.append(new AdminCard(
      {.title = s.seasonName.value_or(figures_.seasonTitle.value_or(QStringLiteral("No season in play"))),
       .icon = kEmojiEvents,
       .detail = phrases.isEmpty() ? QStringLiteral("Open Seasons to set up, start, pause or end a season.")
                                   : phrases.join(QStringLiteral(" \u00b7 ")),
       .trailing = s.seasonsOnHold ? new AdminPill(QStringLiteral("Paused"), QorColors::warning(),
                                                   QStringLiteral("admin-home-season-pill"))
                                   : nullptr,
       .onTap = opener("seasons", "seasons"),
       .tone = warn ? std::optional(QorColors::warning()) : std::nullopt,
       .key = QStringLiteral("admin-home-season")}));

  // 3. Quick counts: the summary's, else the console's own figures.
  const auto figure = [&s](const char* key, const std::optional<qint64>& own) {
    // An available summary wins even when it lacks the key, which then shows as 0; the view's own
    // figure isn't mixed in.
    if (s.available) return countText(s.count(QString::fromLatin1(key)));
    // An ellipsis stands for a figure that hasn't been set, while a known 0 is shown as "0".
    return own ? countText(*own) : QStringLiteral("\u2026");
  };
  // Kept as a number, because the tile's tone depends on it: 0 is good, anything else asks for
  // attention.
  const qint64 tickets = s.available ? s.count(QStringLiteral("tickets_open")) : figures_.openTickets;
  // Riders and free agents open the same riders part, as the target carries no filter.
  children.append(new QorGlanceStrip(
      {
          {kPeople, QStringLiteral("Riders"), figure("riders", figures_.riders), QorGlanceTone::neutral,
           opener("people", "riders"), QStringLiteral("admin-quick-riders")},
          {kGroups, QStringLiteral("Teams"), figure("teams_total", figures_.teams), QorGlanceTone::neutral,
           opener("teams", "teams"), QStringLiteral("admin-quick-teams")},
          {kSwapHoriz, QStringLiteral("Free agents"), figure("free_agents", figures_.freeAgents),
           QorGlanceTone::neutral, opener("people", "riders"), QStringLiteral("admin-quick-free")},
          {kConfirmationNum, QStringLiteral("Tickets"), countText(tickets),
           tickets == 0 ? QorGlanceTone::good : QorGlanceTone::attention, opener("moderation", "tickets"),
           QStringLiteral("admin-quick-tickets")},
      }));
  children.back()->setObjectName(QStringLiteral("admin-quick-stats"));

  // 4. The League and outside split.
  if (s.available && s.count(QStringLiteral("teams_outside")) > 0)
    children.append(muted(countText(s.count(QStringLiteral("teams_league"))) + QStringLiteral(" in the League \u00b7 ") +
                              countText(s.count(QStringLiteral("teams_outside"))) +
                              QStringLiteral(" outside the League (Manager)"),
                          QStringLiteral("admin-home-league-split")));

  // 5. What needs a person.
  children.append(caption(QStringLiteral("NEEDS YOU")));
  // Above 0 a queue gets a card, at 0 its label goes into the quiet line. With 3 open tickets, 1
  // failed job and the rest at 0 there are two cards and nine quiet labels.
  QStringList quiet;
  // Counts queues, not items: 3 open tickets raise it by one.
  int waiting = 0;
  for (const HomeQueue& q : homeQueues(s)) {
    // A negative count gets neither a card nor a place in the quiet line.
    if (q.count <= 0) {
      // In lower case because the labels are strung together within one sentence.
      if (q.count == 0) quiet.append(q.label.toLower());
      continue;
    }
    ++waiting;
    const QColor tone = q.failure ? QorColors::error() : QorColors::warning();
    std::function<void()> tap;
    // The queue is copied into the handler: the list this loop walks is a temporary and ends with
    // the loop.
    tap = [this, q] { openQueue(q); };
    children.append(new AdminCard({.title = q.label,
                                   .icon = q.icon,
                                   .trailing = new AdminPill(countText(q.count), tone,
                                                             QStringLiteral("admin-home-queue-pill-") + q.key),
                                   .onTap = std::move(tap),
                                   .tone = tone,
                                   .key = QStringLiteral("admin-home-queue-") + q.key}));
  }
  // Judged by the queues above alone; a hold or maintenance warning on the season card doesn't
  // change it.
  if (waiting == 0)
    children.append(new AdminCard({.title = QStringLiteral("All clear"),
                                   .icon = kCheckCircle,
                                   .detail = QStringLiteral("No request, ticket, check or failure is waiting for a person."),
                                   .tone = QorColors::success(),
                                   .key = QStringLiteral("admin-home-all-clear")}));
  // 6. The quiet queues, only beside waiting ones.
  if (waiting > 0 && !quiet.isEmpty())
    children.append(muted(QStringLiteral("Nothing waiting: ") + quiet.join(QStringLiteral(", ")) + u'.',
                          QStringLiteral("admin-home-quiet")));
  // 7. An older backend.
  if (!s.available) children.append(muted(adminServerUpdateText(), QStringLiteral("admin-home-needs-update")));

  // 8. Health.
  if (s.available) {
    children.append(caption(QStringLiteral("HEALTH")));
    const qint64 jobsFailing = s.count(QStringLiteral("jobs_failed_24h"));
    // The Discord tile mixes two counts: its number is what waits, its tone comes from what
    // failed. With 12 waiting and none failed it shows a neutral 12; with 2 waiting and 1 failed,
    // a 2 in the problem tone. The two times are handed to agoText even when they are unset.
    auto* health = new QorGlanceStrip({
        {kDownload, QStringLiteral("Results fetched"), agoText(s.lastResultsFetch), QorGlanceTone::neutral,
         opener("results", "status"), QStringLiteral("admin-health-results")},
        {kPersonSearch, QStringLiteral("Rider data run"), agoText(s.lastRiderDataRun), QorGlanceTone::neutral,
         opener("results", "status"), QStringLiteral("admin-health-rider-data")},
        {kSchedule, QStringLiteral("Jobs failing"), countText(jobsFailing),
         jobsFailing == 0 ? QorGlanceTone::good : QorGlanceTone::problem, opener("system", "jobs"),
         QStringLiteral("admin-health-jobs")},
        {kForum, QStringLiteral("Discord queue"), countText(s.count(QStringLiteral("discord_waiting"))),
         s.count(QStringLiteral("discord_failed")) == 0 ? QorGlanceTone::neutral : QorGlanceTone::problem,
         opener("comms", "discord"), QStringLiteral("admin-health-discord")},
    });
    health->setObjectName(QStringLiteral("admin-home-health"));
    children.append(health);
  }

  // 9. Guided jobs.
  children.append(caption(QStringLiteral("GUIDED JOBS")));
  children.append(new AdminCard(
      {.title = QStringLiteral("Playbooks"),
       .icon = kMenuBook,
       .detail = QStringLiteral("Step by step: start a season, end a season, onboard a team, handle a report, verify "
                                "Zwift IDs, enter results, run a ZRL season, help a user."),
       .onTap = opener("assist", "playbooks"),
       .key = QStringLiteral("admin-home-playbooks")}));

  // 10. The latest admin actions, for league admins (a loader of its own, not on the refresh signal).
  if (s.leagueAdmin) {
    // The callbacks below run after build has returned, so they reach the view through a guarded
    // pointer that turns null when the view is destroyed.
    QPointer<AdminHomeView> self(this);
    // The log has its own load and its own place on the page, so the sections above don't wait for
    // it. Each run of build for a league admin makes a new loader.
    AdminLoader* recent = AdminLoader::make<QList<AuditEntry>>(
        &latestActions,
        [self](const QList<AuditEntry>& entries, AdminLoader::Reload) -> QWidget* {
          QPushButton* all = qorTextButton(QStringLiteral("See all"), QStringLiteral("admin-home-log-all"));
          // The button is the context object, so the connection ends when the button is destroyed.
          QObject::connect(all, &QPushButton::clicked, all, [self] {
            if (self && self->open_) self->open_(QStringLiteral("system"), QStringLiteral("audit"));
          });
          std::vector<Item> rows{gap(10), Row{gap(8), grow(caption(QStringLiteral("LATEST ADMIN ACTIONS"))), all}};
          // An empty log still keeps its heading and the button to the full one.
          if (entries.isEmpty()) rows.push_back(muted(QStringLiteral("Nothing logged yet."), QStringLiteral("admin-home-log-empty")));
          for (const AuditEntry& e : entries) rows.push_back(auditLine(e));
          return Column{std::move(rows)}.widget();
        });
    recent->setObjectName(QStringLiteral("admin-home-log"));
    children.append(recent);
  }

  // The widgets were made without a parent and are handed over here together, in list order, so a
  // new section must be appended before this line.
  QScrollArea* list = adminScrollView(children);
  list->setObjectName(QStringLiteral("admin-home"));
  return list;
}

}  // namespace qor
