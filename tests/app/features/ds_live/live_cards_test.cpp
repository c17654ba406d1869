// The live cards other pages show: the way into the live views, the rider's
// sharing switch and a race's kept summaries, against the local backend with
// the demo league.
#include "app/features/ds_live/views/live_cards.h"

#include "app/core/config/app_flags.h"
#include "app/core/feature/live_card_slots.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_day/screens/race_day_screen.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/backend/realtime_socket.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_race_review.h"

#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// In the demo league stage 3 has been raced and has live summaries, while stage 4 has not started
// yet. Tests that need an empty answer or a race still to come use the second.
const QString kStage3 = QStringLiteral("40000000-0000-4000-8000-000000000003");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
// The full paths are used for counting requests and making them fail. setRpcResult takes just the
// function's name, so a renamed function has to be changed there too.
const QString kShareRead = QStringLiteral("/rest/v1/rpc/fn_my_live_share");
const QString kShareSave = QStringLiteral("/rest/v1/rpc/fn_set_live_share");
const QString kTeamRead = QStringLiteral("/rest/v1/rpc/fn_team_live_summaries");

// SetUp turns the feature on, loads the demo league and fills the card slots. A test signs in as
// the user it needs and only then builds its cards, because the share and summary cards start
// reading as soon as they are constructed.
class LiveCardsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The flag is consulted again when a slot is asked for a card, so a test may still turn it off
    // after this SetUp.
    AppFlags::debugOverrides()[AppFlag::dsLive] = true;
    loadDemoLeague();
    provideLiveCards();
    openWindow(QSize(900, 900));
  }
  void TearDown() override {
    closeWindow();
    // The slots, the palette and the flag overrides are shared by the whole process, so whatever a
    // test changed in them has to be put back before the next one runs.
    LiveCardSlots::instance().clear();
    QorColors::activate(QorPalette::dark());
    AppFlags::debugOverrides().remove(AppFlag::dsLive);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  int sentTo(const QString& path) const { return int(backend.requestsTo(path).size()); }
  LiveSwitch* shareSwitch() const { return shown<LiveSwitch>(QStringLiteral("live-share-switch")); }
  // Clicks the switch as a user would, so a disabled switch sends nothing. The save is still under
  // way on return, and callers wait until the card's state is no longer busy.
  void flipShare() {
    LiveSwitch* button = shareSwitch();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QStringList summaryTitles() const { return textsOf(QStringLiteral("live-summary-title")); }
};

TEST_F(LiveCardsTest, TheEntryCardOffersWhatTheUserMayOpen) {
  const QString cockpit = raceLiveRoute(RaceDayKind::stage, kStage3);
  const QString own = raceLiveRoute(RaceDayKind::stage, kStage3, true);
  // An empty kind means the button is not there. The cockpit is for staff and the rider's view for
  // the line-up. Whoever has both gets the cockpit filled and the other outlined, so that one
  // button leads. Practice opens the director's version for staff and the rider's version for
  // everyone else.
  const struct Case {
    bool staff, inLineup;
    std::optional<QorButtonKind> cockpitKind, hudKind;
    const char* practice;
  } cases[] = {
      {true, false, QorButtonKind::filled, std::nullopt, "/race-live/practice"},
      {false, true, std::nullopt, QorButtonKind::filled, "/race-live/practice/rider"},
      {true, true, QorButtonKind::filled, QorButtonKind::outlined, "/race-live/practice"},
      {false, false, std::nullopt, std::nullopt, "/race-live/practice/rider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "staff " << c.staff << ", line-up " << c.inLineup);
    QStringList pushed;
    auto* card = place(new LiveEntryCard(RaceDayKind::stage, kStage3, c.staff, c.inLineup,
                                         [&pushed](const QString& route) { pushed << route; }));
    // Checks the size of a button on the way to its kind. EXPECT is used because an ASSERT cannot
    // return from a function that gives back a value.
    const auto kindOf = [this](const char* key) -> std::optional<QorButtonKind> {
      auto* button = shown<QPushButton>(QString::fromLatin1(key));
      if (!button) return std::nullopt;
      EXPECT_GE(button->width(), 44);
      EXPECT_GE(button->height(), 44);
      return qorButtonKind(button);
    };
    EXPECT_EQ(kindOf("race-day-open-cockpit"), c.cockpitKind);
    EXPECT_EQ(kindOf("race-day-open-hud"), c.hudKind);
    EXPECT_EQ(kindOf("race-day-practice"), QorButtonKind::text);
    QStringList expected;
    // The buttons are clicked in the order in which the routes are expected below, and a missing
    // one is skipped. With staff and line-up both set, that gives cockpit, own view, practice.
    for (const char* key : {"race-day-open-cockpit", "race-day-open-hud", "race-day-practice"}) {
      if (auto* button = shown<QPushButton>(QString::fromLatin1(key))) QTest::mouseClick(button, Qt::LeftButton);
    }
    if (c.cockpitKind) expected << cockpit;
    if (c.hudKind) expected << own;
    expected << QString::fromLatin1(c.practice);
    EXPECT_EQ(pushed, expected);
    // The card has to go before the next case, or the lookups by key could find the buttons of the
    // old one.
    delete card;
  }
  // The race day asks for the card only for a user who may call or rides.
  EXPECT_EQ(LiveCardSlots::instance().entryCard({"stage", kStage3, false, false}), nullptr);
}

TEST_F(LiveCardsTest, WithTheLiveViewsOffNoCardTakesSpaceOrReads) {
  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  signInAs("manager@demo.qorvane.test");
  // Taken after the sign-in, whose own requests must not count against the cards.
  const int before = int(backend.requests().size());
  // Staff and line-up are both true here, so nothing but the flag can be the reason for getting no
  // card.
  EXPECT_EQ(LiveCardSlots::instance().entryCard({"stage", kStage3, true, true}), nullptr);
  EXPECT_EQ(LiveCardSlots::instance().summaryCard({false, QStringLiteral("stage"), kStage3}), nullptr);
  EXPECT_EQ(LiveCardSlots::instance().shareCard(), nullptr);
  // Built straight away, they stay out of sight all the same.
  const QList<QWidget*> cards{place(new LiveEntryCard(RaceDayKind::stage, kStage3, true, true)),
                              place(new LiveShareCard), place(new LiveSummaryCard(false, "stage", kStage3))};
  // Gives a delayed read the time to start, so the unchanged request count below also covers one
  // that does not begin at once.
  clock.advance(milliseconds(500));
  settle();
  for (QWidget* card : cards) {
    EXPECT_FALSE(card->isVisible()) << card->objectName().toStdString();
    EXPECT_EQ(card->height() * int(card->isVisible()), 0);
  }
  EXPECT_EQ(int(backend.requests().size()), before) << "nothing is read";
}

TEST_F(LiveCardsTest, TheShareSwitchSavesAndAFailedSaveKeepsTheOldChoice) {
  signInAs("rider@demo.qorvane.test");  // shares already
  // Its read is under way until the event loop runs.
  auto* card = new LiveShareCard;
  EXPECT_FALSE(card->switchButton()->isChecked()) << "off until read";
  EXPECT_FALSE(card->switchButton()->isEnabled());
  place(card);
  ASSERT_TRUE(waitFor([&] { return card->state().share().has_value(); }));
  settle();
  EXPECT_TRUE(shareSwitch()->isChecked());
  EXPECT_TRUE(shareSwitch()->isEnabled());

  // Saving (a click on the row's text flips it too): the switch cannot be
  // touched, a second flip sends nothing.
  QTest::mouseClick(shown(QStringLiteral("live-share-row")), Qt::LeftButton, {}, QPoint(20, 12));
  EXPECT_FALSE(shareSwitch()->isEnabled());
  QTest::mouseClick(shareSwitch(), Qt::LeftButton);
  // Calling flip directly gets past the disabled button, so the card itself has to refuse a change
  // while one is being saved. Of the three attempts only the first may reach the backend.
  card->flip();
  ASSERT_TRUE(waitFor([&] { return !card->state().busy(); }));
  settle();
  EXPECT_EQ(sentTo(kShareSave), 1);
  EXPECT_FALSE(shareSwitch()->isChecked());
  EXPECT_TRUE(shareSwitch()->isEnabled()) << "a second change after the first ended";

  // The last argument limits the failure to one request; the save after it gets through again.
  backend.failWith(kShareSave, 503, {}, 1);
  flipShare();
  ASSERT_TRUE(waitFor([&] { return !card->state().busy(); }));
  settle();
  EXPECT_EQ(snackText(), "That did not save. Check your connection and try again.");
  EXPECT_FALSE(shareSwitch()->isChecked()) << "the old choice stays";

  // The backend's answer wins over what was asked for.
  backend.setRpcResult(QStringLiteral("fn_set_live_share"), QJsonObject{{"share_live", false}});
  flipShare();
  ASSERT_TRUE(waitFor([&] { return !card->state().busy(); }));
  settle();
  EXPECT_EQ(backend.requestsTo(kShareSave).last().json().toObject().value("p_share"), true);
  EXPECT_FALSE(shareSwitch()->isChecked());
}

TEST_F(LiveCardsTest, AFailedReadOfTheChoiceOffersRetryInsteadOfASwitch) {
  signInAs("newcomer@demo.qorvane.test");
  // Only the first read fails, so the one started by Retry succeeds.
  backend.failWith(kShareRead, 503, {}, 1);
  auto* card = place(new LiveShareCard);
  ASSERT_TRUE(waitFor([&] { return card->state().loadError().has_value(); }));
  settle();
  // With no choice read there is nothing to flip from, so the switch stays out of use and the note
  // and Retry take over until a read succeeds.
  EXPECT_FALSE(shareSwitch()->isEnabled());
  EXPECT_FALSE(textOf(QStringLiteral("live-share-note")).isEmpty());
  click(QStringLiteral("live-share-retry"));
  ASSERT_TRUE(waitFor([&] { return card->state().share().has_value(); }));
  settle();
  EXPECT_FALSE(shareSwitch()->isChecked()) << "nobody agreed yet";
  EXPECT_TRUE(shareSwitch()->isEnabled());
  EXPECT_EQ(shown(QStringLiteral("live-share-retry")), nullptr);
}

TEST_F(LiveCardsTest, TheSummaryCardShowsOnlyWhatCameBack) {
  signInAs("manager@demo.qorvane.test");
  // Reading (until the event loop runs): no space taken.
  auto* team = new LiveSummaryCard(false, "stage", kStage3);
  EXPECT_TRUE(team->isHidden());
  place(team);
  ASSERT_TRUE(waitFor([&] { return team->state().summaries().has_value(); }));
  settle();
  EXPECT_TRUE(team->isVisible());
  EXPECT_EQ(team->objectName(), "live-summary-team");
  EXPECT_EQ(summaryTitles().size(), 4);
  // The separator appears only when a title has both a place and a name, so this shows that each
  // listed rider finished with a known place.
  for (const QString& title : summaryTitles())
    EXPECT_TRUE(title.contains(QStringLiteral(" · "))) << title.toStdString();
  EXPECT_EQ(textOf(QStringLiteral("live-summary-note")), "Only riders who share live race numbers are listed.");
  // Each card is deleted before the next is placed, as the lookups by key search everything on
  // show and would mix their titles.
  delete team;

  // None: a race nobody raced yet.
  auto* none = place(new LiveSummaryCard(false, "stage", kStage4));
  // An empty list still counts as a value, so the wait ends when the read does. The card then
  // stays hidden because there is nothing to list, not because it is still reading.
  ASSERT_TRUE(waitFor([&] { return none->state().summaries().has_value(); }));
  settle();
  EXPECT_FALSE(none->isVisible());
  delete none;

  // A failed read leaves the card hidden, with no error line and no Retry.
  backend.failWith(kTeamRead, 500, {}, 1);
  auto* failed = place(new LiveSummaryCard(false, "stage", kStage3));
  ASSERT_TRUE(waitFor([&] { return failed->state().loadError().has_value(); }));
  settle();
  EXPECT_FALSE(failed->isVisible());
  EXPECT_EQ(failed->findChild<QWidget*>(QStringLiteral("live-summary-retry")), nullptr);
  EXPECT_EQ(failed->findChild<QWidget*>(QStringLiteral("live-summary-error")), nullptr);
  delete failed;

  // The own view: no name in the heading.
  auto* mine = place(new LiveSummaryCard(true, "stage", kStage3));
  ASSERT_TRUE(waitFor([&] { return mine->state().summaries().has_value(); }));
  settle();
  EXPECT_EQ(mine->objectName(), "live-summary-me");
  EXPECT_EQ(summaryTitles(), QStringList({"P6"}));

  // A card closed before its read ends changes nothing.
  const int reads = sentTo(kTeamRead);
  // The cards are destroyed while their reads are under way, and the settle lets the answers
  // arrive afterwards. The count going up by exactly one shows that the team read had really been
  // sent; the share card's read goes to another path.
  delete new LiveSummaryCard(false, "stage", kStage3);
  delete new LiveShareCard;
  settle();
  EXPECT_EQ(sentTo(kTeamRead), reads + 1);
}

TEST_F(LiveCardsTest, TheDebriefShowsTheTeamsLiveSummariesOfItsStage) {
  installFakeRaceReview(backend);
  signInAs("manager@demo.qorvane.test");
  place(createStageReviewSection(kStage3));
  // The edit button shows up once the section has loaded. Clicking it opens the debrief, and the
  // summary card there makes its own read, hence the second wait.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-edit-debrief")) != nullptr; }));
  click(QStringLiteral("review-edit-debrief"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("live-summary-team")) != nullptr; }));
  EXPECT_EQ(summaryTitles().size(), 4);
  EXPECT_EQ(backend.requestsTo(kTeamRead).last().json().toObject().value("p_kind"), "stage");
  expectLayerFits(QStringLiteral("live_cards_debrief"));
}

