/*
 * Reads trophies through TrophyApi from a fake backend and checks both the records that come back
 * and the widgets that draw them. Control runs from the rows a test puts in the backend, through
 * the API, to Trophy records, and from there to the cabinet, the strip or the loader, whose parts
 * are found by object name in a real window. The fixture signs a user in and opens the window
 * before a test, and lets late replies land before it closes the window. Widgets are deleted
 * before the next one is placed, because they share those object names.
 */
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/honours/views/rider_trophies.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/ui/layout/layout_builder.h"
#include "tests/app/features/view_window_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

// Builds one row as the rider read answers it: a first-placed league medal won with the given
// team. A null role leaves the key out rather than storing a null. The award key is made from the
// id, so "w1" gives "league:stage:w1".
QJsonObject trophyRow(const QString& id, const QString& title, const char* role, const char* team = "Harbour Flyers",
                      QJsonObject more = {}) {
  QJsonObject row{{"id", id},          {"title", title},        {"category", "league"},
                  {"placement", 1},    {"form", "medal"},        {"award_key", QString(QStringLiteral("league:stage:") + id)},
                  {"team_id", "team"}, {"team_name", team},     {"team_tag", "HBF"},
                  {"season", "Season 3"}};
  if (role) row.insert(QStringLiteral("role"), QString::fromLatin1(role));
  // Goes last, because insert replaces a key that is already there: {"form", "cup"} in the extra
  // fields turns the default medal into a cup.
  for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), *it);
  return row;
}

class TrophyReadsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The account has to exist before the sign-in below can succeed, and the window opens only
    // once the session is there.
    backend.addUser(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass"));
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("fan@example.test"),
                                                             QStringLiteral("secret-pass")));
    openWindow({900, 700});
  }
  void TearDown() override {
    // Faults and stalled replies are cleared first, so that settle() can finish what is still
    // under way while the window exists. Closing the window earlier would let a late reply arrive
    // after its widgets are gone.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
};

// A long-lived club's cabinet is read whole, past the server's row cap,
// in pages that end on the row id so that none is skipped or repeated.
TEST_F(TrophyReadsTest, ATeamsTrophiesAreReadInPagesPastTheRowCap) {
  QJsonArray rows;
  // The ids run from t0000 to t1202, padded to four digits so that text order is also number
  // order. All rows share both dates, so the id alone tells them apart when the pages are cut.
  for (int i = 0; i < 1203; ++i)
    rows.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i, 4, 10, QChar(u'0'))},
                            {"team_id", "team"},
                            {"title", QStringLiteral("Trophy %1").arg(i)},
                            {"achieved_at", "2025-01-01"},
                            {"created_at", "2025-01-01T10:00:00Z"}});
  // Another team's row: a read that did not filter by team would bring 1204 trophies.
  rows.append(QJsonObject{{"id", "other"}, {"team_id", "elsewhere"}, {"title", "Not ours"}, {"achieved_at", "2025-01-01"},
                          {"created_at", "2025-01-01T10:00:00Z"}});
  backend.setTable(QStringLiteral("team_trophies"), rows);
  backend.rest().setMaxRows(1000);
  const QList<Trophy> trophies = run(TrophyApi::instance().forTeam(QStringLiteral("team")), &clock);
  EXPECT_EQ(trophies.size(), 1203);
  QSet<QString> ids;
  // The size alone would miss one row read twice while another is skipped. Gathering the ids in a
  // set shows it, since a repeat makes the set smaller than the list.
  for (const Trophy& t : trophies) ids.insert(t.id);
  EXPECT_EQ(ids.size(), 1203);
  // At 1000 rows an answer, 1203 rows take at least two requests.
  EXPECT_GE(backend.requestsTo(QStringLiteral("/rest/v1/team_trophies")).size(), 2);
}

