// The rider and team blocks that load themselves, over the real HTTP stack
// against the fake backend with the demo league: their loading, empty,
// refused and failed states, the newest load for the id they show, the
// change badges against this device's memory, and how they look.
#include "app/core/feedback/rider_blocks_install.h"
#include "app/core/moments/device_memory.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/rider_blocks/rider_activity_feed.h"
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"
#include "app/core/widgets/rider_blocks/rider_attribute_dossier_loader.h"
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "app/core/widgets/rider_blocks/rider_health_status.h"
#include "app/core/widgets/rider_blocks/team_attribute_radar_loader.h"
#include "app/core/widgets/rider_blocks/team_history_loader.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_rider_blocks.h"

#include <QPushButton>

namespace qor {
namespace {

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kInjured = QStringLiteral("50000000-0000-4000-8000-000000000005");
const QString kResting = QStringLiteral("50000000-0000-4000-8000-00000000000a");
const QString kNewcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");
// Has the form of the other team ids but stands for no team, so the radar must come back without
// content.
const QString kNoSuchTeam = QStringLiteral("30000000-0000-4000-8000-0000000000ff");

class RiderBlockLoadersTest : public test::ViewWindowTest {
 protected:
  // The recording hook is assigned after installRiderBlocks(), so it is the one in force whatever
  // the install registers. The device memory is emptied first, or ratings remembered by an earlier
  // test would bring up change badges.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    DeviceMemory::instance().resetForTesting();
    installRiderBlocks();
    RiderBlockHooks::instance().openSeasonReport = [this](QWidget*, QString id, QString name, QString team) {
      opened << (id + "|" + name + "|" + team);
    };
    openWindow(QSize(600, 1000));
  }
  // The window goes first, while the hooks and the demo data its blocks use are still there. The
  // hook holds a pointer to this fixture and lives in a singleton, so it has to be replaced before
  // the fixture is gone.
  void TearDown() override {
    closeWindow();
    RiderBlockHooks::instance() = RiderBlockHooks();
    DeviceMemory::instance().resetForTesting();
    // The tests that go through both palettes end on the light one.
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Puts a block into the window and waits for its first load, whether that ended in data, nothing
  // or a failure. It uses EXPECT because ASSERT returns without a value and cannot stand in a
  // function that returns one. The caller deletes the block if a later one would carry the same
  // object names.
  template <class B>
  B* loaded(B* block) {
    place(block);
    EXPECT_TRUE(waitFor([&] { return block->isLoaded(); }));
    settle();
    return block;
  }
  // JSON arrays and objects are values: the changed row is put back into the array and the array
  // back into the backend, or the next load would still see the old number. Without a matching row
  // the table stays as it was.
  void setRating(const QString& riderId, const char* key, int value) {
    QJsonArray rows = backend.table(QStringLiteral("rider_attributes"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows[i].toObject();
      if (r.value("rider_id").toString() != riderId) continue;
      r.insert(QLatin1String(key), value);
      rows[i] = r;
    }
    backend.setTable(QStringLiteral("rider_attributes"), rows);
  }
  // Gives -1 for a rider without a row. Tests take their expected numbers from here, so they hold
  // if the demo ratings change.
  int rating(const QString& riderId, const char* key) {
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_attributes")))
      if (v.toObject().value("rider_id").toString() == riderId) return v.toObject().value(QLatin1String(key)).toInt();
    return -1;
  }
  RiderAttributeDossierLoader* dossier(const QString& riderId, bool remember, QWidget* placeholder = nullptr) {
    RiderAttributeDossierLoader::Options o;
    o.radarSize = 220;
    o.rememberChanges = remember;
    o.placeholder = placeholder;
    return new RiderAttributeDossierLoader(riderId, o);
  }
  // A feed with these options says so when it is empty or failed; one built with only a title, as
  // in a later test, shows nothing after a failure.
  RiderActivityFeed* raceHistory(const QString& riderId) {
    RiderActivityFeed::Options o;
    o.title = QStringLiteral("RACE HISTORY");
    o.kinds = QSet<QString>{QStringLiteral("race")};
    o.limit = 20;
    o.emptyText = QStringLiteral("No races yet. Your league races show here once they are scored.");
    o.padding = QMargins(0, 0, 0, 16);
    o.key = QStringLiteral("performance-race-history");
    return new RiderActivityFeed(riderId, o);
  }
  // One entry for each report opened, as id|name|team. Nothing clears it within a test, so a check
  // for no opening has to come before the first real one.
  QStringList opened;
};

TEST_F(RiderBlockLoadersTest, TheDossierShowsItsPlaceholderWhileLoadingThenTheRatingsAndNothingWithoutARow) {
  signInAs("rider@demo.qorvane.test");
  // Holds back the reply to one request, so the loading state can be looked at for as long as the
  // test needs and does not depend on speed.
  backend.stallReplies(QStringLiteral("/rest/v1/rider_attributes"), 1);
  auto* placeholder = new QLabel(QStringLiteral("Loading the dossier"));
  placeholder->setObjectName(QStringLiteral("career-placeholder"));
  auto* block = place(dossier(kTomas, false, placeholder));
  // Waits until the request has reached the backend; before that, a missing radar would prove
  // nothing about loading.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown("career-placeholder"));
  EXPECT_FALSE(shown("dossier-radar"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return block->isLoaded(); }));
  settle();
  EXPECT_FALSE(shown("career-placeholder"));
  EXPECT_EQ(textOf("dossier-attributes-label"), "ATTRIBUTES");
  EXPECT_EQ(textOf("dossier-capacities-label"), "CAPACITIES");
  ASSERT_TRUE(shown<RiderAttributeRadar>("dossier-radar"));
  // The first of the radar's values is the sprint rating, which ties the drawing to the row in the
  // backend.
  EXPECT_EQ(shown<RiderAttributeRadar>("dossier-radar")->painter().values[0], rating(kTomas, "sprint"));
  EXPECT_EQ(allShown("attribute-row-sprint").size(), 1);
  EXPECT_FALSE(shown("attribute-changes")) << "changes are only looked for when asked";

  // A rider without a row, and a failed read: nothing at all.
  block->setRiderId(QStringLiteral("no-such-rider"));
  // The wait works because setRiderId() leaves the loaded state before it returns. If it did not,
  // the wait would end at once on the state of the rider before.
  ASSERT_TRUE(waitFor([&] { return block->isLoaded(); }));
  EXPECT_FALSE(block->content());
  EXPECT_FALSE(block->attributes());
  struct Failure {
    int status;
    const char* body;
  };
  // Two different riders, so each failure follows a real change of id and starts a new load.
  const QString riders[] = {kMara, kTomas};
  int n = 0;
  for (const Failure f : {Failure{500, R"({"code":"XX000","message":"boom"})"},
                          Failure{403, R"({"code":"42501","message":"permission denied for table rider_attributes"})"}}) {
    SCOPED_TRACE(f.status);
    // The last argument limits the failure to one request, so the next round meets its own answer
    // and not a leftover of this one.
    backend.failWith(QStringLiteral("/rest/v1/rider_attributes"), f.status, f.body, 1);
    block->setRiderId(riders[n++]);
    ASSERT_TRUE(waitFor([&] { return block->isLoaded(); }));
    settle();
    // The block keeps the failure for its owner to ask about, although it shows nothing and also
    // takes the placeholder away.
    EXPECT_TRUE(block->failure());
    EXPECT_FALSE(block->content());
    EXPECT_FALSE(shown("career-placeholder"));
  }
}

// Sets up the race on purpose: the first rider's reply is held, the second rider's load overtakes
// it, and then the old reply is let go. A block that took whatever came last would show the first
// rider's ratings under the second one's id.
TEST_F(RiderBlockLoadersTest, AnAnswerForTheRiderShownBeforeNeverLandsUnderTheNewOne) {
  signInAs("manager@demo.qorvane.test");
  backend.stallReplies(QStringLiteral("/rest/v1/rider_attributes"), 1);
  auto* block = place(dossier(kTomas, false));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  block->setRiderId(kMara);
  ASSERT_TRUE(waitFor([&] { return block->isLoaded(); }));
  backend.releaseStalled();  // Tomas's answer comes last
  settle();
  // Gives the late answer time to arrive and do its harm before the ratings are checked.
  clock.advance(std::chrono::seconds(1));
  settle();
  ASSERT_TRUE(block->attributes());
  EXPECT_EQ(block->attributes()->sprint, rating(kMara, "sprint"));
  // Guards the test itself: with equal sprint ratings the checks could not tell the two answers
  // apart.
  EXPECT_NE(rating(kMara, "sprint"), rating(kTomas, "sprint"));
  EXPECT_EQ(shown<RiderAttributeRadar>("dossier-radar")->painter().values[0], rating(kMara, "sprint"));
}

// Plays two runs of the app on one device. The first look stores the ratings, the memory object is
// reset as at a restart, the ratings change in the backend, and the next looks must show the
// differences.
TEST_F(RiderBlockLoadersTest, ChangeBadgesCompareWithWhatThisDeviceRememberedAtTheFirstLookOfTheRun) {
  signInAs("rider@demo.qorvane.test");
  const QString key = QStringLiteral("qor_moments_mem:attrs:") + kTomas;
  // Off: nothing is read from or written to the device memory.
  auto* quiet = loaded(dossier(kTomas, false));
  EXPECT_FALSE(prefs.contains(key));
  // Blocks are deleted between looks so that shown() cannot find a badge or a row of the one
  // before.
  delete quiet;

  auto* first = loaded(dossier(kTomas, true));
  // The ratings are stored on their own time, not necessarily by the moment the block counts as
  // loaded, so the test waits for the stored key itself.
  ASSERT_TRUE(waitFor([&] { return prefs.contains(key); }));
  settle();
  EXPECT_TRUE(first->changes().isEmpty()) << "nothing was remembered on this device yet";
  EXPECT_FALSE(shown("attribute-changes"));
  delete first;
  // Drops what the object holds in memory but leaves the stored preferences, which is why the old
  // ratings can still be compared with afterwards.
  DeviceMemory::instance().resetForTesting();  // the app starts again

  const int sprint = rating(kTomas, "sprint");
  const int climbing = rating(kTomas, "climbing");
  setRating(kTomas, "sprint", sprint + 3);
  setRating(kTomas, "climbing", climbing - 2);
  // The second look has to show the same badges as the first. It would find no difference if it
  // compared with ratings stored during this run rather than with those from its start.
  for (int look = 0; look < 2; ++look) {
    SCOPED_TRACE(look);  // the badges stay until the app starts again
    auto* again = loaded(dossier(kTomas, true));
    ASSERT_TRUE(waitFor([&] { return shown("attribute-changes") != nullptr; }));
    auto* up = shown<QorDelta>("attribute-change-sprint");
    auto* down = shown<QorDelta>("attribute-change-climbing");
    ASSERT_TRUE(up && down);
    // Sprint was raised by 3 and climbing lowered by 2. The chip for the fall uses the typographic
    // minus sign, not a hyphen, so the expected text has to use it too.
    EXPECT_EQ(up->chipText(), "▲ +3 Sprint");
    EXPECT_EQ(down->chipText(), "▼ −2 Climbing");
    EXPECT_EQ(again->changes().size(), 2);
    clock.advance(std::chrono::seconds(3));
    settle();
    EXPECT_FALSE(up->isSettled()) << "the badges stay expanded";
    delete again;
  }
}

TEST_F(RiderBlockLoadersTest, TheAgeAndHealthBlocksShowWhatTheRowsHoldAndNothingWithoutThem) {
  signInAs("manager@demo.qorvane.test");
  auto* age = loaded(new RiderAgeBlockLoader(kTomas));
  // The year comes from the virtual clock, as the test must not depend on the day it runs. The row
  // holds 1985 as the birth year.
  const int year = clock.nowDateTime().toLocalTime().date().year();
  EXPECT_EQ(age->age(), year - 1985);
  EXPECT_EQ(textOf("age-value"), "Age " + QString::number(year - 1985));
  age->setRiderId(QStringLiteral("no-such-rider"));
  ASSERT_TRUE(waitFor([&] { return age->isLoaded(); }));
  EXPECT_FALSE(age->content());
  struct AgeCase {
    std::optional<int> birthYear;
    std::optional<int> age;
  };
  // With 2026 as the year, 2014 gives 12 and 1946 gives 80, both accepted. 1945 would give 81,
  // 1900 would give 126 and 2030 a negative age; these count as unknown, like a missing year.
  for (const AgeCase c : {AgeCase{1900, std::nullopt}, AgeCase{2030, std::nullopt}, AgeCase{2014, 12},
                          AgeCase{1946, 80}, AgeCase{1945, std::nullopt}, AgeCase{std::nullopt, std::nullopt}})
    EXPECT_EQ(RiderAgeBlockLoader::ageOf(c.birthYear, 2026), c.age);

  auto* placeholder = new QLabel(QStringLiteral("…"));
  placeholder->setObjectName(QStringLiteral("health-placeholder"));
  // The health block reads from a function of the backend and not from a table, so it is that path
  // that is held back.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_availability"), 1);
  auto* health = place(new RiderHealthStatusLoader(kInjured, {}, placeholder));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown("health-placeholder"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return health->isLoaded(); }));
  settle();
  EXPECT_FALSE(shown("health-placeholder"));
  EXPECT_EQ(textOf("health-label"), "Injured");
  EXPECT_EQ(textOf("health-detail"), "Knee, back next week");
  // The same block is moved on to another rider, so a detail line left over from the injured one
  // would be found below.
  health->setRiderId(kResting);
  ASSERT_TRUE(waitFor([&] { return health->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("health-label"), "Fit to Race");
  EXPECT_FALSE(shown("health-detail")) << "a rest is no availability the block knows";
  health->setRiderId(kNewcomer);  // no row
  ASSERT_TRUE(waitFor([&] { return health->isLoaded(); }));
  EXPECT_FALSE(health->content());
}

TEST_F(RiderBlockLoadersTest, TheFeedKeepsItsKindsBeforeTheLimitAndOffersRetryOnAFailure) {
  signInAs("rider@demo.qorvane.test");
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_activity_feed"), 1);
  auto* feed = place(raceHistory(kTomas));
  // The reply is held by now, so the spinner is certain to be the state on screen.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown("activity-feed-spinner"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("activity-feed-title"), "RACE HISTORY");
  EXPECT_EQ(textsOf("activity-title"), (QStringList{"Stage 3 · Innsbruckring", "Stage 1 · Volcano Circuit"}));
  EXPECT_EQ(textsOf("activity-subtitle"), (QStringList{"13th · 4 pts", "4th · 31 pts"}));
  EXPECT_EQ(textsOf("activity-date").size(), 2);

  // 30 races, limit 20, after a milestone and a team move that the kinds drop.
  QJsonArray many{QJsonObject{{"kind", "milestone"}, {"title", "M"}}, QJsonObject{{"kind", "joined_team"}}};
  for (int i = 0; i < 30; ++i) many.append(QJsonObject{{"kind", "race"}, {"title", QString("Race %1").arg(i)}});
  backend.setRpcResult(QStringLiteral("fn_rider_activity_feed"), many);
  feed->retry();
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
  settle();
  // rows() holds the 30 races left after the kinds are applied, and the limit cuts only what is
  // displayed. Had the limit of 20 come first, the milestone and the team move would have used two
  // places and left 18 races.
  EXPECT_EQ(feed->rows().size(), 30);
  const QStringList titles = textsOf("activity-title");
  ASSERT_EQ(titles.size(), 20);
  EXPECT_EQ(titles.first(), "Race 0");
  EXPECT_EQ(titles.last(), "Race 19");
  EXPECT_FALSE(shown("activity-date")) << "rows without \"at\" have no date";

  backend.setRpcResult(QStringLiteral("fn_rider_activity_feed"), QJsonArray{});
  feed->retry();
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("activity-feed-empty"), "No races yet. Your league races show here once they are scored.");

  // An answer that is no list is a failure; Retry loads again.
  backend.setRpcResult(QStringLiteral("fn_rider_activity_feed"), QJsonObject{{"rows", 1}});
  feed->retry();
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("activity-feed-error"), "Could not load this.");
  EXPECT_FALSE(shown("activity-feed-empty")) << "a failure is never shown as no races";
  backend.setRpcResult(QStringLiteral("fn_rider_activity_feed"), QJsonArray{QJsonObject{{"kind", "race"}, {"title", "Back"}}});
  click("activity-feed-retry");
  // The row count is part of the condition because isLoaded() alone could still be speaking of the
  // failed load; that one left no rows, so one row proves that the new answer is in.
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded() && feed->rows().size() == 1; }));
  settle();
  EXPECT_EQ(textsOf("activity-title"), QStringList{"Back"});
}

