/*
 * Turns the JSON answers of the stage console and the publishing procedures into records, and
 * those records into the lines the views show. Reading runs from the outside in: a console reads
 * its stages, and a stage reads its readiness, ingestions and fetch requests, so a badly typed
 * field deep inside refuses the whole answer. Keys the records have no field for are still read
 * once for their type. The wording methods work on a filled record alone, and the publish texts
 * share announceWaitText for the reason riders are not told yet.
 */
#include "app/features/race_builder/models/race_console_models.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

// Joins the parts of a line. Fixed prefixes such as "Ready · " and "Published · " spell the same
// dot out themselves, so a change here has to be made there too.
const QString kSep = QStringLiteral(" · ");

// Adds a bare "s" for every count but 1: 0 gives "0 warnings", 1 gives "1 warning". A word with an
// irregular plural cannot go through here.
QString plural(qint64 n, const char* word) {
  return QString::number(n) + QLatin1Char(' ') + QLatin1StringView(word) + (n == 1 ? QString() : QStringLiteral("s"));
}

// A null element becomes the text "null" instead of being dropped, so the list keeps its length.
// For `emitted` this matters: [null] still counts as something emitted, and canUnpublish stays
// false.
QStringList texts(const QJsonObject& map, QStringView key) {
  QStringList out;
  for (const QJsonValue& v : racebuilder::list(map, key)) out.append(racebuilder::textForm(v).value_or(QStringLiteral("null")));
  return out;
}

}  // namespace

// None in gives none out, and callers branch on that: PublishResult::message drops its suffix, and
// publishCalendarConfirmLines says the stages are announced now. The phrases land in the middle of
// a line, so they start in lower case.
std::optional<QString> announceWaitText(const std::optional<QString>& code) {
  if (!code) return std::nullopt;
  if (*code == u"seasons_on_hold") return QStringLiteral("riders are told when the seasons hold is lifted");
  if (*code == u"season_not_open") return QStringLiteral("riders are told when the season opens");
  if (*code == u"race_passed") return QStringLiteral("the race date has passed: nobody is told");
  if (*code == u"draft") return QStringLiteral("draft: only league admins see it");
  if (*code == u"cancelled") return QStringLiteral("cancelled");
  return *code;
}

StageReadinessCheck StageReadinessCheck::fromMap(const QJsonObject& map) {
  StageReadinessCheck c;
  c.key = strict::text(map, u"key", QString());
  c.ok = strict::boolean(map, u"ok", false);
  // Falls back on the member's own initialiser, so a check sent without a level counts as "error".
  c.level = strict::text(map, u"level", c.level);
  c.detail = strict::text(map, u"detail", QString());
  return c;
}

QString StageReadinessCheck::label(const QString& key) {
  if (key == u"date") return QStringLiteral("Race date");
  if (key == u"divisions") return QStringLiteral("Divisions");
  if (key == u"deadline") return QStringLiteral("Line-up deadline");
  if (key == u"route") return QStringLiteral("Route");
  if (key == u"zp_event") return QStringLiteral("ZwiftPower event");
  if (key == u"zwift_event") return QStringLiteral("Zwift event link");
  if (key == u"cancelled") return QStringLiteral("Cancelled");
  return key;
}

// The two counts are taken as sent and not recounted from `checks`, so summary() follows the
// counts while failing() follows the list.
StageReadiness StageReadiness::fromMap(const QJsonObject& map) {
  StageReadiness r;
  r.ready = strict::boolean(map, u"ready", false);
  r.cancelled = strict::boolean(map, u"cancelled", false);
  r.errors = readIntOrZero(map.value(u"errors"));
  r.warnings = readIntOrZero(map.value(u"warnings"));
  for (const QJsonObject& c : racebuilder::objects(map, u"checks")) r.checks.append(StageReadinessCheck::fromMap(c));
  // Read for its type alone: a "raced" that is not a boolean refuses the record, and the value is
  // not kept.
  strict::boolean(map, u"raced", false);
  return r;
}

