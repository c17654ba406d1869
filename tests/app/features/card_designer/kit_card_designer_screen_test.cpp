// The team cards page as tools/run serves it: the demo league's manager
// opens "/my-team/cards/<Harbour Flyers>" through the app's own router,
// designs, saves and exports; a rider may press Save and the backend refuses;
// a failed load shows its line without Retry; leaving with unsaved changes, or
// while a save runs, asks first.
#include "app/core/feature/screen_registry.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/card_designer/card_designer_api.h"
#include "app/features/card_designer/screens/kit_card_designer_screen.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/base/unhandled.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/module_app_fixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Drives the page from the outside: each test signs in, opens the route, presses widgets found by
// their keys, then compares three things, namely what the page says of itself, what the snack bar
// shows and what the fake backend's teams table holds. The fixture shares one backend, one
// hand-moved clock and one set of scripted file dialogs between its helpers. Faults, held replies
// and odd stored data have to be set up before the load or tap that should meet them. The palette
// and the file dialogs are process-wide, so the fixture puts them back after each test.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

class KitCardDesignerScreenTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    // The app keeps a bare pointer to this fixture member, so TearDown must take it back before
    // the fixture is destroyed.
    setFileDialogsForTesting(&dialogs);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave a reply held or a fault set. Both are lifted
    // and the replies delivered while the app still exists; only then is it closed.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeApp();
    setFileDialogsForTesting(nullptr);
    // The palette test may end in the light palette, also when an ASSERT cuts it short, so dark is
    // put back here and not at the end of that test.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    ModuleAppTest::TearDown();
  }

  // Signs in and opens the team's cards page; waits for it to settle.
  KitCardDesignerScreen* open(const char* email, QSize size = {1280, 900}) {
    signInAs(email);
    openWindow(size);
    // Opened from the team page, as its link does, so Back leads there.
    useSignedInAppRouter(QStringLiteral("/my-team"));
    // The router has to show the team page before the push below, or the designer would have
    // nothing beneath it to go back to.
    showAppRouter();
    settle();
    startDetached(appRouter().push(QStringLiteral("/my-team/cards/") + kFlyers));
    // The result of the wait is dropped: googletest's ASSERT macros return void and cannot stand
    // in a function that returns a pointer. After a timeout the caller gets null or a page still
    // loading, so tests check the pointer or wait for a widget themselves.
    waitFor([&] { return screen() && !screen()->loading(); });
    settle();
    clock.advance(1s);
    settle();
    return screen();
  }
  // Looked up afresh on each call, by type and not by name. Null means there is no window or the
  // page has left it, which is how the tests tell that leaving went through.
  KitCardDesignerScreen* screen() const { return window ? window->findChild<KitCardDesignerScreen*>() : nullptr; }
  void tap(const QString& key) {
    // A failed ASSERT returns from this helper only; the test that called it runs on, and its
    // later expectations then fail as well.
    ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>(key) != nullptr; })) << key.toStdString();
    auto* b = shown<QAbstractButton>(key);
    // Qt drops a click on a disabled button without a word, so the state is checked first;
    // otherwise a tap that did nothing would only show as a puzzling failure further on.
    ASSERT_TRUE(b->isEnabled()) << key.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
    clock.advance(400ms);
    settle();
  }
  // Back, as the app bar's arrow and the Escape key go.
  void back() {
    // The pop is started but not awaited, so the helper returns even when the page answers with
    // its question, and the test can then look at that question.
    startDetached(appRouter().pop());
    settle();
    clock.advance(1s);
    settle();
  }
  // Reads the backend's table and not the page, so it tells what was really stored. Without a
  // matching row the result is an empty object.
  QJsonObject flyersRow() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
      if (v.toObject().value(QStringLiteral("id")).toString() == kFlyers) return v.toObject();
    return {};
  }
  // A level that is absent reads as an empty object, so a test sees an empty string for a key and
  // not a crash.
  QJsonObject storedKitCard() const {
    return flyersRow().value(QStringLiteral("card_design")).toObject().value(QStringLiteral("kit_card")).toObject();
  }
  // Writes keys a later build might have stored into the Flyers' card settings.
  void storeUnknownKeys() {
    // Qt's JSON types are values: toObject() hands out a copy, and changing it leaves the parent
    // as it was. Each level is therefore put back into the one above, "back" into "kit_card", that
    // into "card_design", that into the row, the row into the array, and the array into the
    // backend at last. Leave out one step and the new keys are lost.
    QJsonArray teams = backend.table(QStringLiteral("teams"));
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject row = teams[i].toObject();
      if (row.value(QStringLiteral("id")).toString() != kFlyers) continue;
      QJsonObject design = row.value(QStringLiteral("card_design")).toObject();
      QJsonObject card = design.value(QStringLiteral("kit_card")).toObject();
      card.insert(QStringLiteral("sticker"), QStringLiteral("gold"));
      QJsonObject back = card.value(QStringLiteral("back")).toObject();
      back.insert(QStringLiteral("hologram"), true);
      card.insert(QStringLiteral("back"), back);
      design.insert(QStringLiteral("kit_card"), card);
      row.insert(QStringLiteral("card_design"), design);
      teams[i] = row;
    }
    backend.setTable(QStringLiteral("teams"), teams);
  }
  bool saveShown() const { return shown<QPushButton>(QStringLiteral("kit-card-designer-save")) != nullptr; }
  // The question is recognised by its keep button, the one that stays on the page when pressed.
  bool asksBeforeLeaving() const { return !allShown<QPushButton>(QStringLiteral("unsaved-keep")).isEmpty(); }

  // Answers are queued with enqueue(), one for each request. A request that finds the queue empty
  // counts as cancelled, and it is still recorded in requests().
  ScriptedFileDialogs dialogs;
};

