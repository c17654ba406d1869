// The round draft's checks and parameters, the round and result forms'
// states (prefill, save, hold, the re-read after a lost answer, delete) and
// the WTRL hand-off texts.
#include "app/core/calendar/calendar_service.h"
#include "app/core/zrl/wtrl_handoff.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_round_form_state.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QDateTime at(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Passes validate() as it stands, so when a test changes one field, a message can only come from
// that change.
ZrlRoundDraft validDraft() {
  ZrlRoundDraft d;
  d.startsAt = at("2026-11-04T18:00:00Z");
  d.season = QStringLiteral("ZRL 2026/27");
  d.round = 3;
  return d;
}

TEST(ZrlRoundDraftRules, FirstFailingRuleInOrder) {
  struct Case {
    const char* name;
    std::function<void(ZrlRoundDraft&)> change;
    std::optional<QString> message;
  };
  // Limits are tested on both sides: round 20 passes and 21 fails, a 20-character squad passes and
  // 21 fails. The blank season case also sets round 0, and the season's message must win, which
  // fixes the order of the checks. Both deadlines must lie strictly before the start, so one equal
  // to it is refused.
  const Case cases[] = {
      {"valid", [](ZrlRoundDraft&) {}, std::nullopt},
      {"blank season", [](ZrlRoundDraft& d) { d.season = "  "; d.round = 0; }, "Name the ZRL season"},
      {"round 0", [](ZrlRoundDraft& d) { d.round = 0; }, "The round is a number from 1 to 20"},
      {"round 21", [](ZrlRoundDraft& d) { d.round = 21; }, "The round is a number from 1 to 20"},
      {"round 20", [](ZrlRoundDraft& d) { d.round = 20; }, std::nullopt},
      {"9 starters", [](ZrlRoundDraft& d) { d.startersWanted = 9; }, "Starters: 1 to 8"},
      {"7 reserves", [](ZrlRoundDraft& d) { d.reservesMax = 7; }, "Reserves: 0 to 6"},
      {"answers due at the start (0 days)", [](ZrlRoundDraft& d) { d.answerBy = d.startsAt; },
       "Answers must be due before the race starts"},
      {"answers due a minute before", [](ZrlRoundDraft& d) { d.answerBy = d.startsAt.addSecs(-60); }, std::nullopt},
      {"http link", [](ZrlRoundDraft& d) { d.wtrlUrl = "http://www.wtrl.racing/x"; }, wtrlLinkMessage()},
      {"21-character squad", [](ZrlRoundDraft& d) { d.squad = QString(21, 'A'); },
       "The squad label is at most 20 characters"},
      {"20-character squad", [](ZrlRoundDraft& d) { d.squad = QString(20, 'A'); }, std::nullopt},
      {"WTRL deadline at the start", [](ZrlRoundDraft& d) { d.wtrlDeadline = d.startsAt; },
       "The WTRL registration deadline must be before the race starts"},
      {"division 100", [](ZrlRoundDraft& d) { d.divisionNo = 100; }, "The division number is from 1 to 99"},
  };
  for (const Case& c : cases) {
    ZrlRoundDraft d = validDraft();
    c.change(d);
    EXPECT_EQ(d.validate(), c.message) << c.name;
  }
  EXPECT_EQ(wtrlLinkMessage(),
            QStringLiteral("The WTRL link must be an https://wtrl.racing or https://www.wtrl.racing address"));
}

TEST(ZrlRoundDraftRules, WtrlLinks) {
  struct Case {
    const char* link;
    bool ok;
  };
  // The host is compared as a whole and without regard to case, so a longer name that merely
  // contains wtrl.racing is refused. A port, path, query and outer spaces are allowed; a user name
  // before the host, plain http and a missing scheme are not.
  for (const Case& c : {Case{"https://www.wtrl.racing/zrl/teams/1?tab=riders#x", true},
                        Case{"  https://WTRL.racing  ", true}, Case{"HTTPS://wtrl.racing:8443/a", true},
                        Case{"http://www.wtrl.racing/", false}, Case{"https://me@wtrl.racing/", false},
                        Case{"https://notwtrl.racing/", false}, Case{"https://wtrl.racing.evil.com/", false},
                        Case{"wtrl.racing/teams", false}, Case{"not a link", false}, Case{"", false}})
    EXPECT_EQ(isWtrlUrl(QString::fromLatin1(c.link)), c.ok) << c.link;
}