// Sets only what a title needs. The other values stay empty, so the figures test can begin with
// nothing and add them one by one.
LiveRaceSummary summaryOf(std::optional<QString> name, std::optional<int> pos) {
  LiveRaceSummary s;
  s.raceId = QStringLiteral("r");
  s.name = std::move(name);
  s.finishPos = pos;
  return s;
}

TEST(LiveSummaryTexts, TitlesAndFigures) {
  // In the team view a missing or blank name becomes "Rider", with the place in front when there
  // is one. The own view leaves the name out, so without a place it has no title at all, which is
  // not the same as an empty one.
  const struct {
    std::optional<QString> name;
    std::optional<int> pos;
    bool team;
    std::optional<QString> title;
  } titles[] = {
      {"Mara Lind", 6, true, "P6 · Mara Lind"},
      {"Mara Lind", std::nullopt, true, "Mara Lind"},
      {std::nullopt, 3, true, "P3 · Rider"},
      {"  ", std::nullopt, true, "Rider"},
      {"Mara Lind", 6, false, "P6"},
      {"Mara Lind", std::nullopt, false, std::nullopt},
  };
  for (const auto& t : titles) EXPECT_EQ(liveSummaryTitle(summaryOf(t.name, t.pos), t.team), t.title);

  using Figures = QList<std::pair<QString, QString>>;
  LiveRaceSummary s = summaryOf(std::nullopt, std::nullopt);
  EXPECT_EQ(liveSummaryFigures(s), Figures());
  s.avgW = 251;
  s.maxW = 980;
  s.avgHr = 158;
  s.wbalMinPct = 12;
  EXPECT_EQ(liveSummaryFigures(s), Figures({{"AVG", "251 W"}, {"MAX", "980 W"}, {"HR", "158"}, {"W′ LOW", "12 %"}}));
  // New values take their fixed place in the row instead of going to the end: NP lands between AVG
  // and MAX, and CAD before W′ LOW. The highest heart rate gets no entry of its own but joins the
  // average as "158 / 181".
  s.npW = 266;
  s.maxHr = 181;
  s.avgCadence = 92;
  EXPECT_EQ(liveSummaryFigures(s), Figures({{"AVG", "251 W"},
                                            {"NP", "266 W"},
                                            {"MAX", "980 W"},
                                            {"HR", "158 / 181"},
                                            {"CAD", "92"},
                                            {"W′ LOW", "12 %"}}));
  // The highest heart rate is still set here, so this is the case with half of the pair missing.
  // It must not leave an HR entry with no text.
  s.avgHr.reset();
  EXPECT_FALSE(liveSummaryFigures(s).contains(std::pair<QString, QString>("HR", "")));
}