// No one signs in at the start of this test, which is what makes the backend refuse. The two feeds
// differ in their options alone, and the same refusal gives an error with a button in one and an
// empty block in the other.
TEST_F(RiderBlockLoadersTest, ARefusedFeedShowsTheLoadErrorWithRetryAndASilentFeedTakesNoSpace) {
  // Signed out: the backend refuses with 42501, a failure like any other.
  auto* refused = loaded(raceHistory(kTomas));
  EXPECT_EQ(textOf("activity-feed-error"), "Could not load this.");
  EXPECT_TRUE(shown("activity-feed-retry"));
  RiderActivityFeed::Options silent;
  silent.title = QStringLiteral("RECENT ACTIVITY");
  auto* quiet = loaded(new RiderActivityFeed(kTomas, silent));
  EXPECT_FALSE(quiet->content());
  // A height of 0 means that a page holding this block shows no gap where it stands.
  EXPECT_EQ(quiet->sizeHint().height(), 0);
  delete refused;

  // The rider changes while a load runs: only the newer answer shows.
  signInAs("manager@demo.qorvane.test");
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_activity_feed"), 1);
  quiet->setRiderId(kTomas);
  auto* feed = place(new RiderActivityFeed(kTomas, silent));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The rider changes while the first reply is held. The new request passes, since a single reply
  // was to be stalled, and the old one is released after it.
  feed->setRiderId(kMara);
  ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
  backend.releaseStalled();
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  QStringList titles;
  // Reads the rows and not the labels, because the other feed is still in the window. Without a
  // filter on kinds the founding of the team is listed along with the race.
  for (const QJsonObject& r : feed->rows()) titles << r.value("title").toString();
  EXPECT_EQ(titles, (QStringList{"Stage 1 · Volcano Circuit", "Founded Harbour Flyers"}));
}

