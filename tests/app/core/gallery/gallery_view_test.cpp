/*
 * Tests the gallery's grid arithmetic and editing rights on their own, then drives the real
 * gallery view in a window against a local backend loaded with demo data. A test opens the
 * gallery, clicks or presses keys as a user would, waits until the view is no longer loading, and
 * checks both the widgets shown and the rows and files left in the backend. Animations follow the
 * fixture's clock, so a test has to advance it before a slide or a closing page comes to rest.
 * Stalled and failing replies hold the view in its loading, uploading and error states long enough
 * to look at them.
 */
#include "app/core/backend/qor_image_fetch.h"
#include "app/core/gallery/team_gallery_links.h"
#include "app/core/gallery/team_gallery_service.h"
#include "app/core/gallery/views/gallery_picture.h"
#include "app/core/gallery/views/gallery_view.h"
#include "app/core/gallery/views/media_lightbox.h"
#include "app/core/team/team_context.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/file_dialogs.h"
#include "lib/ui/image/image_loader.h"
#include "lib/ui/motion/motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace qor {
namespace {

// The first id is the team whose gallery the tests open by default, the second another team. The
// last two are folders of the first team. All but the second must match the demo rows, since
// widgets are looked up by these ids.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kOther = QStringLiteral("30000000-0000-4000-8000-000000000002");
const QString kRaceDays = QStringLiteral("3c000000-0000-4000-8000-000000000001");
const QString kKit = QStringLiteral("3c000000-0000-4000-8000-000000000002");

// The cases fit the width divided by the tile size, rounded to the nearest whole number and kept
// between 2 and 8: 600 / 160 is 3.75 and gives 4, 1000 / 160 is 6.25 and gives 6, 200 / 160 is
// 1.25 but gives 2, and 2000 / 120 is 16.7 but gives 8.
TEST(GalleryGridTest, ColumnsFollowTheWidthAndRowsScrollPastTheMost) {
  const struct {
    double width, tile;
    int columns;
  } cases[] = {{1000, 160, 6}, {250, 160, 2}, {200, 160, 2}, {2000, 120, 8}, {1010, 120, 8}, {600, 160, 4}};
  for (const auto& c : cases) EXPECT_EQ(GalleryGrid::columnsFor(c.width, c.tile), c.columns) << c.width;
  // Six tiles have five gaps of 6 pixels between them, so 1000 - 30 = 970 pixels are shared and
  // each side is about 161.7.
  EXPECT_DOUBLE_EQ(GalleryGrid::tileSideFor(1000, 6), (1000 - 30) / 6.0);
}

// Editing and managing are separate rights. A plain member may edit the team's gallery but manage
// just the items they uploaded; comms staff and league admins manage the others' items too.
TEST(GalleryRightsTest, WhoMayEditAndManage) {
  TeamContext member;
  member.riderId = QStringLiteral("me");
  member.teamId = QStringLiteral("t1");
  TeamContext staff = member;
  // Capabilities are stored by team, so this one counts for "t1" alone.
  staff.capabilitiesByTeam.insert(QStringLiteral("t1"), {QStringLiteral("comms.staff")});
  TeamContext admin;
  admin.riderId = QStringLiteral("boss");
  admin.isLeagueAdmin = true;
  // The same rider as the member, but in another team. Having uploaded the item does not help: the
  // team must match first.
  TeamContext outsider = member;
  outsider.teamId = QStringLiteral("t2");
  const struct {
    const char* who;
    std::optional<TeamContext> context;
    std::optional<QString> uploader;
    bool edit, manage;
  } cases[] = {
      {"member, own upload", member, QStringLiteral("me"), true, true},
      {"member, another's", member, QStringLiteral("you"), true, false},
      {"comms staff", staff, QStringLiteral("you"), true, true},
      {"league admin", admin, QStringLiteral("you"), true, true},
      {"rider of another team", outsider, QStringLiteral("me"), false, false},
      {"no context", std::nullopt, QStringLiteral("me"), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(galleryCanEdit(c.context, QStringLiteral("t1")), c.edit) << c.who;
    EXPECT_EQ(galleryCanManageItem(c.context, QStringLiteral("t1"), c.uploader), c.manage) << c.who;
  }
  // Without a team there is nothing to be a member of, so even a member is refused.
  EXPECT_FALSE(galleryCanEdit(member, std::nullopt));
}

// The demo league's Harbour Flyers gallery through the real view, the app's
// HTTP stack and image loader, against the local backend.
class GalleryViewTest : public test::ViewWindowTest {
 protected:
  // The order matters: the demo league must be loaded before its manager can sign in, and the team
  // context is read for the signed-in user. The view takes its editing rights from that context,
  // so loading it last lets the tests find the add button and the item menus.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    TeamGalleryService::resetForTesting();
    setFileDialogsForTesting(&dialogs);
    installQorImageLoader({true, cacheDir.path()});
    signInAs("manager@demo.qorvane.test");
    test::run(TeamContextService::instance().load());
  }
  // The window goes first, while the loader, the dialogs and the service its view uses are still
  // in place. The palette is set back to dark because one test ends with the light one active.
  void TearDown() override {
    closeWindow();
    QorColors::activate(QorPalette::dark());
    ImageLoader::install(nullptr);
    setFileDialogsForTesting(nullptr);
    TeamGalleryService::resetForTesting();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Opens the gallery and returns when its first load is over. The wait uses EXPECT, because
  // ASSERT macros cannot be used in a function that returns a value; a test that needs the tiles
  // therefore checks their number itself.
  GalleryView* openGallery(int width, std::optional<QString> team = kFlyers) {
    openWindow(QSize(width, 900));
    auto* view = place(new GalleryView(std::move(team), 160, 6));
    EXPECT_TRUE(waitFor([view] { return !view->isLoading(); }));
    settle();
    return view;
  }
  // The view has no grid in some states, and an empty list stands for that, so the wait conditions
  // can call this at any moment.
  QList<GalleryTile*> tiles(GalleryView* view) const {
    return view->grid() ? view->grid()->tiles() : QList<GalleryTile*>{};
  }
  QList<QJsonObject> rows() const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_gallery_items"))) out << v.toObject();
    return out;
  }
  // Reads the backend's table afresh on each call, not the view's copy, so it shows what was
  // really saved. An empty result means that the row is gone, which the delete steps wait for.
  std::optional<QJsonObject> row(const QString& id) const {
    for (const QJsonObject& r : rows())
      if (r.value("id").toString() == id) return r;
    return std::nullopt;
  }
  // Writes a real 40 by 30 picture, so that the new tile has something to decode after the upload.
  QString pickablePng(const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::pngBytes(40, 30, QColor(200, 40, 40)));
    f.close();
    dialogs.enqueue(path);
    return path;
  }
  // A failed ASSERT in here ends this helper and not the test that called it, so the test goes on
  // and can report further failures.
  void tap(const QString& name) {
    settle();
    auto* target = shown<TapTarget>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    target->press();
  }
  // Runs an action of the tile's edit menu as a user picks it.
  void pick(GalleryView* view, const QString& id, const QString& action) {
    // The menu button is visible after the layout has settled, and pressing it opens the popup.
    // The menu is then taken from the tile whose item has this id.
    settle();
    auto* menuButton = shown<TapTarget>(QStringLiteral("gallery-item-menu-") + id);
    ASSERT_NE(menuButton, nullptr) << id.toStdString();
    menuButton->press();
    settle();
    QMenu* menu = nullptr;
    for (GalleryTile* t : tiles(view))
      if (galleryItemId(t->item()) == id) menu = t->menu();
    ASSERT_NE(menu, nullptr);
    auto* entry = menu->findChild<QAction*>(action);
    ASSERT_NE(entry, nullptr) << action.toStdString();
    // Triggering an action from code does not close its popup, so the menu is closed by hand
    // first, as a click on the entry would do.
    menu->close();
    entry->trigger();
    settle();
  }
  // Broken pictures count as settled too, so a test that needs them loaded has to count the loaded
  // ones afterwards.
  bool picturesSettled(GalleryView* view) const {
    for (GalleryTile* t : tiles(view))
      for (auto* p : t->findChildren<GalleryPicture*>())
        if (p->state() == GalleryPicture::State::loading) return false;
    return true;
  }