TEST_F(KitCardDesignerScreenTest, TheManagerDesignsAndSavesTheTeamsCards) {
  // Must come before open(): the page has to load the unknown keys if its save is to be able to
  // carry them back.
  storeUnknownKeys();
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return saveShown() && !page->people().riders.isEmpty(); }));
  EXPECT_EQ(textOf("kit-card-designer-title"), "Team cards");
  EXPECT_FALSE(enabled("kit-card-designer-save"));  // nothing changed yet

  // The kind chosen here decides which keys the next taps change: preset and finish go to
  // "preset_rider" and "finish_rider", while the back is shared by all kinds.
  tap("kit-card-variant-rider");
  tap("kit-card-preset-band");
  tap("kit-card-tab-finish");
  tap("kit-card-finish-matte");
  tap("kit-card-tab-back");
  tap("kit-card-back-partners");
  EXPECT_TRUE(page->isDirty());
  EXPECT_TRUE(enabled("kit-card-designer-save"));
  grabAsShown("kit_card_designer_edited");

  tap("kit-card-designer-save");
  // saving() turns false on success and on refusal alike, so the snack bar and the stored row
  // below must tell which of the two it was.
  ASSERT_TRUE(waitFor([&] { return !page->saving(); }));
  settle();
  EXPECT_EQ(snackText(), "Card settings saved. Every card of the team uses them now.");
  EXPECT_FALSE(page->isDirty());
  EXPECT_FALSE(enabled("kit-card-designer-save"));

  const QJsonObject stored = storedKitCard();
  EXPECT_EQ(stored.value("preset_rider").toString(), "band");
  EXPECT_EQ(stored.value("finish_rider").toString(), "matte");
  EXPECT_EQ(stored.value("preset_staff").toString(), "full_kit");  // the demo team's own, untouched
  // The default is true on purpose: if the save had left "partners" out, toBool(true) would give
  // true and the check would fail. Only a stored false passes.
  EXPECT_FALSE(stored.value("back").toObject().value("partners").toBool(true));
  // Keys this build does not know stay as they were stored.
  EXPECT_EQ(stored.value("sticker").toString(), "gold");
  EXPECT_TRUE(stored.value("back").toObject().value("hologram").toBool());
  // Reading the stored object back must give the page's own settings, so no setting is lost or
  // altered on its way through JSON.
  EXPECT_EQ(KitCardSettings::fromJson(stored), page->workingSettings());

  // Saved, leaving asks nothing.
  back();
  EXPECT_FALSE(asksBeforeLeaving());
  EXPECT_EQ(screen(), nullptr);
}

TEST_F(KitCardDesignerScreenTest, LeavingWithUnsavedChangesAsksAndWhileSavingDoesNot) {
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return saveShown(); }));
  tap("kit-card-crop-Hem");
  ASSERT_TRUE(page->isDirty());
  back();
  ASSERT_TRUE(asksBeforeLeaving());
  QTest::mouseClick(allShown<QPushButton>(QStringLiteral("unsaved-keep")).first(), Qt::LeftButton);
  settle();
  // Compared with the pointer from open(): the same page must still be there, not a new one built
  // in its place.
  ASSERT_EQ(screen(), page);

  // Undone by hand, the page is clean again.
  tap("kit-card-crop-Chest");
  // Dirty is a comparison with the saved settings, not a flag set by the first tap. The stored
  // crop is "chest", so Hem makes the page dirty and Chest makes it clean again.
  EXPECT_FALSE(page->isDirty());
  tap("kit-card-crop-Hem");

  // While a save runs the page is not dirty: leaving asks nothing, and the
  // answer that comes after the page has gone shows nothing.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_team_identity"), 1);
  // The refusal waits behind the stall: the reply is held until releaseStalled(), and when it does
  // arrive it is a 403. That lets the test leave the page in between.
  backend.rpcError(QStringLiteral("fn_set_team_identity"), 403, QStringLiteral("42501"), QStringLiteral("not allowed"));
  tap("kit-card-designer-save");
  // True only because the reply is held; without the stall, tap() would settle until the save had
  // ended.
  ASSERT_TRUE(page->saving());
  EXPECT_NE(shown("kit-card-designer-saving"), nullptr);
  EXPECT_FALSE(page->isDirty());
  back();
  EXPECT_FALSE(asksBeforeLeaving()) << "a save under way is not an unsaved change";
  settle();
  clock.advance(1s);
  settle();
  ASSERT_TRUE(waitFor([&] { return screen() == nullptr; }));
  // The refusal arrives with the page already gone, so whatever handles it must not touch the page
  // or put up a bar.
  backend.releaseStalled();
  settle();
  clock.advance(1s);
  settle();
  EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
  // The refused save changed nothing: "chest" is still stored although "hem" was sent.
  EXPECT_EQ(storedKitCard().value("crop").toString(), "chest");
}