TEST(ZrlRoundDraftRules, ParametersOfANewRoundAndOfAnEdit) {
  ZrlRoundDraft d = validDraft();
  // More than 20 characters long, yet it means no squad: the parameters turn a text of spaces into
  // null.
  d.squad = QString(25, ' ');
  d.world = QStringLiteral(" Watopia ");
  d.category = QStringLiteral("B");
  d.league = ZrlLeague::women;
  d.region = ZrlRegion::blue;
  d.answerBy = d.startsAt.addDays(-1);
  d.title = QStringLiteral("Opener");
  d.location = QStringLiteral("Watopia");
  const QJsonObject fresh = d.toParams(std::nullopt);
  // The same seven keys are there whether or not they hold anything; what does not apply is sent
  // as null, not left out.
  EXPECT_EQ(fresh.keys().size(), 7);
  EXPECT_TRUE(fresh.value("p_event").isNull());
  EXPECT_EQ(fresh.value("p_starts_at").toString(), QStringLiteral("2026-11-04T18:00:00.000Z"));
  // The draft does hold a title and a location, set above, but they are withheld when there is no
  // event id.
  for (const char* key : {"p_ends_at", "p_title", "p_location", "p_description"})
    EXPECT_TRUE(fresh.value(QLatin1String(key)).isNull()) << key << " is null for a new round";
  const QJsonObject zrl = fresh.value("p_zrl").toObject();
  EXPECT_TRUE(zrl.value("squad").isNull()) << "25 spaces are no squad";
  EXPECT_TRUE(zrl.value("race_number").isNull());
  EXPECT_TRUE(zrl.value("wtrl_url").isNull());
  EXPECT_EQ(zrl.value("world").toString(), QStringLiteral("Watopia"));
  EXPECT_EQ(zrl.value("league").toString(), QStringLiteral("women"));
  EXPECT_EQ(zrl.value("region").toString(), QStringLiteral("blue"));
  EXPECT_EQ(zrl.value("answer_by").toString(), QStringLiteral("2026-11-03T18:00:00.000Z"));
  // All 17 keys are sent, the empty ones as null, so a field the user cleared is there to be
  // cleared in the backend too.
  EXPECT_EQ(zrl.keys().size(), 17);

  // The same draft with an event id now sends its title and location. Leaving them null in an edit
  // would lose what the round had.
  const QJsonObject edit = d.toParams(QStringLiteral("e9"));
  EXPECT_EQ(edit.value("p_event").toString(), QStringLiteral("e9"));
  EXPECT_EQ(edit.value("p_title").toString(), QStringLiteral("Opener"));
  EXPECT_EQ(edit.value("p_location").toString(), QStringLiteral("Watopia"));
  EXPECT_TRUE(edit.value("p_description").isNull()) << "the round held none";
  EXPECT_TRUE(edit.contains("p_ends_at"));
}

