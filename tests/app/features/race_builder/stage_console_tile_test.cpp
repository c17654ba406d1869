// A stage's tile in the race builder: what it says of each state, and which
// actions it offers, from the stage row and its console entry alone.
#include "app/features/race_builder/views/stage_console_tile.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>

namespace qor::test {
namespace {

// Builds tiles from a base stage and a base console entry, each adjusted by a small edit function,
// and reads back the chips, lines and buttons by object name. The edit runs last, so it can
// override any default, and an empty one leaves the base as it is. show() replaces the tile in the
// window and wires its actions to the taps list, so a test looks at one tile at a time. The
// expected texts rest on these base values, so changing a default here changes what several tests
// must expect.
BuilderStage stageWith(std::function<void(BuilderStage&)> edit) {
  BuilderStage s;
  s.id = QStringLiteral("s1");
  s.stageNumber = 4;
  // The tags are there on purpose: the heading must print them as typed and not render them as
  // bold text.
  s.name = QStringLiteral("Crit <b>City</b>");
  // Local time, because the tile prints the viewer's own time; in UTC the expected 19:30 would
  // depend on the machine's zone.
  s.raceDate = QDateTime(QDate(2027, 3, 2), QTime(19, 30), Qt::LocalTime);
  // The division "gone" is not in the list that show() passes, so its chip has to fall back to the
  // plain word "Division".
  s.mappings = {StageMapping{QStringLiteral("d1"), QStringLiteral("A"), QStringLiteral("123"), std::nullopt,
                             QStringLiteral("https://www.zwift.com/events/view/42")},
                StageMapping{QStringLiteral("gone"), QStringLiteral("B"), std::nullopt, std::nullopt, std::nullopt}};
  if (edit) edit(s);
  return s;
}

StageConsoleInfo infoWith(std::function<void(StageConsoleInfo&)> edit) {
  StageConsoleInfo i;
  i.stageId = QStringLiteral("s1");
  i.lineupTeams = 3;
  i.racingTeams = 8;
  StageReadiness r;
  r.ready = true;
  // Set before the edit runs, because the edits reach through this optional with -> and need it to
  // hold a value.
  i.readiness = r;
  if (edit) edit(i);
  return i;
}

class StageConsoleTileTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 700});
  }
  void TearDown() override {
    closeWindow();
    ViewWindowTest::TearDown();
  }
  StageConsoleTile* show(const BuilderStage& s, std::optional<StageConsoleInfo> info) {
    // Removed before the next tile is placed: both would carry names ending in s1, and a lookup
    // could find the old one.
    if (tile) delete tile;
    StageConsoleActions actions;
    actions.onPublish = [this] { taps << "publish"; };
    actions.onUnpublish = [this] { taps << "unpublish"; };
    actions.onEdit = [this] { taps << "edit"; };
    actions.onResults = [this] { taps << "results"; };
    actions.onCancel = [this] { taps << "cancel"; };
    actions.onDelete = [this] { taps << "delete"; };
    tile = place(new StageConsoleTile(s, {BuilderDivision{QStringLiteral("d1"), QStringLiteral("Premier"), 1}},
                                      std::move(info), actions));
    settle();
    return tile;
  }
  // "on", "off" or "" (not shown) per button, in table order.
  QString buttons() const {
    QStringList out;
    for (const char* prefix : {"console-publish-", "console-unpublish-", "console-edit-", "console-results-btn-",
                               "console-cancel-", "console-delete-"}) {
      auto* b = shown<QAbstractButton>(QString::fromLatin1(prefix) + "s1");
      // A button that is not shown gives "-", so the joined text has six fields in every case and
      // a missing button cannot shift the others.
      out << (!b ? "-" : b->isEnabled() ? "on" : "off");
    }
    return out.join(' ');
  }
  StageConsoleTile* tile = nullptr;
  QStringList taps;
};

