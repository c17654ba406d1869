// The schedule paste sheet: its state on its own (the parse pause, route
// picks, the objects it sends), and the sheet driven through its three
// steps against the local backend's demo league, lost answers included.
#include "app/core/calendar/zwift_route.h"
#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/zrl/schedule_paste_parser.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zrl/zrl_season_board.h"
#include "app/features/zrl/season/schedule_paste_sheet.h"
#include "app/features/zrl/season/schedule_paste_state.h"
#include "lib/base/notifier.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/app/features/zrl/zrl_sheet_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The state, the sheet and the board reads in racesOf share this id, so what a sheet creates is
// looked up under the same team.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Builds one line in the form the parser reads: round 1 on 12 January 2027 gives "Round 1 ·
// 2027-01-12 19:00 · Watopia · Tempus Fugit". The tail goes through fromUtf8 because it holds a
// middle dot.
QString raceLine(int round, const QDate& day, const char* rest = "Watopia · Tempus Fugit") {
  return QStringLiteral("Round %1 · %2 19:00 · %3").arg(round).arg(day.toString(Qt::ISODate)).arg(QString::fromUtf8(rest));
}

QString lines(int count, const QDate& first) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << raceLine(i % 20 + 1, first.addDays(7 * i));
  return out.join(QLatin1Char('\n'));
}

// Both sides of a comparison are brought to UTC, so the offset written in the wire text does not
// matter, just the moment it names.
QDateTime utcOf(const QJsonValue& wire) {
  return QDateTime::fromString(wire.toString(), Qt::ISODateWithMs).toUTC();
}

// Drives the state with no sheet around it. Time moves when a test advances the clock, so the
// pause before parsing can be measured to the millisecond.
class PasteSheetStateTest : public VirtualTimeTest {
 protected:
  // Sets the text and lets the whole pause pass, so the parse result is up to date on return.
  void paste(const QString& text) {
    state.setPasteText(text);
    clock.advance(kSchedulePasteSettle);
  }
  PasteSheetState state{kTeam, SchedulePasteSheetArgs{}};
};

TEST_F(PasteSheetStateTest, TheTextIsReadOncePastedTypingPausesAndPicksGoWithTheNextRead) {
  // The pause is 200 ms: after 199 nothing has been read, and one more millisecond brings the
  // three races.
  state.setPasteText(lines(3, QDate(2027, 1, 5)));
  clock.advance(std::chrono::milliseconds(199));
  EXPECT_TRUE(state.parseResult().races.isEmpty()) << "not read while typing goes on";
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(state.parseResult().races.size(), 3);

  const ZwiftRoute route = routesOfWorld(QStringLiteral("Watopia")).value(1);
  // A pick is kept by row index, not by race: 2 is the third line. That is why a new read has to
  // drop it, as the index may then mean another race.
  state.pickRoute(2, route);
  EXPECT_EQ(state.races()[2].route, route.name);
  EXPECT_TRUE(state.races()[2].routeKnown);
  // Race 3 stays as it was, but rows may have moved: the pick is forgotten.
  paste(state.pasteText() + QLatin1Char('\n') + raceLine(4, QDate(2027, 1, 26)));
  EXPECT_FALSE(state.hasPick(2));
  // With the pick gone, the row shows the route named in its own line again.
  EXPECT_EQ(state.races()[2].route, QStringLiteral("Tempus Fugit"));
  EXPECT_EQ(state.races().size(), 4);

  paste(QString(25000, QLatin1Char('x')));
  EXPECT_EQ(state.pasteText().size(), 25000) << "the field takes the whole paste";
}

TEST_F(PasteSheetStateTest, TheSharedDetailsSendBlanksAsNullAndTheChosenRules) {
  struct Case {
    QString squad, wtrl;
    QJsonValue squadSent, wtrlSent;
  };
  // The first pair is nothing but white space and must arrive as null; the second is trimmed at
  // both ends. A missing key would fail the first case too, since an undefined JSON value does not
  // equal null.
  const Case cases[] = {
      {QStringLiteral("  "), QStringLiteral(" \t"), QJsonValue::Null, QJsonValue::Null},
      {QStringLiteral(" B "), QStringLiteral(" https://www.wtrl.racing/team/9 "), QStringLiteral("B"),
       QStringLiteral("https://www.wtrl.racing/team/9")},
  };
  for (const Case& c : cases) {
    state.season = QStringLiteral("  ZRL Season 19 ");
    state.squad = c.squad;
    state.wtrl = c.wtrl;
    state.format = QStringLiteral("points");
    state.startersWanted = 6;
    // Zero reserves is a real choice and has to be sent as the number 0, not turned into null like
    // a blank text.
    state.reservesMax = 0;
    const QJsonObject shared = state.sharedObject();
    EXPECT_EQ(shared.value(u"season"), QStringLiteral("ZRL Season 19"));
    EXPECT_EQ(shared.value(u"squad"), c.squadSent);
    EXPECT_EQ(shared.value(u"wtrl_url"), c.wtrlSent);
    EXPECT_EQ(shared.value(u"format"), QStringLiteral("points"));
    EXPECT_EQ(shared.value(u"starters_wanted"), 6);
    EXPECT_EQ(shared.value(u"reserves_max"), 0);
    // No league was set. isNull() is false for an absent key, so the key must be present and hold
    // null.
    EXPECT_TRUE(shared.value(u"league").isNull());
  }
}

