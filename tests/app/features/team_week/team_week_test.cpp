/*
 * Follows a team's week from the service's JSON to the widgets on screen: how an answer is parsed,
 * how a deadline words itself and when it is urgent, and how the section loads, replaces and
 * reloads its card. The first tests call the value types directly with a fixed time. The fixture
 * tests either swap the shared TeamWeekApi instance for one whose answers the test releases by
 * call number, or let the default instance read the fake backend. A test releases an answer, calls
 * settle(), then looks at the widgets.
 */
#include "app/core/discord/discord_availability.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/coach/screens/coach_screen.h"
#include "app/features/coach/views/coach_view.h"
#include "app/features/team_week/team_week_api.h"
#include "lib/base/async.h"
#include "tests/app/features/staff/team_tools_fixture.h"
#include "tests/support/fake_backend/fake_race_plan.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

#include <map>

namespace qor::test {
namespace {

// Text that is not a JSON array goes through object(), which gives an empty object for anything
// else, so a mistyped literal arrives as {} and not as a parse error.
QJsonValue parsed(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).isArray()
             ? QJsonValue(QJsonDocument::fromJson(QByteArray(json)).array())
             : QJsonValue(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Reads an answer; the error's text when it fails.
std::variant<TeamWeek, std::string> read(const char* json) {
  try {
    return TeamWeek::fromResponse(parsed(json));
  } catch (const std::exception& e) {
    return std::string(errorText(e).toStdString());
  }
}

TEST(TeamWeekAnswer, ReadsEveryFieldStrictlyByType) {
  // One answer covers three kinds of list entry: a full deadline, a bare number and an object of
  // nulls. The 4 among the names tries the same skipping on not_answered.
  const auto full = read(R"([{"team_id": "t1", "team_name": "Harbour", "deadlines": [
      {"kind": "zrl_wtrl", "id": "d1", "title": "Round 3", "due_at": "2026-03-10T18:00:00Z", "route": "/zrl/r3",
       "state": "overdue", "count": 2.9, "squad": "A"}, 7, {"kind": null, "squad": null, "count": null}],
      "readiness": {"riders": 9, "not_answered": ["Ann", 4, "Bo"], "unavailable": ["Cy"], "no_zwift_id": 1,
                    "no_discord": 2}}])");
  // The streamed std::get runs only when the assertion fails, which is when the variant holds the
  // text; on success it would throw.
  ASSERT_TRUE(std::holds_alternative<TeamWeek>(full)) << std::get<std::string>(full);
  const TeamWeek& w = std::get<TeamWeek>(full);
  EXPECT_EQ(w.teamId, "t1");
  EXPECT_EQ(w.teamName, "Harbour");
  ASSERT_EQ(w.deadlines.size(), 2);  // the number is skipped
  const WeekDeadline& d = w.deadlines[0];
  EXPECT_EQ(d.kind, WeekKind::zrlWtrl);
  EXPECT_EQ(d.dueAt, QDateTime(QDate(2026, 3, 10), QTime(18, 0), QTimeZone::utc()));
  EXPECT_EQ(d.route, "/zrl/r3");
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(d.name(), QStringLiteral("Round 3 \u00b7 squad A"));
  const WeekDeadline& bare = w.deadlines[1];  // nulls are absent
  EXPECT_EQ(bare.kind, WeekKind::other);
  EXPECT_EQ(bare.id, "");
  EXPECT_FALSE(bare.dueAt.has_value());
  // Route and state have fallbacks, while count and squad stay unset, so a missing count can be
  // told from a count of 0.
  EXPECT_EQ(bare.route, "/ds");
  EXPECT_EQ(bare.state, "due");
  EXPECT_FALSE(bare.count || bare.squad);
  EXPECT_EQ(w.readiness.notAnswered, QStringList({"Ann", "Bo"}));
  EXPECT_EQ(w.readiness.riders, 9);
  EXPECT_EQ(w.readiness.noDiscord, 2);

