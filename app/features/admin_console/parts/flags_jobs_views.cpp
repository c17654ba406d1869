/*
 * Reads the app switches and the server's timed jobs, draws them as cards and sends an admin's
 * changes back. In both views an AdminLoader runs a load task and hands the parsed rows to
 * build(), which returns a fresh scroll view; its buttons lead to set(), toggle() or runNow().
 * These start a logged action in the background, and its outcome decides whether the loader reads
 * again, so a card is never patched in place but redrawn from the server's answer. Along with the
 * action goes a recheck, which reads the server's list and tells whether the change is there.
 */
#include "app/features/admin_console/parts/flags_jobs_views.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

// These lie in Unicode's private use area (U+E000 to U+F8FF), so they give a picture only in an
// icon font that assigns them.
constexpr char16_t kToggleOn = 0xe9f6;
constexpr char16_t kToggleOff = 0xe9f5;
constexpr char16_t kReportProblem = 0xe8b2;
constexpr char16_t kCheckCircle = 0xe86c;
constexpr char16_t kErrorOutline = 0xe001;
constexpr char16_t kSchedule = 0xe8b5;
constexpr char16_t kPauseCircle = 0xe1a2;
constexpr char16_t kPause = 0xe034;
constexpr char16_t kPlay = 0xe037;
constexpr char16_t kPlayCircle = 0xe1c4;

// Blanks count only for the test: "  " gives none, but " a " comes back with its blanks. A value
// that is not a string, such as the number 5, gives none too.
std::optional<QString> nonBlank(const QJsonValue& v) {
  if (!v.isString() || v.toString().trimmed().isEmpty()) return std::nullopt;
  return v.toString();
}

// Accepts ASCII digits only, and an empty text is no number. Cron forms such as "1,15" or "1-5"
// therefore fail here, and adminScheduleWords returns their schedule as it came.
bool allDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Pads to two places and never cuts: "7" becomes "07", "30" stays "30".
QString pad2(const QString& s) {
  return s.size() >= 2 ? s : QString(2 - s.size(), u'0') + s;
}

// Reloads the part after a change that took or whose answer was lost (the
// shown state is then the server's, read afresh).
void reloadAfter(QPointer<AdminLoader> loader, AdminActionOutcome outcome) {
  // The loader may have been destroyed with its view while the action ran, in which case the
  // pointer is null and there is nothing to redraw. After any other outcome the list stays as
  // shown.
  if (loader && (outcome == AdminActionOutcome::done || outcome == AdminActionOutcome::unknown))
    startDetached(loader->reload());
}

}  // namespace

// Takes whatever arrives: a missing field or one of the wrong type ends as empty or none, so one
// odd row does not cost the admin the whole list.
AppFlagRow AppFlagRow::fromJson(const QJsonObject& row) {
  AppFlagRow r;
  r.key = nonBlank(row.value(u"key")).value_or(QString());
  // Keeps three states apart: true, false and no value. Null, a missing field or the text "true"
  // leave it at none, which the card shows as "Off (as built)". A bare toBool() would read null as
  // false and make an untouched switch look like one an admin turned off.
  if (row.value(u"enabled").isBool()) r.enabled = row.value(u"enabled").toBool();
  r.note = nonBlank(row.value(u"note"));
  r.updatedAt = readLocalDateTime(row.value(u"updated_at"));
  r.changedByName = nonBlank(row.value(u"changed_by_name"));
  return r;
}

QList<AppFlagRow> AppFlagRow::listFromJson(const QList<QJsonObject>& rows) {
  QList<AppFlagRow> out;
  for (const QJsonObject& r : rows) out.append(fromJson(r));
  return out;
}