// Takes a picture of each state of the feed: refused, loading, filled, failed and empty. The
// states follow one another in each round, so each round has to begin by undoing what the last one
// did to the backend and the session.
TEST_F(RiderBlockLoadersTest, TheFeedsStatesLookRightAtBothWidthsInBothPalettes) {
  struct Palette {
    const QorPalette* palette;
    const char* name;
  };
  for (const Palette pal : {Palette{&QorPalette::dark(), "dark"}, Palette{&QorPalette::light(), "light"}}) {
    QorColors::activate(*pal.palette);
    for (const int width : {600, 1280}) {
      SCOPED_TRACE(std::string(pal.name) + " " + std::to_string(width));
      const QString tag = QStringLiteral("%1_%2").arg(QLatin1String(pal.name)).arg(width);
      closeWindow();
      openWindow(QSize(width, 400));
      // The backend's own feed again, and nobody signed in.
      backend.rpc().remove(QStringLiteral("fn_rider_activity_feed"));
      test::installFakeRiderBlocks(backend);
      // The refused state needs a session that is signed out, and from the second round on the
      // rider is still signed in.
      test::run(SupabaseService::client().auth().signOut(), &clock);

      auto* refused = loaded(raceHistory(kTomas));  // signed out: "42501"
      EXPECT_TRUE(shown("activity-feed-error"));
      grabAsShown("rider_feed_refused_" + tag);
      delete refused;

      signInAs("rider@demo.qorvane.test");
      backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_activity_feed"), 1);
      auto* feed = place(raceHistory(kTomas));
      ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
      EXPECT_TRUE(shown("activity-feed-spinner"));
      grabAsShown("rider_feed_loading_" + tag);
      backend.releaseStalled();
      ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
      settle();
      EXPECT_EQ(textsOf("activity-title").size(), 2);
      grabAsShown("rider_feed_data_" + tag);

      // Fails a single request, so the retry button pressed below gets a real answer.
      backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_activity_feed"), 500, R"({"code":"XX000","message":"boom"})", 1);
      feed->retry();
      ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
      settle();
      EXPECT_TRUE(enabled("activity-feed-retry"));
      grabAsShown("rider_feed_error_" + tag);

      // Set before the click, as the button starts the next load at once.
      backend.setRpcResult(QStringLiteral("fn_rider_activity_feed"), QJsonArray{});
      click("activity-feed-retry");
      ASSERT_TRUE(waitFor([&] { return feed->isLoaded(); }));
      settle();
      EXPECT_TRUE(shown("activity-feed-empty"));
      grabAsShown("rider_feed_empty_" + tag);
      delete feed;
    }
  }
}