// Checks both derived times for each race: answer_by is counted back from the start, wtrl_deadline
// is the last chosen weekday and hour before it.
TEST_F(PasteSheetStateTest, AnswersAreDueWholeDaysBeforeTheStartAcrossAClockChange) {
  const QTimeZone copenhagen("Europe/Copenhagen");
  ASSERT_TRUE(copenhagen.isValid());
  struct Case {
    QDateTime start;
    int weekday, hour;
    QDateTime answerBy;  // UTC
    QDateTime deadline;  // the WTRL day and hour are read on this machine's clock
  };
  // Weekdays count from Monday as 1. For the Tuesday 10 November race, weekday 1 at 18:00 is
  // Monday 9 November; for the Monday 26 October race, weekday 3 at 20:00 is Wednesday 21 October.
  const Case cases[] = {
      // Tuesday 19:00 in winter: Sunday 19:00, also 18:00 UTC.
      {QDateTime(QDate(2026, 11, 10), QTime(19, 0), copenhagen), 1, 18,
       QDateTime(QDate(2026, 11, 8), QTime(18, 0), Qt::UTC), QDateTime(QDate(2026, 11, 9), QTime(18, 0)).toUTC()},
      // Monday 26 October, the day after the clocks went back: 48 hours
      // earlier is Saturday 20:00 summer time.
      {QDateTime(QDate(2026, 10, 26), QTime(19, 0), copenhagen), 3, 20,
       QDateTime(QDate(2026, 10, 24), QTime(18, 0), Qt::UTC), QDateTime(QDate(2026, 10, 21), QTime(20, 0)).toUTC()},
  };
  // Two days mean 48 elapsed hours. Keeping the wall clock at 19:00 instead would put the October
  // case at 17:00 UTC, an hour before the expected 18:00.
  state.answerDays = 2;
  for (const Case& c : cases) {
    state.wtrlWeekday = c.weekday;
    state.wtrlHour = c.hour;
    ParsedRace race;
    race.round = 3;
    race.startsAt = c.start;
    const QJsonObject sent = state.raceObject(race);
    EXPECT_EQ(utcOf(sent.value(u"starts_at")), c.start.toUTC());
    EXPECT_EQ(utcOf(sent.value(u"answer_by")), c.answerBy) << c.start.toString().toStdString();
    EXPECT_EQ(utcOf(sent.value(u"wtrl_deadline")), c.deadline) << c.start.toString().toStdString();
    EXPECT_TRUE(sent.value(u"race_number").isNull());
    EXPECT_TRUE(sent.value(u"world").isNull());
    // Unlike the race number and the world, which are sent as null, the format key has to be left
    // out entirely.
    EXPECT_FALSE(sent.contains(u"format")) << "a race without its own format takes the season's";
  }
}

TEST_F(PasteSheetStateTest, ABlankSeasonNameIsRefusedBeforeAnythingIsSent) {
  // Valid races are pasted first, so the blank name is the one thing left to refuse. Three spaces
  // count as blank.
  paste(lines(2, QDate(2027, 1, 5)));
  state.season = QStringLiteral("   ");
  EXPECT_EQ(run(state.create()), std::nullopt);
  EXPECT_EQ(state.error(), QStringLiteral("Name the ZRL season"));
  EXPECT_FALSE(state.busy());
}

// The template argument is what the sheet hands back when it closes: the number of races made, or
// nothing.
class SchedulePasteSheetTest : public ZrlSheetTest<std::optional<int>> {
 protected:

  // Keeps the running sheet in the fixture for closedWith to collect. A failed ASSERT here leaves
  // this helper but not the calling test.
  void openSheet(SchedulePasteSheetArgs args = {}) {
    sheet.emplace(showSchedulePasteSheet(window.get(), kTeam, std::move(args)));
    ASSERT_TRUE(waitFor([&] { return shown("paste-sheet") != nullptr; }));
    settle();
  }
  // Goes through the real text field, so the races step must be on screen. After the pause, settle
  // lets the preview catch up with the new parse.
  void pasteRaces(const QString& text) {
    shown<QPlainTextEdit>("paste-text")->setPlainText(text);
    clock.advance(kSchedulePasteSettle);
    settle();
  }
  // A button that is not shown gives an empty string, so a comparison with its text fails cleanly
  // instead of crashing.
  QString buttonText(const char* key) const {
    auto* button = shown<QAbstractButton>(QLatin1String(key));
    return button ? button->text() : QString();
  }
  // Waits for the dialog to close, then takes its result. The stored sheet is moved from and
  // cleared, so this works once per openSheet.
  std::optional<int> closedWith() {
    EXPECT_TRUE(waitFor([&] { return dialogClosed(); }));
    std::optional<int> made = run(std::move(*sheet));
    sheet.reset();
    return made;
  }
  // Asks the backend rather than the sheet, so a test sees what was really stored. Races of other
  // seasons in the answer are dropped.
  QList<ZrlSeasonRace> racesOf(const QString& season) {
    const ZrlSeasonBoard board = run(ZrlSeasonApi::instance().seasonBoard(kTeam, season), &clock);
    QList<ZrlSeasonRace> out;
    for (const ZrlSeasonRace& r : board.races)
      if (r.season == season) out << r;
    return out;
  }
  // Fills the first two steps and pastes three races on the third.
  void fillSeason() {
    // One tap on plus brings the starters to 6, the number the create request is later checked
    // for. The third race names a route the catalogue does not know, which gives row 2 its route
    // list.
    type("paste-season", QStringLiteral("ZRL Season 19"));
    type("paste-squad", QStringLiteral("A"));
    click("paste-next");
    settle();
    click("paste-format-points");
    click("paste-starters-plus");
    click("paste-next");
    settle();
    pasteRaces(raceLine(1, QDate(2027, 1, 12)) + QLatin1Char('\n') + raceLine(2, QDate(2027, 1, 19)) +
               QLatin1Char('\n') + raceLine(3, QDate(2027, 1, 26), "Watopia · Not A Real Road"));
  }

};

TEST_F(SchedulePasteSheetTest, ASeasonIsPastedThroughTheThreeStepsAndCreatedOnce) {
  openSheet();
  EXPECT_EQ(buttonText("paste-next"), QStringLiteral("Next: Race rules"));
  EXPECT_FALSE(shown("paste-back"));
  fillSeason();
  EXPECT_FALSE(shown("paste-next"));
  EXPECT_EQ(textOf("paste-preview-caption"), QStringLiteral("PREVIEW · 3 races"));
  EXPECT_EQ(buttonText("paste-create"), QStringLiteral("Create 3 races"));
  // The unknown route offers the table's routes; pick the first of Watopia.
  auto* routes = shown<QComboBox>("paste-route-2");
  ASSERT_NE(routes, nullptr);
  // Entry 0 keeps the pasted name, so catalogue routes start at 1: index 1 is value(0) of the
  // Watopia routes.
  EXPECT_EQ(routes->itemText(0), QStringLiteral("Keep \"Not A Real Road\""));
  const ZwiftRoute picked = routesOfWorld(QStringLiteral("Watopia")).value(0);
  // Setting the index in code does not emit activated(), which Qt reserves for a user's choice, so
  // the signal is sent by hand.
  routes->setCurrentIndex(1);
  Q_EMIT routes->activated(1);
  settle();
  EXPECT_TRUE(textOf("paste-row-line-2").contains(picked.name));

  click("paste-create");
  EXPECT_EQ(closedWith(), 3);
  ASSERT_EQ(rpcRequests("fn_save_zrl_rounds_bulk").size(), 1);
  // The request body shows what was sent; the board read further down shows what the backend made
  // of it, the picked route included.
  const QJsonObject args = fakeParseJson(rpcRequests("fn_save_zrl_rounds_bulk").first().body).toObject();
  EXPECT_EQ(args.value(u"p_team"), kTeam);
  const QJsonObject shared = args.value(u"p_shared").toObject();
  EXPECT_EQ(shared.value(u"format"), QStringLiteral("points"));
  EXPECT_EQ(shared.value(u"starters_wanted"), 6);
  EXPECT_EQ(shared.value(u"squad"), QStringLiteral("A"));
  const QList<ZrlSeasonRace> made = racesOf(QStringLiteral("ZRL Season 19"));
  ASSERT_EQ(made.size(), 3);
  EXPECT_EQ(made[2].route, picked.name);
}