TEST(ZrlResultRules, PositionPointsAndLink) {
  struct Case {
    const char* position;
    const char* points;
    const char* url;
    std::optional<QString> message;
  };
  const QString position = QStringLiteral("The team's position is a number from 1 to 60");
  const QString points = QStringLiteral("The team's points are 0 to 9999");
  // nan, inf and 1e999 are texts a number parser may accept, and 1e999 overflows to infinity, so a
  // simple range check is not enough to lean on. A decimal comma is allowed, and so are spaces
  // round the position.
  const Case cases[] = {
      {"3", "", "", std::nullopt},         {" 60 ", "12,5", "", std::nullopt}, {"61", "", "", position},
      {"0", "", "", position},             {"three", "", "", position},       {"", "", "", position},
      {"3", "-1", "", points},             {"3", "10000", "", points},        {"3", "nan", "", points},
      {"3", "inf", "", points},            {"3", "1e999", "", points},        {"3", "9999", "", std::nullopt},
      {"3", "", "https://www.wtrl.racing/results/9", std::nullopt},
      {"3", "", "https://wtrl.example/results", wtrlResultLinkMessage()},
  };
  // validateZrlResult takes the points first and the position second, the other way round from the
  // fields of Case.
  for (const Case& c : cases)
    EXPECT_EQ(validateZrlResult(QString::fromLatin1(c.points), QString::fromLatin1(c.position), QString::fromLatin1(c.url)),
              c.message)
        << c.position << " / " << c.points;
  EXPECT_EQ(zrlPointsFromText(QStringLiteral(" 12,5 ")), 12.5);
  // Blank points mean none given, which is allowed, and must not turn into 0.
  EXPECT_FALSE(zrlPointsFromText(QStringLiteral("  ")));
}

TEST(ZrlResultRules, StaffReasonsCountWhatAReaderSees) {
  // A message means refused. The outer spaces are not counted, so this is two characters where
  // three are needed.
  EXPECT_TRUE(validateZrlStaffReason(QStringLiteral(" ab  ")));
  EXPECT_FALSE(validateZrlStaffReason(QStringLiteral("abc")));
  // Two flags are four code points but two characters to a reader.
  EXPECT_TRUE(validateZrlStaffReason(QStringLiteral("🇩🇰🇸🇪")));
  EXPECT_FALSE(validateZrlStaffReason(QStringLiteral("🇩🇰🇸🇪🇳🇴")));
  // 140 characters is the longest reason accepted.
  EXPECT_FALSE(validateZrlStaffReason(QString(140, 'x')));
  EXPECT_TRUE(validateZrlStaffReason(QString(141, 'x')));
}

// A round service whose answers the test gives, one call at a time.
class ScriptedZrlApi : public ZrlApi {
 public:
  QCoro::Task<ZrlBoard> board(std::optional<QString>, int) override {
    // Counted before the failure is thrown, so failed reads show up in boardReads too.
    ++boardReads;
    // Thrown inside the coroutine, so the failure reaches whoever awaits the task, as that of a
    // real request would.
    if (boardFailure) std::rethrow_exception(boardFailure);
    co_return boardAnswer;
  }
  QCoro::Task<std::optional<QJsonObject>> lineupContext(QString) override { co_return std::nullopt; }
  QCoro::Task<QString> saveRound(ZrlRoundDraft draft, std::optional<QString> eventId) override {
    // Recorded before the coroutine suspends, so a test can look at the call while the save is
    // still open.
    saved.append({draft, eventId});
    // Each call gets a new completer. A test must therefore call save() first and only then
    // complete or fail pending; an answer given earlier would go to the old one.
    pending = Completer<QString>();
    co_return co_await pending.future();
  }
  QCoro::Task<> setLineupV2(QString, QJsonArray) override { co_return; }
  QCoro::Task<> publishLineup(QString) override { co_return; }
  QCoro::Task<ZrlAnswer> setAvailability(QString, std::optional<QString>) override { co_return ZrlAnswer{}; }

  // One entry per call that got through to the service; the second part is empty when a new round
  // is being made.
  QList<QPair<ZrlRoundDraft, std::optional<QString>>> saved;
  Completer<QString> pending;
  ZrlBoard boardAnswer;
  std::exception_ptr boardFailure;
  int boardReads = 0;
};

