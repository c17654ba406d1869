/*
 * Shows admins how race results and ZRL teams are doing and lets league admins run the stage tick
 * by hand. Raw JSON is first turned into plain rows with defaults filled in; the views then draw
 * only from those rows, with a few run and standings objects read directly. Both views leave
 * loading to an AdminLoader, whose builder makes the whole card list anew from each answer. Which
 * rows need attention is decided by methods on the rows themselves, so summary counts and coloured
 * pills follow the same rules.
 */
#include "app/features/admin_console/ops/admin_ops_views.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/tabs/settings_tab.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kWarning = 0xe002;
constexpr char16_t kCheck = 0xe86c;
constexpr char16_t kEvent = 0xe878;
constexpr char16_t kData = 0xe1db;
constexpr char16_t kFlag = 0xe153;
constexpr char16_t kBolt = 0xea0b;
constexpr char16_t kGroups = 0xf233;

// A blank string counts as missing, so a name made only of spaces also gives way to the fallback.
QString textOr(const QJsonObject& row, const char* key, const QString& fallback) {
  return readNonBlankString(row.value(QLatin1StringView(key))).value_or(fallback);
}

std::optional<QDateTime> localTime(const QJsonValue& value) {
  return readLocalDateTime(value);
}

// "s" unless the count is one.
QString plural(qint64 n, const QString& word) {
  return QString::number(n) + u' ' + word + (n == 1 ? QString() : QStringLiteral("s"));
}

// Text in the caption style; the colour is the caller's choice because the same helper draws quiet
// details and failed runs.
QLabel* line(const QString& text, const QColor& color, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(color), key);
}

QWidget* column(const QList<QWidget*>& rows) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s8);
  for (QWidget* w : rows) layout->addWidget(w);
  return box;
}

// One line of a list: its title, a detail below it and a pill at the end.
QWidget* pillLine(const QString& title, const QString& detail, AdminPill* pill, const QString& key) {
  using namespace ui;
  // The key names the row, and its title and detail get the same key with a suffix. Keys must
  // therefore differ between rows for a lookup by object name to find the right one.
  auto* text = new QWidget;
  Column{gap(QorSpace::s2), qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary()), key + u"-title"),
         line(detail, QorColors::textMuted(), key + u"-detail")}
      .into(text);
  auto* row = new QWidget;
  row->setObjectName(key);
  Row{gap(QorSpace::s8), grow(text), align(pill, Qt::AlignVCenter)}.into(row);
  return row;
}

// Reads as "<kind>: 40 of 42 applied · <age>" for a run that was given 42 entries and applied 40.
// An error, when present and not blank, is added at the end, so the counts stay visible for a
// failed run too.
QString rideDataRunText(const QJsonObject& run) {
  QString text = run.value(u"kind").toVariant().toString() + QStringLiteral(": ") +
                 QString::number(adminInt(run.value(u"applied"))) + QStringLiteral(" of ") +
                 QString::number(adminInt(run.value(u"given"))) + QStringLiteral(" applied · ") +
                 agoText(localTime(run.value(u"at")));
  if (const auto error = readNonBlankString(run.value(u"error"))) text += QStringLiteral(" · ") + *error;
  return text;
}

// Both widgets are held weakly because a reload can delete the button while the tick is running.
// The button is enabled again only if it still exists; the message goes to the other widget, which
// does not depend on the button.
QCoro::Task<> stageTick(QPointer<QWidget> pressed, QPointer<QWidget> messenger) {
  co_await runStageTickTold(messenger);
  if (pressed) pressed->setEnabled(true);
}

// The stage tick at once, as the server runs it every ten minutes: one run
// at a time (the button stays disabled until the answer), its outcome told
// in the window even when the view has gone.
void runStageTickNow(QWidget* button) {
  // The disabled state doubles as the lock: a second call on the same button during a run returns
  // here. It has to be set before the coroutine starts, so that no click gets in between.
  if (!button || !button->isEnabled()) return;
  button->setEnabled(false);
  startDetached(stageTick(QPointer<QWidget>(button), QPointer<QWidget>(button->window())));
}

}  // namespace