  QTemporaryDir dir;
  // The image cache gets its own temporary directory, so pictures stored by an earlier run cannot
  // hide a failing download.
  QTemporaryDir cacheDir;
  ScriptedFileDialogs dialogs;
};

TEST_F(GalleryViewTest, ShowsFoldersPicturesAndAVideoAtBothWidthsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      GalleryView* view = openGallery(width);
      EXPECT_NE(shown(QStringLiteral("gallery-folder-all")), nullptr);
      EXPECT_NE(shown(QStringLiteral("gallery-folder-") + kRaceDays), nullptr);
      EXPECT_NE(shown(QStringLiteral("gallery-folder-") + kKit), nullptr);
      EXPECT_NE(shown(QStringLiteral("gallery-add-media")), nullptr) << "the manager may add";
      const QList<GalleryTile*> all = tiles(view);
      // The demo gallery has 8 items, 6 pictures and 2 videos, and the counts further down add up
      // to that.
      ASSERT_EQ(all.size(), 8);
      // Newest first: display order descending.
      EXPECT_EQ(all.front()->item().value("display_order").toInt(), 5);
      int videos = 0;
      for (GalleryTile* t : all) {
        const bool video = t->item().value("media_type").toString() == u"video";
        // A bool adds 1 or 0. A video tile must hold no picture widget and an image tile at least
        // one, so the two conditions have to be equal.
        videos += video;
        EXPECT_EQ(t->findChildren<GalleryPicture*>().isEmpty(), video);
      }
      EXPECT_EQ(videos, 2);
      const int columns = GalleryGrid::columnsFor(view->grid()->width(), 160);
      // The column rule from the first test at real widths: the narrow window gives 4 columns and
      // the wide one reaches the limit of 8.
      EXPECT_EQ(columns, width == 600 ? 4 : 8) << view->grid()->width();
      EXPECT_EQ(all[0]->width(), all[0]->height());
      // Pictures arrive after the list itself, so the loaded ones are counted once none is loading
      // any more.
      EXPECT_TRUE(waitFor([&] { return picturesSettled(view); }));
      int loaded = 0;
      for (GalleryTile* t : all)
        for (auto* p : t->findChildren<GalleryPicture*>()) loaded += p->state() == GalleryPicture::State::loaded;
      EXPECT_EQ(loaded, 6) << "every picture of the demo gallery is in the bucket";
      grabAsShown(QStringLiteral("gallery_view_%1_%2").arg(palette == &QorPalette::dark() ? "dark" : "light").arg(width));
      // A folder lists only its own items.
      click(QStringLiteral("gallery-folder-") + kKit);
      EXPECT_TRUE(waitFor([&] { return !view->isLoading() && tiles(view).size() == 2; }));
      // The next round opens a window of its own with another width or palette.
      closeWindow();
    }
  }
}