TEST(LiveSummaryRowTest, TheZoneBarNeedsExactlyFiveValues) {
  // A missing basis is captioned as heart rate. With four values both the bar and its caption are
  // left out, even though the basis is known.
  const struct {
    QList<double> zones;
    std::optional<QString> basis;
    const char* caption;  // none: no bar
  } cases[] = {
      {{60, 120, 300, 200, 40}, "power", "Power zones"},
      {{60, 120, 300, 200, 40}, "hr", "Heart-rate zones"},
      {{60, 120, 300, 200, 40}, std::nullopt, "Heart-rate zones"},
      {{60, 120, 300, 200}, "power", nullptr},
  };
  for (const auto& c : cases) {
    LiveRaceSummary s = summaryOf("Mara Lind", 6);
    s.zoneS = c.zones;
    s.zoneBasis = c.basis;
    // The row needs neither a window nor to be shown: its children exist once it is constructed,
    // and findChild gives null for one that was not made.
    SummaryRow row(s, true);
    auto* bar = row.findChild<LiveZoneBar*>(QStringLiteral("live-summary-zones"));
    auto* caption = row.findChild<QorTextLine*>(QStringLiteral("live-summary-basis"));
    EXPECT_EQ(bar != nullptr, c.caption != nullptr);
    EXPECT_EQ(caption ? caption->text() : QString(), c.caption ? QString::fromUtf8(c.caption) : QString());
  }
}