// Fills in each field even from a sparse row: a missing name becomes "Stage" and a missing state
// "waiting", which is not among the states that need a look. Dates and the last error stay empty
// optionals, and build() leaves those out of the detail text.
StageResultsRow StageResultsRow::fromJson(const QJsonObject& row) {
  StageResultsRow r;
  r.stageId = textOr(row, "stage_id", QString());
  r.stageName = textOr(row, "stage_name", QStringLiteral("Stage"));
  r.stageNumber = adminInt(row.value(u"stage_number"));
  r.division = textOr(row, "division", QString());
  r.state = textOr(row, "state", QStringLiteral("waiting"));
  r.raceDate = localTime(row.value(u"race_date"));
  r.lastTry = localTime(row.value(u"last_try"));
  r.lastError = readNonBlankString(row.value(u"last_error"));
  r.requested = readStrictBool(row.value(u"requested"));
  return r;
}

// Counts only the states a person has to act on. They are the same three that resultsStateWords()
// paints in the error colour, so a new state of this kind has to be added in both places, or the
// summary and the pills disagree.
bool StageResultsRow::needsLook() const {
  return state == u"failing" || state == u"overdue" || state == u"no_event_id";
}

// An answer that is not an object gives an empty status instead of an error. The run and standings
// lists are kept as raw objects and read only when the cards are built.
ResultsStatus ResultsStatus::fromJson(const QJsonValue& answer) {
  ResultsStatus s;
  const std::optional<QJsonObject> map = adminMap(answer);
  if (!map) return s;
  for (const QJsonObject& row : adminList(map->value(u"stages"))) s.stages.append(StageResultsRow::fromJson(row));
  s.lastResultsFetch = localTime(map->value(u"last_results_fetch"));
  s.riderDataRuns = adminList(map->value(u"rider_data_runs"));
  s.zrlStandings = adminList(map->value(u"zrl_standings"));
  s.zrlResultsMissing = adminInt(map->value(u"zrl_results_missing"));
  return s;
}

// Maps the server's state to the pill's text and colour. A state not listed here is shown under
// its own name in the muted colour, so a new one on the server still appears in the list, only
// without friendly words.
ResultsStateWord resultsStateWords(const QString& state) {
  if (state == u"in") return {QStringLiteral("Results in"), QorColors::success()};
  if (state == u"racing") return {QStringLiteral("Dizuro now"), QorColors::textSecondary()};
  if (state == u"waiting") return {QStringLiteral("Waiting for results"), QorColors::warning()};
  if (state == u"failing") return {QStringLiteral("Fetch failing"), QorColors::error()};
  if (state == u"overdue") return {QStringLiteral("No results after 72 h"), QorColors::error()};
  if (state == u"no_event_id") return {QStringLiteral("No ZwiftPower event id"), QorColors::error()};
  if (state == u"no_results") return {QStringLiteral("Marked: no results"), QorColors::textMuted()};
  return {state, QorColors::textMuted()};
}

// Makes one row per object and keeps the order of the answer. The tag, league status and next date
// are optional, and leaving them empty matters: problem() skips the line-up test when there is no
// next round.
QList<ZrlTeamRow> ZrlTeamRow::listFromJson(const QJsonValue& answer) {
  QList<ZrlTeamRow> rows;
  for (const QJsonObject& o : adminList(answer)) {
    ZrlTeamRow r;
    r.teamId = textOr(o, "team_id", QString());
    r.teamName = textOr(o, "team_name", QStringLiteral("Team"));
    r.tag = readNonBlankString(o.value(u"tag"));
    r.leagueStatus = readNonBlankString(o.value(u"league_status"));
    r.roundsAhead = adminInt(o.value(u"rounds_ahead"));
    r.nextAt = localTime(o.value(u"next_at"));
    r.nextLineupPublished = readStrictBool(o.value(u"next_lineup_published"));
    r.nextStarters = adminInt(o.value(u"next_starters"));
    r.nextStartersWanted = adminInt(o.value(u"next_starters_wanted"));
    r.wtrlLinkMissing = adminInt(o.value(u"wtrl_link_missing"));
    r.resultsMissing = adminInt(o.value(u"results_missing"));
    rows.append(r);
  }
  return rows;
}