// The designer stays usable while a save runs; what it sent is saved, and an
// edit made meanwhile stays unsaved.
TEST_F(KitCardDesignerScreenTest, AnEditMadeWhileSavingStaysUnsaved) {
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return saveShown(); }));
  tap("kit-card-crop-Hem");
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_team_identity"), 1);
  tap("kit-card-designer-save");
  ASSERT_TRUE(page->saving());
  EXPECT_TRUE(shown("kit-card-designer")->isEnabled());
  // Chest is also the crop the page was loaded with. Should the page go on comparing with the
  // loaded settings, this edit would look like no change at all; the baseline has to move to what
  // was sent, hem, for chest to count as unsaved.
  tap("kit-card-crop-Chest");
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !page->saving(); }));
  settle();
  EXPECT_EQ(storedKitCard().value("crop").toString(), "hem");
  // The saved settings are those that were sent, not those on screen when the answer came: saved
  // holds hem and working holds chest.
  EXPECT_EQ(KitCardSettings::fromJson(storedKitCard()), page->savedSettings());
  EXPECT_TRUE(page->isDirty()) << "the edit made during the save was not sent";
  EXPECT_TRUE(enabled("kit-card-designer-save"));
  EXPECT_FALSE(page->savedSettings() == page->workingSettings());
}

TEST_F(KitCardDesignerScreenTest, AnAnswerWithoutTheSettingsStillMarksThemSaved) {
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return saveShown(); }));
  // The call succeeds, but its answer carries no settings to read back. The page must then take
  // what it sent as saved, or it would stay dirty after a successful call.
  backend.setRpcResult(QStringLiteral("fn_set_team_identity"), QJsonObject{});
  tap("kit-card-tab-finish");
  tap("kit-card-finish-holo");
  tap("kit-card-designer-save");
  ASSERT_TRUE(waitFor([&] { return !page->saving(); }));
  settle();
  EXPECT_EQ(snackText(), "Saved on this screen. The server keeps card settings once its update is live.");
  EXPECT_FALSE(page->isDirty());
  EXPECT_FALSE(enabled("kit-card-designer-save"));
  EXPECT_EQ(page->savedSettings(), page->workingSettings());
  back();
  EXPECT_FALSE(asksBeforeLeaving());
  EXPECT_EQ(screen(), nullptr);
}

TEST_F(KitCardDesignerScreenTest, ARiderMayPressSaveAndTheBackendDecides) {
  // No fault is set up in this test: the refusal comes from the backend's own answer to a rider's
  // session, and the page does not hide or disable the button beforehand.
  KitCardDesignerScreen* page = open("rider@demo.qorvane.test");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->identity().has_value());
  settle();
  clock.advance(1s);
  settle();
  ASSERT_TRUE(saveShown());
  EXPECT_NE(shown("kit-card-designer"), nullptr);
  // Kept whole, so the last check covers every stored key and not only the crop that was tapped.
  const QJsonObject before = storedKitCard();
  tap("kit-card-crop-Hem");
  ASSERT_TRUE(enabled("kit-card-designer-save"));
  tap("kit-card-designer-save");
  ASSERT_TRUE(waitFor([&] { return !page->saving(); }));
  settle();
  // Only the opening words are compared; the text after them is left open.
  EXPECT_TRUE(snackText().startsWith("Could not save the card settings. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure()) << "the plain bar";
  // A refused save keeps the edit and leaves Save enabled, so the user can try again without
  // redoing the change.
  EXPECT_TRUE(page->isDirty());
  EXPECT_TRUE(enabled("kit-card-designer-save"));
  EXPECT_EQ(storedKitCard(), before);
}

TEST_F(KitCardDesignerScreenTest, AFailedLoadShowsItsLineWithoutRetry) {
  // Set before open(), because the page reads the team while it opens. A failed load also ends
  // loading(), so open() returns as usual.
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500);
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return shown("kit-card-designer-missing") != nullptr; }));
  EXPECT_EQ(textOf("kit-card-designer-missing"), "Could not load the team’s cards.");
  EXPECT_EQ(shown("load-error-retry"), nullptr);
  EXPECT_EQ(shown("kit-card-designer"), nullptr);
  // A page whose load failed has no identity; the rider's test above relies on the opposite to
  // know that its page did load.
  EXPECT_FALSE(page->identity().has_value());
}

