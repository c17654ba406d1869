// The career page of the demo rider: what it shows, each part's own load
// error and Retry, the newest read winning, the signed-out page.
#include "tests/app/features/career/career_screen_fixture.h"

#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/views/career_milestones_card.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

TEST_F(CareerScreenTest, TheDemoRidersCareerInBothPalettesAndWidths) {
  signInAs(kCareerRider);
  CareerScreen* screen = open({1280, 3000});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(textOf("career-name"), "Tomas Reyes");
  EXPECT_EQ(textOf("career-location"), "GB");
  EXPECT_EQ(summaryOf("career-group-contracts"), "2 contracts");
  // The league races of his two seasons with the Harbour Flyers (as his CV's stages) and his two open races.
  EXPECT_EQ(summaryOf("career-group-races"), "8 races");
  EXPECT_EQ(summaryOf("career-group-credits"), "4 transactions");
  // Contracts newest first: the Harbour Flyers, then his first club.
  EXPECT_EQ(textsOf("career-contract-team"), (QStringList{"Harbour Flyers", "Coastline Velo"}));
  EXPECT_EQ(textsOf("career-contract-status"), (QStringList{"ACTIVE", "RELEASED"}));
  EXPECT_EQ(textsOf("career-application-team"),
            (QStringList{"Ridge Runners (RDG)", "Coastline Velo (CLV)"}));
  // Ridge Runners' refusal came in the weeks before the Harbour Flyers signed
  // him (217 days ago), never after; his first club's yes the evening of his
  // first podium.
  const QDate today = clock.nowDateTime().date();
  // The first date moves with the fixture's clock: 226 days ago is nine days before the signing
  // 217 days ago. The second is a fixed calendar day, so only the first needs today's date.
  EXPECT_EQ(textsOf("career-application-date"),
            (QStringList{"Applied " + formatDate(today.addDays(-226)), "Applied " + formatDate(QDate(2024, 9, 5))}));
  ASSERT_NE(screen->milestonesCard(), nullptr);
  QStringList keys;
  for (const CareerMilestone& m : screen->milestonesCard()->milestones()) keys << m.key;
  // Eight races are too few for the ten-race milestone, so three keys remain. Both lists are also
  // shorter than 20 rows, which is why the labels below can name the first club.
  EXPECT_EQ(keys, (QStringList{"first_race", "first_podium", "first_contract"}));
  EXPECT_EQ(screen->milestonesCard()->milestones().at(1).label, "First podium · 3rd · Thursday Open · Richmond");
  EXPECT_EQ(screen->milestonesCard()->milestones().at(2).label, "First contract · Coastline Velo");

  openSection("career-group-races");
  openSection("career-group-credits");
  openSection("career-group-gallery");
  openSection("career-group-wardrobe");
  // open() also returns when the gallery has no rows yet, so the pictures are waited for here,
  // before they are counted.
  ASSERT_TRUE(waitFor([&] { return screen->gallery()->isLoaded(); }));
  // What he wears over the jerseys in his wardrobe, then his own wins on the
  // shelf and the honours of the teams he raced for as pins.
  ASSERT_TRUE(waitFor([&] { return shown("wardrobe-strip-worn") != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return shown("rider-trophy-cabinet") != nullptr; }));
  settle();
  EXPECT_NE(shown("rider-team-honours"), nullptr);
  EXPECT_EQ(allShown("career-gallery-picture").size(), 3);
  EXPECT_TRUE(textsOf("career-race-name").contains("Thursday Open · Richmond"));
  // His league races newest first, in the places his CV and the stages' results give him.
  EXPECT_EQ(textsOf("career-race-name").mid(0, 3),
            (QStringList{"Stage 3 · Innsbruckring · Pro", "Stage 2 · UCI Worlds · Pro", "Stage 1 · Volcano Circuit · Pro"}));
  QStringList places;
  // The place is read from the badge's accessible name, so this also checks what a screen reader
  // is given: "#13" for 13th.
  for (QWidget* badge : allShown("career-race-place")) places << badge->accessibleName();
  EXPECT_EQ(places.mid(0, 3), (QStringList{"#13", "#14", "#4"}));
  EXPECT_TRUE(textsOf("career-ledger-label").contains("Prize payout · Thursday Open · Richmond"))
      << textsOf("career-ledger-label").join(" | ").toStdString();

  // Light comes first and dark last, so the loop ends in the palette the fixture starts from. The
  // two palettes and two widths give four pictures, from career_600_light to career_1280_dark.
  for (const bool light : {true, false}) {
    usePalette(light);
    for (const int width : {600, 1280}) {
      window->resize(width, 3000);
      // The layout has to settle after the resize, or the picture would show the former width.
      settle();
      grabAsShown(QStringLiteral("career_%1_%2").arg(width).arg(light ? u"light" : u"dark"));
    }
  }
  // A palette switch rebuilds in place: the sections stay open.
  EXPECT_TRUE(section("career-group-races")->isOpen());
  EXPECT_EQ(summaryOf("career-group-races"), "8 races");
}