// Returns only the first problem found, in order of weight: missing results, then the line-up,
// then the link. A team with 2 results missing and no line-up shows "2 results not entered". The
// line-up limit is strict: 172799 seconds ahead gives 47 hours and is reported, 172800 gives 48
// and is not. The time is a parameter so that each row of a list can be judged at the same moment.
std::optional<QString> ZrlTeamRow::problem(const QDateTime& now) const {
  if (resultsMissing > 0) return plural(resultsMissing, QStringLiteral("result")) + QStringLiteral(" not entered");
  // Whole hours to the round, cut toward zero: a round already under way
  // is as late as one that starts within the two days.
  if (nextAt && !nextLineupPublished && now.secsTo(*nextAt) / 3600 < 48)
    return QStringLiteral("Next line-up not published");
  // Comes last, so a missing link shows only when results and line-up raise nothing.
  if (wtrlLinkMissing > 0) return QStringLiteral("WTRL link missing");
  return std::nullopt;
}

QCoro::Task<ResultsStatus> loadResultsStatus() {
  const QJsonObject answer = co_await AdminConsoleApi::instance().resultsStatus();
  co_return ResultsStatus::fromJson(answer);
}

// The API gives a list of objects while the parser takes a JSON value, so the rows are packed into
// an array again. This keeps listFromJson() as the one place that knows the field names.
QCoro::Task<QList<ZrlTeamRow>> loadZrlOverview() {
  const QList<QJsonObject> rows = co_await AdminConsoleApi::instance().zrlOverview();
  QJsonArray list;
  for (const QJsonObject& r : rows) list.append(r);
  co_return ZrlTeamRow::listFromJson(list);
}

