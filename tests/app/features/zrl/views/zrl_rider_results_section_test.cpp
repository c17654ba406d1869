// The riders' results of a ZRL race: which rows show and with which time,
// what the reveal shows, and the ZwiftPower event link row against the
// local backend's demo league.
#include "app/core/theme/qor_palette.h"
#include "app/features/zrl/views/zrl_rider_results_section.h"
#include "app/core/feedback/broadcast/result_reveal_gate.h"
#include "app/core/feedback/broadcast/reveal_overlay.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/base/clock.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLineEdit>

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The round whose results both the reveal cases and the section tests use; stored() finds its row
// in the backend's table by this id.
const QString kRaced = QStringLiteral("70000000-0000-4000-8000-000000000002");

// Builds one result with just the fields these tests vary. Every row is called Ada unless a name
// is passed, so a case for a nameless rider has to pass an empty optional itself.
ZrlRiderResult row(QString category, qint64 position, std::optional<qint64> ms, bool own = false,
                   bool outside = false, std::optional<QString> name = QStringLiteral("Ada")) {
  ZrlRiderResult r;
  r.category = std::move(category);
  r.position = position;
  r.finishTimeMs = ms;
  r.ownTeam = own;
  r.notOnQor = outside;
  r.name = std::move(name);
  return r;
}

// Flattens the lines to one text each, "#A" for a category header and "-" for a missing time, so a
// single comparison covers grouping, order and times together.
QStringList times(const QList<ZrlResultLine>& lines) {
  QStringList out;
  for (const ZrlResultLine& l : lines) out << (l.header ? QStringLiteral("#") + l.category : l.time.value_or("-"));
  return out;
}

// Category A lists its winner, so the riders behind show gaps: 9500 ms gives "+9.5s", 42000 ms
// "+42s" and 75000 ms "+1:15". Category B starts at place 2, so there is no time to measure from
// and both of its riders show full times.
TEST(ZrlRiderResultLines, TimesAreFullForTheWinnerAndGapsBehindIt) {
  // 2412650 ms is 40 minutes and 12.65 seconds. The expected full times come from zrlFinishTime
  // itself, so this test pins where a full time appears, not how it is written.
  const qint64 win = 2412650;
  const QList<ZrlRiderResult> rows{row("A", 1, win),         row("A", 2, win + 9500),  row("A", 3, win + 42000),
                                   row("A", 4, win + 75000), row("A", 5, std::nullopt), row("B", 2, win + 1000),
                                   row("B", 3, win + 2000)};
  EXPECT_EQ(times(zrlResultLines(rows)),
            (QStringList{"#A", zrlFinishTime(win), "+9.5s", "+42s", "+1:15", "-", "#B", zrlFinishTime(win + 1000),
                         zrlFinishTime(win + 2000)}));
}

// Fifteen rows are all listed; the sixteenth cuts the list to the own team's riders, here places 4
// and 9, unless all are asked for.
TEST(ZrlRiderResultLines, SixteenFinishersListOnlyOurRidersUntilAskedForAll) {
  QList<ZrlRiderResult> rows;
  for (int i = 1; i <= 15; ++i) rows << row("A", i, 1000 * i, i == 4 || i == 9);
  EXPECT_EQ(zrlListedRows(rows, false).size(), 15);
  rows << row("A", 16, 16000);
  const QList<ZrlRiderResult> ours = zrlListedRows(rows, false);
  ASSERT_EQ(ours.size(), 2);
  EXPECT_EQ(zrlListedRows(rows, true).size(), 16);
  // Without the category's winner listed, every listed rider shows a full time.
  EXPECT_EQ(times(zrlResultLines(ours)), (QStringList{"#A", zrlFinishTime(4000), zrlFinishTime(9000)}));

  const QList<ZrlResultLine> lines = zrlResultLines({row("A", 1, 1, false, true), row("A", 2, 2, true, false, {})});
  EXPECT_EQ(lines[1].name, QStringLiteral("Not in the app"));
  EXPECT_EQ(lines[1].tone, ZrlResultLine::Tone::outside);
  EXPECT_EQ(lines[2].name, QStringLiteral("Rider"));
  EXPECT_EQ(lines[2].tone, ZrlResultLine::Tone::own);
}

