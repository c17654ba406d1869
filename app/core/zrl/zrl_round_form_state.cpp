#include "app/core/zrl/zrl_round_form_state.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <algorithm>

namespace qor {

namespace {

std::optional<qint64> wholeNumber(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString trimmedOrEmpty(const std::optional<QString>& text) {
  return text.value_or(QString());
}

// Whether the board holds the round this draft would create.
std::optional<QString> createdRound(const ZrlBoard& board, const ZrlRoundDraft& draft) {
  const std::optional<QString> squad =
      draft.squad.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(draft.squad.trimmed());
  for (const ZrlRound& r : board.rounds)
    if (r.season == draft.season.trimmed() && r.round == draft.round && r.raceNumber == draft.raceNumber &&
        r.startsAt.toUTC() == draft.startsAt.toUTC() && r.squad.value_or(QString()).trimmed() == squad.value_or(QString()))
      return r.eventId;
  return std::nullopt;
}

}  // namespace

ZrlRoundFormState::ZrlRoundFormState(std::optional<ZrlRound> existing, std::optional<ZrlBoard> board,
                                     std::optional<QDateTime> now, ZrlApi* api, CalendarService* calendar,
                                     QObject* parent)
    : QObject(parent),
      existing_(std::move(existing)),
      board_(std::move(board)),
      api_(api ? api : &ZrlApi::instance()),
      calendar_(calendar ? calendar : &CalendarService::instance()) {
  prefill(now.value_or(clock().nowDateTime()).toLocalTime());
}

void ZrlRoundFormState::prefill(const QDateTime& now) {
  if (existing_) {
    const ZrlRound& r = *existing_;
    seasonText = r.season;
    roundText = QString::number(r.round);
    raceText = r.raceNumber ? QString::number(*r.raceNumber) : QString();
    divisionText = trimmedOrEmpty(r.division);
    showDivision = !divisionText.isEmpty();
    worldText = trimmedOrEmpty(r.world);
    routeText = trimmedOrEmpty(r.route);
    wtrlUrlText = trimmedOrEmpty(r.wtrlUrl);
    squadText = trimmedOrEmpty(r.squad);
    league = r.leagueValue();
    format = r.format;
    startersWanted = r.startersWanted;
    reservesMax = r.reservesMax;
    startsAt = r.startsAt.toLocalTime();
    answerBy = r.answerBy;
    wtrlDeadline = r.wtrlDeadline;
    return;
  }
  if (board_ && !board_->rounds.isEmpty()) {
    const ZrlRound& last = board_->rounds.last();
    seasonText = last.season;
    roundText = QString::number(last.round + 1);
    wtrlUrlText = last.wtrlUrl.value_or(board_->teamWtrlUrl.value_or(QString()));
    league = last.leagueValue();
    squadText = trimmedOrEmpty(last.squad);
    startsAt = last.startsAt.toLocalTime().addDays(7);
    if (last.wtrlDeadline) wtrlDeadline = last.wtrlDeadline->toLocalTime().addDays(7);
    return;
  }
  roundText = QStringLiteral("1");
  if (board_) wtrlUrlText = board_->teamWtrlUrl.value_or(QString());
  QDateTime seven(now.date(), QTime(19, 0), Qt::LocalTime);
  if (!(seven > now)) seven = QDateTime(now.date().addDays(1), QTime(19, 0), Qt::LocalTime);
  startsAt = seven;
}

void ZrlRoundFormState::setError(std::optional<QString> error) {
  error_ = std::move(error);
  Q_EMIT changed();
}

void ZrlRoundFormState::clearWtrlDeadline() {
  wtrlDeadline.reset();
  Q_EMIT changed();
}

std::optional<ZrlRoundDraft> ZrlRoundFormState::buildDraft() {
  const std::optional<qint64> round = wholeNumber(roundText);
  if (!round) {
    setError(QStringLiteral("The round is a number from 1 to 20"));
    return std::nullopt;
  }
  std::optional<qint64> race;
  if (!raceText.trimmed().isEmpty()) {
    race = wholeNumber(raceText);
    if (!race) {
      setError(QStringLiteral("The race number is a number"));
      return std::nullopt;
    }
  }
  ZrlRoundDraft d;
  d.startsAt = startsAt;
  d.season = seasonText;
  d.round = *round;
  d.raceNumber = race;
  d.category = league.category;
  d.division = divisionText;
  d.format = format;
  d.world = worldText;
  d.route = routeText;
  d.startersWanted = startersWanted;
  d.reservesMax = reservesMax;
  d.answerBy = answerBy;
  d.wtrlUrl = wtrlUrlText;
  d.squad = squadText;
  d.wtrlDeadline = wtrlDeadline;
  d.league = league.league;
  d.region = league.region;
  d.divisionNo = league.divisionNo;
  if (existing_) {
    d.title = existing_->title;
    d.endsAt = existing_->endsAt;
    d.location = existing_->location;
    d.description = existing_->description;
  }
  return d;
}

QCoro::Task<std::optional<QString>> ZrlRoundFormState::save() {
  if (saving_) co_return std::nullopt;  // a second tap while one runs does nothing
  const std::optional<ZrlRoundDraft> draft = buildDraft();
  if (!draft) co_return std::nullopt;
  if (const std::optional<QString> problem = draft->validate()) {
    setError(problem);
    co_return std::nullopt;
  }
  saving_ = true;
  setError(std::nullopt);
  co_return co_await runSave(QPointer<ZrlRoundFormState>(this), *draft);
}

QCoro::Task<std::optional<QString>> ZrlRoundFormState::runSave(QPointer<ZrlRoundFormState> self,
                                                              ZrlRoundDraft draft) {
  ZrlApi* api = self->api_;
  const std::optional<QString> eventId = self->existing_ ? std::optional<QString>(self->existing_->eventId)
                                                         : std::nullopt;
  // A create whose answer was lost may have made the round: look first.
  if (!eventId && self->recheck_) {
    Settled<ZrlBoard> reread = co_await settle(api->board(std::nullopt, 50));
    if (!self) co_return std::nullopt;
    if (reread.failure) {
      self->saving_ = false;
      self->setError(teamEventErrorText(reread.failure));
      co_return std::nullopt;
    }
    self->recheck_ = false;
    self->board_ = *reread.value;
    if (const std::optional<QString> made = createdRound(*reread.value, draft)) {
      self->saving_ = false;
      Q_EMIT self->changed();
      co_return made;
    }
  }
  Settled<QString> saved = co_await settle(api->saveRound(draft, eventId));
  if (!self) co_return std::nullopt;
  self->saving_ = false;
  if (saved.failure) {
    if (!eventId && writeOutcomeUnknown(saved.failure)) self->recheck_ = true;
    log("ZrlRoundForm", QStringLiteral("save failed: ") + errorText(saved.failure));
    self->setError(teamEventErrorText(saved.failure));
    co_return std::nullopt;
  }
  Q_EMIT self->changed();
  co_return *saved.value;
}

QCoro::Task<bool> ZrlRoundFormState::remove() {
  if (saving_ || !existing_) co_return false;
  saving_ = true;
  setError(std::nullopt);
  co_return co_await runRemove(QPointer<ZrlRoundFormState>(this), existing_->eventId);
}

QCoro::Task<bool> ZrlRoundFormState::runRemove(QPointer<ZrlRoundFormState> self, QString eventId) {
  CalendarService* calendar = self->calendar_;
  ZrlApi* api = self->api_;
  Settled<void> gone = co_await settle(calendar->deleteEvent(eventId));
  if (!self) co_return false;
  if (gone.failure && writeOutcomeUnknown(gone.failure)) {
    // The delete may have gone through: the round's board tells.
    Settled<ZrlBoard> reread = co_await settle(api->board(eventId, 1));
    if (!self) co_return false;
    const bool stillThere = !reread.value || std::any_of(reread.value->rounds.begin(), reread.value->rounds.end(),
                                                         [&](const ZrlRound& r) { return r.eventId == eventId; });
    if (!stillThere) gone.failure = nullptr;
  }
  self->saving_ = false;
  if (gone.failure) {
    self->setError(teamEventErrorText(gone.failure));
    co_return false;
  }
  Q_EMIT self->changed();
  co_return true;
}

ZrlResultFormState::ZrlResultFormState(QString eventId, std::optional<ZrlResult> existing, ZrlSeasonApi* api,
                                       QObject* parent)
    : QObject(parent), eventId_(std::move(eventId)), existing_(std::move(existing)),
      api_(api ? api : &ZrlSeasonApi::instance()) {
  if (existing_) {
    positionText = QString::number(existing_->teamPosition);
    if (existing_->teamPoints) pointsText = ZrlResult::pointsText(*existing_->teamPoints);
    urlText = existing_->wtrlResultUrl.value_or(QString());
  }
}

QCoro::Task<std::optional<ZrlResultFormState::Saved>> ZrlResultFormState::save() {
  if (saving_) co_return std::nullopt;
  if (const std::optional<QString> problem = validateZrlResult(pointsText, positionText, urlText)) {
    error_ = problem;
    Q_EMIT changed();
    co_return std::nullopt;
  }
  saving_ = true;
  error_.reset();
  Q_EMIT changed();
  const QString url = urlText.trimmed();
  const std::optional<QString> link = url.isEmpty() ? std::nullopt : std::optional(url);
  co_return co_await runSave(QPointer<ZrlResultFormState>(this), eventId_, wholeNumber(positionText).value_or(0),
                             zrlPointsFromText(pointsText), link);
}

QCoro::Task<std::optional<ZrlResultFormState::Saved>> ZrlResultFormState::runSave(
    QPointer<ZrlResultFormState> self, QString eventId, qint64 position, std::optional<double> points,
    std::optional<QString> url) {
  Settled<std::optional<ZrlResult>> saved =
      co_await settle(self->api_->saveResult(eventId, position, points, url));
  if (!self) co_return std::nullopt;
  self->saving_ = false;
  if (saved.failure) {
    self->error_ = teamEventErrorText(saved.failure);
    Q_EMIT self->changed();
    co_return std::nullopt;
  }
  Q_EMIT self->changed();
  co_return Saved{*saved.value};
}

}  // namespace qor