// Ties the request that is made to fail to the part that must report it. The two need not share a
// name: the profile fails through rider_last_seen, one of the two reads it is made of.
struct FailingPart {
  const char* path;
  CareerScreen::Part part;
  const char* section;  // "" for the profile and the applications
};

TEST_F(CareerScreenTest, AFailedPartShowsItsOwnErrorLineWithoutRetryAndTheOthersStand) {
  const QList<FailingPart> parts{
      {"/rest/v1/contracts", CareerScreen::Part::contracts, "career-group-contracts"},
      {"/rest/v1/race_results", CareerScreen::Part::results, "career-group-races"},
      {"/rest/v1/credit_ledger", CareerScreen::Part::ledger, "career-group-credits"},
      {"/rest/v1/rider_last_seen", CareerScreen::Part::profile, ""},
      {"/rest/v1/team_applications", CareerScreen::Part::applications, ""},
  };
  signInAs(kCareerRider);
  // Each pass breaks one path, opens a new page, checks the broken part and the untouched ones,
  // then mends the path and reads only that part again. The new page matters: nothing loaded in an
  // earlier pass can hide the failure.
  for (const FailingPart& p : parts) {
    SCOPED_TRACE(p.path);
    backend.clearFaults();
    backend.failWith(QString::fromLatin1(p.path), 500, kCareerServerDown);
    CareerScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    openSection("career-group-races");
    openSection("career-group-credits");
    // The same part name ends the object names of the error, empty and retry widgets, so one
    // string serves all three lookups.
    const QString name = CareerScreen::partName(p.part);
    EXPECT_NE(shown(QStringLiteral("career-error-") + name), nullptr);
    EXPECT_TRUE(screen->failure(p.part) != nullptr);
    // Never shown as data.
    if (QString(p.section).size()) {
      // A failed list must not look like an empty one: an empty one is summed up as "None yet", a
      // failed one as "Could not load", and its "career-empty-" line stays away too.
      EXPECT_EQ(summaryOf(p.section), "Could not load");
    }
    EXPECT_EQ(shown(QStringLiteral("career-empty-") + name), nullptr);
    if (p.part == CareerScreen::Part::profile) {
      // This is the page's first load, so there is no earlier profile to keep and no name is
      // drawn. A failed reload of a profile already shown behaves differently and keeps the name.
      EXPECT_EQ(shown("career-name"), nullptr);
    }
    // The others are untouched.
    if (p.part != CareerScreen::Part::contracts) {
      EXPECT_EQ(summaryOf("career-group-contracts"), "2 contracts");
    }
    if (p.part != CareerScreen::Part::results) {
      EXPECT_EQ(summaryOf("career-group-races"), "8 races");
    }
    if (p.part != CareerScreen::Part::profile) {
      EXPECT_EQ(textOf("career-name"), "Tomas Reyes");
    }
    if (p.part != CareerScreen::Part::applications) {
      EXPECT_EQ(textsOf("career-application-team").size(), 2);
    }
    if (p.part == CareerScreen::Part::contracts) {
      auto* tile = shown<QorStatTile>("career-stat-contracts");
      ASSERT_NE(tile, nullptr);
      // A dash stands for "not known"; a 0 would claim that the rider has no contracts.
      EXPECT_EQ(tile->shownValue(), "—");
      // Milestones are never made from a list that is not there.
      EXPECT_EQ(screen->milestonesCard(), nullptr);
    }
    // No retry of the page's own; the line stays until that part is read again.
    EXPECT_EQ(shown(QStringLiteral("career-retry-") + name), nullptr);
    EXPECT_EQ(shown("load-error-retry"), nullptr);
    EXPECT_TRUE(textOf(QStringLiteral("career-error-") + name).startsWith("Could not load your "))
        << textOf(QStringLiteral("career-error-") + name).toStdString();
    backend.clearFaults();
    // The requests of the first load are forgotten here, so the count after the reread covers that
    // reread alone.
    backend.clearRequests();
    screen->reread(p.part);
    // Waits for both the cleared failure and the end of all reads, so that the request count below
    // is final.
    ASSERT_TRUE(waitFor([&] { return screen->failure(p.part) == nullptr && !screen->readsRunning(); }));
    settle();
    EXPECT_EQ(shown(QStringLiteral("career-error-") + name), nullptr);
    // Rereading a part must not reload the page: contracts are asked for once when they are the
    // part being reread, and not at all in the other four passes.
    EXPECT_EQ(tableRequests("contracts").size(), p.part == CareerScreen::Part::contracts ? 1 : 0);
    // The section is a C string, and comparing it with "" would compare addresses, so its length
    // is tested through a QString.
    if (QString(p.section).size()) {
      EXPECT_NE(summaryOf(p.section), "Could not load");
    }
    if (p.part == CareerScreen::Part::profile) {
      EXPECT_EQ(textOf("career-name"), "Tomas Reyes");
    }
  }
}