TEST_F(LiveCardsTest, TheCardsAsShown) {
  signInAs("manager@demo.qorvane.test");
  for (const bool dark : {true, false}) {
    // Colours are read when a view is built, as the app rebuilds on a palette change.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    // The column owns the cards through its layout, so deleting it at the end of a round removes
    // them all before the next palette's set is built.
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    box->setSpacing(16);
    box->addWidget(new LiveEntryCard(RaceDayKind::stage, kStage3, true, true, [](const QString&) {}));
    box->addWidget(new LiveEntryCard(RaceDayKind::zrl, kStage3, false, true, [](const QString&) {}));
    box->addWidget(new LiveShareCard);
    auto* team = new LiveSummaryCard(false, "stage", kStage3);
    box->addWidget(team);
    box->addStretch(1);
    place(column);
    // The summary card takes up space only after its read, so pictures taken earlier would lack
    // it.
    ASSERT_TRUE(waitFor([&] { return team->state().summaries().has_value(); }));
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1200);
      settle();
      grabAsShown(QStringLiteral("live_cards_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      for (QWidget* w : column->findChildren<QWidget*>())
        if (w->isVisible() && qobject_cast<QAbstractButton*>(w)) {
          // Maps the point just past the button's right edge into the column. A button that starts
          // at 500 and is 120 wide gives 620, which must not go beyond the column's width.
          EXPECT_LE(w->mapTo(column, QPoint(w->width(), 0)).x(), column->width()) << w->objectName().toStdString();
        }
    }
    delete column;
  }
}