TEST_F(SchedulePasteSheetTest, TheCreateButtonCountsTheRacesAndIsWithdrawnAboveThirty) {
  // The season name comes in with the arguments, because this test skips the step where it would
  // be typed.
  openSheet({.season = QStringLiteral("ZRL Season 19")});
  shown<QTabBar>("paste-steps")->setCurrentIndex(2);  // the step bar jumps straight to the races
  settle();
  pasteRaces(lines(1, QDate(2027, 1, 5)));
  EXPECT_EQ(buttonText("paste-create"), QStringLiteral("Create 1 race"));
  pasteRaces(lines(31, QDate(2027, 1, 5)));
  EXPECT_FALSE(shown("paste-create"));
  EXPECT_FALSE(textsOf("paste-problem").isEmpty()) << "the too-many warning";
  // Cutting at the last newline drops the 31st line and leaves exactly 30 races, the largest
  // number that can still be created.
  QString thirty = lines(31, QDate(2027, 1, 5));
  thirty.truncate(thirty.lastIndexOf(QLatin1Char('\n')));
  pasteRaces(thirty);
  EXPECT_EQ(buttonText("paste-create"), QStringLiteral("Create 30 races"));
}

TEST_F(SchedulePasteSheetTest, ALostAnswerIsSettledByReadingTheBoardNeverByASecondCreate) {
  openSheet();
  fillSeason();
  // The backend makes the season, the answer is lost, and the board read that
  // follows waits: the sheet is held all along.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_save_zrl_rounds_bulk"), 1);
  // Both faults apply once. The stalled reply freezes the sheet between the lost answer and the
  // board read, so its held state can be looked at.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_zrl_season_board"), 1);
  click("paste-create");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled("paste-create"));
  EXPECT_TRUE(topLayer()->isHeld());
  // Escape must not close the sheet here: the season may already exist, and the input would be
  // gone before the outcome is known.
  topLayer()->dismiss(QorModal::DismissBy::escape);
  EXPECT_FALSE(dialogClosed());
  backend.releaseStalled();
  EXPECT_EQ(closedWith(), 3);
  // Counted after the sheet has closed, when a repeated create would already have been sent.
  EXPECT_EQ(rpcRequests("fn_save_zrl_rounds_bulk").size(), 1);
  EXPECT_EQ(racesOf(QStringLiteral("ZRL Season 19")).size(), 3);
}

TEST_F(SchedulePasteSheetTest, WhenTheBoardCannotBeReadEitherTheNextCreateLooksFirst) {
  openSheet();
  fillSeason();
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_save_zrl_rounds_bulk"), 1);
  // The 503 is used up by the first board read, so the read made by the second tap is answered and
  // finds the three races.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_season_board"), 503, {}, 1);
  click("paste-create");
  ASSERT_TRUE(waitFor([&] { return shown("paste-error") != nullptr; }));
  EXPECT_FALSE(dialogClosed()) << "nothing is known yet: the sheet stays with its input";
  EXPECT_TRUE(enabled("paste-create"));
  click("paste-create");
  EXPECT_EQ(closedWith(), 3);
  EXPECT_EQ(rpcRequests("fn_save_zrl_rounds_bulk").size(), 1) << "the board showed the season made";
  EXPECT_EQ(racesOf(QStringLiteral("ZRL Season 19")).size(), 3);
}

TEST_F(SchedulePasteSheetTest, ARefusalKeepsTheSheetAndItsInput) {
  openSheet();
  fillSeason();
  // The canned 403 stands in for the procedure's answer once, so nothing is stored. A refusal is a
  // definite answer, and the second tap may therefore send the create again.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_save_zrl_rounds_bulk"), 403,
                   R"({"code":"42501","message":"only the team's staff add rounds","details":null,"hint":null})", 1);
  click("paste-create");
  ASSERT_TRUE(waitFor([&] { return shown("paste-error") != nullptr; }));
  EXPECT_FALSE(textOf("paste-error").isEmpty());
  EXPECT_FALSE(dialogClosed());
  EXPECT_EQ(buttonText("paste-create"), QStringLiteral("Create 3 races"));
  EXPECT_TRUE(racesOf(QStringLiteral("ZRL Season 19")).isEmpty());
  click("paste-create");
  EXPECT_EQ(closedWith(), 3);
}

TEST_F(SchedulePasteSheetTest, EveryStepFitsAtEachWidthInBothPalettes) {
  openSheet();
  fillSeason();
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    // Activating a palette does not by itself tell the open sheet; the notification lets its
    // widgets take up the new colours before they are measured.
    qorThemeChanges().notify();
    for (int step = 0; step < 3; ++step) {
      shown<QTabBar>("paste-steps")->setCurrentIndex(step);
      // Time passes after the step change, before any measuring. Each palette then covers three
      // steps at three widths, named like schedule_paste_1_600_light.
      clock.advance(std::chrono::milliseconds(400));
      for (const int width : {600, 900, 1400}) {
        window->resize(width, 1000);
        settle();
        expectLayerFits(QStringLiteral("schedule_paste_%1_%2_%3")
                            .arg(step + 1)
                            .arg(width)
                            .arg(QLatin1StringView(QorColors::isDark() ? "dark" : "light")));
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