// Goes by `ok` and not by `level`, so failed warnings are listed beside failed errors, in the
// answer's order.
QList<StageReadinessCheck> StageReadiness::failing() const {
  QList<StageReadinessCheck> out;
  for (const StageReadinessCheck& c : checks)
    if (!c.ok) out.append(c);
  return out;
}

// A cancelled stage says so whatever its counts are. Otherwise ready false with 2 errors and 1
// warning gives "Not ready · 2 to fix · 1 warning", and ready with 1 warning gives "Ready · 1
// warning".
QString StageReadiness::summary() const {
  if (cancelled) return QStringLiteral("Cancelled");
  if (ready && warnings == 0) return QStringLiteral("Ready");
  QStringList parts;
  if (errors > 0) parts << QString::number(errors) + QStringLiteral(" to fix");
  if (warnings > 0) parts << plural(warnings, "warning");
  return (ready ? QStringLiteral("Ready · ") : QStringLiteral("Not ready · ")) + parts.join(kSep);
}

StageIngestion StageIngestion::fromMap(const QJsonObject& map) {
  StageIngestion i;
  i.divisionId = strict::optText(map, u"division_id");
  i.rows = readIntOrZero(map.value(u"rows"));
  i.linked = readIntOrZero(map.value(u"linked"));
  i.unassigned = readIntOrZero(map.value(u"unassigned"));
  i.skipped = readIntOrZero(map.value(u"skipped"));
  i.erased = readIntOrZero(map.value(u"erased"));
  i.error = strict::optText(map, u"error");
  // Unlike the strict reads around it, a time that is not a JSON string gives none here and does
  // not refuse the record.
  i.fetchedAt = racebuilder::consoleTime(map.value(u"fetched_at"));
  // From here on the fields are only checked for type; their values are dropped.
  strict::expectText(map, u"category");
  strict::expectText(map, u"source");
  for (const char16_t* key : {u"inserted", u"updated", u"unverified"}) readIntOrZero(map.value(QStringView(key)));
  return i;
}

QString StageIngestion::summary() const {
  if (error) return QStringLiteral("Failed: ") + *error;
  QStringList parts{plural(rows, "row"), QString::number(linked) + QStringLiteral(" linked"),
                    QString::number(unassigned) + QStringLiteral(" unassigned")};
  // The erased count is worded as a share of the skipped rows, so it shows only when some rows
  // were skipped.
  if (skipped > 0) {
    QString part = QString::number(skipped) + QStringLiteral(" skipped");
    if (erased >= 1) part += QStringLiteral(" (") + QString::number(erased) + QStringLiteral(" of an erased rider)");
    parts << part;
  }
  return parts.join(kSep);
}

StageConsoleInfo StageConsoleInfo::fromMap(const QJsonObject& map) {
  StageConsoleInfo i;
  // The one key an entry must carry, since StageConsole files the entry under it.
  i.stageId = strict::requiredText(map, u"stage_id");
  i.publishedAt = racebuilder::consoleTime(map.value(u"published_at"));
  i.emitted = texts(map, u"emitted");
  i.announceWait = strict::optText(map, u"announce_wait");
  // The two league times stay texts as sent; only published_at is parsed into local time.
  i.raceDateLeague = strict::optText(map, u"race_date_league");
  i.deadlineLeague = strict::optText(map, u"deadline_league");
  // Stays none when the object is absent, so that a view can tell "nothing said" from a default
  // StageReadiness, which would read as not ready.
  if (const auto readiness = strict::object(map, u"readiness")) i.readiness = StageReadiness::fromMap(*readiness);
  i.results = StageResultCounts::fromMap(strict::object(map, u"results"));
  for (const QJsonObject& o : racebuilder::objects(map, u"ingestions")) i.ingestions.append(StageIngestion::fromMap(o));
  if (const auto lineups = strict::object(map, u"lineups")) {
    i.lineupTeams = readIntOrZero(lineups->value(u"teams"));
    i.racingTeams = readIntOrZero(lineups->value(u"racing"));
  }
  for (const QJsonObject& o : racebuilder::objects(map, u"fetch_requests")) i.fetchRequests.append(FetchRequest::fromMap(o));
  return i;
}