  // The failure text is a fragment to find in the error: the offending key, or the whole message
  // when the list has no object to read. A wrong type fails, as "9" for riders does, while null
  // counts as absent, as deadlines does in the last case.
  const struct {
    const char* json;
    const char* failure;  // empty: read
  } cases[] = {
      {"[]", "fn_team_week: no answer"},
      {"[5]", "fn_team_week: no answer"},
      {R"({"deadlines": {}})", "deadlines"},
      {R"({"deadlines": [{"title": 3}]})", "title"},
      {R"({"deadlines": [{"due_at": 3}]})", "due_at"},
      {R"({"readiness": {"riders": "9"}})", "riders"},
      {R"({"readiness": {"not_answered": "Ann"}})", "not_answered"},
      {R"({"readiness": [1], "deadlines": null})", ""},  // a list is the empty readiness
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto r = read(c.json);
    if (*c.failure == 0) {
      ASSERT_TRUE(std::holds_alternative<TeamWeek>(r));
      EXPECT_EQ(std::get<TeamWeek>(r).readiness, WeekReadiness{});
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(r));
      EXPECT_NE(std::get<std::string>(r).find(c.failure), std::string::npos) << std::get<std::string>(r);
    }
  }
}

// A route naming a stage by its id passes whole. A full address, one starting with two slashes and
// a path that climbs with ".." are each replaced by "/ds", not cut down to a usable part.
TEST(TeamWeekAnswer, RoutesPassTheAllowListAndTimesThatCannotBeReadStayUnknown) {
  const std::pair<const char*, const char*> routes[] = {
      {R"({"route": "/stage/40000000-0000-4000-8000-000000000005"})", "/stage/40000000-0000-4000-8000-000000000005"},
      {R"({"route": "https://evil.example/x"})", "/ds"},
      {R"({"route": "//evil.example"})", "/ds"},
      {R"({"route": "/stage/../admin"})", "/ds"},
      {R"({"route": "/ds"})", "/ds"},
  };
  for (const auto& [json, route] : routes) {
    SCOPED_TRACE(json);
    EXPECT_EQ(WeekDeadline::fromJson(parsed(json).toObject()).route, QString::fromLatin1(route));
  }
  // "soon" is a string but no date, so dueAt stays unset and the entry is still read, unlike a
  // number in due_at, which fails the whole answer.
  const WeekDeadline unreadable =
      WeekDeadline::fromJson(parsed(R"({"kind": "zrl_answers", "due_at": "soon"})").toObject());
  EXPECT_FALSE(unreadable.dueAt.has_value());
  const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
  EXPECT_FALSE(unreadable.urgent(now));
  EXPECT_EQ(unreadable.detail(now), "0 not answered");
}

TEST(TeamWeekRows, LinesDetailsAndUrgency) {
  const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
  // Minutes count from now and are negative for the past: -3 * 24 * 60 is three days back, from
  // Tuesday 10 March to Saturday 7 March.
  auto deadline = [&](WeekKind kind, const char* state, qint64 dueInMinutes, std::optional<int> count = {}) {
    WeekDeadline d;
    d.kind = kind;
    d.title = QStringLiteral("Round 3");
    d.state = QString::fromLatin1(state);
    d.dueAt = now.addSecs(dueInMinutes * 60);
    d.count = count;
    return d;
  };
  // The rows bracket the limits. A line-up due in 11 h is urgent and one due in 12 h is not; a
  // past time is urgent; a submitted line-up is not, even 30 min before it locks. The WTRL row
  // reads as overdue either through its state or through a past due time, but the state alone does
  // not make it urgent, as the row two days ahead shows.
  const struct {
    WeekDeadline d;
    const char* line;
    const char* detail;
    bool urgent;
  } cases[] = {
      {deadline(WeekKind::zrlAnswers, "due", 90, 1), "Answers due \u2014 Round 3",
       "1 not answered \u00b7 due in 1 h 30 min", true},
      {deadline(WeekKind::zrlWtrl, "overdue", 48 * 60), "Register on WTRL \u2014 Round 3",
       "Overdue \u2014 the deadline was in 2 d", false},
      {deadline(WeekKind::zrlWtrl, "due", -30), "Register on WTRL \u2014 Round 3",
       "Overdue \u2014 the deadline was 30 min ago", true},
      {deadline(WeekKind::zrlLineup, "draft", 12 * 60), "Publish the line-up \u2014 Round 3",
       "Draft \u2014 not published \u00b7 race in 12 h", false},
      {deadline(WeekKind::zrlResult, "due", -3 * 24 * 60), "Note the result \u2014 Round 3",
       "Raced Sat 7 Mar \u2014 add the position and the WTRL result link", true},
      {deadline(WeekKind::eventRsvp, "due", 5 * 60, 3), "RSVPs \u2014 Round 3", "3 not answered \u00b7 in 5 h", true},
      {deadline(WeekKind::stageLineup, "submitted", 30), "Line-up deadline \u2014 Round 3",
       "Submitted \u00b7 locks in 30 min", false},
      {deadline(WeekKind::stageLineup, "due", 11 * 60), "Line-up deadline \u2014 Round 3",
       "Not started \u00b7 locks in 11 h", true},
      {deadline(WeekKind::stageLineup, "draft", 12 * 60), "Line-up deadline \u2014 Round 3",
       "Draft \u2014 not submitted \u00b7 locks in 12 h", false},
      {deadline(WeekKind::other, "due", -25 * 60), "Round 3", "1 d ago", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.d.line(), QString::fromUtf8(c.line));
    EXPECT_EQ(c.d.detail(now), QString::fromUtf8(c.detail));
    EXPECT_EQ(c.d.urgent(now), c.urgent);
  }
  // Each time is one second short of the next unit and is rounded down: 3599 s gives 59 min, 86399
  // s gives 23 h, and less than a minute reads "now".
  EXPECT_EQ(agoLabel(now.addSecs(-59), now), "now");
  EXPECT_EQ(agoLabel(now.addSecs(-3599), now), "59 min ago");
  EXPECT_EQ(agoLabel(now.addSecs(-86399), now), "23 h ago");
}

// Stands for the page a row opens: it notes the route at once, then stays open until the test
// completes back. The shared pointer and the route are taken by value, so the suspended coroutine
// keeps its own copies, while the list behind opened must outlive it.
QCoro::Task<> heldOpen(QStringList* opened, std::shared_ptr<Completer<>> back, QString route) {
  opened->append(route);
  co_await *back;
}

// The week service answering from the test: each call waits for the test to release it.
class HeldTeamWeekApi : public TeamWeekApi {
 public:
  QCoro::Task<TeamWeek> week(QString teamId) override {
    calls.append(teamId);
    // The gate is shared between this suspended call and pending, so it stays alive whichever side
    // finishes first. It is stored before the wait, so a test can answer the call as soon as it
    // has been made.
    auto gate = std::make_shared<Completer<TeamWeek>>();
    pending.push_back({teamId, gate});
    co_return co_await *gate;
  }
  // index is the position of the call, from 0, and teamId is the team the answer names, which may
  // differ from the one asked for. The deadline keeps its default kind, so the row for team a is
  // found as "week-other-d-a". Answered entries stay in pending, which keeps later indexes in step
  // with calls.
  void answer(int index, const QString& teamId) {
    TeamWeek w;
    w.teamId = teamId;
    WeekDeadline d;
    d.id = QStringLiteral("d-") + teamId;
    w.deadlines.append(d);
    pending.at(index).second->complete(w);
  }
  QStringList calls;
  std::vector<std::pair<QString, std::shared_ptr<Completer<TeamWeek>>>> pending;
};

class ThisWeekSectionTest : public TeamToolsTest {
 protected:
  // A test's api is a local that is gone by the time this runs, so the shared instance must stop
  // pointing at it before the base teardown. The palette is reset because the render test switches
  // it.
  void TearDown() override {
    TeamWeekApi::setInstanceForTesting(nullptr);
    DiscordAvailability::instance().resetForTesting();
    QorColors::activate(QorPalette::dark());
    TeamToolsTest::TearDown();
  }
};

TEST_F(ThisWeekSectionTest, OnlyTheNewestAnswerForTheShownTeamIsShown) {
  HeldTeamWeekApi api;
  // Set before the section exists, since creating it already asks for team a. That is call 0, and
  // setTeamId makes call 1.
  TeamWeekApi::setInstanceForTesting(&api);
  auto* section = place(new ThisWeekSection(QStringLiteral("a")));
  EXPECT_FALSE(section->isVisible());  // nothing loaded: no space
  section->setTeamId(QStringLiteral("b"));
  api.answer(0, QStringLiteral("a"));  // the old team's answer arrives late
  settle();
  EXPECT_FALSE(section->week().has_value());
  EXPECT_FALSE(section->isVisible());
  api.answer(1, QStringLiteral("b"));
  settle();
  ASSERT_TRUE(section->showsWeek());
  EXPECT_TRUE(shown(QStringLiteral("week-other-d-b")));

  // A reload that fails keeps the card; an answer for another team is kept but not shown.
  section->load();
  api.pending.at(2).second->fail(std::make_exception_ptr(std::runtime_error("offline")));
  settle();
  EXPECT_TRUE(shown(QStringLiteral("week-other-d-b")));
  section->load();
  api.answer(3, QStringLiteral("c"));
  settle();
  // The stored week names team c while the section is still set to team b, and this mismatch is
  // what hides it.
  EXPECT_EQ(section->week()->teamId, "c");
  EXPECT_FALSE(section->isVisible());
}

TEST_F(ThisWeekSectionTest, ARowOpensItsRouteAndComingBackReloads) {
  HeldTeamWeekApi api;
  TeamWeekApi::setInstanceForTesting(&api);
  auto* section = place(new ThisWeekSection(QStringLiteral("a")));
  auto back = std::make_shared<Completer<>>();
  QStringList opened;
  // The opener's task ends only when back completes, which is how the section learns that the user
  // has returned.
  section->setOpener([&opened, back](QString route) { return heldOpen(&opened, back, route); });
  api.answer(0, QStringLiteral("a"));
  settle();
  auto* row = shown<WeekDeadlineRow>(QStringLiteral("week-other-d-a"));
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
  settle();
  EXPECT_EQ(opened, QStringList{"/ds"});
  // No reload happens while the opened page is still up.
  EXPECT_EQ(api.calls.size(), 1);
  back->complete();
  settle();
  EXPECT_EQ(api.calls.size(), 2);
  EXPECT_TRUE(shown(QStringLiteral("week-other-d-a")));  // the old card stays until the new week
  api.answer(1, QStringLiteral("a"));  // a load still held at the end would never finish
  settle();
  EXPECT_TRUE(shown(QStringLiteral("week-other-d-a")));
}

TEST_F(ThisWeekSectionTest, TheCoachViewShowsTheTeamsWeekFromTheBackend) {
  installFakeRacePlan(backend);
  // Discord has to read as available for the "not on Discord" chip to be counted below; the end of
  // this test switches it off.
  DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return true; });
  signInAs("manager@demo.qorvane.test");
  auto* screen = place(new CoachScreen);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("this-week")) != nullptr; }));
  settle();
  auto* lineup = shown<WeekDeadlineRow>(QStringLiteral("week-stageLineup-lineup-4"));
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(lineup->deadline().line(), QStringLiteral("Line-up deadline \u2014 Stage 4 \u00b7 Royal Pump Room 8"));
  EXPECT_TRUE(lineup->detailText().startsWith(QStringLiteral("Submitted \u00b7 locks in ")))
      << lineup->detailText().toStdString();
  EXPECT_FALSE(lineup->isUrgent());
  auto* answers = shown<WeekDeadlineRow>(QStringLiteral("week-other-answers-5"));
  ASSERT_NE(answers, nullptr);
  EXPECT_EQ(answers->deadline().route, QStringLiteral("/stage/40000000-0000-4000-8000-000000000005"));
  // The answers close when the stage page says they do: at the stage's stored
  // line-up deadline. Stage 5 has none yet, so the row names no time of its own.
  QJsonValue answerDeadline;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (v.toObject().value("id").toString() == u"40000000-0000-4000-8000-000000000005")
      answerDeadline = v.toObject().value("lineup_deadline");
  // The two checks after this hold only while the stage stores no deadline, so the test stops here
  // if the seeded stage gains one.
  ASSERT_TRUE(answerDeadline.isNull()) << "the stage stores no line-up deadline";
  EXPECT_FALSE(answers->deadline().dueAt) << "no answer deadline the stage does not have";
  EXPECT_EQ(answers->detailText(), QString());
  auto chips = [this] {
    QStringList out;
    for (auto* chip : shown(QStringLiteral("this-week-readiness"))->findChildren<QorChip*>()) out << chip->label();
    return out;
  };
  EXPECT_EQ(chips(), QStringList({"0 not answered", "1 out", "3 without Zwift ID", "6 not on Discord"}));
  EXPECT_EQ(textOf(QStringLiteral("this-week-out")), QStringLiteral("Injured or unavailable: Felix Eriksen"));
  EXPECT_FALSE(shown(QStringLiteral("this-week-not-answered")));

  // Once Discord features are off, the Discord count goes.
  DiscordAvailability::instance().live().setValue(false);
  settle();
  EXPECT_EQ(chips().size(), 3);

  // Someone outside the team is refused.
  EXPECT_THROW(run(TeamWeekApi::instance().week(QStringLiteral("30000000-0000-4000-8000-000000000002"))),
               std::exception);
  delete screen;
  settle();
}