// The race day of the demo league's stage 4, 45 minutes before the start,
// for its manager: she may call and rides in the line-up.
class LiveCardsRaceDayTest : public LiveCardsTest {
 protected:
  void SetUp() override {
    // Set ahead of the sign-in and of the race day screen, so that the library is in place before
    // either could open a socket.
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    LiveCardsTest::SetUp();
    window->resize(1400, 1600);
    signInAs("manager@demo.qorvane.test");
  }
  // Whether the live buttons are offered depends on the user's right to call, so this waits until
  // the call context has been read. It only expects and does not assert because it has a screen to
  // return; a failed wait lets the test go on.
  RaceDayScreen* openRaceDay() {
    auto* screen = place(new RaceDayScreen(RaceDayKind::stage, kStage4));
    EXPECT_TRUE(waitFor([&] { return screen->calls() && screen->calls()->context(); }));
    settle();
    return screen;
  }
};

TEST_F(LiveCardsRaceDayTest, TheRaceDayOpensTheLiveViewsAndShowsSummariesFrom20MinutesAfterTheStart) {
  openRaceDay();
  EXPECT_TRUE(shown("race-day-live"));
  EXPECT_TRUE(shown("race-day-open-cockpit"));
  EXPECT_TRUE(shown("race-day-open-hud"));
  // The start is 45 minutes away, so 64 minutes lead to 19 after it, one short of the limit. Two
  // more make it 21, and the summaries are read once.
  clock.advance(std::chrono::minutes(64));
  settle();
  EXPECT_EQ(sentTo(kTeamRead), 0) << "before 20 minutes after the start";
  clock.advance(std::chrono::minutes(2));
  ASSERT_TRUE(waitFor([&] { return sentTo(kTeamRead) == 1; }));
  EXPECT_EQ(backend.requestsTo(kTeamRead).last().json().toObject().value("p_race"), kStage4);
}

TEST_F(LiveCardsRaceDayTest, WithTheLiveViewsOffTheRaceDayHasNoLiveCards) {
  // Turned off after SetUp but before the screen is built, so the race day finds the feature off
  // from the beginning.
  AppFlags::debugOverrides()[AppFlag::dsLive] = false;
  openRaceDay();
  EXPECT_EQ(shown("race-day-live"), nullptr);
  // That is 25 minutes after the start, past the point at which the summaries would be read with
  // the feature on.
  clock.advance(std::chrono::minutes(70));
  settle();
  EXPECT_EQ(sentTo(kTeamRead), 0);
}

}  // namespace
}  // namespace qor::test