TEST_F(RiderBlockLoadersTest, TheTeamRadarCountsItsRidersAndShowsNothingForATeamWithoutThem) {
  signInAs("manager@demo.qorvane.test");
  auto* radar = loaded(new TeamAttributeRadarLoader(kFlyers, 180));
  EXPECT_EQ(radar->profile().riderCount, 7);
  EXPECT_EQ(textOf("team-profile-caption"), "TEAM PROFILE");
  EXPECT_EQ(textOf("team-profile-count"), "avg of 7 riders");
  EXPECT_TRUE(shown("team-profile-estimated")) << "time trial and endurance are always estimated";
  EXPECT_EQ(shown("team-profile-radar")->size(), QSize(180, 180));
  radar->setTeamId(kNoSuchTeam);
  ASSERT_TRUE(waitFor([&] { return radar->isLoaded(); }));
  EXPECT_FALSE(radar->content());

  struct Case {
    const char* answer;
    const char* shown;  // null: no radar
  };
  // The cases cover the singular, a count with a fraction, which is cut to 12 and not rounded to
  // 13, and three answers that give no radar: no riders, riders without any rating, and no row.
  const Case cases[] = {{R"([{"rider_count": 1, "sprint": 70}])", "avg of 1 rider"},
                        {R"([{"rider_count": 12.7, "sprint": 70, "climbing": 60}])", "avg of 12 riders"},
                        {R"([{"rider_count": 0, "sprint": 70}])", nullptr},
                        {R"([{"rider_count": 4}])", nullptr},
                        {R"([])", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The same answer is checked twice, first through the function that reads it and then through
    // the whole block, so a failure tells which of the two is wrong.
    EXPECT_EQ(teamAttributeProfileOf(QJsonDocument::fromJson(c.answer).array()).ratings.has_value(), c.shown != nullptr);
    backend.setRpcResult(QStringLiteral("fn_team_attribute_profile"), QJsonDocument::fromJson(c.answer).array());
    auto* programmed = loaded(new TeamAttributeRadarLoader(QStringLiteral("t-") + c.answer, 180));
    // Without content there is no count to look up, so both sides become empty strings and compare
    // equal.
    EXPECT_EQ(programmed->content() ? textOf("team-profile-count") : QString(),
              c.shown ? QString::fromUtf8(c.shown) : QString());
    delete programmed;
  }
}

TEST_F(RiderBlockLoadersTest, TheHistoryOpensTheReportOfATappedSeasonAndNeverShowsAnotherTeamsSeasons) {
  signInAs("manager@demo.qorvane.test");
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_season_history"), 1);
  auto* history = place(new TeamHistoryLoader(kRunners, QMargins(0, 14, 0, 0)));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The first team's reply is held while the second team is asked for. Two seasons with the second
  // team's numbers prove that the late reply was dropped.
  history->setTeamId(kFlyers);
  ASSERT_TRUE(waitFor([&] { return history->isLoaded(); }));
  backend.releaseStalled();  // the Ridge Runners' answer comes last
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  ASSERT_EQ(history->rows().size(), 2);
  EXPECT_EQ(textsOf("team-history-season"),
            (QStringList{"Season 3", "Season 2 (before the league kept its seasons)"}));
  EXPECT_EQ(textsOf("team-history-position"), (QStringList{"1", "2"}));
  EXPECT_EQ(textsOf("team-history-points"), (QStringList{"480", "310"}));
  // Pressed before the row that does open something, since the list of opened reports only grows.
  shown<TapTarget>("team-history-row-1")->press();
  EXPECT_TRUE(opened.isEmpty()) << "a season without an id has no report to open";
  shown<TapTarget>("team-history-row-0")->press();
  // Compares all that the hook was given: the season's id, its name and the team the block shows
  // now, not the one it was made with.
  EXPECT_EQ(opened, QStringList{"10000000-0000-4000-8000-000000000001|Season 3|" + kFlyers});

  // An empty answer, a malformed one and a failure show nothing.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{}), QJsonValue(QJsonArray{3})}) {
    backend.setRpcResult(QStringLiteral("fn_team_season_history"), answer);
    // The array's length makes the two ids differ, t-0 and t-1, so each answer is fetched by a
    // load of its own.
    history->setTeamId(QStringLiteral("t-") + QString::number(answer.toArray().size()));
    ASSERT_TRUE(waitFor([&] { return history->isLoaded(); }));
    EXPECT_FALSE(history->content());
  }
}