TEST_F(TrophyReadsTest, RiderReadsFailWholeOnABadRowAndRiderRowsReadLeniently) {
  // The first row is good and the second has a number for its title. The read must throw rather
  // than return the good row alone.
  backend.setRpcResult(QStringLiteral("fn_rider_trophies"),
                       QJsonArray{trophyRow("a", "Stage 1", "winner"), QJsonObject{{"id", "b"}, {"title", 5}}});
  EXPECT_THROW(run(TrophyApi::instance().forRider(QStringLiteral("r")), &clock), RecordFormatError);
  // A null answer is no bad row: it reads as a rider without trophies.
  backend.setRpcResult(QStringLiteral("fn_rider_trophies"), QJsonValue::Null);
  EXPECT_TRUE(run(TrophyApi::instance().forRider(QStringLiteral("r")), &clock).isEmpty());
  EXPECT_EQ(backend.lastRequest().body, QByteArray(R"({"p_rider":"r"})"));

  // A row that is no object fails the read: a shorter list would pass for the whole.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"),
                       QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "Ann"}}, QJsonValue(3)});
  EXPECT_THROW(run(TrophyApi::instance().riders(QStringLiteral("t")), &clock), RecordFormatError);
  // Missing details are filled in here instead of failing the read. The name is trimmed, a blank
  // name becomes "Rider", a missing id becomes an empty string, and the unknown role "captain"
  // counts as member.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"),
                       QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "  Ann  "}, {"role", "winner"}},
                                  QJsonObject{{"name", "   "}, {"role", "captain"}}});
  const QList<TrophyRider> riders = run(TrophyApi::instance().riders(QStringLiteral("t")), &clock);
  ASSERT_EQ(riders.size(), 2);
  EXPECT_EQ(riders[0], (TrophyRider{QStringLiteral("r1"), QStringLiteral("Ann"), TrophyRole::winner}));
  EXPECT_EQ(riders[1], (TrophyRider{QString(), QStringLiteral("Rider"), TrophyRole::member}));
}

TEST_F(TrophyReadsTest, TheCabinetSplitsWinsFromTeamHonoursAndEngravesTheRider) {
  // Two wins, one team honour and one withdrawn honour, so that each way a trophy can go through
  // the cabinet is taken once.
  QList<Trophy> trophies{Trophy::fromRow(trophyRow("w1", "Stage 1", "winner")),
                         Trophy::fromRow(trophyRow("w2", "Stage 2", "winner")),
                         Trophy::fromRow(trophyRow("m1", "Autumn champions", "member", "Harbour Flyers",
                                                   {{"form", "cup"}, {"award_key", "league:division:1"}})),
                         Trophy::fromRow(trophyRow("x1", "Withdrawn", "member", "Harbour Flyers",
                                                   {{"retracted_at", "2025-01-01T00:00:00Z"}}))};
  // A name set beforehand shows that the cabinet writes the rider's name on the wins only and
  // leaves an honour's own names alone.
  trophies[2].names = {QStringLiteral("Kept")};
  auto* cabinet = place(new RiderTrophyCabinet(trophies, QStringLiteral("  Ann  ")));
  settle();
  ASSERT_EQ(cabinet->won().size(), 2);
  for (const Trophy& t : cabinet->won()) EXPECT_EQ(t.names, QStringList{QStringLiteral("Ann")});
  ASSERT_EQ(cabinet->honours().size(), 1);  // the withdrawn honour is gone
  EXPECT_EQ(cabinet->honours().first().names, QStringList{QStringLiteral("Kept")});
  EXPECT_NE(shown(QStringLiteral("rider-trophy-cabinet")), nullptr);
  EXPECT_NE(shown(QStringLiteral("honour-pin-m1")), nullptr);
  // The row's role is member, so "Winner" here speaks of the team's first place and not of the
  // rider.
  EXPECT_EQ(shown(QStringLiteral("honour-pin-m1"))->accessibleName(),
            QStringLiteral("Autumn champions, Winner, Harbour Flyers, Season 3"));
  // Must go before the next cabinet is placed, or the check below that no "rider-trophy-cabinet"
  // is shown would find this one.
  delete cabinet;

  // Team honours alone: no cabinet, the caption comes first.
  auto* honoursOnly = place(new RiderTrophyCabinet({trophies[2]}));
  settle();
  EXPECT_EQ(shown(QStringLiteral("rider-trophy-cabinet")), nullptr);
  EXPECT_NE(shown(QStringLiteral("rider-team-honours")), nullptr);
  delete honoursOnly;

  // The only trophy is withdrawn, so the list is not empty but the view must be.
  auto* empty = place(new RiderTrophyCabinet({trophies[3]}));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("rider-trophies-empty")),
            QStringLiteral("No trophies yet. Their wins and the team honours they race for show here."));
  delete empty;
}