// The tick is passed in as a function, so the view itself does not decide what a press does;
// installAdminOpsParts() supplies the real one. An empty function is allowed, and the button then
// does nothing.
AdminResultsView::AdminResultsView(ValueNotifier<int>* refresh, bool leagueAdmin,
                                   std::function<void(QWidget*)> runTick, QWidget* parent)
    : QWidget(parent), leagueAdmin_(leagueAdmin), runTick_(std::move(runTick)) {
  setObjectName(QStringLiteral("admin-results"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The loader's builder may be called after an await, so it holds the view weakly. If the view
  // has gone it returns an empty widget instead of null, and the loader always has something to
  // place.
  QPointer<AdminResultsView> self(this);
  loader_ = AdminLoader::make<ResultsStatus>(
      std::function<QCoro::Task<ResultsStatus>()>(&loadResultsStatus),
      [self](const ResultsStatus& status, AdminLoader::Reload) -> QWidget* {
        return self ? self->build(status) : new QWidget;
      },
      refresh);
  layout->addWidget(loader_);
}

// Called for each loaded status and builds all cards from new, so nothing in them may be kept
// between loads. The order is fixed: summary, stages, rider data runs, ZRL, and then the tools for
// league admins.
QWidget* AdminResultsView::build(const ResultsStatus& status) {
  QList<QWidget*> cards;
  // What needs a person: failing fetches, results overdue, stages without an event id.
  qint64 needLook = 0;
  // The count drives the title, icon and tone of the summary card together. At zero the card turns
  // to the success look, even if some stages are still waiting for results.
  for (const StageResultsRow& r : status.stages) needLook += r.needsLook() ? 1 : 0;
  const QString summaryText =
      QStringLiteral("Last results fetch: ") + agoText(status.lastResultsFetch) +
      QStringLiteral(". To upload a results file, fetch now or mark \"no results\", open the stage in Seasons › Race "
                     "builder (its Results button).");
  cards.append(new AdminCard({.title = needLook ? plural(needLook, QStringLiteral("stage result")) +
                                                      QStringLiteral(" need a look")
                                                : QStringLiteral("Results look fine"),
                              .icon = needLook ? kWarning : kCheck,
                              .detail = summaryText,
                              .tone = needLook ? QorColors::error() : QorColors::success(),
                              .key = QStringLiteral("admin-results-summary")}));

  QList<QWidget*> stageLines;
  if (status.stages.isEmpty()) {
    stageLines.append(line(QStringLiteral("No stage raced in the last 21 days."), QorColors::textMuted(),
                           QStringLiteral("admin-results-no-stages")));
  }
  for (const StageResultsRow& r : status.stages) {
    // Only known facts are added, so the joined text has no empty parts: a stage never tried and
    // without an error shows just its race date.
    QStringList detail;
    if (r.raceDate) detail.append(formatDate(*r.raceDate));
    if (r.lastTry) detail.append(QStringLiteral("tried ") + agoText(r.lastTry));
    if (r.requested) detail.append(QStringLiteral("fetch asked"));
    if (r.lastError) detail.append(*r.lastError);
    const ResultsStateWord word = resultsStateWords(r.state);
    // The division is part of the key because one stage can appear once per division, and the
    // stage id alone would then name several rows alike.
    const QString key = QStringLiteral("admin-results-") + r.stageId + u'-' + r.division;
    stageLines.append(pillLine(QStringLiteral("Stage ") + QString::number(r.stageNumber) + QStringLiteral(" · ") +
                                   r.stageName + QStringLiteral(" · ") + r.division,
                               detail.join(QStringLiteral(" · ")), new AdminPill(word.word, word.color, key + u"-pill"),
                               key));
  }
  cards.append(new AdminCard({.title = QStringLiteral("Raced stages (last 21 days)"),
                              .icon = kEvent,
                              .body = column(stageLines),
                              .key = QStringLiteral("admin-results-stages")}));

  QList<QWidget*> runLines;
  if (status.riderDataRuns.isEmpty())
    runLines.append(line(QStringLiteral("No run yet: the fetcher has not sent rider data."), QorColors::textMuted(),
                         QStringLiteral("admin-results-no-runs")));
  for (const QJsonObject& run : status.riderDataRuns) {
    // A run counts as failed when it carries an error that is not blank. This is the same test
    // rideDataRunText() uses to add the error text, so the red colour and the message appear
    // together.
    const bool failed = readNonBlankString(run.value(u"error")).has_value();
    runLines.append(line(rideDataRunText(run), failed ? QorColors::error() : QorColors::textSecondary(),
                         QStringLiteral("admin-results-run")));
  }
  cards.append(new AdminCard({.title = QStringLiteral("Rider data runs (category, vELO, look-ups)"),
                              .icon = kData,
                              .body = column(runLines),
                              .key = QStringLiteral("admin-results-runs")}));

  // A count of zero selects the sentence that all is in; otherwise 1 reads "1 ZRL race without a
  // result" and 3 reads "3 ZRL races without a result".
  const QString missing =
      status.zrlResultsMissing
          ? plural(status.zrlResultsMissing, QStringLiteral("ZRL race")) +
                QStringLiteral(" without a result (the team enters it on the round page; see ZRL & Manager).")
          : QStringLiteral("Every ZRL race of the last 21 days has its result.");
  QString standings = QStringLiteral("No ZRL season standings received yet.");
  // The default sentence is replaced only when there is at least one standings entry, because
  // joining an empty list would leave "Standings: " with nothing behind it.
  if (!status.zrlStandings.isEmpty()) {
    QStringList entries;
    for (const QJsonObject& s : status.zrlStandings)
      entries.append(s.value(u"zrl_season").toVariant().toString() + QStringLiteral(" (") +
                     QString::number(adminInt(s.value(u"teams"))) + QStringLiteral(" teams, ") +
                     agoText(localTime(s.value(u"fetched_at"))) + u')');
    standings = QStringLiteral("Standings: ") + entries.join(QStringLiteral(", "));
  }
  cards.append(new AdminCard({.title = QStringLiteral("ZRL"),
                              .icon = kFlag,
                              .detail = missing + u'\n' + standings,
                              .key = QStringLiteral("admin-results-zrl")}));

  // What follows is for league admins only; other viewers get the status cards and no button.
  if (leagueAdmin_) {
    // The hand entry of ZRL data, where its area installed it.
    if (const AdminPartBuilder* entry = adminConsolePart(QStringLiteral("results"), QStringLiteral("zrl-entry")))
      if (QWidget* card = (*entry)(AdminPartContext{.leagueAdmin = true})) cards.append(card);
    QPushButton* run = qorButton(QStringLiteral("Run now"), QStringLiteral("admin-run-tick"), QorButtonKind::outlined);
    QPointer<AdminResultsView> self(this);
    // The button is its own receiver, so the connection ends with it and the plain pointer in the
    // capture stays valid for each call. The view is held weakly, as it is a separate object and
    // owns the tick function.
    connect(run, &QPushButton::clicked, run, [self, run] {
      if (self && self->runTick_) self->runTick_(run);
    });
    auto* row = new QWidget;
    ui::Row{run, ui::Stretch{}}.into(row);
    cards.append(new AdminCard(
        {.title = QStringLiteral("Run the stage tick now"),
         .icon = kBolt,
         .detail = QStringLiteral("The server does this every 10 minutes: line-ups open 48 h before the deadline, "
                                  "stages start on race day, uploaded results are scored, stages close when scored or "
                                  "72 h after race day."),
         .body = row,
         .key = QStringLiteral("admin-results-tick")}));
  }
  return adminScrollView(cards);
}

// Needs no admin flag, since this view only shows the teams and offers no actions. Its builder
// uses nothing of the view itself and so captures nothing, unlike the one in AdminResultsView.
AdminZrlView::AdminZrlView(ValueNotifier<int>* refresh, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-zrl"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loader_ = AdminLoader::make<QList<ZrlTeamRow>>(
      std::function<QCoro::Task<QList<ZrlTeamRow>>()>(&loadZrlOverview),
      [](const QList<ZrlTeamRow>& rows, AdminLoader::Reload) -> QWidget* {
        // Read once per build and used for the count and for each pill. With a fresh time per
        // call, a team crossing the 48-hour limit in between could be counted as fine above and
        // marked as late below.
        const QDateTime now = clock().nowDateTime();
        qint64 withProblem = 0;
        // The count is of teams, not problems: a team behind in two ways adds one, just as it
        // shows one pill.
        for (const ZrlTeamRow& r : rows) withProblem += r.problem(now) ? 1 : 0;
        QList<QWidget*> cards;
        cards.append(new AdminCard(
            {.title = rows.isEmpty() ? QStringLiteral("No team runs ZRL rounds yet")
                                     : plural(rows.size(), QStringLiteral("team")) + QStringLiteral(" in ZRL · ") +
                                           QString::number(withProblem) + QStringLiteral(" need a look"),
             .icon = kFlag,
             .detail = QStringLiteral("Teams plan their ZRL rounds themselves (Calendar → ZRL). Here: who is behind. To "
                                      "set rounds up for a team that asked, use Assist."),
             .tone = withProblem ? std::optional(QorColors::warning()) : std::nullopt,
             .key = QStringLiteral("admin-zrl-summary")}));
        for (const ZrlTeamRow& r : rows) {
          const std::optional<QString> problem = r.problem(now);
          const QString key = QStringLiteral("admin-zrl-team-") + r.teamId;
          QStringList detail;
          // "leaving" still counts as a League team. An empty status compares unequal to both
          // words, so a team without one is listed as outside the League.
          detail.append(r.leagueStatus == u"league" || r.leagueStatus == u"leaving" ? QStringLiteral("League team")
                                                                                    : QStringLiteral("Outside the League"));
          detail.append(plural(r.roundsAhead, QStringLiteral("round")) + QStringLiteral(" ahead"));
          // Left out when no next round is known. Otherwise it ends with either "line-up
          // published" or the progress so far, such as "4/6 starters picked" for 4 chosen of 6
          // wanted.
          if (r.nextAt)
            detail.append(QStringLiteral("next ") + formatDate(*r.nextAt) + u' ' +
                          (r.nextLineupPublished ? QStringLiteral("line-up published")
                                                 : QString::number(r.nextStarters) + u'/' +
                                                       QString::number(r.nextStartersWanted) +
                                                       QStringLiteral(" starters picked")));
          // The pill is always there and says "OK" for a team without a problem, while the card's
          // tone is set only for one that needs a look, so those cards stand out.
          cards.append(new AdminCard(
              {.title = r.teamName + (r.tag ? QStringLiteral(" [") + *r.tag + u']' : QString()),
               .icon = kGroups,
               .detail = detail.join(QStringLiteral(" · ")),
               .trailing = problem ? new AdminPill(*problem, QorColors::warning(), key + u"-pill")
                                   : new AdminPill(QStringLiteral("OK"), QorColors::success(), key + u"-pill"),
               .tone = problem ? std::optional(QorColors::warning()) : std::nullopt,
               .key = key}));
        }
        return adminScrollView(cards);
      },
      refresh);
  layout->addWidget(loader_);
}

// Registers the two builders with the console; the views are made later, when a builder is called
// with its context. This is where the results view gets runStageTickNow as its tick function,
// while the ZRL view is given only the refresh notifier.
void installAdminOpsParts() {
  installAdminConsolePart(QStringLiteral("results"), QStringLiteral("status"), [](const AdminPartContext& context) {
    return new AdminResultsView(context.refresh, context.leagueAdmin, &runStageTickNow);
  });
  installAdminConsolePart(QStringLiteral("zrl"), QStringLiteral("zrl"), [](const AdminPartContext& context) {
    return new AdminZrlView(context.refresh);
  });
}

}  // namespace qor
