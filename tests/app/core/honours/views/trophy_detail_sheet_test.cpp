/*
 * Opens the trophy detail sheet in a test window against a fake backend and checks what it shows
 * for awards and for the team's own items, and how its riders read moves between none, pending,
 * loaded and failed. Opening the sheet for an award starts that read, so a test sets the backend's
 * answer or fault before it calls open(). Parts of the sheet are looked up by name in the window,
 * so tests that show several sheets close one before opening the next. Animations run on the
 * fixture's clock, which tests step by hand, while answers are awaited with waitFor().
 */
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/views/trophy_detail_sheet.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

// The default id "t-1" is the one the request body check expects to see sent.
Trophy trophy(QJsonObject row) {
  if (!row.contains(QStringLiteral("id"))) row.insert(QStringLiteral("id"), QStringLiteral("t-1"));
  return Trophy::fromRow(row);
}

// A ZRL award with every optional fact filled in, so each fact row has something to show.
Trophy zrlPodium() {
  return trophy({{"title", "Round 1 podium"}, {"category", "zrl"}, {"placement", 2}, {"form", "medal"},
                 {"award_key", "zrl:round:1"}, {"season", "Season 3"}, {"team_name", "Harbour Flyers"},
                 {"achieved_at", "2025-03-07T18:00:00Z"}, {"note", "Category B · 212 pts"}});
}

class TrophyDetailSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Motion is switched on explicitly, so the shine does not depend on the settings of the
    // machine that runs the tests.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    backend.addUser(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass"));
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass")));
    openWindow({900, 900});
  }
  void TearDown() override {
    // Faults are cleared and held replies let go while the window still stands, so a late answer
    // can land before the widgets are gone. The motion override outlives a single test and is
    // therefore reset as well.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Closes the topmost sheet and lets it leave.
  void closeSheet() {
    // Leaving takes time on the fixture's clock, which does not move by itself. Without the 500 ms
    // step the old sheet could still be there when the next one is looked up.
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }
  // Returns null when no layer is up or the top one holds no trophy sheet, hence the ASSERT_NE in
  // the callers. The pointer is borrowed from the layer and must not be used after closeSheet().
  TrophyDetailSheet* open(const Trophy& t) {
    TrophyDetailSheet::show(window.get(), TrophyApi::instance(), QColor(0x15, 0x65, 0xC0), t);
    settle();
    return topLayer() ? topLayer()->findChild<TrophyDetailSheet*>() : nullptr;
  }
};