class ScriptedCalendar : public CalendarService {
 public:
  QCoro::Task<> deleteEvent(QString eventId) override {
    // Noted before the failure is thrown: the request counts as sent even when its answer is lost.
    deleted << eventId;
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  QStringList deleted;
  std::exception_ptr failure;
};

ZrlRound roundFrom(QJsonObject o) {
  // Fills in e1 when the id is missing or not a text, so the dereference below has a readable
  // round as long as a given starts_at is a valid time.
  o.insert("event_id", o.value("event_id").toString("e1"));
  if (!o.contains("starts_at")) o.insert("starts_at", "2026-11-03T18:45:00Z");
  return *ZrlRound::fromJson(o);
}

// The forms get plain pointers to these two services. They are created inside the test bodies and
// so are gone before the fixture's members are destroyed.
class ZrlRoundFormStateTest : public VirtualTimeTest {
 protected:
  ScriptedZrlApi api;
  ScriptedCalendar calendar;
};

TEST_F(ZrlRoundFormStateTest, PrefillOfANewRoundFromTheBoardsLastRound) {
  ZrlBoard board;
  board.teamWtrlUrl = QStringLiteral("https://www.wtrl.racing/team");
  const QDateTime tuesday(QDate(2026, 11, 3), QTime(19, 45));
  board.rounds = {roundFrom({{"round", 2}}),
                  roundFrom({{"event_id", "e4"}, {"round", 4}, {"season", "ZRL 26"}, {"squad", "B"},
                             {"league", "open"}, {"region", "red"}, {"category", "C"}, {"division_no", 3},
                             {"starts_at", tuesday.toUTC().toString(Qt::ISODate)},
                             {"wtrl_deadline", tuesday.addDays(-1).toUTC().toString(Qt::ISODate)}})};
  // The last round in the list is the pattern, moved on by one week: round 4 becomes 5, and the
  // deadline, one day before the old start, ends up six days after it.
  ZrlRoundFormState form(std::nullopt, board, tuesday.addDays(-10), &api, &calendar);
  EXPECT_EQ(form.seasonText, QStringLiteral("ZRL 26"));
  EXPECT_EQ(form.roundText, QStringLiteral("5"));
  EXPECT_EQ(form.startsAt, tuesday.addDays(7));
  EXPECT_EQ(form.startsAt.date().dayOfWeek(), Qt::Tuesday);
  EXPECT_EQ(*form.wtrlDeadline, tuesday.addDays(6));
  EXPECT_EQ(form.squadText, QStringLiteral("B"));
  EXPECT_EQ(form.wtrlUrlText, QStringLiteral("https://www.wtrl.racing/team")) << "the round has none: the team's";
  EXPECT_EQ(form.league, (ZrlLeagueValue{ZrlLeague::open, ZrlRegion::red, QStringLiteral("C"), 3}));
  // The race number and the answer deadline are not carried over; the user sets them anew.
  EXPECT_TRUE(form.raceText.isEmpty());
  EXPECT_EQ(form.startersWanted, 5);
  EXPECT_FALSE(form.answerBy);
}

TEST_F(ZrlRoundFormStateTest, PrefillWithoutRoundsAndOfAnEdit) {
  const QDate today(2026, 11, 3);
  // With nothing to copy, the start is the next 19:00. At 20:30 today's has passed, so it is
  // tomorrow's; at 18:00, below, it is still today's.
  EXPECT_EQ(ZrlRoundFormState(std::nullopt, ZrlBoard{}, QDateTime(today, QTime(20, 30)), &api, &calendar).startsAt,
            QDateTime(today.addDays(1), QTime(19, 0)));
  ZrlRoundFormState early(std::nullopt, std::nullopt, QDateTime(today, QTime(18, 0)), &api, &calendar);
  EXPECT_EQ(early.startsAt, QDateTime(today, QTime(19, 0)));
  EXPECT_EQ(early.roundText, QStringLiteral("1"));
  EXPECT_TRUE(early.seasonText.isEmpty());

  ZrlRoundFormState edit(roundFrom({{"division", "Atlantic B2"}, {"category", "B"}, {"race_number", 2}}), std::nullopt,
                         std::nullopt, &api, &calendar);
  EXPECT_TRUE(edit.isEditing());
  // The old division text is shown for editing because this round has one, while the chips are
  // filled with what can be read from it: yellow and 2.
  EXPECT_TRUE(edit.showDivision);
  EXPECT_EQ(edit.divisionText, QStringLiteral("Atlantic B2"));
  EXPECT_EQ(edit.raceText, QStringLiteral("2"));
  EXPECT_EQ(edit.league, (ZrlLeagueValue{std::nullopt, ZrlRegion::yellow, QStringLiteral("B"), 2}));
}

TEST_F(ZrlRoundFormStateTest, TheRoundAndRaceTextsMustBeNumbers) {
  ZrlRoundFormState form(std::nullopt, std::nullopt, std::nullopt, &api, &calendar);
  form.seasonText = QStringLiteral("ZRL 26");
  // A text that is no number gets the same message as one out of range, and it stops the save
  // before a draft is sent.
  form.roundText = QStringLiteral("three");
  EXPECT_FALSE(run(form.save()));
  EXPECT_EQ(form.error(), QStringLiteral("The round is a number from 1 to 20"));
  form.roundText = QStringLiteral("3");
  form.raceText = QStringLiteral("2b");
  EXPECT_FALSE(run(form.save()));
  EXPECT_EQ(form.error(), QStringLiteral("The race number is a number"));
  form.raceText.clear();
  // Both texts are fine now, so the save gets as far as the draft's own rules, whose message is
  // passed on unchanged.
  form.answerBy = form.startsAt;
  EXPECT_FALSE(run(form.save()));
  EXPECT_EQ(form.error(), QStringLiteral("Answers must be due before the race starts"));
  EXPECT_TRUE(api.saved.isEmpty()) << "nothing invalid reaches the backend";
}

TEST_F(ZrlRoundFormStateTest, AnEditSendsTheRoundsOwnTitleEndPlaceAndDescription) {
  ZrlRoundFormState form(roundFrom({{"title", "Season opener"}, {"ends_at", "2026-11-03T19:45:00Z"},
                                    {"location", "Watopia"}, {"description", "TT bikes"}}),
                         std::nullopt, std::nullopt, &api, &calendar);
  // The task runs up to the pending answer at once, so the call is already recorded on the next
  // line. It has to be kept, as it is awaited at the end.
  QCoro::Task<std::optional<QString>> saving = form.save();
  ASSERT_EQ(api.saved.size(), 1);
  // Builds the parameters as the service would, from the draft and the id it was given. An edit
  // form has no inputs for these texts in the test, so they must have travelled along from the
  // round.
  const QJsonObject params = api.saved[0].first.toParams(api.saved[0].second);
  EXPECT_EQ(params.value("p_title").toString(), QStringLiteral("Season opener"));
  EXPECT_EQ(params.value("p_ends_at").toString(), QStringLiteral("2026-11-03T19:45:00.000Z"));
  EXPECT_EQ(params.value("p_location").toString(), QStringLiteral("Watopia"));
  EXPECT_EQ(params.value("p_description").toString(), QStringLiteral("TT bikes"));
  api.pending.complete(QStringLiteral("e1"));
  EXPECT_EQ(run(std::move(saving)), QStringLiteral("e1"));
}

TEST_F(ZrlRoundFormStateTest, HoldsWhileSavingAndRereadsAfterALostAnswer) {
  ZrlRoundFormState form(std::nullopt, std::nullopt, std::nullopt, &api, &calendar);
  form.seasonText = QStringLiteral("ZRL 26");
  QCoro::Task<std::optional<QString>> first = form.save();
  EXPECT_TRUE(form.saving());
  EXPECT_FALSE(form.mayDismiss());
  // The form refuses by its saving state before it reaches the service, so the first call's
  // completer is not replaced.
  EXPECT_FALSE(run(form.save())) << "a second tap while one runs does nothing";
  EXPECT_EQ(api.saved.size(), 1);
  // A timeout does not tell whether the round was made. The form lets go, but remembers that it
  // must look before it creates again.
  api.pending.fail(std::make_exception_ptr(TimeoutError()));
  EXPECT_FALSE(run(std::move(first)));
  EXPECT_TRUE(form.mayDismiss());
  EXPECT_TRUE(form.recheckPending());
  EXPECT_TRUE(form.error());

  // The round was made after all: the next tap finds it instead of making another.
  ZrlRound made = roundFrom({{"event_id", "made"}, {"season", "ZRL 26"}});
  // The match needs the same start, so it is copied from the form; season and the default round 1
  // agree already.
  made.startsAt = form.startsAt;
  api.boardAnswer.rounds = {made};
  EXPECT_EQ(run(form.save()), QStringLiteral("made"));
  EXPECT_EQ(api.saved.size(), 1) << "no second create";
  // This is the read made by the second tap; the first save did not look at the board at all.
  EXPECT_EQ(api.boardReads, 1);
  EXPECT_FALSE(form.recheckPending());
}

TEST_F(ZrlRoundFormStateTest, ARereadThatFindsNothingCreatesAndARefusalNeedsNoReread) {
  ZrlRoundFormState form(std::nullopt, std::nullopt, std::nullopt, &api, &calendar);
  form.seasonText = QStringLiteral("ZRL 26");
  QCoro::Task<std::optional<QString>> first = form.save();
  api.pending.fail(std::make_exception_ptr(TimeoutError()));
  // The result does not matter, but the task must finish so that the form stops saving and the
  // next tap is let through.
  run(std::move(first));
  api.boardFailure = std::make_exception_ptr(TimeoutError());
  // As long as the board cannot be read, the doubt remains: creating now could make the round
  // twice, so the save stops and the check stays pending.
  EXPECT_FALSE(run(form.save())) << "no create while the board cannot be read";
  EXPECT_EQ(api.saved.size(), 1);
  EXPECT_TRUE(form.recheckPending());
  api.boardFailure = nullptr;
  // The board can be read now and holds no such round, so this one save both reads it and goes on
  // to create.
  QCoro::Task<std::optional<QString>> second = form.save();
  EXPECT_EQ(api.saved.size(), 2);
  // This fails the completer made by the second call, not the first. A refusal is a definite
  // answer, so nothing can have been created.
  api.pending.fail(std::make_exception_ptr(backend::RestError("only staff", "42501", {}, {}, 403)));
  EXPECT_FALSE(run(std::move(second)));
  EXPECT_FALSE(form.recheckPending()) << "a refusal carried nothing";
  QCoro::Task<std::optional<QString>> third = form.save();
  // Still two, from the failed and the successful read: after a refusal the third save goes
  // straight to the service.
  EXPECT_EQ(api.boardReads, 2);
  EXPECT_EQ(api.saved.size(), 3);
  api.pending.complete(QStringLiteral("new"));
  EXPECT_EQ(run(std::move(third)), QStringLiteral("new"));
}

TEST_F(ZrlRoundFormStateTest, DeleteGoesThroughTheCalendarAndChecksALostAnswer) {
  ZrlRoundFormState form(roundFrom({}), std::nullopt, std::nullopt, &api, &calendar);
  EXPECT_TRUE(run(form.remove()));
  EXPECT_EQ(calendar.deleted, QStringList{"e1"});
  calendar.failure = std::make_exception_ptr(TimeoutError());
  api.boardAnswer = ZrlBoard{};
  EXPECT_TRUE(run(form.remove())) << "the board no longer has it: it is gone";
  // The delete still times out, but the board lists e1, so it did not take effect: the form
  // reports an error and can be closed.
  api.boardAnswer.rounds = {roundFrom({})};
  EXPECT_FALSE(run(form.remove()));
  EXPECT_TRUE(form.error());
  EXPECT_TRUE(form.mayDismiss());
}

class ScriptedSeasonApi : public ZrlSeasonApi {
 public:
  QCoro::Task<ZrlSeasonBoard> seasonBoard(std::optional<QString>, std::optional<QString>) override { co_return {}; }
  QCoro::Task<std::optional<ZrlResult>> result(QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<ZrlResult>> saveResult(QString eventId, qint64 position, std::optional<double> points,
                                                   std::optional<QString> url) override {
    // Only the latest call is kept, and it is noted before a failure is thrown.
    sent = {eventId, position, points, url};
    if (failure) std::rethrow_exception(failure);
    // Answers with the position alone, so a test that wants to check points or the link must look
    // at sent.
    co_return ZrlResult::fromJson(QJsonObject{{"team_position", position}});
  }
  QCoro::Task<QString> duplicateRound(QString, QDateTime) override { co_return QString(); }
  QCoro::Task<> markRegistered(QString, bool) override { co_return; }
  QCoro::Task<> setMany(ZrlAnswerList) override { co_return; }
  QCoro::Task<> staffSet(QString, QString, QString, QString) override { co_return; }
  QCoro::Task<qint64> bulkCreate(QString, QJsonObject, QJsonArray) override { co_return 0; }

  std::tuple<QString, qint64, std::optional<double>, std::optional<QString>> sent;
  std::exception_ptr failure;
};

TEST(ZrlResultFormStateTest, PrefillSaveAndFailure) {
  ScriptedSeasonApi season;
  ZrlResult existing;
  existing.teamPosition = 4;
  // Shown as 40 in the form, without the decimal that a plain conversion could add.
  existing.teamPoints = 40.0;
  existing.wtrlResultUrl = QStringLiteral("https://www.wtrl.racing/r/1");
  ZrlResultFormState change(QStringLiteral("e1"), existing, &season);
  EXPECT_EQ(change.pointsText, QStringLiteral("40"));
  EXPECT_EQ(change.positionText, QStringLiteral("4"));
  EXPECT_TRUE(change.isChange());

  ZrlResultFormState form(QStringLiteral("e1"), std::nullopt, &season);
  EXPECT_TRUE(form.pointsText.isEmpty());
  // The texts are sent as numbers: the spaces go, 12,5 becomes 12.5, and the untouched link is
  // sent as no value rather than as an empty text.
  form.positionText = QStringLiteral(" 3 ");
  form.pointsText = QStringLiteral("12,5");
  const auto saved = run(form.save());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->result->teamPosition, 3);
  EXPECT_EQ(season.sent, std::make_tuple(QStringLiteral("e1"), qint64(3), std::optional<double>(12.5),
                                         std::optional<QString>()));
  season.failure = std::make_exception_ptr(backend::RestError("nope", "42501", {}, {}, 403));
  EXPECT_FALSE(run(form.save()));
  EXPECT_TRUE(form.error());
  // A failed save must release the form again, or the next save would be ignored as a second tap.
  EXPECT_FALSE(form.saving());
  // The service is still set to fail, so this message shows that the check came first and no
  // request was made.
  form.positionText = QStringLiteral("61");
  EXPECT_FALSE(run(form.save()));
  EXPECT_EQ(form.error(), QStringLiteral("The team's position is a number from 1 to 60"));
}

// A round with both a line-up and league fields. Tom has no role and Vik is the sole reserve, so
// the texts can be compared with and without a role.
ZrlRound handoffRound() {
  ZrlRound r = roundFrom({{"season", "ZRL 2026/27"}, {"round", 3}, {"starts_at_league", "19:45"}, {"category", "B"},
                          {"league", "open"}, {"division_no", 2}, {"squad", "A"}});
  ZrlLineup lineup;
  lineup.starters = {*ZrlPick::fromJson(QJsonObject{{"rider_id", "m"}, {"name", "Mia"}, {"slot", 1}, {"race_role", "leader"}}),
                     *ZrlPick::fromJson(QJsonObject{{"rider_id", "t"}, {"name", "Tom"}, {"slot", 2}})};
  lineup.reserves = {*ZrlPick::fromJson(QJsonObject{{"rider_id", "v"}, {"name", "Vik"}, {"rank", 1}})};
  r.lineup = lineup;
  return r;
}

TEST(WtrlHandoffTexts, ChecklistAndLineupText) {
  const ZrlRound r = handoffRound();
  // The checklist shows full labels and the league line but no roles, while the line-up text below
  // uses the short R3 with squad and category, and puts the role in brackets.
  EXPECT_EQ(wtrlChecklistText(r, QStringLiteral("Example CC"), QStringLiteral("Copenhagen")),
            QStringLiteral("Example CC — ZRL 2026/27 · Round 3\n19:45 Copenhagen · Open · B2\n"
                           "Starters: 1. Mia, 2. Tom\nReserves: 1. Vik"));
  EXPECT_EQ(zrlLineupText(r, QStringLiteral("Copenhagen")),
            QStringLiteral("ZRL 2026/27 R3 · A · B · 19:45 Copenhagen\nStarters: 1 Mia (") +
                raceRoleLabel(RaceRole::leader) + QStringLiteral(") · 2 Tom\nReserves: Vik"));
  // Without a league time, category or line-up, the parts that depend on them vanish, the whole
  // reserves line included; the starters line stays, with a dash.
  ZrlRound bare = roundFrom({{"round", 3}, {"race_number", 2}});
  EXPECT_EQ(wtrlChecklistText(bare, QStringLiteral("Your team"), QStringLiteral("Copenhagen")),
            QStringLiteral("Your team — ZRL · Round 3 · Race 2\nStarters: —"));
  EXPECT_EQ(zrlLineupText(bare, QStringLiteral("Copenhagen")), QStringLiteral("ZRL R3·2\nStarters: —"));
}

TEST(WtrlHandoffTexts, LinksStepsAndMarkRights) {
  EXPECT_EQ(wtrlLaunchUri(QStringLiteral("  https://www.wtrl.racing/t/9  ")), QStringLiteral("https://www.wtrl.racing/t/9"));
  // An address that is not a WTRL link is not opened; the WTRL home page takes its place.
  EXPECT_EQ(wtrlLaunchUri(QStringLiteral("https://evil.example/")), QStringLiteral("https://www.wtrl.racing/"));
  ZrlBoard board;
  board.caps.zrlLineup = true;
  ZrlRound bare = roundFrom({});
  WtrlHandoff h = WtrlHandoff::forRound(bare, board);
  // Neither the round nor the team has a link here, so the home page is used, and the checklist
  // falls back to a stock team name in the same way.
  EXPECT_EQ(h.link, wtrlHomeUrl());
  EXPECT_TRUE(h.canMark);
  EXPECT_TRUE(h.checklist.startsWith(QStringLiteral("Your team — ")));
  const QList<WtrlHandoffStep> steps = h.steps();
  // The steps come in a fixed order: link, starters, reserves and division. Each has a text for
  // the empty case, so none disappears.
  EXPECT_EQ(steps[0].subtitle, QStringLiteral("www.wtrl.racing"));
  EXPECT_EQ(steps[1].subtitle, QStringLiteral("No starters picked yet"));
  EXPECT_EQ(steps[2].subtitle, QStringLiteral("None"));
  EXPECT_EQ(steps[3].subtitle, QStringLiteral("Not set in Qorvane Dizuro"));
  EXPECT_TRUE(h.draftNote());
  EXPECT_TRUE(h.offersMark());

  // Starts again from no rights, so that manage is tested without the zrl_lineup right set above.
  board.caps = ZrlCaps{};
  board.caps.manage = true;
  board.teamName = QStringLiteral("Harbour Flyers");
  board.teamWtrlUrl = QStringLiteral("https://wtrl.racing/team/hf");
  ZrlRound published = handoffRound();
  // Publishing is what removes the draft note; the round made by handoffRound() is not published
  // by itself.
  published.published = true;
  published.wtrlRegistered = true;
  h = WtrlHandoff::forRound(published, board);
  EXPECT_FALSE(h.canMark) << "manage alone is not enough";
  EXPECT_FALSE(h.registeredLine(at("2026-11-01T00:00:00Z")));
  EXPECT_FALSE(h.draftNote());
  // The round has no link of its own, so the team's comes before the home page.
  EXPECT_EQ(h.link, QStringLiteral("https://wtrl.racing/team/hf"));
  EXPECT_EQ(h.steps()[1].subtitle, QStringLiteral("Mia, Tom"));
  EXPECT_EQ(h.steps()[3].subtitle, QStringLiteral("Open · B2"));
}

}  // namespace
}  // namespace qor::test