ConsoleJob ConsoleJob::fromJson(const QJsonObject& row) {
  ConsoleJob j;
  // The name is more than a title: the card's object names are built from it, and the run and
  // pause calls send it to the server.
  j.job = nonBlank(row.value(u"job")).value_or(QStringLiteral("?"));
  j.schedule = nonBlank(row.value(u"schedule")).value_or(QString());
  // The two flags fall back in opposite directions. A job counts as active unless the server says
  // false, and as runnable only if the server says true; a row with neither field shows as active
  // without a "Run now" button.
  j.active = !(row.value(u"active").isBool() && !row.value(u"active").toBool());
  j.runnable = row.value(u"runnable").isBool() && row.value(u"runnable").toBool();
  j.lastRunAt = readLocalDateTime(row.value(u"last_run_at"));
  j.lastStatus = nonBlank(row.value(u"last_status"));
  j.lastMessage = nonBlank(row.value(u"last_message"));
  j.runs24h = adminInt(row.value(u"runs_24h"));
  j.failures24h = adminInt(row.value(u"failures_24h"));
  return j;
}

QList<ConsoleJob> ConsoleJob::listFromJson(const QList<QJsonObject>& rows) {
  QList<ConsoleJob> out;
  for (const QJsonObject& r : rows) out.append(fromJson(r));
  return out;
}

QString adminScheduleWords(const QString& schedule) {
  // Static, so the pattern is built once and not again for every job on every redraw.
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList f = schedule.trimmed().split(blanks, Qt::SkipEmptyParts);
  // An empty schedule has no fields and leaves here too. This check must stay ahead of the lines
  // below, which index up to f[4].
  if (f.size() != 5) return schedule;
  const bool restStars = f[2] == u"*" && f[3] == u"*" && f[4] == u"*";
  if (f[0].startsWith(u"*/") && f[1] == u"*" && restStars) return QStringLiteral("every ") + f[0].mid(2) + QStringLiteral(" min");
  if (f[0] == u"*" && f[1] == u"*" && restStars) return QStringLiteral("every minute");
  if (allDigits(f[0]) && f[1] == u"*" && restStars) return QStringLiteral("hourly at :") + pad2(f[0]);
  // Cron writes the minute before the hour, a clock the other way round, hence f[1] first: "5 9 *
  // * *" becomes "daily 09:05 UTC".
  if (allDigits(f[0]) && allDigits(f[1]) && restStars)
    return QStringLiteral("daily ") + pad2(f[1]) + u':' + pad2(f[0]) + QStringLiteral(" UTC");
  return schedule;
}

// --- switches ------------------------------------------------------------------

AdminFlagsView::AdminFlagsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-flags-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Returning here leaves loader_ null, so loader() gives null for anyone who is not a league
  // admin, and no button that could call set() exists.
  if (!leagueAdmin) {
    layout->addWidget(adminOnlyNotice(QStringLiteral("App switches are for league admins.")));
    return;
  }
  // This lambda is itself a coroutine and captures nothing. Captures would live in the lambda
  // object and not in the coroutine's frame, so they would dangle if that object went away during
  // the co_await.
  std::function<QCoro::Task<QList<AppFlagRow>>()> load = []() -> QCoro::Task<QList<AppFlagRow>> {
    co_return AppFlagRow::listFromJson(co_await AdminConsoleApi::instance().appFlags());
  };
  loader_ = AdminLoader::make<QList<AppFlagRow>>(
      std::move(load), [this](const QList<AppFlagRow>& rows, AdminLoader::Reload) { return build(rows); }, refresh);
  // The layout makes the loader a child of this view, which then deletes it; that ties the
  // builder's captured this to the loader's lifetime.
  layout->addWidget(loader_);
}