TEST_F(TrophyDetailSheetTest, AnAwardReadsItsRidersAndGroupsThem) {
  // The three rows cover the grouping and the name fallback: r1 is a winner, r2 has no role and
  // counts as a member, and r3 has no name and reads as "Rider".
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"),
                       QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "Mara Lind"}, {"role", "winner"}},
                                  QJsonObject{{"rider_id", "r2"}, {"name", "Ben Ivanova"}},
                                  QJsonObject{{"rider_id", "r3"}, {"role", "member"}}});
  auto* sheet = open(zrlPodium());
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_trophy_riders")).last().body, QByteArray(R"({"p_trophy":"t-1"})"));
  EXPECT_NE(shown(QStringLiteral("trophy-won-by")), nullptr);
  EXPECT_NE(shown(QStringLiteral("trophy-won-with")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-rider-r1"))->accessibleName(), QStringLiteral("Mara Lind"));
  EXPECT_EQ(shown(QStringLiteral("trophy-rider-r3"))->accessibleName(), QStringLiteral("Rider"));
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-placement"))->accessibleName(), QStringLiteral("2nd place"));
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-category"))->accessibleName(), QStringLiteral("ZRL"));
  EXPECT_EQ(textOf(QStringLiteral("trophy-fact-team")), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(textOf(QStringLiteral("trophy-fact-date")), QStringLiteral("Mar 7, 2025"));
  EXPECT_EQ(textOf(QStringLiteral("trophy-detail-provenance")),
            QStringLiteral("Awarded automatically by the league from the team's ZRL result."));
  EXPECT_NE(shown(QStringLiteral("trophy-engraving")), nullptr);

  // Only members recorded: "WON WITH" alone; none recorded: the plain line.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray{QJsonObject{{"rider_id", "r2"}, {"name", "Ben"}}});
  // The same sheet reads again, so the group built from the first answer has to disappear and not
  // just gain rows.
  sheet->reloadRiders();
  EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
  EXPECT_EQ(shown(QStringLiteral("trophy-won-by")), nullptr);
  EXPECT_NE(shown(QStringLiteral("trophy-won-with")), nullptr);
  // A null answer counts as an empty list: the read ends as loaded, not as failed.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonValue::Null);
  sheet->reloadRiders();
  EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
  EXPECT_EQ(textOf(QStringLiteral("trophy-riders-none")), QStringLiteral("The riders were not recorded."));
}

// A failed read is an error with Retry, never "not recorded"; an answer of
// the wrong shape fails the same way; Retry shows the spinner, then the riders.
TEST_F(TrophyDetailSheetTest, AFailedRidersReadShowsTheErrorAndRetries) {
  struct Case {
    const char* name;
    std::function<void(FakeBackend&)> fail;
  };
  // One bad row fails the whole answer; it is not skipped. The last case holds a plausible rider,
  // but as a bare object and not inside a list, and that fails too.
  const Case cases[] = {
      {"backend error", [](FakeBackend& b) { b.rpcError(QStringLiteral("fn_trophy_riders"), 500, QStringLiteral("XX000"), QStringLiteral("boom")); }},
      {"a row that is no object", [](FakeBackend& b) { b.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray{3}); }},
      {"an answer that is no list", [](FakeBackend& b) { b.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonObject{{"rider_id", "r1"}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail(backend);
    auto* sheet = open(zrlPodium());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::failed; }));
    EXPECT_TRUE(textOf(QStringLiteral("trophy-riders-error")).startsWith(u"Could not load the riders")) << textOf(QStringLiteral("trophy-riders-error")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("trophy-riders-none")), nullptr);
    // The good answer is set and its reply held back before the click. Without the hold the read
    // could finish during settle(), and the pending state would never be seen.
    backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "Mara"}, {"role", "winner"}}});
    backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_trophy_riders"), 1);
    click(QStringLiteral("trophy-riders-retry"));
    settle();
    EXPECT_EQ(sheet->ridersState(), TrophyDetailSheet::RidersState::pending);
    EXPECT_NE(shown(QStringLiteral("trophy-riders-pending")), nullptr);
    backend.releaseStalled();
    EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
    EXPECT_NE(shown(QStringLiteral("trophy-won-by")), nullptr);
    // Each case needs a fresh sheet, otherwise the next lookups could find the riders this one has
    // just loaded.
    closeSheet();
  }
}

// Two reads on their way: the older answer, arriving last, is dropped.
TEST_F(TrophyDetailSheetTest, OnlyTheNewestRidersReadLands) {
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray{QJsonObject{{"rider_id", "old"}, {"name", "Old"}}});
  // Just one reply is held, so the first read hangs while the second one goes through.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_trophy_riders"), 1);
  auto* sheet = open(zrlPodium());
  ASSERT_NE(sheet, nullptr);
  // The answer may be swapped only once the first reply is really held; swapped sooner, the first
  // read could pick up the new rider and the test would prove nothing.
  EXPECT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray{QJsonObject{{"rider_id", "new"}, {"name", "New"}}});
  sheet->reloadRiders();
  EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
  // The old answer arrives now, after the sheet is already loaded. settle() gives it the chance to
  // overwrite the riders, which must still be the single row "new".
  backend.releaseStalled();
  settle();
  ASSERT_EQ(sheet->riders().size(), 1);
  EXPECT_EQ(sheet->riders().first().riderId, QStringLiteral("new"));
}