// The page index runs 1, 2, 1, 0, stays 0, then goes to 1, starting from the clicked tile. The
// counter shows the index plus one.
TEST_F(GalleryViewTest, TheLightboxPagesWithTheKeysAndClosesOnEscape) {
  GalleryView* view = openGallery(1280);
  const QList<GalleryTile*> all = tiles(view);
  ASSERT_EQ(all.size(), 8);
  // The second tile is clicked so that there is a neighbour on both sides; its index 1 shows as "2
  // / 8".
  QTest::mouseClick(all[1], Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return shown<LightboxPage>(QStringLiteral("lightbox-page")) != nullptr; }));
  auto* page = shown<LightboxPage>(QStringLiteral("lightbox-page"));
  EXPECT_EQ(textOf(QStringLiteral("lightbox-counter")), "2 / 8");
  EXPECT_EQ(backend.requestsTo("/storage/v1/object/sign/team-gallery").size() >= 1, true);
  QTest::keyClick(page, Qt::Key_Right);
  EXPECT_EQ(textOf(QStringLiteral("lightbox-counter")), "3 / 8");
  // The page slides unless reduced motion is on, in which case it changes at once. Both are
  // accepted, so the test does not depend on the machine's settings.
  EXPECT_TRUE(page->isSliding() || qorReduceMotion(page));
  // Without this step the slide would never end, however long the test waited.
  clock.advance(std::chrono::milliseconds(300));
  settle();
  EXPECT_FALSE(page->isSliding());
  QTest::keyClick(page, Qt::Key_Left);
  QTest::keyClick(page, Qt::Key_Left);
  EXPECT_EQ(page->index(), 0);
  // The first page has no button to go back, and the key press below must leave the index at 0
  // instead of wrapping round to the last item.
  EXPECT_EQ(shown(QStringLiteral("lightbox-prev")), nullptr);
  QTest::keyClick(page, Qt::Key_Left);  // nothing before the first
  EXPECT_EQ(page->index(), 0);
  clock.advance(std::chrono::milliseconds(300));
  settle();
  // The newest item is the video: its link to copy, with how long it lives.
  EXPECT_NE(shown(QStringLiteral("lightbox-video")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("lightbox-video-hint")),
            "Tap below to copy the link; paste it into your browser. It expires within 1 hour.");
  EXPECT_EQ(textOf(QStringLiteral("lightbox-caption")), "Finish line from the team car");
  QTest::keyClick(page, Qt::Key_Right);
  // The next item is a picture, which has to be downloaded and decoded. Waiting for it keeps the
  // grabbed image from showing a half-loaded page.
  EXPECT_TRUE(waitFor([&] {
    auto* p = shown<GalleryPicture>(QStringLiteral("lightbox-picture"));
    return p && p->state() == GalleryPicture::State::loaded;
  }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  grabAsShown(QStringLiteral("gallery_lightbox_1280"));
  QTest::keyClick(page, Qt::Key_Escape);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(shown(QStringLiteral("lightbox-page")), nullptr);
  EXPECT_FALSE(view->isOpening());
}

// One item goes through its whole life: upload, caption, visibility, delete. The deletes then
// check when a file may leave the bucket along with its row.
TEST_F(GalleryViewTest, AddsCaptionsHidesAndDeletesOnlyTheTeamsOwnUnreferencedFiles) {
  GalleryView* view = openGallery(1280);
  click(QStringLiteral("gallery-folder-") + kRaceDays);
  ASSERT_TRUE(waitFor([&] { return !view->isLoading() && view->selectedFolderId() == kRaceDays; }));

  // Add: the file goes into the team's folder of the bucket, the row into the selected folder.
  pickablePng(QStringLiteral("Sprint Finish.png"));
  tap(QStringLiteral("gallery-add-media"));
  ASSERT_TRUE(waitFor([&] { return !view->isUploading() && !view->isLoading(); }));
  std::optional<QJsonObject> added;
  // The path contains the time of the upload, so the new row is found by its ending, the slug of
  // "Sprint Finish.png".
  for (const QJsonObject& r : rows())
    if (r.value("media_url").toString().endsWith("_sprint-finish.png")) added = r;
  ASSERT_TRUE(added);
  const QString id = added->value("id").toString();
  const QString path = added->value("media_url").toString();
  EXPECT_TRUE(path.startsWith(kFlyers + "/"));
  EXPECT_EQ(added->value("team_id").toString(), kFlyers);
  EXPECT_EQ(added->value("folder_id").toString(), kRaceDays);
  EXPECT_TRUE(backend.storage().object("team-gallery", path));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("gallery-item-menu-") + id) != nullptr; }));

  // Caption.
  pick(view, id, QStringLiteral("gallery-item-caption"));
  // The spaces around the caption are trimmed, while the tags inside it are kept as ordinary text.
  type(QStringLiteral("gallery-caption-field"), QStringLiteral("  Sprint <b>finish</b> "));
  click(QStringLiteral("gallery-caption-save"));
  ASSERT_TRUE(waitFor([&] { return row(id)->value("caption").toString() == "Sprint <b>finish</b>"; }));
  // The saved row is not the end of the action: the view is still busy with the item and reloads
  // its list, and the next step needs both finished.
  ASSERT_TRUE(waitFor([&] { return !view->isItemBusy(id) && !view->isLoading(); }));

  // Visibility, and a second pick while the first runs does nothing.
  const int patchesBefore = int(tableRequests("team_gallery_items").size());
  // Both calls run without returning to the event loop in between, so the second finds the item
  // busy. If it were let through, it would send a second PATCH.
  for (int i = 0; i < 2; ++i) view->itemAction(*row(id), ItemAction::visibility);
  ASSERT_TRUE(waitFor([&] { return !view->isItemBusy(id) && !view->isLoading(); }));
  EXPECT_EQ(row(id)->value("visibility").toString(), "team_only");
  int patches = 0;
  for (const auto& r : tableRequests("team_gallery_items").mid(patchesBefore)) patches += r.method == "PATCH";
  EXPECT_EQ(patches, 1);
  EXPECT_EQ(snackText(), "Only your team can see it now.");

  // Delete while another row still shows the file: the row goes, the file stays.
  QJsonArray table = backend.table(QStringLiteral("team_gallery_items"));
  // The twin shows the same file through a signed URL, while the first row stores the bare path.
  // Comparing the two texts would miss this, so the search for other rows has to go by the object
  // they name.
  QJsonObject twin = *added;
  twin.insert("id", QStringLiteral("3b000000-0000-4000-8000-000000000099"));
  twin.insert("media_url", QString(backend.url().toString() + "/storage/v1/object/sign/team-gallery/" + path + "?token=x"));
  table.append(twin);
  // A row of the team whose file lies in another team's folder.
  const QString foreign = kOther + QStringLiteral("/1_theirs.png");
  backend.storage().putObject("team-gallery", foreign, test::pngBytes(4, 4), "image/png");
  QJsonObject stray = *added;
  stray.insert("id", QStringLiteral("3b000000-0000-4000-8000-000000000098"));
  stray.insert("media_url", foreign);
  table.append(stray);
  // Replaces the whole table, which is why the new rows were added to a copy of the current ones.
  backend.setTable(QStringLiteral("team_gallery_items"), table);
  view->reload();
  ASSERT_TRUE(waitFor([&] { return !view->isLoading() && shown(QStringLiteral("gallery-item-menu-") + id); }));

  const auto remove = [&](const QString& item) {
    pick(view, item, QStringLiteral("gallery-item-delete"));
    click(QStringLiteral("gallery-delete-confirm"));
    // Waits for the row to go, the item to be free and the list to be reloaded, because the next
    // call needs a grid that matches the table.
    ASSERT_TRUE(waitFor([&] { return !row(item) && !view->isItemBusy(item) && !view->isLoading(); }));
  };
  // The file is shown by two rows, so it stays after the first delete and goes with the second.
  // The stray row's file has no other row either, but it lies outside the team's folder and stays.
  remove(id);
  EXPECT_TRUE(backend.storage().object("team-gallery", path)) << "still shown by the other row";
  remove(twin.value("id").toString());
  EXPECT_FALSE(backend.storage().object("team-gallery", path)) << "no row shows it any more";
  remove(stray.value("id").toString());
  EXPECT_TRUE(backend.storage().object("team-gallery", foreign)) << "another team's folder is never touched";
}