// The page reads the contracts twice and the replies arrive in reverse order: the reread's first,
// the opening read's last. The late one must be dropped although it is a good answer.
TEST_F(CareerScreenTest, OnlyTheNewestReadOfAPartApplies) {
  signInAs(kCareerRider);
  int calls = 0;
  // The second answer to be made is the first read's, held back: it names a club of the past.
  backend.onRoute("GET", QStringLiteral("/rest/v1/contracts"), [&calls](const FakeRequest&) -> std::optional<FakeReply> {
    // Answers are counted when they are made, not when they are asked for. The first read is held
    // before it gets here, so the reread is call 1 and falls through to the stored contracts; the
    // held read becomes call 2 on its release and gets "Stale Club".
    if (++calls == 2)
      return FakeReply::json(QJsonArray{QJsonObject{{"id", "stale"}, {"teams", QJsonObject{{"name", "Stale Club"}}}}});
    return std::nullopt;
  });
  // This has to come before open(), which sends the read to be held. The count of 1 holds that
  // read only and lets the reread pass.
  backend.stallReplies(QStringLiteral("/rest/v1/contracts"), 1);
  // open() must not wait here: the held reply would keep the page loading and its wait could not
  // succeed.
  CareerScreen* screen = open({1280, 2400}, false);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  screen->reread(CareerScreen::Part::contracts);
  // Two rows can only be the stored contracts, as the stale answer has one. The old read is
  // released only after they are in place.
  ASSERT_TRUE(waitFor([&] { return screen->rows(CareerScreen::Part::contracts).size() == 2; }));
  backend.releaseStalled();
  // readsRunning() covers the outdated read as well, so when it turns false the late reply has
  // been dealt with and the check of the team names means something.
  ASSERT_TRUE(waitFor([&] { return !screen->readsRunning(); }));
  settle();
  // Proves that the stale answer was really made; with one call the test would pass without
  // testing anything.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(textsOf("career-contract-team"), (QStringList{"Harbour Flyers", "Coastline Velo"}));
}

TEST_F(CareerScreenTest, SignedOutTheRecordIsEmptyAndNothingIsRead) {
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(tableRequests("contracts").isEmpty());
  EXPECT_TRUE(tableRequests("riders").isEmpty());
  EXPECT_EQ(textOf("career-name"), "Unknown Rider");
  EXPECT_EQ(textOf("career-initial"), "U");
  EXPECT_EQ(summaryOf("career-group-contracts"), "None yet");
  EXPECT_EQ(textOf("career-empty-contracts"), "No contracts yet");
  EXPECT_EQ(shown("career-milestones"), nullptr);
  openSection("career-group-gallery");
  EXPECT_EQ(textOf("career-gallery-empty"), "No photos yet. Add up to 20.");
}