TEST_F(TrophyReadsTest, TheStripSummarisesStacksAndHonours) {
  QList<Trophy> trophies;
  for (int i = 0; i < 6; ++i)  // six stacks: each its own season
    trophies << Trophy::fromRow(trophyRow(QStringLiteral("w%1").arg(i), QStringLiteral("Stage %1").arg(i), "winner",
                                          "Harbour Flyers", {{"season", QStringLiteral("Season %1").arg(i)}}));
  for (int i = 0; i < 3; ++i)
    trophies << Trophy::fromRow(trophyRow(QStringLiteral("m%1").arg(i), QStringLiteral("Honour %1").arg(i), "member"));
  auto* strip = place(new RiderTrophyStrip(trophies));
  settle();
  // Six stacks with two left over means that four are drawn. The three honours are not part of
  // this number; they have their own label.
  EXPECT_EQ(textOf(QStringLiteral("rider-trophies-more")), QStringLiteral("+2"));
  EXPECT_EQ(shown(QStringLiteral("rider-trophies-honours"))->accessibleName(), QStringLiteral("+ 3 team honours"));
  // Checks the singular, and that the text can come without the leading plus sign.
  EXPECT_EQ(RiderTrophyStrip::honoursText(1, false), QStringLiteral("1 team honour"));
  click(QStringLiteral("rider-trophies-all"));
  settle();
  // Asserted, not just expected, because the next line goes through the pointer.
  ASSERT_NE(topLayer(), nullptr);
  EXPECT_NE(topLayer()->findChild<RiderTrophyCabinet*>(), nullptr);
  delete strip;
}

// The demo rider's honours as the local backend answers them: his own wins
// with both of his clubs, the team honours he raced for (a withdrawn one
// included, which no cabinet shows), each with the team it was won with.
TEST_F(TrophyReadsTest, TheDemoRidersHonoursComeWithTheirTeams) {
  loadDemoLeague();
  signInAs("rider@demo.qorvane.test");
  const QList<Trophy> all = run(TrophyApi::instance().forRider(QStringLiteral("60000000-0000-4000-8000-000000000002")), &clock);
  QStringList won;
  QSet<QString> teams;
  bool withdrawn = false;
  // One pass collects the rider's own wins, the teams and whether a withdrawn trophy came along,
  // and checks that each trophy brings a card design.
  for (const Trophy& t : all) {
    if (t.isWinner()) won << t.title;
    if (t.teamName) teams.insert(*t.teamName);
    withdrawn = withdrawn || t.retracted;
    EXPECT_TRUE(t.cardDesign.has_value()) << t.title.toStdString();
  }
  // Sorted so that the comparison does not hang on the order of the answer; the expected list is
  // in alphabetical order.
  won.sort();
  EXPECT_EQ(won, (QStringList{"Alpe du Zwift stage win", "Mountains jersey", "Round 1 podium", "Stage 2 win"}));
  EXPECT_EQ(teams, (QSet<QString>{"Harbour Flyers", "Coastline Velo"}));
  EXPECT_TRUE(withdrawn);
  // The read returns the withdrawn trophy, and cabinetOrder leaves it out, so the ordered list has
  // to be shorter.
  EXPECT_LT(cabinetOrder(all).size(), all.size());
  // The answer maps a trophy id to the names of its winners. The trophy looked up here is the one
  // whose riders are read next: one winner's name, but two riders.
  const auto winners = run(TrophyApi::instance().winners(QStringLiteral("30000000-0000-4000-8000-000000000003")), &clock);
  EXPECT_EQ(winners.value(QStringLiteral("3c000000-0000-4000-8000-000000000002")), QStringList{QStringLiteral("Mila Fontaine")});
  const QList<TrophyRider> riders = run(TrophyApi::instance().riders(QStringLiteral("3c000000-0000-4000-8000-000000000002")), &clock);
  ASSERT_EQ(riders.size(), 2);
  leaveDemoLeague();
}