// The reveal shows one category: that of the first own rider in the list, or of the first row when
// no own rider raced. It lists at most ten rows, while the count line still counts all finishers
// of the category.
TEST(ZrlRevealData, RevealsTheTeamsCategoryTenRowsCountedInFull) {
  struct Case {
    const char* what;
    QList<ZrlRiderResult> rows;
    QString category;
    int shown;
    QString count;
    bool winner;
  };
  QList<ZrlRiderResult> big;
  // Built from place 23 down to 1, so the ascending order checked in the loop can't come from the
  // input order. The own rider at place 7 is among the ten rows shown.
  for (int i = 23; i >= 1; --i) big << row("B", i, 1000 * i, i == 7);
  // The winner flag needs a first place that belongs to a rider in the app. In the second case
  // category B has just a place 2; in the last the winner is outside the app, so the flag is false
  // although both rows are shown.
  const QList<Case> cases{
      {"no team rider: the first row's", {row("C", 1, 1), row("A", 1, 1)}, "C", 1, "1 finisher", true},
      {"two categories: the first own rider's", {row("A", 1, 1), row("B", 2, 2, true), row("A", 2, 2, true)}, "B",
       1, "1 finisher", false},
      {"23 finishers", big, "B", 10, "23 finishers", true},
      {"won by a rider not in the app", {row("A", 1, 1, false, true), row("A", 2, 2, true)}, "A", 2, "2 finishers",
       false},
  };
  for (const Case& c : cases) {
    ZrlRoundResults results;
    results.eventId = kRaced;
    results.rows = c.rows;
    const std::optional<RevealData> data =
        zrlRevealData(results, QStringLiteral("Race 2"), QStringLiteral("t1"), QStringLiteral("Harbour Flyers"));
    // An assertion that ends the test, because the checks below read through the optional.
    ASSERT_TRUE(data) << c.what;
    EXPECT_EQ(data->onceKey, zrlRevealKey(kRaced, c.category)) << c.what;
    EXPECT_EQ(data->eyebrow, QStringLiteral("ZRL · Category ") + c.category) << c.what;
    EXPECT_EQ(data->rows.size(), c.shown) << c.what;
    EXPECT_EQ(data->countLine, c.count) << c.what;
    EXPECT_EQ(data->hasWinner, c.winner) << c.what;
    // Places are held as text and compared as numbers, since as text "10" would sort before "9".
    // The strict comparison also rules out a repeated place.
    for (int i = 1; i < data->rows.size(); ++i)
      EXPECT_LT(data->rows[i - 1].place.toInt(), data->rows[i].place.toInt()) << c.what;
  }
  EXPECT_EQ(zrlRevealData(ZrlRoundResults{}, {}, {}, {}), std::nullopt);
  // Spells the key out, event before category. The loop above builds its expected key with the
  // same function and so would not notice a changed format.
  EXPECT_EQ(zrlRevealKey("e", "A"), QStringLiteral("result_reveal:zrl:e:A"));
}

// Freshness is judged by when the results were fetched. Six days old and fetched right now both
// count; eight days old, a minute in the future and never fetched do not.
TEST(ZrlRevealData, OnlyResultsOfTheLastWeekAreFresh) {
  const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(20, 0));
  const auto at = [](std::optional<QDateTime> when) {
    ZrlRoundResults r;
    r.fetchedAt = when;
    return r;
  };
  EXPECT_TRUE(zrlResultsAreFresh(at(now.addDays(-6)), now));
  EXPECT_TRUE(zrlResultsAreFresh(at(now), now));
  EXPECT_FALSE(zrlResultsAreFresh(at(now.addDays(-8)), now));
  EXPECT_FALSE(zrlResultsAreFresh(at(now.addSecs(60)), now));
  EXPECT_FALSE(zrlResultsAreFresh(at(std::nullopt), now));
}

class ZrlRiderResultsSectionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    setUrlLauncherForTesting(&launcher);
  }
  // The window closes first, while the backend and the launcher it may use still exist. The
  // launcher is a member of this fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override {
    closeWindow();
    setUrlLauncherForTesting(nullptr);
    // The active palette outlives a test, so it is put back for the next one.
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Signs in before the section is built and returns once its first load has ended, whether that
  // load worked or not. As it returns a value it can't use an ASSERT: a load that never ends is
  // reported, but the test carries on.
  ZrlRiderResultsSection* open(const char* who, bool started) {
    signInAs(who);
    openWindow({900, 900});
    auto* section = place(new ZrlRiderResultsSection(
        {kRaced, started, QStringLiteral("ZRL Round 1 · Race 2"), QStringLiteral("30000000-0000-4000-8000-000000000001"),
         QStringLiteral("Harbour Flyers")}));
    EXPECT_TRUE(waitFor([&] { return !section->loading(); }));
    settle();
    return section;
  }
  // Reads the server's row straight from the backend's table, not through the app, so it shows
  // what was really saved. Without such a row the object is empty, and a comparison with an event
  // number fails.
  QJsonObject stored() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_round_results")))
      if (v.toObject().value(u"event_id").toString() == kRaced) return v.toObject();
    return {};
  }
  RecordingUrlLauncher launcher;
};