TEST_F(TrophyDetailSheetTest, TheTeamsOwnItemShowsItsTagAndNoRiders) {
  // Without an award key and with the custom category there are no riders to ask for. The state
  // none says that no read takes place, which differs from a loaded read that found nobody.
  auto* sheet = open(trophy({{"title", "Club founded"}, {"category", "custom"}}));
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(shown(QStringLiteral("trophy-own-tag")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-placement")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-category")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-riders")), nullptr);
  EXPECT_EQ(sheet->ridersState(), TrophyDetailSheet::RidersState::none);
  EXPECT_EQ(textOf(QStringLiteral("trophy-detail-provenance")),
            QStringLiteral("The team's own item, added by the team (not a league or ZRL award). The owner keeps these in My Team \u2192 Edit."));
  // Facts without a value are left out entirely, not shown as empty rows.
  for (const char* fact : {"trophy-fact-team", "trophy-fact-season", "trophy-fact-date", "trophy-fact-note"})
    EXPECT_EQ(shown(QLatin1String(fact)), nullptr) << fact;
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_trophy_riders")).isEmpty());
  closeSheet();

  // With a placement the own item shows it, and a league award without one is commemorative.
  open(trophy({{"title", "Club race"}, {"category", "custom"}, {"placement", 2}}));
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-placement"))->accessibleName(), QStringLiteral("2nd place"));
  closeSheet();
  // Unlike the own items above, this award reads its riders on opening, so an answer has to be in
  // place from here on.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray());
  open(trophy({{"title", "Season medal"}, {"category", "league"}, {"award_key", "league:other:1"}}));
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-placement"))->accessibleName(), QStringLiteral("Commemorative"));
  EXPECT_EQ(shown(QStringLiteral("trophy-detail-category"))->accessibleName(), QStringLiteral("League"));
}

TEST_F(TrophyDetailSheetTest, OneShinePassesWhenTheSheetOpensUnlessMotionIsReduced) {
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray());
  auto* sheet = open(zrlPodium());
  ASSERT_NE(sheet, nullptr);
  // At 800 ms the shine is still on its way and has a value above zero. Another 1000 ms later it
  // has ended, and the value is unset again instead of resting at its end.
  clock.advance(std::chrono::milliseconds(800));
  settle();
  ASSERT_TRUE(sheet->shine()->value().has_value());
  EXPECT_GT(*sheet->shine()->value(), 0.0);
  clock.advance(std::chrono::milliseconds(1000));
  settle();
  EXPECT_FALSE(sheet->shine()->value().has_value());
  closeSheet();

  // The setting changes before the second sheet opens, and the same 800 ms then pass without a
  // shine.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  sheet = open(zrlPodium());
  clock.advance(std::chrono::milliseconds(800));
  settle();
  EXPECT_FALSE(sheet->shine()->value().has_value());
}

TEST_F(TrophyDetailSheetTest, RendersTheDetailSheet) {
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"),
                       QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "Mara Lind"}, {"role", "winner"}},
                                  QJsonObject{{"rider_id", "r2"}, {"name", "Ben Ivanova"}},
                                  QJsonObject{{"rider_id", "r3"}, {"name", "Tomas Reyes"}}});
  // With motion reduced no shine crosses the sheet, so the layers are checked at rest.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const Trophy cup = trophy({{"title", "Autumn Series champions"}, {"category", "league"}, {"placement", 1}, {"form", "cup"},
                             {"award_key", "league:division:1"}, {"season", "Autumn"}, {"team_name", "Harbour Flyers"},
                             {"achieved_at", "2025-11-02T18:00:00Z"}, {"note", "Division A"}});
  // Two palettes at two widths give four layers, each with a name of its own such as
  // trophy_detail_600_dark. The sheet is opened anew for each, after the window has taken its
  // size.
  for (const bool light : {false, true}) {
    // The palette has to be active before the change is announced, since whoever listens reads the
    // colours at that moment.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 1000);
      settle();
      auto* sheet = open(cup);
      ASSERT_NE(sheet, nullptr);
      EXPECT_TRUE(waitFor([&] { return sheet->ridersState() == TrophyDetailSheet::RidersState::loaded; }));
      expectLayerFits(QStringLiteral("trophy_detail_%1_%2").arg(width).arg(light ? "light" : "dark"));
      closeSheet();
    }
  }
  // The palette is shared by the whole process, so dark is put back for the tests that run
  // afterwards.
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
}

}  // namespace
}  // namespace qor::test
