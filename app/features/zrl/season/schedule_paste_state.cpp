/*
 * Holds the paste sheet's data and turns it into one bulk create of season rounds. Text goes from
 * setPasteText through a settle timer to reparse, races() lays the route picks over the parsed
 * result, and sharedObject and raceObject render the request. create() checks and freezes the
 * input, then runCreate sends it, with madeAlready reading the season board when an earlier answer
 * was lost. busy_ and recheck_ carry the state between these coroutines.
 */
#include "app/features/zrl/season/schedule_paste_state.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zrl/zrl_season_board.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonValue>

#include <algorithm>

namespace qor {

namespace {

const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

QJsonValue textOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

template <typename T>
QJsonValue orNull(const std::optional<T>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> squadOf(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? std::nullopt : std::optional(t);
}

}  // namespace

QString pastedRaceColumnText(const ParsedRace& race) {
  QString text = QStringLiteral("R") + QString::number(race.round);
  if (race.raceNumber) text += QStringLiteral("·") + QString::number(*race.raceNumber);
  return text;
}

// An invalid start has dayOfWeek() 0, so the range check keeps the index inside kDays and leaves
// the weekday blank. Hour and minute are padded to two digits, 9:05 showing as 09:05; day and
// month are not.
QString pastedRaceWhen(const ParsedRace& race) {
  const QDateTime& at = race.startsAt;
  const int day = at.date().dayOfWeek();
  const QString weekday = day >= 1 && day <= 7 ? QLatin1String(kDays[day - 1]) : QString();
  return QStringLiteral("%1 %2/%3 %4:%5")
      .arg(weekday)
      .arg(at.date().day())
      .arg(at.date().month())
      .arg(at.time().hour(), 2, 10, QLatin1Char('0'))
      .arg(at.time().minute(), 2, 10, QLatin1Char('0'));
}

QString pastedFormatLabel(const QString& key) {
  if (key == u"race_of_truth") return QStringLiteral("Race of Truth");
  if (key == u"scratch") return QStringLiteral("Scratch");
  if (key == u"points") return QStringLiteral("Points");
  if (key == u"ttt") return QStringLiteral("TTT");
  if (key == u"other") return QStringLiteral("Other");
  return key;
}

PasteSheetState::PasteSheetState(QString teamId, SchedulePasteSheetArgs args, QObject* parent)
    : QObject(parent), teamId_(std::move(teamId)), api_(args.api ? args.api : &ZrlSeasonApi::instance()),
      timezone_(args.timezone) {
  season = args.season.value_or(QString());
  squad = args.squad.value_or(QString());
  wtrl = args.wtrlUrl.value_or(QString());
  league = args.league;
}

// Setting the same text again returns early, so it neither starts a new parse nor costs the user
// the route picks.
void PasteSheetState::setPasteText(const QString& text) {
  if (text == paste_) return;
  paste_ = text;
  parsePending_ = true;
  QPointer<PasteSheetState> self(this);
  settle_ = clock().singleShot(std::chrono::duration_cast<Micros>(kSchedulePasteSettle), [self] {
    if (self) self->flushParse();
  });
}

// Does nothing once the text has been parsed, so create() can call it and the picks stay unless
// new text is really waiting.
void PasteSheetState::flushParse() {
  if (!parsePending_) return;
  settle_.cancel();
  reparse();
}

void PasteSheetState::reparse() {
  parsePending_ = false;
  result_ = parseSchedulePaste(paste_);
  // Rows may have moved: a pick belongs to a row index, not to a race.
  picks_.clear();
  ++revision_;
  Q_EMIT changed();
}

void PasteSheetState::pickRoute(int index, std::optional<ZwiftRoute> route) {
  if (route)
    picks_.insert(index, *route);
  else
    picks_.remove(index);
  ++revision_;
  Q_EMIT changed();
}

// Works on a copy, so result_ keeps the routes as typed and removing a pick brings the typed one
// back. Picks outside the list are skipped because they would index out of bounds.
QList<ParsedRace> PasteSheetState::races() const {
  QList<ParsedRace> out = result_.races;
  for (auto it = picks_.begin(); it != picks_.end(); ++it) {
    if (it.key() < 0 || it.key() >= out.size()) continue;
    ParsedRace& race = out[it.key()];
    race.world = it.value().world;
    race.route = it.value().name;
    race.routeKnown = true;
  }
  return out;
}

QJsonObject PasteSheetState::sharedObject() const {
  QJsonObject o;
  o.insert(QStringLiteral("season"), season.trimmed());
  o.insert(QStringLiteral("squad"), textOrNull(squad));
  o.insert(QStringLiteral("category"), orNull(league.category));
  o.insert(QStringLiteral("league"),
           league.league ? QJsonValue(zrlLeagueWire(*league.league)) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("region"),
           league.region ? QJsonValue(zrlRegionWire(*league.region)) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("division_no"), orNull(league.divisionNo));
  o.insert(QStringLiteral("format"), orNull(format));
  o.insert(QStringLiteral("starters_wanted"), startersWanted);
  o.insert(QStringLiteral("reserves_max"), reservesMax);
  o.insert(QStringLiteral("wtrl_url"), textOrNull(wtrl));
  return o;
}

QJsonObject PasteSheetState::raceObject(const ParsedRace& race) const {
  QJsonObject o;
  o.insert(QStringLiteral("round"), race.round);
  o.insert(QStringLiteral("race_number"), orNull(race.raceNumber));
  o.insert(QStringLiteral("starts_at"), zrlWireTime(race.startsAt));
  o.insert(QStringLiteral("world"), orNull(race.world));
  o.insert(QStringLiteral("route"), orNull(race.route));
  // Left out rather than sent as null when the line names no format; the shared object carries the
  // fallback.
  if (race.format) o.insert(QStringLiteral("format"), *race.format);
  // Whole 24-hour periods: across a clock change the wall-clock hour moves by one.
  o.insert(QStringLiteral("answer_by"), zrlWireTime(race.startsAt.addSecs(-qint64(answerDays) * 86400)));
  const std::optional<QDateTime> deadline = wtrlDeadlineFor(race.startsAt, wtrlHour, wtrlWeekday);
  o.insert(QStringLiteral("wtrl_deadline"), deadline ? QJsonValue(zrlWireTime(*deadline)) : QJsonValue(QJsonValue::Null));
  return o;
}

// Flushing comes before races(), so text still waiting for its pause is part of what is sent. A
// blank season name sets the error line, while an empty list or one flagged tooMany() returns
// without a message. busy_ is set before the first suspension, which is what turns away a second
// call. The JSON and the race list come from one snapshot, so madeAlready looks for the races that
// were posted.
QCoro::Task<std::optional<int>> PasteSheetState::create() {
  if (busy_) co_return std::nullopt;  // a second tap while one runs does nothing
  flushParse();
  const QList<ParsedRace> sent = races();
  if (season.trimmed().isEmpty()) {
    error_ = QStringLiteral("Name the ZRL season");
    Q_EMIT changed();
    co_return std::nullopt;
  }
  if (sent.isEmpty() || result_.tooMany()) co_return std::nullopt;
  busy_ = true;
  error_.reset();
  Q_EMIT changed();
  QJsonArray raceObjects;
  for (const ParsedRace& race : sent) raceObjects.append(raceObject(race));
  co_return co_await runCreate(QPointer<PasteSheetState>(this), sharedObject(), raceObjects, sent);
}

// Static, with a QPointer held in the coroutine frame: the state may be destroyed during a wait,
// so self is tested after each co_await before it is used again.
QCoro::Task<std::optional<int>> PasteSheetState::runCreate(QPointer<PasteSheetState> self, QJsonObject shared,
                                                           QJsonArray races, QList<ParsedRace> sent) {
  // A create whose answer was lost may have made the season: look first.
  if (self->recheck_) {
    // An empty result has two meanings, told apart by busy_: if cleared, madeAlready has reported
    // a failed read; if still set, the board was read and holds none of the races, so the create
    // goes ahead.
    const std::optional<int> made = co_await madeAlready(self, sent);
    if (!self) co_return std::nullopt;
    if (!self->busy_) co_return std::nullopt;  // the board could not be read: said so
    if (made) {
      self->busy_ = false;
      Q_EMIT self->changed();
      co_return made;
    }
  }
  ZrlSeasonApi* api = self->api_;
  Settled<qint64> created = co_await settle(api->bulkCreate(self->teamId_, shared, races));
  if (!self) co_return std::nullopt;
  if (created.failure) {
    log("SchedulePaste", QStringLiteral("create failed: ") + errorText(created.failure));
    if (writeOutcomeUnknown(created.failure)) {
      // Set before looking, so that if the board cannot be read either, the next create starts
      // with the look. madeAlready clears it after a successful read.
      self->recheck_ = true;
      const std::optional<int> made = co_await madeAlready(self, sent);
      if (!self) co_return std::nullopt;
      if (made) {
        self->busy_ = false;
        Q_EMIT self->changed();
        co_return made;
      }
      if (!self->busy_) co_return std::nullopt;
    }
    // Reached after a definite failure, or after an unknown outcome where the board shows none of
    // the races; both report the create's own failure.
    self->busy_ = false;
    self->error_ = teamEventErrorText(created.failure);
    Q_EMIT self->changed();
    co_return std::nullopt;
  }
  self->busy_ = false;
  Q_EMIT self->changed();
  co_return int(*created.value);
}

// Counts the sent races that the board lists with the same season, squad, round and start instant.
// One match is enough to count as made: with 6 sent and 4 found the result is 4, and the caller
// sends no create after it. Zero becomes nullopt.
QCoro::Task<std::optional<int>> PasteSheetState::madeAlready(QPointer<PasteSheetState> self,
                                                             QList<ParsedRace> sent) {
  ZrlSeasonApi* api = self->api_;
  const QString label = self->season.trimmed();
  const std::optional<QString> squad = squadOf(self->squad);
  Settled<ZrlSeasonBoard> board = co_await settle(api->seasonBoard(self->teamId_, label));
  if (!self) co_return std::nullopt;
  if (board.failure) {
    // Unknown still: say why and keep looking before the next create.
    self->busy_ = false;
    self->error_ = teamEventErrorText(board.failure);
    Q_EMIT self->changed();
    co_return std::nullopt;
  }
  self->recheck_ = false;
  int found = 0;
  for (const ParsedRace& race : sent) {
    const bool there = std::any_of(board.value->races.begin(), board.value->races.end(), [&](const ZrlSeasonRace& r) {
      return r.season == label && r.squad == squad && r.round == race.round &&
             r.startsAt.toMSecsSinceEpoch() == race.startsAt.toMSecsSinceEpoch();
    });
    if (there) ++found;
  }
  if (found == 0) co_return std::nullopt;
  co_return found;
}

}  // namespace qor