// Takes the first match in the answer's order and sorts nothing by fetchedAt, so "last" holds as
// long as the answer lists the newest first. None matches only entries without a division: it does
// not mean any division.
std::optional<StageIngestion> StageConsoleInfo::lastFor(const std::optional<QString>& divisionId) const {
  for (const StageIngestion& i : ingestions)
    if (i.divisionId == divisionId) return i;
  return std::nullopt;
}

StageConsole StageConsole::fromMap(const QJsonObject& map) {
  StageConsole c;
  c.onHold = strict::boolean(map, u"on_hold", false);
  strict::expectText(map, u"timezone");
  for (const QJsonObject& o : racebuilder::objects(map, u"stages")) {
    StageConsoleInfo info = StageConsoleInfo::fromMap(o);
    // Copied out first, so the key does not refer into the record that the insert is given to move
    // from.
    const QString id = info.stageId;
    c.stages.insert(id, std::move(info));
  }
  return c;
}

// Hands out a copy, which stays valid when the console is replaced after a reload. None means the
// answer had no entry for that stage.
std::optional<StageConsoleInfo> StageConsole::info(const QString& stageId) const {
  const auto it = stages.constFind(stageId);
  if (it == stages.constEnd()) return std::nullopt;
  return *it;
}

PublishResult PublishResult::fromMap(const QJsonObject& map) {
  PublishResult r;
  r.already = strict::boolean(map, u"already", false);
  r.announced = strict::boolean(map, u"announced", false);
  r.notified = readIntOrZero(map.value(u"notified"));
  r.waiting = strict::optText(map, u"waiting");
  strict::expectText(map, u"stage_id");
  return r;
}

// `already` is tested first because it can come together with `announced`. With both false and
// waiting "season_not_open" the text is "Published · riders are told when the season opens"; a
// default record gives plain "Published".
QString PublishResult::message() const {
  if (already) return announced ? QStringLiteral("Already published and announced") : QStringLiteral("Already published");
  if (announced) return QStringLiteral("Published · ") + plural(notified, "rider") + QStringLiteral(" told");
  const auto wait = announceWaitText(waiting);
  return wait ? QStringLiteral("Published · ") + *wait : QStringLiteral("Published");
}

NotReadyStage NotReadyStage::fromMap(const QJsonObject& map) {
  NotReadyStage s;
  s.stageNumber = strict::optInt(map, u"stage_number");
  s.errors = texts(map, u"errors");
  strict::expectText(map, u"stage_id");
  return s;
}

CalendarPublishResult CalendarPublishResult::fromMap(const QJsonObject& map) {
  CalendarPublishResult r;
  r.ok = strict::boolean(map, u"ok", false);
  r.drafts = readIntOrZero(map.value(u"drafts"));
  r.published = readIntOrZero(map.value(u"published"));
  r.announced = readIntOrZero(map.value(u"announced"));
  r.notified = readIntOrZero(map.value(u"notified"));
  r.toAnnounce = readIntOrZero(map.value(u"to_announce"));
  for (const QJsonObject& o : racebuilder::objects(map, u"not_ready")) r.notReady.append(NotReadyStage::fromMap(o));
  r.waiting = strict::optText(map, u"waiting");
  // Checked for type and dropped: calendarCall goes by the flag it was given, not by this echo.
  strict::boolean(map, u"dry_run", false);
  return r;
}

// `ok` has to be set, since its default false would make message() report that nothing was
// published. `answerUnread` then ends message() before the figures, which would read "0 stages
// published".
CalendarPublishResult CalendarPublishResult::committedUnread() {
  CalendarPublishResult r;
  r.ok = true;
  r.answerUnread = true;
  return r;
}