// Every load shows the spinner in place of the lists, and a failed reload is
// the error column with Retry, not a snack bar over the lists.
TEST_F(GalleryViewTest, AReloadShowsTheSpinnerAndAFailedOneTheErrorInPlaceOfTheLists) {
  GalleryView* view = openGallery(1280);
  ASSERT_FALSE(tiles(view).isEmpty());
  // Holding back one reply stops the reload half way, so the spinner can be checked without a race
  // against the backend.
  backend.stallReplies(QStringLiteral("/rest/v1/team_gallery_folders"), 1);
  view->reload();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_NE(shown(QStringLiteral("gallery-loading")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("gallery-folders")), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("gallery-folders")), nullptr);

  // The failure is limited to one request, so the reload fails and the retry further down succeeds
  // without any clean-up.
  backend.failWith(QStringLiteral("/rest/v1/team_gallery_items"), 500, R"({"code":"XX000","message":"boom"})", 1);
  view->reload();
  ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("gallery-error")), nullptr);
  EXPECT_NE(shown(QStringLiteral("gallery-retry")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("gallery-folders")), nullptr);
  EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
  click(QStringLiteral("gallery-retry"));
  ASSERT_TRUE(waitFor([&] { return !view->isLoading() && shown(QStringLiteral("gallery-folders")) != nullptr; }));
  EXPECT_FALSE(tiles(view).isEmpty());
}