// The cards follow appFlagInfos(), not the server's rows. A flag the server has no row for still
// gets a card, and a row whose key the app does not list is not shown.
QWidget* AdminFlagsView::build(const QList<AppFlagRow>& rows) {
  QHash<QString, AppFlagRow> byKey;
  for (const AppFlagRow& r : rows) byKey.insert(r.key, r);  // a later row wins
  QList<QWidget*> cards;
  cards << new AdminCard({.title = QStringLiteral("Switches"),
                          .icon = kToggleOn,
                          .detail = QStringLiteral(
                              "Turn a finished feature on for everyone without a new app build. The app picks the "
                              "change up when it starts or comes back to the front. \"As built\" = what this app "
                              "version does on its own."),
                          .key = QStringLiteral("admin-flags-head")});
  for (const AppFlagInfo& flag : appFlagInfos()) {
    // No row, and a row without a value, both end as a value of none two lines on; the row is
    // still kept for its date, name and note.
    const std::optional<AppFlagRow> row = byKey.contains(flag.key) ? std::optional(byKey.value(flag.key)) : std::nullopt;
    const std::optional<bool> value = row ? row->enabled : std::nullopt;
    // Comparing an optional with true gives false for none, so an unset switch counts as not on.
    const bool on = value == true;
    QString detail = flag.description;
    // The date is the condition for the whole history line: without it, neither the name nor the
    // note is shown.
    if (row && row->updatedAt) {
      detail += QStringLiteral("\nLast changed ") + agoText(row->updatedAt) + QStringLiteral(" by ") +
                row->changedByName.value_or(QStringLiteral("an admin"));
      if (row->note) detail += QStringLiteral(": \u201c") + *row->note + QStringLiteral("\u201d");
    }
    // The pill tells apart the two kinds of off, which the icon and the button do not: "Off (as
    // built)" has no value on the server, "Off" has a stored false.
    const QString pillText = !value ? QStringLiteral("Off (as built)") : on ? QStringLiteral("On") : QStringLiteral("Off");
    // The object name changes with the state as well: a switch that is on offers "admin-flag-off-"
    // plus its key, one that is off or unset offers "admin-flag-on-".
    QPushButton* main = on ? qorButton(QStringLiteral("Turn off"), QStringLiteral("admin-flag-off-") + flag.key,
                                       QorButtonKind::outlined)
                           : qorButton(QStringLiteral("Turn on"), QStringLiteral("admin-flag-on-") + flag.key,
                                       QorButtonKind::filled);
    QPushButton* build = nullptr;
    // Going back to as built removes a stored value, so the button appears only while there is
    // one. The local pointer hides the method of the same name inside this loop.
    if (value) {
      build = qorTextButton(QStringLiteral("Back to as built"), QStringLiteral("admin-flag-build-") + flag.key);
    }
    // A click comes long after the loop has ended, so the handlers hold their own copy of the flag
    // and of the state it was drawn with.
    const AppFlagInfo info = flag;
    // !on turns a running switch off, and sends true both for a stored false and for an unset one.
    connect(main, &QPushButton::clicked, this, [this, info, on] { set(info, !on); });
    if (build) connect(build, &QPushButton::clicked, this, [this, info] { set(info, std::nullopt); });
    QWidget* body = Row{gap(8), main, when(build != nullptr, build), Stretch{}}.widget();
    cards << new AdminCard({.title = flag.label,
                            .icon = on ? kToggleOn : kToggleOff,
                            .detail = detail,
                            .trailing = new AdminPill(pillText, on ? QorColors::success() : QorColors::textMuted(),
                                                      QStringLiteral("admin-flag-pill-") + flag.key),
                            .body = body,
                            .tone = on ? std::optional(QorColors::success()) : std::nullopt,
                            .key = QStringLiteral("admin-flag-") + flag.key});
  }
  return adminScrollView(cards);
}