// Publish and unpublish exclude each other: a draft shows the first, a published stage the second.
// Without a console entry a draft can still be published, but a published stage cannot be
// withdrawn. With an entry, unpublish is on while emitted is empty and off once it holds an event.
TEST_F(StageConsoleTileTest, EachStateOffersTheActionsThatFitIt) {
  const QDateTime published(QDate(2027, 2, 1), QTime(9, 0), Qt::LocalTime);
  struct Case {
    const char* name;
    BuilderStage stage;
    std::optional<StageConsoleInfo> info;
    const char* status;
    const char* publication;
    // Read by position: in "off - off on off on" the cancelled draft has publish, edit and cancel
    // off, no unpublish button, and results and delete on.
    const char* buttons;  // publish unpublish edit results cancel delete
  };
  const Case cases[] = {
      {"draft without console", stageWith({}), std::nullopt, "Upcoming", "Draft", "on - on on on on"},
      {"draft not ready", stageWith({}), infoWith([](StageConsoleInfo& i) { i.readiness->ready = false; }),
       "Upcoming", "Draft", "off - on on on on"},
      {"published, nothing told", stageWith([&](BuilderStage& s) { s.publishedAt = published; }),
       infoWith([&](StageConsoleInfo& i) { i.publishedAt = published; }), "Upcoming", "Published",
       "- on on on on on"},
      {"announced", stageWith([&](BuilderStage& s) { s.publishedAt = published; s.status = "lineup_open"; }),
       infoWith([&](StageConsoleInfo& i) { i.publishedAt = published; i.emitted = {"stage_announced"}; }),
       "Line-ups open", "Announced", "- off on on on on"},
      {"published without console", stageWith([&](BuilderStage& s) { s.publishedAt = published; }), std::nullopt,
       "Upcoming", "Published", "- off on on on on"},
      {"cancelled draft", stageWith([&](BuilderStage& s) {
         // The stage is marked as without results as well, yet the chip must read "Cancelled":
         // cancellation outranks the other states.
         s.cancelledAt = published;
         s.cancelReason = "Server outage";
         s.noResults = true;
       }),
       std::nullopt, "Cancelled", "Draft", "off - off on off on"},
      {"completed without results", stageWith([&](BuilderStage& s) {
         s.publishedAt = published;
         // The emitted list holds stage_results here and the chip still reads "Published";
         // "Announced" is expected where stage_announced was sent.
         s.status = "completed";
       }),
       infoWith([&](StageConsoleInfo& i) { i.publishedAt = published; i.emitted = {"stage_results"}; }),
       "Completed", "Published", "- off on on off on"},
      {"raced with results", stageWith([&](BuilderStage& s) {
         s.publishedAt = published;
         s.status = "in_progress";
         // Twelve stored results turn delete off. The completed stage above has none and can still
         // be deleted.
         s.resultCount = 12;
         s.noResults = true;
       }),
       std::nullopt, "Dizuro · no results", "Published", "- off on on off off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.stage, c.info);
    EXPECT_EQ(findShown<QorChip>(window.get(), "console-status-s1")->label(), QString::fromUtf8(c.status));
    EXPECT_EQ(findShown<QorChip>(window.get(), "console-published-s1")->label(), c.publication);
    EXPECT_EQ(buttons(), c.buttons);
  }
}

TEST_F(StageConsoleTileTest, TheLinesSayWhatAndWhenThePlainTextAndTheHints) {
  show(stageWith([](BuilderStage& s) {
         // The moment itself is not printed, so the current time will do; having a value is what
         // makes the stage cancelled.
         s.cancelledAt = QDateTime::currentDateTimeUtc();
         s.cancelReason = "Rain";
       }),
       std::nullopt);
  EXPECT_EQ(textOf("console-heading-s1"), "Stage 4 · Crit <b>City</b>");
  EXPECT_EQ(textOf("console-date-s1"), "Tue 2 Mar 19:30");
  EXPECT_EQ(textOf("console-cancelled-s1"), "Cancelled: Rain");
  // With no console entry the line-up and readiness lines show a dash, so unknown is not mistaken
  // for zero teams.
  EXPECT_EQ(textOf("console-lineups-s1"), "—");
  EXPECT_EQ(textOf("console-readiness-s1"), "—");
  EXPECT_EQ(textOf("console-results-s1"), StageResultCounts{}.summary());
  QStringList chips;
  for (auto* chip : window->findChildren<QorChip*>("console-mapping-s1")) chips << chip->label();
  // The first chip joins category, ZwiftPower event and a tick for the Zwift link; the second has
  // neither event nor link, so those parts are left out along with their separators.
  EXPECT_EQ(chips, (QStringList{"Premier = A · ZP 123 · Zwift \u2713", "Division = B"}));
  // A mapping stored without a category shows the gap, never a bare "=".
  const QList<BuilderDivision> premier{BuilderDivision{"d1", "Premier", 1}};
  EXPECT_EQ(StageConsoleTile::mappingText(StageMapping{"d1", " "}, premier), "Premier = \u2014");
  EXPECT_EQ(toolTipShownText(shown("console-cancel-s1")->toolTip()),
            "Only a stage that has not been raced can be cancelled");

  show(stageWith([](BuilderStage& s) { s.mappings.clear(); }),
       infoWith([](StageConsoleInfo& i) {
         // The league's text is an hour later than the local 19:30, so the date line must name
         // both times and say whose each one is.
         i.raceDateLeague = "Tue 2 Mar 20:30";
         i.deadlineLeague = "Mon 1 Mar 20:30";
         i.readiness->ready = false;
         // Just one of the two failed checks counts as an error; the other is a warning. Both are
         // still listed, with their keys turned into readable names.
         i.readiness->errors = 1;
         i.readiness->checks = {StageReadinessCheck{"route", false, "error", "no route"},
                                StageReadinessCheck{"zwift_event", false, "warning", "no link"}};
       }));
  EXPECT_EQ(textOf("console-date-s1"), "League Tue 2 Mar 20:30 · you Tue 2 Mar 19:30");
  EXPECT_EQ(textOf("console-deadline-s1"), "Line-up deadline Mon 1 Mar 20:30");
  EXPECT_EQ(textOf("console-no-mapping-s1"), "No division mapped");
  EXPECT_EQ(textOf("console-lineups-s1"), "3 of 8 teams");
  EXPECT_EQ(textsOf("console-check-s1"), (QStringList{"Route: no route", "Zwift event link: no link"}));
  EXPECT_EQ(toolTipShownText(shown("console-publish-s1")->toolTip()), "Fix the readiness errors before publishing");
}

// One lap is not mentioned while three are, 25 is printed with one decimal, and a route id decides
// between "Zwift route" and "custom route". A route id with no other detail gives an empty line
// rather than a lone label.
TEST_F(StageConsoleTileTest, TheRouteLineAndTheWidthThatPutsTheBlocksSideBySide) {
  struct Case {
    std::function<void(BuilderStage&)> edit;
    const char* line;
  };
  const Case cases[] = {
      {[](BuilderStage& s) { s.world = "Watopia"; s.routeName = "Tempus Fugit"; s.distanceKm = 25; s.laps = 1; },
       "Watopia · Tempus Fugit · 25.0 km · custom route"},
      {[](BuilderStage& s) { s.distanceKm = 32.9; s.elevationM = 141; s.laps = 3; s.routeId = 7; },
       "32.9 km · 141 m · 3 laps · Zwift route"},
      {[](BuilderStage& s) { s.routeId = 7; }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StageConsoleTile::routeLine(stageWith(c.edit)), c.line);

  auto* t = show(stageWith({}), std::nullopt);
  // The tile's content is the tile less its 12 px padding on each side.
  window->resize(820 + 24, 700);
  // The new size reaches the tile when the layout has run, so both the width and the arrangement
  // are read after settling.
  settle();
  EXPECT_EQ(t->width(), 844);
  EXPECT_TRUE(t->sideBySide());
  // One pixel less leaves 843 - 24 = 819 px of content, just under the 820 at which the blocks sit
  // side by side.
  window->resize(820 + 23, 700);
  settle();
  EXPECT_FALSE(t->sideBySide());
  // Clicked while the blocks are stacked, so the buttons are shown to work in the narrow
  // arrangement too.
  click("console-edit-s1");
  click("console-results-btn-s1");
  EXPECT_EQ(taps, (QStringList{"edit", "results"}));
}

}  // namespace
}  // namespace qor::test