// The rider's cabinet and strip as the app draws them, to look at.
TEST_F(TrophyReadsTest, RendersTheRiderCabinetAndStrip) {
  QList<Trophy> trophies;
  const char* forms[] = {"cup", "medal", "jersey", "shield"};
  // The remainders mix forms, places and teams. For i = 4 the row is "Stage 5 win", a cup in
  // second place for Harbour Flyers on #1565C0.
  for (int i = 0; i < 6; ++i)
    trophies << Trophy::fromRow(trophyRow(QStringLiteral("w%1").arg(i), QStringLiteral("Stage %1 win").arg(i + 1), "winner",
                                          i % 2 ? "Coastline Velo" : "Harbour Flyers",
                                          {{"form", forms[i % 4]}, {"placement", i % 3 + 1}, {"season", QStringLiteral("Season %1").arg(i)},
                                           {"card_design", QJsonObject{{"colors", QJsonObject{{"primary", i % 2 ? "#00838F" : "#1565C0"}}}}}}));
  for (int i = 0; i < 3; ++i)
    trophies << Trophy::fromRow(trophyRow(QStringLiteral("m%1").arg(i), QStringLiteral("Team honour %1").arg(i), "member",
                                          "Harbour Flyers", {{"form", "cup"}, {"award_key", "league:division:x"}}));
  QWidget* page = new QWidget;
  ui::Column{ui::padding(16), ui::gap(16), new RiderTrophyStrip(trophies), new RiderTrophyCabinet(trophies, QStringLiteral("Tomas Reyes")),
             ui::Stretch{}}
      .into(page);
  place(page);
  for (const bool light : {false, true}) {
    // The palette is switched before the notice goes out, so that widgets which repaint on the
    // notice pick up the new colours.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      // The layout has to come to rest at the new width before the picture is taken and the labels
      // are measured.
      settle();
      grabAsShown(QStringLiteral("rider_trophies_%1_%2").arg(width).arg(light ? "light" : "dark"));
      for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && qobject_cast<QLabel*>(w)) {
          // Compares the label's right edge, in window coordinates, with the window's width. A
          // label 200 wide that starts at 420 would end at 620 and fail in the 600 wide window.
          EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << w->objectName().toStdString();
        }
    }
  }
  // The palette is set through a static call and outlives this page, so dark is put back for the
  // tests that follow.
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
  delete page;
}

// A loader that is given another rider shows that rider's answer only,
// even when the first rider's answer comes later.
TEST_F(TrophyReadsTest, TheLoaderDropsTheLastRidersLateAnswer) {
  // The reply's id carries the rider that was asked for, such as "of-ann", so the data shows whose
  // answer the loader kept.
  backend.onRpc(QStringLiteral("fn_rider_trophies"), [](const QJsonObject& args, const FakeRequest&) {
    const QString rider = args.value(QStringLiteral("p_rider")).toString();
    return FakeReply::json(QJsonArray{trophyRow(QString(QStringLiteral("of-") + rider), QStringLiteral("Stage 1"), "winner")});
  });
  // Holds back one reply only. Ann's request uses it up, and Bo's is answered at once.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_trophies"), 1);
  auto* loader = place(new RiderTrophiesLoader(QStringLiteral("ann"), false));
  // Ann's request has to reach the backend before the rider changes; otherwise the held reply
  // could be Bo's, and no late answer would be tested.
  ASSERT_TRUE(waitFor([this] { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_rider_trophies")).size() == 1; }));
  loader->setRiderId(QStringLiteral("bo"));
  ASSERT_TRUE(waitFor([loader] { return !loader->loadRunning() && loader->data(); }));
  backend.releaseStalled();  // ann's answer lands last
  settle();
  // Gives work that waits on the test clock a chance to run, so that a late overwrite would show
  // before the data is checked.
  clock.advance(std::chrono::seconds(1));
  settle();
  ASSERT_TRUE(loader->data().has_value());
  ASSERT_EQ(loader->data()->size(), 1);
  EXPECT_EQ(loader->data()->first().id, QStringLiteral("of-bo"));

  // Stays in force until TearDown clears it, so the compact loader further down meets the same
  // failure.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_trophies"), 500);
  loader->setRiderId(QStringLiteral("cy"));
  ASSERT_TRUE(waitFor([loader] { return !loader->loadRunning(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("rider-trophies-error")), QStringLiteral("Could not load the trophies."));
  delete loader;

  // The compact strip shows nothing at all on a failure.
  auto* compact = place(new RiderTrophiesLoader(QStringLiteral("cy"), true));
  ASSERT_TRUE(waitFor([compact] { return !compact->loadRunning(); }));
  settle();
  EXPECT_FALSE(compact->isVisible());
  EXPECT_EQ(shown(QStringLiteral("rider-trophy-strip")), nullptr);
  delete compact;
}

}  // namespace
}  // namespace qor::test