namespace {

// The parameters are values because a coroutine copies them into its frame. References would point
// at the caller's objects, which may be gone when the call resumes after its wait.
QCoro::Task<> setFlag(QString key, std::optional<bool> value, QString reason) {
  co_await AdminConsoleApi::instance().setAppFlag(key, value, reason);
}

// Answers from a fresh read of the server's rows, not from what the view shows, so it can tell
// whether a change took even when the reply to it was lost.
QCoro::Task<bool> flagIs(QString key, std::optional<bool> value) {
  const QList<AppFlagRow> rows = AppFlagRow::listFromJson(co_await AdminConsoleApi::instance().appFlags());
  std::optional<bool> held;
  // No break after a match: with two rows for one key the later one counts, as in build(), so the
  // recheck and the card agree.
  for (const AppFlagRow& r : rows)
    if (r.key == key) held = r.enabled;
  // A missing row and a row without a value both leave held at none. That equals a wanted none, so
  // "Back to as built" is confirmed in either case, while a wanted false needs a stored false.
  co_return held == value;
}

// Holds the loader through a QPointer since the wait lasts as long as the admin takes to finish
// the action, and the view may be closed by then. That is why the pointer is tested after the
// co_await and not before.
QCoro::Task<> afterFlagChange(QPointer<AdminLoader> loader, QCoro::Task<AdminActionOutcome> change) {
  const AdminActionOutcome outcome = co_await std::move(change);
  if (!loader || (outcome != AdminActionOutcome::done && outcome != AdminActionOutcome::unknown)) co_return;
  // Awaited rather than detached, so the app's own flags are refreshed only after the list has
  // been read again.
  co_await loader->reload();
  // The admin's own app follows the change at once; a failure keeps its last flags.
  if (outcome == AdminActionOutcome::done) startDetached(AppFlags::instance().refresh());
}

}  // namespace

// A value of none means going back to as built, a third case beside on and off, so the texts below
// test for it before they look at *value.
void AdminFlagsView::set(const AppFlagInfo& flag, std::optional<bool> value) {
  const QString key = flag.key;
  const QString title = flag.label + (!value ? QStringLiteral(": back to as built")
                                             : QStringLiteral(": turn ") + (*value ? u"on" : u"off"));
  const QString confirm = !value ? QStringLiteral("Back to as built")
                          : *value ? QStringLiteral("Turn on")
                                   : QStringLiteral("Turn off");
  // This lambda is no coroutine: it passes copies on to setFlag, whose frame then owns them. The
  // task stays valid even if the lambda is destroyed while the call runs.
  std::function<QCoro::Task<>(QString)> action = [key, value](QString reason) { return setFlag(key, value, reason); };
  AdminActionOptions options;
  options.recheck = [key, value] { return flagIs(key, value); };
  startDetached(afterFlagChange(
      loader_, runLoggedAdminActionOutcome(
                   this, std::move(action), confirm, QStringLiteral("Switch saved"),
                   QStringLiteral("Applies to everyone the next time their app starts or comes back to the front."),
                   title, std::move(options))));
}

// --- scheduled jobs -------------------------------------------------------------