// The ledger is the one list that failed, so the contracts and races checked below must still be
// in the copied text.
TEST_F(CareerScreenTest, ExportCopiesWhatTheListsHoldAfterAFailedRead) {
  signInAs(kCareerRider);
  backend.failWith(QStringLiteral("/rest/v1/credit_ledger"), 500, kCareerServerDown);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->failure(CareerScreen::Part::ledger), nullptr);
  // No failure path of its own: the failed list exports as it stands (empty).
  shown<TapTarget>("career-export")->press();
  settle();
  EXPECT_EQ(clip.writes(), 1);
  EXPECT_EQ(lastSnack(), "Career CSV copied to clipboard");
  EXPECT_FALSE(snackIsFailure());
  // The leading line break ties the match to the start of a CSV line, so the club has to be the
  // first column. The last part, after "released,", is left open.
  EXPECT_TRUE(clip.text().contains("\nCoastline Velo,2500,released,"));
  EXPECT_TRUE(clip.text().contains("\nHarbour Flyers,975,active,")) << clip.text().toStdString();
  // The CSV holds the place as the bare number 13, where the page's badge says "#13".
  EXPECT_TRUE(clip.text().contains("\nStage 3 · Innsbruckring · Pro,13,")) << clip.text().toStdString();
}

// Only the race results are held back, yet the contracts' summary says "Loading" as well: the page
// shows none of its lists until the whole first load has ended. The export is locked for the same
// time, since it copies what the lists hold.
TEST_F(CareerScreenTest, TheExportWaitsForTheFirstLoad) {
  signInAs(kCareerRider);
  backend.stallReplies(QStringLiteral("/rest/v1/race_results"), 1);
  CareerScreen* screen = open({1280, 2400}, false);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(screen->isLoading());
  EXPECT_FALSE(shown<TapTarget>("career-export")->isEnabled());
  EXPECT_EQ(summaryOf("career-group-contracts"), "Loading");
  EXPECT_NE(shown("career-skeleton-profile"), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  settle();
  EXPECT_TRUE(shown<TapTarget>("career-export")->isEnabled());
}

TEST_F(CareerScreenTest, AWithdrawnApplicationReloadsThePageAndItsControlIsLockedMeanwhile) {
  QJsonArray applications = backend.table("team_applications");
  // The new row is added to the league's own applications and the table is then stored whole,
  // before the page opens, so the first load already shows it. Only its pending status is of
  // interest; the id is needed to find its control and, later, its row.
  applications.append(QJsonObject{{"id", "47000000-0000-4000-8000-0000000000c9"},
                                  {"team_id", "30000000-0000-4000-8000-000000000004"},
                                  {"rider_id", kTomas},
                                  {"status", "pending"},
                                  {"reviewed_at", QJsonValue::Null},
                                  {"created_at", "2026-12-30T10:00:00Z"}});
  backend.setTable("team_applications", applications);
  signInAs(kCareerRider);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  const QString key = QStringLiteral("career-withdraw-47000000-0000-4000-8000-0000000000c9");
  auto* withdraw = shown<TapTarget>(key);
  ASSERT_NE(withdraw, nullptr);
  withdraw->press();
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QAbstractButton*>("withdraw-application-confirm"); }));
  // While the question is open the control cannot be pressed again.
  auto* locked = shown<TapTarget>(key);
  // The control is looked up again by name because the list may have been drawn anew since the
  // press, and the earlier pointer may no longer be the widget on show.
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->isEnabled());
  auto* confirm = dialog()->findChild<QAbstractButton*>("withdraw-application-confirm");
  // The button can be found in the dialog before it is visible, and a mouse click needs it on
  // screen.
  ASSERT_TRUE(waitFor([&] { return confirm->isVisible(); }));
  QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
  // The control goes away only once the reloaded list no longer offers it, so this waits for the
  // result of the reload and not just for the dialog to close.
  ASSERT_TRUE(waitFor([&] { return shown(key) == nullptr && !screen->readsRunning(); }));
  QString status;
  for (const QJsonValue& v : backend.table("team_applications"))
    if (v.toObject().value("id") == "47000000-0000-4000-8000-0000000000c9") status = v.toObject().value("status").toString();
  // The status is taken from the backend's table, so the withdrawal is proved by what was stored
  // and not by what the page draws.
  EXPECT_EQ(status, "withdrawn");
}