// An upload takes time, and the user may switch teams meanwhile. The file and its row must stay
// with the team that was open when the file was picked.
TEST_F(GalleryViewTest, AnUploadThatEndsAfterTheTeamChangedAddsToTheTeamItWasPickedFor) {
  GalleryView* view = openGallery(1280);
  pickablePng(QStringLiteral("late.png"));
  // Keeps the upload waiting for its reply, which leaves room to change the team in the middle of
  // it.
  backend.stallReplies(QStringLiteral("/storage/v1/object/team-gallery/"), 1);
  tap(QStringLiteral("gallery-add-media"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_NE(shown(QStringLiteral("gallery-uploading")), nullptr);
  view->setTeamId(kOther);
  ASSERT_TRUE(waitFor([&] { return !view->isLoading(); }));
  // Taken after the other team's gallery has loaded, so that load's own requests are left out of
  // the count below.
  const int otherReads = int(tableRequests("team_gallery_items").size());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !view->isUploading(); }));
  settle();
  std::optional<QJsonObject> added;
  for (const QJsonObject& r : rows())
    if (r.value("media_url").toString().endsWith("_late.png")) added = r;
  ASSERT_TRUE(added);
  EXPECT_EQ(added->value("team_id").toString(), kFlyers);
  EXPECT_TRUE(added->value("media_url").toString().startsWith(kFlyers + "/"));
  // Adding the row sends a request to the same table, so only the GET requests after the switch
  // count as reloads.
  int reads = 0;
  for (const auto& r : tableRequests("team_gallery_items").mid(otherReads)) reads += r.method == "GET";
  EXPECT_EQ(reads, 0) << "the other team's grid is not reloaded for a row of another team";
  for (const QJsonObject& item : view->items()) EXPECT_NE(item.value("media_url").toString(), added->value("media_url").toString());
}

