/*
 * Drives the route profile end to end against a fake backend: picking a recorded ride, storing it
 * as an admin, and showing it on the stage overview. The fixture seeds one route without a
 * profile, and tests read it back through the shared route catalogue, which keeps what it has read
 * until told to forget. The admin card takes its file from a scripted api whose save still goes to
 * the fake backend, so refusals and request counts are real answers of that backend. Plain tests
 * beside these cover the file reader, the guide links and the label texts, which need no signed-in
 * user.
 */
#include "app/features/stage_page/views/profile/stage_profile_view.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/stage_page/views/profile/route_link_out.h"
#include "app/features/stage_page/views/profile/route_profile_admin_card.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"
#include "tests/support/fake_backend/fake_route_profiles.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>

namespace qor::test {
namespace {

constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";
constexpr qint64 kRoute = 9101;

// Hands the card a picked file and records what it stores.
class ScriptedAdminApi : public RouteProfileAdminApi {
 public:
  // With neither this nor a refusal set, a pick completes as no file.
  std::optional<QJsonValue> picked;
  std::optional<QString> pickRefusal;
  // Grows only after the backend has accepted a save, so a refused attempt leaves no entry here.
  QList<std::optional<RouteProfileUpload>> saved;
  QCoro::Task<std::optional<QJsonValue>> pickJson() override {
    // The co_return below makes this a coroutine, so the refusal is carried by the task and
    // reaches the card when it awaits the pick, not at the call.
    if (pickRefusal) throw ProfileFormatError(*pickRefusal);
    co_return picked;
  }
  QCoro::Task<void> save(qint64 routeId, std::optional<RouteProfileUpload> upload) override {
    // The real save runs first and its exception passes straight through, which skips the append.
    // The upload is passed on as a copy and is still whole for the record.
    co_await RouteProfileAdminApi::save(routeId, upload);
    saved.append(upload);
  }
};

// Each test starts with the route in the backend and unknown to the catalogue, whichever tests ran
// before it.
class StageProfileViewTest : public StagePageTest {
 protected:
  void SetUp() override {
    StagePageTest::SetUp();
    RouteCatalogue::instance().forget(kRoute);  // the catalogue outlives each test
    installFakeRouteProfiles(backend);
    // The table is read, extended and written back because setTable takes the complete list of
    // rows; writing the new row alone would leave the rows already there out.
    QJsonArray routes = backend.table(QStringLiteral("zwift_routes"));
    // The distance and climbing set here are the source of the later figures: 10 km and 60 m a lap
    // give 30.0 km and 180 m over three laps, and 6 m of climbing per km.
    routes.append(QJsonObject{{"id", kRoute},
                              {"slug", "volcano-circuit"},
                              {"world", "Watopia"},
                              {"name", "Volcano Circuit"},
                              {"distance_km", 10},
                              {"elevation_m", 60},
                              {"profile_source", "none"}});
    backend.setTable(QStringLiteral("zwift_routes"), routes);
  }
  void TearDown() override {
    // Forgotten once more on the way out, so a profile stored by a test here cannot show up in
    // another suite of the same process.
    RouteCatalogue::instance().forget(kRoute);
    StagePageTest::TearDown();
  }
  // Adds the league-wide admin role to the demo manager. Without it the same account is refused by
  // the backend when it stores a profile.
  void makeManagerAdmin() {
    QJsonArray roles = backend.table(QStringLiteral("rider_roles"));
    roles.append(QJsonObject{{"rider_id", kManager}, {"role", "admin"}, {"scope_type", "league"}});
    backend.setTable(QStringLiteral("rider_roles"), roles);
  }
  // Reads through the catalogue, so a second call may be answered from kept facts. The result is
  // dereferenced unchecked and relies on the row that SetUp adds.
  RouteFacts route() {
    const std::optional<RouteFacts> f = run(RouteCatalogue::instance().facts(kRoute));
    return *f;
  }
  // Builds an evenly spaced, steadily climbing ride from km 0 at 12.4 m to km 10.04 at 87.5 m. It
  // needs at least two points, since the spacing divides by points - 1.
  static QJsonObject rideFile(int points) {
    QJsonArray rows;
    // The end values are deliberately uneven so that rounding shows: 10.04 reads as 10.0 km, and
    // 12.4 to 87.5 m reads as 12–88 m. Starting each product with a decimal keeps the division
    // from being a whole-number one.
    for (int i = 0; i < points; ++i) rows.append(QJsonArray{10.04 * i / (points - 1), 12.4 + 75.1 * i / (points - 1)});
    return {{"profile", rows}};
  }
};

// Follows one upload from the click to the stored ride. The facts are read before the upload on
// purpose, so the last part can tell a fresh read from a kept one.
TEST_F(StageProfileViewTest, AnAdminStoresARideAndEveryViewReadsItAfterwards) {
  makeManagerAdmin();
  signInAs("manager@demo.qorvane.test");
  const RouteFacts before = route();  // kept by the catalogue from here on
  ASSERT_FALSE(before.hasRecordedProfile());
  ScriptedAdminApi api;
  api.picked = rideFile(300);
  int reloads = 0;
  auto* card = place(new RouteProfileAdminCard(before, api, [&] { ++reloads; }));
  // A route with no recorded profile has nothing to clear, so the card offers no such button.
  EXPECT_EQ(find(card, QStringLiteral("route-profile-clear")), nullptr);
  // The spy has to exist before the click, or a signal sent early would be missed.
  QSignalSpy settled(card, &RouteProfileAdminCard::settled);
  click(QStringLiteral("route-profile-upload"));
  // Waits until the dialog has fully appeared, not merely been created, before its labels are read
  // and its button is pressed.
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr && dialog()->shown() >= 1.0; }));
  QStringList shownTexts;
  for (const QLabel* l : dialog()->findChildren<QLabel*>()) shownTexts << l->text();
  EXPECT_TRUE(shownTexts.contains(QStringLiteral("Store this ride for Volcano Circuit?")));
  EXPECT_TRUE(std::any_of(shownTexts.begin(), shownTexts.end(), [](const QString& t) {
    return t.startsWith(QStringLiteral("300 points over 10.0 km, 12–88 m."));
  }));
  answerDialog(QStringLiteral("route-profile-confirm"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_EQ(card->message(), QStringLiteral("Stored: Volcano Circuit now shows the recorded ride."));
  EXPECT_FALSE(card->error());
  // The reload callback runs once for a stored ride; the refused upload in the next test expects
  // it not to run at all.
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_admin_set_route_profile")).size(), 1);
  // The catalogue forgot its kept facts: the next read shows the stored ride.
  const RouteFacts after = route();
  EXPECT_TRUE(after.hasRecordedProfile());
  EXPECT_EQ(after.profilePoints()->size(), 300);
  EXPECT_FALSE(buildStageProfile(after, 2).approximate);
}

// The role is not granted here, yet the card still offers the upload and sends it after the
// confirmation. The refusal comes from the backend, and the card puts its own sentence in front of
// the reason.
TEST_F(StageProfileViewTest, ANonAdminIsRefusedByTheBackendAndTheCardSaysSo) {
  signInAs("manager@demo.qorvane.test");
  ScriptedAdminApi api;
  api.picked = rideFile(40);
  int reloads = 0;
  auto* card = place(new RouteProfileAdminCard(route(), api, [&] { ++reloads; }));
  QSignalSpy settled(card, &RouteProfileAdminCard::settled);
  click(QStringLiteral("route-profile-upload"));
  answerDialog(QStringLiteral("route-profile-confirm"));
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  EXPECT_TRUE(card->error());
  EXPECT_TRUE(card->message()->startsWith(QStringLiteral("The profile was not saved. ")));
  EXPECT_EQ(reloads, 0);
  // The button has to come back after a failure so that the user can try again without reopening
  // the page.
  EXPECT_TRUE(find<QPushButton>(card, QStringLiteral("route-profile-upload"))->isEnabled());
  EXPECT_FALSE(route().hasRecordedProfile());
}

// Covers both places where a file can be turned down: the pick itself throws, or the pick succeeds
// and its content is rejected. No confirmation is answered in either case, so the card has to
// settle without one.
TEST_F(StageProfileViewTest, RefusedFilesShowTheirLineAndSendNothing) {
  struct Case {
    const char* name;
    std::optional<QJsonValue> picked;
    std::optional<QString> pickRefusal;
    QString message;
  };
  QJsonArray backward;
  // Runs from km 20.0 down to km 0.05, so the second point, at 19.95, already breaks the order.
  // The ride has 400 points as well, and the message expected is still the one about the order.
  for (int i = 400; i > 0; --i) backward.append(QJsonArray{i * 0.05, 100});
  const QList<Case> cases{
      {"backward ride of more than 300 points",
       QJsonValue(QJsonObject{{"profile", backward}}),
       {},
       QStringLiteral("The km values must increase.")},
      {"not JSON", {}, QStringLiteral("That file is not valid JSON."), QStringLiteral("That file is not valid JSON.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedAdminApi api;
    api.picked = c.picked;
    api.pickRefusal = c.pickRefusal;
    auto* card = place(new RouteProfileAdminCard(route(), api, [] {}));
    QSignalSpy settled(card, &RouteProfileAdminCard::settled);
    click(QStringLiteral("route-profile-upload"));
    ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
    EXPECT_EQ(card->message(), c.message);
    EXPECT_TRUE(card->error());
    EXPECT_TRUE(api.saved.isEmpty());
    // Removed before the next case places its own card, because the upload button is looked up by
    // a key that both cards would share.
    delete card;
  }
  // The saved list would stay empty after a refused save too, so it is the request log that shows
  // nothing was sent.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_admin_set_route_profile")).isEmpty());
}

// Each refusal has its own sentence, so the tests catch the exception and compare its message; the
// failure line after each call is reached only when nothing was thrown.
TEST(RideFileTest, ReadsJsonAndRefusesWhatIsNot) {
  QTemporaryFile png;
  ASSERT_TRUE(png.open());
  png.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
  // The reader opens the file by name, so bytes still held in this object's write buffer would be
  // missing from what it sees.
  png.flush();
  try {
    readRideFile(png.fileName());
    ADD_FAILURE() << "a PNG was read as JSON";
  } catch (const ProfileFormatError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("That file is not valid JSON."));
  }
  QTemporaryFile huge;
  ASSERT_TRUE(huge.open());
  // One byte over the limit, made by resizing instead of writing. Such a file is not valid JSON
  // either, so the message about its size shows that the limit is judged before the content is
  // parsed.
  ASSERT_TRUE(huge.resize(kMaxRideFileBytes + 1));
  try {
    readRideFile(huge.fileName());
    ADD_FAILURE() << "an oversized file was read";
  } catch (const ProfileFormatError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("That file is too large for a recorded ride."));
  }
  try {
    readRideFile(QStringLiteral("/nonexistent/ride.json"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const ProfileFormatError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("That file could not be read."));
  }
  QTemporaryFile good;
  ASSERT_TRUE(good.open());
  good.write(R"({"profile": [[0, 1], [5, 2]]})");
  good.flush();
  EXPECT_TRUE(readRideFile(good.fileName())->isObject());
}

// The ride file is picked through the house's awaited picker (no nested
// event loop), offering JSON files; a cancel reads as no file.
TEST(RideFileTest, IsPickedThroughTheAwaitedPicker) {
  ScriptedFileDialogs dialogs;
  // The scripted dialogs are a local object, so the pointer set here is taken back at the end of
  // the test, before that object goes away.
  setFileDialogsForTesting(&dialogs);
  QTemporaryFile good;
  ASSERT_TRUE(good.open());
  good.write(R"({"profile": [[0, 1], [5, 2]]})");
  good.flush();
  dialogs.enqueue(good.fileName());
  // The real api is used, as the scripted one answers without opening a dialog.
  RouteProfileAdminApi api;
  const std::optional<QJsonValue> picked = test::run(api.pickJson());
  ASSERT_TRUE(picked.has_value());
  EXPECT_TRUE(picked->isObject());
  ASSERT_EQ(dialogs.requests().size(), 1);
  EXPECT_EQ(dialogs.requests().first().options.title, QStringLiteral("Recorded ride"));
  EXPECT_TRUE(dialogs.requests().first().options.nameFilters.join(u' ').contains(QStringLiteral("*.json")));
  EXPECT_EQ(test::run(api.pickJson()), std::nullopt);  // nothing left: the user cancelled
  setFileDialogsForTesting(nullptr);
}

// A usable address needs an http-style scheme, in either letter case: another scheme, no scheme
// and no text are each turned down. The labels share one number format that drops trailing zeros,
// so 2.0 becomes 2, while 0.33 keeps both decimals.
TEST(RouteLinkOutTest, AddressesAndSegmentNumbers) {
  struct Case {
    std::optional<QString> text;
    bool usable;
  };
  for (const Case& c : {Case{QStringLiteral("https://zwiftinsider.com/route/volcano-circuit/"), true},
                        Case{QStringLiteral("HTTPS://whatsonzwift.com/world/watopia"), true},
                        Case{QStringLiteral("ftp://example.com/route"), false},
                        Case{QStringLiteral("zwiftinsider.com/route"), false}, Case{std::nullopt, false}})
    EXPECT_EQ(RouteLinkOut::parse(c.text).has_value(), c.usable) << c.text.value_or("none").toStdString();
  EXPECT_EQ(keySegmentLabel({QStringLiteral("Hilly KOM"), 0.9, 5.5}), QStringLiteral("Hilly KOM — 0.9 km · 5.5%"));
  EXPECT_EQ(keySegmentLabel({QStringLiteral("Sprint Reverse"), 0.33, 0}),
            QStringLiteral("Sprint Reverse — 0.33 km · 0%"));
  // Rounds to zero, and the minus sign has to go with it, or the label would read -0. The next
  // line shows that a value surviving the rounding keeps its sign.
  EXPECT_EQ(segmentNumber(-0.001), QStringLiteral("0"));
  EXPECT_EQ(segmentNumber(-0.1), QStringLiteral("-0.1"));
  EXPECT_EQ(segmentNumber(2.0), QStringLiteral("2"));
  EXPECT_EQ(segmentNumber(12.2), QStringLiteral("12.2"));
}

// The points and the facts fold, closed at first; what the user opens is
// remembered for the next visit.
TEST_F(StageProfileViewTest, TheOverviewShowsTheProfileOrItsPlaceholder) {
  DisclosureMemory::instance().resetForTesting();
  Stage stage;
  stage.id = QStringLiteral("s1");
  stage.laps = 3;
  stage.routeName = QStringLiteral("Volcano Circuit");
  stage.world = QStringLiteral("Watopia");
  stage.stageType = QStringLiteral("hilly");
  stage.routeType = RouteType::puncheur;  // of the stage's built-in route
  // A copy of the catalogue's facts, so the link and the segment added below stay within this
  // test.
  RouteFacts facts = route();
  facts.ziUrl = QStringLiteral("https://zwiftinsider.com/route/volcano-circuit/");
  // One climb from km 2 to km 3 of a 10 km lap. Three laps repeat it at km 2, 12 and 22, which is
  // where the subtitle's three KOMs come from.
  facts.segments = {RouteSegment{.ord = 1,
                                 .fromKm = 2,
                                 .toKm = 3,
                                 .name = QStringLiteral("Volcano KOM"),
                                 .type = QStringLiteral("climb"),
                                 .climbType = QStringLiteral("2"),
                                 .avgIncline = 4.5}};
  const auto section = [](QWidget* view, const char* key) {
    return find<QorCollapsibleSection>(view, QString::fromLatin1(key));
  };
  // Clicks the real header, so the section opens and stores its state the way it does for a user,
  // then lets the layout settle before the rows are read.
  const auto toggle = [&](QWidget* view, const char* key) {
    QAbstractButton* header = section(view, key)->header();
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    settle();
  };
  QWidget* view = place(makeStageProfileView({stage, facts}));
  EXPECT_NE(find(view, QStringLiteral("stage-profile-approximate")), nullptr);
  EXPECT_NE(find(view, QStringLiteral("stage-profile-approximate-note")), nullptr);
  EXPECT_NE(find(view, QStringLiteral("stage-route-link-out")), nullptr);
  // Only one of the two guide addresses was filled in, so only its link may appear.
  EXPECT_EQ(find(view, QStringLiteral("stage-route-link-out-woz")), nullptr);
  // Stops the test here if a section is missing, since the lines below use both pointers
  // unchecked.
  ASSERT_TRUE(section(view, "stage-overview-points") && section(view, "stage-overview-facts"));
  EXPECT_EQ(section(view, "stage-overview-points")->options().title, "Where the points are");
  EXPECT_EQ(section(view, "stage-overview-points")->options().subtitle, "3 KOMs · the first at km 2");
  EXPECT_EQ(section(view, "stage-overview-facts")->options().title, "Route facts");
  EXPECT_EQ(section(view, "stage-overview-facts")->options().subtitle, "30.0 km · 180 m · 3 laps · flat finish");
  EXPECT_FALSE(section(view, "stage-overview-points")->isOpen());
  EXPECT_FALSE(section(view, "stage-overview-facts")->isOpen());

  toggle(view, "stage-overview-points");
  toggle(view, "stage-overview-facts");
  // The climb's second pass: km 2 of the lap plus one lap of 10 km.
  EXPECT_NE(find(view, QStringLiteral("stage-segment-kom-12.0")), nullptr);
  EXPECT_EQ(find<QLabel>(view, QStringLiteral("stage-fact-laps"))->text(), QStringLiteral("3"));
  EXPECT_EQ(find<QLabel>(view, QStringLiteral("stage-fact-line-route-value"))->text(), "Volcano Circuit · Watopia");
  // The first word comes from the route's climbing, 60 m over 10 km, and the second from the
  // stage's built-in route type. The stage type, hilly, shows up only in the line below.
  EXPECT_EQ(find<QLabel>(view, QStringLiteral("stage-fact-line-parcours-value"))->text(), "Flat · Puncheur");
  EXPECT_EQ(find<QLabel>(view, QStringLiteral("stage-fact-line-best-for-value"))->text(), "Puncher / Classics");
  toggle(view, "stage-overview-points");  // closed again
  // The second argument is the opposite of the expected answer in both checks, so a call that
  // merely handed it back would fail.
  EXPECT_FALSE(DisclosureMemory::instance().isOpen(QStringLiteral("stage.overview.points"), true));
  EXPECT_TRUE(DisclosureMemory::instance().isOpen(QStringLiteral("stage.overview.facts"), false));
  // The next view uses the same widget keys, so this one has to be gone before lookups start
  // again. The remembered section states outlive it.
  delete view;

  // The next visit, without a profile: the facts open as left, no points section, no parcours.
  stage.routeType.reset();
  QWidget* none = place(makeStageProfileView({stage, std::nullopt}));
  EXPECT_NE(find(none, QStringLiteral("stage-profile-none")), nullptr);
  EXPECT_FALSE(section(none, "stage-overview-points"));
  EXPECT_TRUE(section(none, "stage-overview-facts")->isOpen());
  // The distance comes from the route facts, so a dash takes its place without them, even though
  // the stage still has its laps.
  EXPECT_EQ(find<QLabel>(none, QStringLiteral("stage-fact-distance"))->text(), QStringLiteral("—"));
  EXPECT_FALSE(find(none, QStringLiteral("stage-fact-line-parcours")));
}

// The stage type is matched whatever its letter case, as the capital in Hilly shows, and a type
// without a label of its own gives a dash.
TEST(StageProfileTextsTest, BestForAndParcours) {
  const QList<std::pair<const char*, const char*>> bestFor{{"flat", "Sprinter"},
                                                           {"Hilly", "Puncher / Classics"},
                                                           {"mountainous", "Climber"},
                                                           {"time_trial", "Time-trialist"},
                                                           {"team_time_trial", "Time-trialist (team)"},
                                                           {"gravel", "—"}};
  for (const auto& [type, label] : bestFor) EXPECT_EQ(bestForLabel(QString::fromLatin1(type)), label) << type;
  const QList<std::pair<RouteType, const char*>> parcours{{RouteType::flat, "Flat"},
                                                          {RouteType::hilly, "Hilly"},
                                                          {RouteType::mountain, "Mountain"},
                                                          {RouteType::puncheur, "Puncheur"},
                                                          {RouteType::rouleur, "Rouleur"}};
  for (const auto& [type, label] : parcours) EXPECT_EQ(parcoursLabel(type), label) << int(type);
}

// The parcours names the type of the stage's built-in route, whatever the
// catalogue's climbing would suggest; the route card falls back to the
// built-in route's guide page.
TEST_F(StageProfileViewTest, TheParcoursAndTheRouteLinkComeFromTheStagesBuiltInRoute) {
  DisclosureMemory::instance().resetForTesting();
  // Set before any view is built, so each one comes up with its facts already open and no click is
  // needed.
  DisclosureMemory::instance().setOpen(QStringLiteral("stage.overview.facts"), true);
  // The four cases pair the two sources of the line: both present are joined by a dot, one alone
  // stands by itself, and with neither the line is left out.
  const struct {
    std::optional<RouteType> type;
    bool withFacts;
    const char* parcours;  // empty: no line
  } cases[] = {
      {RouteType::mountain, true, "Flat · Mountain"},  // 6 m/km reads as flat; the built-in route says mountain
      {RouteType::rouleur, false, "Rouleur"},
      {std::nullopt, true, "Flat"},
      {std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    Stage stage;
    stage.id = QStringLiteral("s1");
    stage.routeType = c.type;
    stage.routeUrl = QStringLiteral("https://zwiftinsider.com/route/volcano-circuit/");
    std::optional<RouteFacts> facts;
    if (c.withFacts) facts = route();
    QWidget* view = place(makeStageProfileView({stage, facts}));
    auto* line = find<QLabel>(view, QStringLiteral("stage-fact-line-parcours-value"));
    // Looks at the first character: an empty string begins with its terminator, which counts as
    // false and selects the branch that expects no line.
    if (*c.parcours) {
      ASSERT_TRUE(line) << c.parcours;
      EXPECT_EQ(line->text(), c.parcours);
    } else {
      EXPECT_FALSE(line);
    }
    EXPECT_NE(find(view, QStringLiteral("stage-route-link-out")), nullptr)
        << "the stage's own route-guide link when the catalogue has none";
    delete view;
  }
}

}  // namespace
}  // namespace qor::test