// Covers the gap between the finished write and the reloaded list. In that time the page still
// holds the old pending row, and a control that was free again would allow a second withdrawal.
TEST_F(CareerScreenTest, AWithdrawnApplicationStaysLockedUntilTheReloadHasAnswered) {
  const QString id = QStringLiteral("47000000-0000-4000-8000-0000000000c9");
  QJsonArray applications = backend.table("team_applications");
  applications.append(QJsonObject{{"id", id},
                                  {"team_id", "30000000-0000-4000-8000-000000000004"},
                                  {"rider_id", kTomas},
                                  {"status", "pending"},
                                  {"reviewed_at", QJsonValue::Null},
                                  {"created_at", "2026-12-30T10:00:00Z"}});
  backend.setTable("team_applications", applications);
  signInAs(kCareerRider);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  const QString key = QStringLiteral("career-withdraw-") + id;
  ASSERT_NE(shown<TapTarget>(key), nullptr);
  shown<TapTarget>(key)->press();
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QAbstractButton*>("withdraw-application-confirm"); }));
  auto* confirm = dialog()->findChild<QAbstractButton*>("withdraw-application-confirm");
  ASSERT_TRUE(waitFor([&] { return confirm->isVisible(); }));
  // The write goes through; the reload after it is held.
  backend.stallReplies(QStringLiteral("/rest/v1/contracts"), 1);
  // The hold is set after open() has read the contracts and just before this click, so the read it
  // catches belongs to the reload that follows the write.
  QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
  // One held reply and no dialog together mean that the write is done and the reload has begun but
  // cannot finish.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1 && !dialog(); }));
  settle();
  auto patches = [&] {
    int n = 0;
    // The table's requests include the page's own reads, so only PATCH, the write, is counted; the
    // comparison adds 1 or 0.
    for (const FakeRequest& r : tableRequests("team_applications")) n += r.method == "PATCH";
    return n;
  };
  EXPECT_EQ(patches(), 1);
  // A palette switch meanwhile draws the list again from what is held.
  usePalette(true);
  // The old row is still shown, and its control stays locked: a second tap asks nothing.
  auto* locked = shown<TapTarget>(key);
  ASSERT_NE(locked, nullptr);
  // The lock has to survive the redraw by the palette switch, so it cannot live in the button
  // alone, which may have been replaced.
  EXPECT_FALSE(locked->isEnabled());
  locked->press();
  settle();
  EXPECT_EQ(dialog(), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->readsRunning(); }));
  settle();
  EXPECT_EQ(shown(key), nullptr);
  // Still one write after the second press and the reload: the locked control sent nothing, not
  // even late.
  EXPECT_EQ(patches(), 1);
}

TEST_F(CareerScreenTest, AProfileReloadThatFailsIsToldBesideTheProfileShown) {
  signInAs(kCareerRider);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(textOf("career-name"), "Tomas Reyes");
  // The riders read still works, so this is half a profile failing. The page counts it as a failed
  // profile and does not mix new and old fields.
  backend.failWith(QStringLiteral("/rest/v1/rider_last_seen"), 500, kCareerServerDown);
  screen->reload();
  ASSERT_TRUE(waitFor([&] { return !screen->readsRunning(); }));
  settle();
  EXPECT_NE(shown("career-error-profile"), nullptr);
  EXPECT_TRUE(textOf("career-error-profile").startsWith("Could not load your profile."))
      << textOf("career-error-profile").toStdString();
  // The values of the last good load stay beside the error line. The name is missing only when the
  // very first profile read fails.
  EXPECT_EQ(textOf("career-name"), "Tomas Reyes");
  EXPECT_EQ(textOf("career-location"), "GB");
  backend.clearFaults();
  // Reading just this part again is enough to remove its error line; the other lists need no
  // second reload.
  screen->reread(CareerScreen::Part::profile);
  ASSERT_TRUE(waitFor([&] { return !screen->readsRunning() && !screen->failure(CareerScreen::Part::profile); }));
  settle();
  EXPECT_EQ(shown("career-error-profile"), nullptr);
  EXPECT_EQ(textOf("career-name"), "Tomas Reyes");
}

}  // namespace
}  // namespace qor::test