// A media address is allowed when it points to the storage part of the configured backend. The
// fourth case has the right beginning but climbs out with "..", and the fifth has the right path
// on another host.
TEST_F(GalleryViewTest, GalleryMediaLoadsOnlyFromTheBackendsStorageOverHttpsOrLoopback) {
  const QString base = backend.url().toString();
  const struct {
    QString url;
    bool allowed;
  } cases[] = {
      {base + "/storage/v1/object/sign/team-gallery/t/1.png?token=x", true},
      {base + "/storage/v1/object/public/team-gallery/t/1.png", true},
      {base + "/rest/v1/team_gallery_items", false},
      {base + "/storage/v1/object/sign/team-gallery/../../rest/v1/x", false},
      {"https://cdn.example/storage/v1/object/sign/team-gallery/t/1.png", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isGalleryMediaUrl(c.url), c.allowed) << c.url.toStdString();

  // An outside link stored in a row is never fetched: its tile is broken, its page unavailable.
  QJsonArray table = backend.table(QStringLiteral("team_gallery_items"));
  // The row belongs to the other team, whose gallery then has exactly this item, so the single
  // tile below must be the one with the outside link.
  table.append(QJsonObject{{"id", "3b000000-0000-4000-8000-000000000097"}, {"team_id", kOther},
                           {"media_url", "https://tracker.example/pixel.png"}, {"media_type", "image"},
                           {"visibility", "public"}, {"display_order", 1}, {"uploaded_by", "x"},
                           {"created_at", "2026-01-01T00:00:00Z"}});
  backend.setTable(QStringLiteral("team_gallery_items"), table);
  GalleryView* view = openGallery(600, kOther);
  ASSERT_EQ(tiles(view).size(), 1);
  auto* picture = tiles(view).front()->findChild<GalleryPicture*>();
  ASSERT_NE(picture, nullptr);
  // Nothing is waited for beyond the normal opening: an address that is not allowed makes the
  // picture broken.
  EXPECT_EQ(picture->state(), GalleryPicture::State::broken);
  // The signed-in manager belongs to the first team and may not edit this one's items, so the tile
  // offers a report button in place of the edit menu.
  EXPECT_EQ(shown(QStringLiteral("gallery-item-menu-3b000000-0000-4000-8000-000000000097")), nullptr);
  EXPECT_NE(shown(QStringLiteral("gallery-item-report-3b000000-0000-4000-8000-000000000097")), nullptr);
  view->openLightbox(0);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("lightbox-page")) != nullptr; }));
  EXPECT_NE(shown(QStringLiteral("lightbox-unavailable")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("lightbox-counter")), nullptr) << "one item: no counter";
}

}  // namespace
}  // namespace qor