TEST_F(ThisWeekSectionTest, RendersAtEveryWidthInBothPalettes) {
  TeamWeek week;
  week.teamId = QStringLiteral("t");
  const QDateTime now = clock.nowDateTime();
  // The last value is minutes from the fixture's clock, negative for the past. Markup in a title
  // and a title too long for a narrow card are there on purpose.
  const std::tuple<WeekKind, const char*, const char*, qint64> rows[] = {
      {WeekKind::zrlAnswers, "Round 3 answers", "due", 5 * 60},
      {WeekKind::zrlWtrl, "Round 3", "overdue", 30 * 60},
      {WeekKind::zrlLineup, "Round 3 <b>line-up</b>", "draft", 26 * 60},
      {WeekKind::zrlResult, "Round 2", "due", -2 * 24 * 60},
      {WeekKind::stageLineup, "Stage 5 \u00b7 Alpe du Zwift with a very long name that must be cut", "submitted", 40},
      {WeekKind::other, "Team photo", "due", 3 * 24 * 60},
  };
  for (const auto& [kind, title, state, minutes] : rows) {
    WeekDeadline d;
    d.kind = kind;
    d.id = weekKindName(kind);
    d.title = QString::fromUtf8(title);
    d.state = QString::fromLatin1(state);
    d.dueAt = now.addSecs(minutes * 60);
    d.count = 2;
    if (kind == WeekKind::zrlWtrl) d.squad = QStringLiteral("A");
    week.deadlines.append(d);
  }
  week.readiness.notAnswered = {QStringLiteral("Ann Lee"), QStringLiteral("Bo <i>Ek</i>")};
  week.readiness.unavailable = {QStringLiteral("Cy Moe")};
  week.readiness.noZwiftId = 2;
  layout->addStretch();
  const QString dir = QDir::temp().filePath(QStringLiteral("this_week_png"));
  QDir().mkpath(dir);
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    // Activated before the card is built, so each card is created under the palette it is grabbed
    // in.
    QorColors::activate(*palette);
    for (int width : {600, 900, 1400}) {
      SCOPED_TRACE(width);
      window->resize(width, 700);
      auto* card = thisWeekCard(week, now, true, [](QString) {});
      layout->insertWidget(0, card);
      settle();
      EXPECT_LE(card->width(), width);
      EXPECT_EQ(textOf(QStringLiteral("this-week-not-answered")),
                QStringLiteral("Not answered: Ann Lee, Bo <i>Ek</i>"));
      window->grab().save(dir + QStringLiteral("/this_week_%1_%2.png")
                                    .arg(width)
                                    .arg(QorColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light")));
      // The old card must go before the next one is built, or the lookup by object name could find
      // the wrong one.
      delete card;
      settle();
    }
  }
}

}  // namespace
}  // namespace qor::test