TEST_F(ZrlRiderResultsSectionTest, ARiderSeesTheFinishersOnlyOnceTheRaceStarted) {
  ZrlRiderResultsSection* section = open("rider@demo.qorvane.test", false);
  EXPECT_FALSE(section->isVisible());  // not started, may not set the event
  // The same section gets new arguments and must appear without being rebuilt. The team's id and
  // name are left out here, and the finishers still show.
  section->setArgs({kRaced, true, QStringLiteral("ZRL Round 1 · Race 2"), std::nullopt, std::nullopt});
  settle();
  EXPECT_TRUE(section->isVisible());
  EXPECT_FALSE(textOf("zrl-rider-results-status").isEmpty());
  EXPECT_NE(shown("zrl-rider-result-A-1"), nullptr);
  EXPECT_EQ(shown("zrl-event-id-row"), nullptr);  // riders do not set it
  ASSERT_NE(section->gate(), nullptr);
}

// A failed read leaves no results: the section hides, with no error text
// and no retry, on a first load and on a reload alike.
TEST_F(ZrlRiderResultsSectionTest, AFailedReadHidesTheSectionWithoutAnErrorText) {
  // The fault counts for one request, so the first load fails and the reload below gets its
  // results.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_round_results"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  ZrlRiderResultsSection* section = open("rider@demo.qorvane.test", true);
  EXPECT_FALSE(section->isVisible());
  EXPECT_FALSE(section->results().has_value());
  EXPECT_EQ(shown("zrl-rider-results-error"), nullptr);
  EXPECT_EQ(shown("load-error-retry"), nullptr);

  section->reload();
  ASSERT_TRUE(waitFor([&] { return section->results().has_value(); }));
  settle();
  EXPECT_TRUE(section->isVisible());
  EXPECT_NE(shown("zrl-rider-result-A-1"), nullptr);

  // This time the failure comes while finishers are on screen; the old rows must go too rather
  // than stay as stale results.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_round_results"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  section->reload();
  ASSERT_TRUE(waitFor([&] { return !section->loading(); }));
  settle();
  EXPECT_FALSE(section->isVisible());
  EXPECT_EQ(shown("zrl-rider-result-A-1"), nullptr);
  EXPECT_EQ(shown("load-error-retry"), nullptr);
}

// The event already has results, so a new number is not taken at once: the section asks whether to
// keep the old one or force the change. The test goes through keeping first, then forcing.
TEST_F(ZrlRiderResultsSectionTest, StaffChangeAnAlreadyReadEventOnlyByForcing) {
  ZrlRiderResultsSection* section = open("manager@demo.qorvane.test", true);
  EXPECT_EQ(textOf("zrl-event-id-value"), QStringLiteral("Event 4812337"));
  // The row in display mode offers "Change" alone: no "Open".
  ASSERT_NE(shown<QAbstractButton>("zrl-event-id-edit"), nullptr);
  EXPECT_EQ(shown<QAbstractButton>("zrl-event-id-edit")->text(), QStringLiteral("Change"));
  EXPECT_EQ(shown("zrl-event-id-open"), nullptr);

  click("zrl-event-id-edit");
  settle();
  type("zrl-event-id-field", QStringLiteral("https://zwiftpower.com/events.php?zid=5000001"));
  // While the save runs only its two buttons wait; the field stays usable.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_zrl_event_id"), 1);
  click("zrl-event-id-save");
  // One stalled reply means the save has reached the backend and is still out, which is the state
  // the next checks are about.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(shown<QLineEdit>("zrl-event-id-field")->isEnabled());
  EXPECT_FALSE(shown<QAbstractButton>("zrl-event-id-save")->isEnabled());
  EXPECT_FALSE(shown<QAbstractButton>("zrl-event-id-cancel")->isEnabled());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return shown("zrl-event-id-keep") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  click("zrl-event-id-keep");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // Kept as typed, in edit mode, no error; nothing changed on the server.
  EXPECT_EQ(shown<QLineEdit>("zrl-event-id-field")->text(), QStringLiteral("https://zwiftpower.com/events.php?zid=5000001"));
  EXPECT_EQ(shown("zrl-event-id-error"), nullptr);
  EXPECT_EQ(stored().value(u"zp_event_id").toString(), QStringLiteral("4812337"));

  // The typed link is still in the field, so a second save asks the same question again without
  // new typing.
  click("zrl-event-id-save");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-event-id-force") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  click("zrl-event-id-force");
  // Waits for the server's row first and the shown value second, so a failure tells whether the
  // save or the display went wrong.
  ASSERT_TRUE(waitFor([&] { return stored().value(u"zp_event_id").toString() == QStringLiteral("5000001"); }));
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-event-id-value") == QStringLiteral("Event 5000001"); }));
  // The finishers belonged to the old event, so forcing a new number leaves the results without
  // rows.
  EXPECT_TRUE(section->results()->rows.isEmpty());

  // A text that names no event: the server's refusal, in the row.
  click("zrl-event-id-edit");
  settle();
  // The markup makes the text plainly no link and no number. The check below asks for some error
  // text, not for its wording.
  type("zrl-event-id-field", QStringLiteral("<b>not a link</b>"));
  click("zrl-event-id-save");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-event-id-error") != nullptr; }));
  EXPECT_FALSE(textOf("zrl-event-id-error").isEmpty());
}

}  // namespace
}  // namespace qor::test