QString CalendarPublishResult::message() const {
  if (!ok) {
    const qint64 n = notReady.size();
    return QStringLiteral("Nothing published: ") + QString::number(n) +
           (n == 1 ? QStringLiteral(" stage is") : QStringLiteral(" stages are")) + QStringLiteral(" not ready");
  }
  if (answerUnread) return QStringLiteral("Calendar published");
  QStringList parts{plural(published, "stage") + QStringLiteral(" published")};
  if (announced >= 1)
    parts << QString::number(announced) + QStringLiteral(" announced to ") + plural(notified, "rider");
  // A waiting code is worded only when a stage is held back by it: 3 published, 3 to announce and
  // "season_not_open" give "3 stages published · riders are told when the season opens".
  if (toAnnounce >= 1) {
    if (const auto wait = announceWaitText(waiting)) parts << *wait;
  }
  return parts.join(kSep);
}

// An empty list gives an empty text. A stage without a number shows as "Stage ?", and one without
// reasons as "not ready", so each refused stage keeps its line.
QString CalendarPublishResult::notReadyText() const {
  QStringList lines;
  for (const NotReadyStage& s : notReady)
    lines << QStringLiteral("Stage ") + (s.stageNumber ? QString::number(*s.stageNumber) : QStringLiteral("?")) +
                 QStringLiteral(": ") + (s.errors.isEmpty() ? QStringLiteral("not ready") : s.errors.join(QStringLiteral("; ")));
  return lines.join(QLatin1Char('\n'));
}

// Builds on three figures of the trial: drafts, toAnnounce and waiting. `ok` is not read here, so
// the caller has to tell a refused trial apart beforehand. With 2 drafts, 1 to announce and no
// waiting code, the lines start "Publish 2 draft stages: they appear" and "1 stage is announced
// now".
QStringList publishCalendarConfirmLines(const CalendarPublishResult& trial) {
  QStringList out;
  if (trial.drafts > 0)
    out << QStringLiteral("Publish ") + plural(trial.drafts, "draft stage") + QStringLiteral(": ") +
               (trial.drafts == 1 ? QStringLiteral("it appears") : QStringLiteral("they appear")) +
               QStringLiteral(" in the app and in calendar feeds.");
  // Returns before the waiting code is worded, since a reason for waiting means nothing when no
  // stage waits.
  if (trial.toAnnounce == 0) {
    out << QStringLiteral("No upcoming stage is waiting to be announced: nobody gets a Mail.");
    return out;
  }
  const auto wait = announceWaitText(trial.waiting);
  QString line = plural(trial.toAnnounce, "stage") + (trial.toAnnounce == 1 ? QStringLiteral(" is") : QStringLiteral(" are"));
  if (!wait)
    line += QStringLiteral(" announced now: the riders of the teams that race each one get one Mail per stage (no Discord message).");
  else
    line += QStringLiteral(" not announced yet, and nobody is told now: ") + *wait + QLatin1Char('.');
  out << line;
  return out;
}

// Only the text "already_settled" ends it early; a missing status or any other one goes on to the
// figures.
QString settleMessage(const QJsonObject& answer) {
  const QJsonValue status = answer.value(u"status");
  if (status.isString() && status.toString() == u"already_settled") return QStringLiteral("Already settled");
  const QJsonValue pool = answer.value(u"pool");
  const QJsonValue burned = answer.value(u"burned");
  // The settle was committed: an answer without readable figures still reads
  // as settled, never as a failure or as "0 LC" that nobody paid.
  const auto poolCredits = jsonInteger<qint64>(pool, OutOfRange::saturate);
  if (!poolCredits) return QStringLiteral("Settled");
  // An unreadable "burned" counts as 0 and the pool is still shown, while an unreadable pool
  // leaves both figures out.
  const qint64 burnedCredits = jsonInteger<qint64>(burned, OutOfRange::saturate).value_or(0);
  return QStringLiteral("Settled · pool ") + formatCredits(double(*poolCredits)) + QStringLiteral(" · burned ") +
         formatCredits(double(burnedCredits));
}

}  // namespace qor