TEST_F(KitCardDesignerScreenTest, TheRiderCardIsSavedAsAPictureWhereTheUserChooses) {
  KitCardDesignerScreen* page = open("manager@demo.qorvane.test");
  // open() waits for loading() alone, so the list of riders is waited for separately before
  // first() is called on it.
  ASSERT_TRUE(waitFor([&] { return !page->people().riders.isEmpty(); }));
  tap("kit-card-variant-rider");
  // The picker starts at the first person, so this is the rider drawn on the card and named in the
  // suggested file.
  const QString rider = page->people().riders.first().name;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("card.png"));

  // Cancelled: nothing written, nothing said.
  tap("kit-card-save-image");
  settle();
  EXPECT_EQ(snackText(), QString());
  // The dialog did come up once; it was the empty queue that cancelled it.
  EXPECT_EQ(dialogs.requests().size(), 1);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  dialogs.enqueue(path);
  tap("kit-card-save-image");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Card saved."; })) << snackText().toStdString();
  // Checked first, so that last() below is surely the second request and not the cancelled one.
  ASSERT_EQ(dialogs.requests().size(), 2);
  EXPECT_EQ(dialogs.requests().last().options.suggestedName, kitCardFileName(rider, QStringLiteral("rider-card")));
  EXPECT_EQ(dialogs.requests().last().options.title, "Save the card");
  const QImage picture(path);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), LiveKitCard::kPngWidth);
  // 1004 × 352 / 252 is 1402.4, and a picture has whole pixels, so a tolerance of 1 accepts 1402
  // or 1403. Writing 1004.0 keeps the sum in floating point.
  EXPECT_NEAR(picture.height(), 1004.0 * 352 / 252, 1.0);  // the rider's trading card
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.png")});  // nothing else

  // Through the share sheet, into a folder that cannot be written.
  dialogs.enqueue(dir.filePath(QStringLiteral("missing/folder/card.png")));
  tap("kit-card-share");
  ASSERT_TRUE(waitFor([&] { return shown("kit-card-save") != nullptr; }));
  // This is the share sheet's own button, "kit-card-save", not the page's "kit-card-save-image";
  // both ways of saving must report their outcome.
  QTest::mouseClick(shown("kit-card-save"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snackText() == "Could not save the card."; })) << snackText().toStdString();
}

// The designer at a phone's and a desktop's width in both palettes, to look at.
TEST_F(KitCardDesignerScreenTest, PicturesAtTwoWidthsInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  // Two widths by two palettes make four rounds with two pictures each, for example
  // "kit_card_designer_600_light" and the same name with "_rider_stats".
  for (const int width : {600, 1280}) {
    for (const bool light : {false, true}) {
      // Switched before the window opens, so the page is built in the palette it is pictured in.
      QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
      qorThemeChanges().notify();
      openWindow({width, 1000});
      // Here the designer is the router's first location, with no team page beneath it; this test
      // never goes back.
      useSignedInAppRouter(QStringLiteral("/my-team/cards/") + kFlyers);
      showAppRouter();
      ASSERT_TRUE(waitFor([&] { return screen() && !screen()->loading() && !screen()->people().riders.isEmpty(); }));
      settle();
      clock.advance(1s);
      settle();
      const QString name = QStringLiteral("kit_card_designer_%1_%2").arg(width).arg(light ? "light" : "dark");
      grabAsShown(name);
      tap("kit-card-variant-rider");
      tap("kit-card-tab-stats");
      grabAsShown(name + QStringLiteral("_rider_stats"));
      // Nothing runs past the window's right edge.
      for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || !w->objectName().startsWith("kit-card-")) continue;
        if (w->objectName() == "kit-card-designer-preview" || w->objectName() == "kit-card-designer-controls") continue;
        // The point mapped is the widget's top right corner, one past its last pixel, so a widget
        // that just fills the window gives exactly the width. One more pixel is allowed: at 600, a
        // value of 601 passes and 602 fails.
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width + 1)
            << name.toStdString() << " " << w->objectName().toStdString();
      }
      // The window goes before its router, and both before the next round sets up its own.
      closeWindow();
      setAppRouterForTesting(nullptr);
    }
  }
}

}  // namespace
}  // namespace qor::test