TEST_F(RiderBlockLoadersTest, EveryBlockLooksRightAtBothWidthsInBothPalettes) {
  signInAs("rider@demo.qorvane.test");
  struct Palette {
    const QorPalette* palette;
    const char* name;
  };
  for (const Palette pal : {Palette{&QorPalette::dark(), "dark"}, Palette{&QorPalette::light(), "light"}}) {
    QorColors::activate(*pal.palette);
    for (const int width : {600, 1280}) {
      SCOPED_TRACE(std::string(pal.name) + " " + std::to_string(width));
      closeWindow();
      // Tall enough for both columns at their full height, so the picture shows every block whole.
      openWindow(QSize(width, 2200));
      RiderActivityFeed::Options recent;
      recent.title = QStringLiteral("RECENT ACTIVITY");
      recent.padding = QMargins(0, 0, 0, 18);
      auto* d = dossier(kTomas, false);
      auto* age = new RiderAgeBlockLoader(kTomas, QMargins(0, 4, 0, 0));
      auto* health = new RiderHealthStatusLoader(kInjured);
      auto* feed = new RiderActivityFeed(kTomas, recent);
      auto* radar = new TeamAttributeRadarLoader(kFlyers, 180);
      auto* history = new TeamHistoryLoader(kFlyers, QMargins(0, 14, 0, 0));
      // Two columns share the width. The stretch at the end of each takes up the spare height, so
      // the blocks are not pulled apart in the tall window.
      auto* page = ui::Row{ui::padding(16), ui::gap(24),
                           ui::grow(ui::Column{ui::gap(12), d, age, health, ui::Stretch{}}.widget()),
                           ui::grow(ui::Column{ui::gap(12), feed, radar, history, ui::Stretch{}}.widget())}
                       .widget();
      place(page);
      // The six blocks load independently and in no fixed order, so the picture has to wait for
      // all of them.
      ASSERT_TRUE(waitFor([&] {
        return d->isLoaded() && age->isLoaded() && health->isLoaded() && feed->isLoaded() && radar->isLoaded() &&
               history->isLoaded();
      }));
      settle();
      const QList<QWidget*> blocks{d, age, health, feed, radar, history};
      for (QWidget* w : blocks) {
        EXPECT_TRUE(static_cast<QWidget*>(w)->isVisible());
        // The right edge of each block is mapped to the window, which catches a block that is
        // wider than its column allows.
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << w->objectName().toStdString();
      }
      EXPECT_EQ(textOf("health-label"), "Injured");
      // This feed has no filter on kinds, so it lists five entries where the race history of the
      // same rider has two.
      EXPECT_EQ(textsOf("activity-title").size(), 5);
      grabAsShown(QStringLiteral("rider_blocks_%1_%2").arg(QLatin1String(pal.name)).arg(width));
    }
  }
}

}  // namespace
}  // namespace qor