AdminJobsView::AdminJobsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent)
    : QWidget(parent), leagueAdmin_(leagueAdmin) {
  // Unlike the switches, the list is loaded for everyone who opens the view; leagueAdmin_ only
  // decides whether build() adds the buttons.
  setObjectName(QStringLiteral("admin-jobs-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  std::function<QCoro::Task<QList<ConsoleJob>>()> load = []() -> QCoro::Task<QList<ConsoleJob>> {
    co_return ConsoleJob::listFromJson(co_await AdminConsoleApi::instance().jobs());
  };
  loader_ = AdminLoader::make<QList<ConsoleJob>>(
      std::move(load), [this](const QList<ConsoleJob>& jobs, AdminLoader::Reload) { return build(jobs); }, refresh);
  layout->addWidget(loader_);
}

QWidget* AdminJobsView::build(const QList<ConsoleJob>& jobs) {
  // Counted ahead of the cards because the summary, which needs the number, comes first.
  qsizetype failed = 0;
  for (const ConsoleJob& j : jobs)
    if (j.failed()) ++failed;
  const QString summaryDetail = QStringLiteral(
      "The server runs these on a timer (stage tick, Discord posts, mail clean-up \u2026). \"Run now\" is there for "
      "the ones that are safe to run by hand.");
  QList<QWidget*> cards;
  // With 0 failures the card is in the success colour, 1 gives "1 job failed last time" and 3
  // gives "3 jobs failed last time", both in the error colour.
  cards << new AdminCard(
      {.title = failed > 0 ? QString::number(failed) + (failed == 1 ? QStringLiteral(" job") : QStringLiteral(" jobs")) +
                                 QStringLiteral(" failed last time")
                           : QStringLiteral("Every job ran fine last time"),
       .icon = failed > 0 ? kReportProblem : kCheckCircle,
       .detail = summaryDetail,
       .tone = failed > 0 ? QorColors::error() : QorColors::success(),
       .key = QStringLiteral("admin-jobs-summary")});
  for (const ConsoleJob& j : jobs) {
    QString detail = adminScheduleWords(j.schedule) + QStringLiteral(" \u00b7 last ") + agoText(j.lastRunAt) +
                     QStringLiteral(" \u00b7 ") + QString::number(j.runs24h) + QStringLiteral(" runs, ") +
                     QString::number(j.failures24h) + QStringLiteral(" failed in 24 h");
    // The message of a job that did not fail is left out, even when the server sent one.
    if (j.failed() && j.lastMessage) detail += u'\n' + *j.lastMessage;
    // A paused job reads "Off" whatever its last status was. Its colour still follows that status,
    // so a job paused after a failure has an "Off" pill in the error colour.
    const QString pillText = j.active ? j.lastStatus.value_or(QStringLiteral("never ran")) : QStringLiteral("Off");
    // Any status other than "failed" and "succeeded", and none at all, falls through to the muted
    // colour.
    const QColor pillColor = j.failed() ? QorColors::error()
                             : j.lastStatus == u"succeeded" ? QorColors::success()
                                                            : QorColors::textMuted();
    std::vector<Item> trailing{new AdminPill(pillText, pillColor, QStringLiteral("admin-job-pill-") + j.job)};
    TapTarget* toggleButton = nullptr;
    TapTarget* runButton = nullptr;
    if (leagueAdmin_) {
      // Built with an action that does nothing; the real one is set below, once the button is
      // known to exist.
      toggleButton = TapTarget::icon(j.active ? kPause : kPlay, [] {}, j.active ? QStringLiteral("Pause") : QStringLiteral("Resume"),
                                     std::nullopt, QStringLiteral("admin-job-active-") + j.job);
      // Depends on the server's runnable mark and not on active, so a paused job can still be run
      // by hand.
      if (j.runnable) {
        runButton = TapTarget::icon(kPlayCircle, [] {}, QStringLiteral("Run now"), std::nullopt,
                                    QStringLiteral("admin-job-run-") + j.job);
      }
    }
    if (toggleButton) {
      // The handler copies the whole row, because j refers into a list that need not outlive this
      // build. The copy also fixes the state the admin saw: toggle() works from it, not from a
      // newer answer.
      toggleButton->setAction([this, j] { toggle(j); });
      trailing.push_back(toggleButton);
    }
    if (runButton) {
      runButton->setAction([this, j] { runNow(j); });
      trailing.push_back(runButton);
    }
    auto* trail = new QWidget;
    Row{gap(4), std::move(trailing)}.into(trail);
    // Failure ranks above pause: a job that is both gets the error icon, and the pill's "Off" is
    // then what shows the pause.
    cards << new AdminCard({.title = j.job,
                            .icon = j.failed() ? kErrorOutline : j.active ? kSchedule : kPauseCircle,
                            .detail = detail,
                            .trailing = trail,
                            .tone = j.failed() ? std::optional(QorColors::error()) : std::nullopt,
                            .key = QStringLiteral("admin-job-") + j.job});
  }
  return adminScrollView(cards);
}

namespace {

QCoro::Task<> runJobWith(QString job, QString reason) {
  co_await AdminConsoleApi::instance().runJob(job, reason);
}
QCoro::Task<> setActiveWith(QString job, bool active, QString reason) {
  co_await AdminConsoleApi::instance().setJobActive(job, active, reason);
}

// Reads the whole list to find one job by name; none means that the server no longer lists it.
QCoro::Task<std::optional<ConsoleJob>> readJob(QString job) {
  for (const ConsoleJob& j : ConsoleJob::listFromJson(co_await AdminConsoleApi::instance().jobs()))
    if (j.job == job) co_return j;
  co_return std::nullopt;
}

// Confirms a manual run by its trace: the job's last run must have started no earlier than the
// given moment. A job that is gone or has never run gives false.
QCoro::Task<bool> ranSince(QString job, QDateTime tapped) {
  const std::optional<ConsoleJob> j = co_await readJob(job);
  co_return j && j->lastRunAt && *j->lastRunAt >= tapped;
}

// A job that has vanished gives false for either wanted state, so its absence is never taken for a
// successful pause.
QCoro::Task<bool> activeIs(QString job, bool active) {
  const std::optional<ConsoleJob> j = co_await readJob(job);
  co_return j && j->active == active;
}

// Tests the loader, through reloadAfter, only once the action has ended, since the view may close
// in the meantime.
QCoro::Task<> reloadAfterOutcome(QPointer<AdminLoader> loader, QCoro::Task<AdminActionOutcome> change) {
  const AdminActionOutcome outcome = co_await std::move(change);
  reloadAfter(loader, outcome);
}

}  // namespace

void AdminJobsView::runNow(const ConsoleJob& j) {
  // Copied at once: j belongs to a button's handler, and a redraw of the list can delete that
  // button while the action is still running.
  const QString job = j.job;
  std::function<QCoro::Task<>(QString)> action = [job](QString reason) { return runJobWith(job, reason); };
  AdminActionOptions options;
  // Seconds, not milliseconds: the server's clock writes the run's start.
  const QDateTime tapped = clock().nowDateTime().addSecs(-1);
  // A press at 12:00:05.4 gives a limit of 12:00:04.4, so a run stamped 12:00:05 counts though its
  // fraction is cut off. Without the second taken away it would look older than the press.
  options.recheck = [job, tapped] { return ranSince(job, tapped); };
  startDetached(reloadAfterOutcome(
      loader_, runLoggedAdminActionOutcome(this, std::move(action), QStringLiteral("Run"), job + QStringLiteral(" ran"),
                                           QStringLiteral("It does exactly what the timer does, once, now."),
                                           QStringLiteral("Run \"") + job + QStringLiteral("\" now?"),
                                           std::move(options))));
}

void AdminJobsView::toggle(const ConsoleJob& j) {
  const QString job = j.job;
  // Settled here from the state on the card, then used for both the call and the recheck, so both
  // speak of the same target even if the job changes meanwhile.
  const bool next = !j.active;
  std::function<QCoro::Task<>(QString)> action = [job, next](QString reason) {
    return setActiveWith(job, next, reason);
  };
  AdminActionOptions options;
  // Pausing is marked destructive, resuming is not.
  options.destructive = j.active;
  options.recheck = [job, next] { return activeIs(job, next); };
  // Both branches move action and options, which is fine since a conditional evaluates just one of
  // them. Splitting this into two calls in a row would hand the second one emptied objects.
  startDetached(reloadAfterOutcome(
      loader_,
      j.active ? runLoggedAdminActionOutcome(this, std::move(action), QStringLiteral("Pause"), job + QStringLiteral(" paused"),
                                             QStringLiteral("The server stops running it on its timer until someone resumes it."),
                                             QStringLiteral("Pause \"") + job + QStringLiteral("\"?"), std::move(options))
               : runLoggedAdminActionOutcome(this, std::move(action), QStringLiteral("Resume"),
                                             job + QStringLiteral(" resumed"),
                                             QStringLiteral("The server runs it on its timer again."),
                                             QStringLiteral("Resume \"") + job + QStringLiteral("\"?"), std::move(options))));
}

}  // namespace qor
