/*
 * Checks the team and rider gallery services, with their naming helpers, against a fake backend
 * whose tables, storage buckets and failures each test arranges. A test queues a file for the
 * scripted dialogs, awaits a service call, then compares both the answer and what reached the
 * backend: the last request's query and JSON body, the stored object or the number of requests.
 * List reads throw on a server error, while failed adds, updates and deletes are logged and answer
 * empty or false. The team service is a shared instance, so the fixture resets it before and after
 * each test, and adding a team entry needs signIn() first.
 */
#include "app/core/gallery/gallery_store.h"
#include "app/core/gallery/gallery_upload.h"
#include "app/core/gallery/team_gallery_service.h"

#include "lib/base/log.h"
#include "lib/ui/file_dialogs.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace qor {
namespace {

// The slug is the file's stem in lower case, with each run of other characters turned into one
// hyphen and none left at the end: "Team Photo (1).JPG" loses its extension, " (1)" becomes "-1",
// and the result is "team-photo-1". The last line joins the pieces into the object path that the
// upload tests below expect.
TEST(GalleryUploadTest, SlugsExtensionsAndPaths) {
  EXPECT_EQ(gallery::slugOf("Team Photo (1).JPG", "media"), "team-photo-1");
  // A stem with no usable character gives the second argument instead, so an object name still has
  // a readable part after its time stamp. This line and the next differ only in that fallback.
  EXPECT_EQ(gallery::slugOf("###.png", "media"), "media");
  EXPECT_EQ(gallery::slugOf("###.png", "photo"), "photo");
  // Long names are cut, not refused: 60 letters come back as the first 40.
  EXPECT_EQ(gallery::slugOf(QString(60, u'a') + ".png", "media"), QString(40, u'a'));
  EXPECT_EQ(gallery::slugOf("README", "photo"), "readme");
  EXPECT_EQ(gallery::extensionOf("Team Photo (1).JPG"), ".jpg");
  EXPECT_EQ(gallery::extensionOf("README"), "");
  EXPECT_EQ(gallery::objectPath("T", 1700000000123, "team-photo-1", ".jpg"), "T/1700000000123_team-photo-1.jpg");
}

class GalleriesTest : public test::FakeBackendServiceTest {
 protected:
  // The base fixture runs first because the lines after it already use its backend. The service is
  // reset before the buckets and rows are laid out, so nothing an earlier test left in the shared
  // instance is used here.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    TeamGalleryService::resetForTesting();
    setFileDialogsForTesting(&dialogs);
    // The flag marks a bucket as public. It matches how the tests expect files to be reached: team
    // files through signed URLs with a token, rider files through plain public URLs.
    backend.storage().addBucket("team-gallery", false);
    backend.storage().addBucket("rider-gallery", true);
    backend.setTable("team_gallery_items", QJsonArray{QJsonObject{{"id", "i0"},
                                                                  {"team_id", "t0"},
                                                                  {"media_url", "t0/1.jpg"},
                                                                  {"media_type", "image"},
                                                                  {"caption", QJsonValue::Null},
                                                                  {"visibility", "public"},
                                                                  {"folder_id", QJsonValue::Null},
                                                                  {"display_order", 0},
                                                                  {"uploaded_by", "x"},
                                                                  {"created_at", "2026-01-01T00:00:00Z"}}});
    // The services send no id when they insert, so the fake adds one as a database default would.
    // That is where the "i-new" and "f-new" answers of addEntry and createFolder come from.
    backend.rest().setInsertDefaults("team_gallery_items", [](QJsonObject& r) { r.insert("id", "i-new"); });
    backend.setTable("team_gallery_folders", QJsonArray{QJsonObject{{"id", "f0"},
                                                                    {"team_id", "t0"},
                                                                    {"name", "Old"},
                                                                    {"display_order", 0},
                                                                    {"created_by", "x"},
                                                                    {"created_at", "2026-01-01T00:00:00Z"}}});
    backend.rest().setInsertDefaults("team_gallery_folders", [](QJsonObject& r) { r.insert("id", "f-new"); });
  }
  // The dialogs object is a member of this fixture, so the global pointer to it has to be cleared
  // before the fixture is destroyed, or the next file pick would use a dead object.
  void TearDown() override {
    setFileDialogsForTesting(nullptr);
    TeamGalleryService::resetForTesting();
    FakeBackendServiceTest::TearDown();
  }

  // A file the picker "chooses".
  QString pickable(const QString& name, qint64 size) {
    // The file is really created in the temporary directory, because an upload reads its size and
    // bytes from disk. Queuing the path makes it the answer to one later pick, so the order of
    // pickable() calls is the order of the uploads.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Small files get real bytes; larger ones are just stretched to their size, which spares the
    // test a buffer of more than 32 MB. Neither content is a real picture, so tests that depend on
    // the bytes write their own files.
    if (size <= 64) {
      f.write(QByteArray(size, 'x'));
    } else {
      f.resize(size);
    }
    f.close();
    dialogs.enqueue(path);
    return path;
  }

  QTemporaryDir dir;
  // Answers picks from its queue, one path for each. With the queue empty a pick counts as
  // cancelled, which a test below relies on.
  ScriptedFileDialogs dialogs;
};

// The seeded item lies in no folder, so the folder filter would not match it; the test reads the
// request that was sent and leaves the answer alone. The folder list is checked by its size, one
// seeded row.
TEST_F(GalleriesTest, TeamListsReadTheirColumnsNewestOrderFirst) {
  await(TeamGalleryService::instance().list("t0", QStringLiteral("f0")));
  const auto items = tableRequests("team_gallery_items").last();
  EXPECT_EQ(items.queryValue(u"team_id"), "eq.t0");
  EXPECT_EQ(items.queryValue(u"folder_id"), "eq.f0");
  // Higher display order comes first, and the creation time decides between equal values. Rows
  // without a value go last in both keys, where a plain descending order in PostgreSQL would put
  // them first.
  EXPECT_EQ(items.queryValue(u"order"), "display_order.desc.nullslast,created_at.desc.nullslast");
  EXPECT_EQ(items.queryValue(u"select"),
            "id,media_url,media_type,caption,visibility,folder_id,display_order,uploaded_by,created_at");
  EXPECT_EQ(await(TeamGalleryService::instance().listFolders("t0")).size(), 1);
  // A failed read has to throw, so that a caller can tell a broken backend from an empty gallery.
  backend.failWith("/rest/v1/team_gallery_items", 500, R"({"message":"down"})");
  EXPECT_ANY_THROW(await(TeamGalleryService::instance().list("t0")));
}

// The ten bytes are plain letters, yet the upload is accepted as an image: for team files the type
// follows from the extension, unlike the rider upload further down.
TEST_F(GalleriesTest, ATeamUploadStoresThePictureAndPreSignsIt) {
  signIn();
  pickable("Team Photo (1).JPG", 10);
  const auto upload = await(TeamGalleryService::instance().pickAndUpload("T"));
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->mediaType, "image");
  // The path carries the time from the fixture's clock, so the test can work out the exact object
  // name instead of matching a pattern.
  const QString millis = QString::number(clock.nowDateTime().toMSecsSinceEpoch());
  EXPECT_EQ(upload->path, "T/" + millis + "_team-photo-1.jpg");
  const auto stored = backend.storage().object("team-gallery", upload->path);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->contentType, "image/jpeg");
  EXPECT_EQ(stored->cacheControl, "max-age=3600");
  const auto sent = backend.requestsTo("/storage/v1/object/team-gallery/").last();
  // With upsert off, the storage service refuses a path that is already taken instead of
  // overwriting the older file.
  EXPECT_EQ(sent.header("x-upsert"), "false");
  // The pre-signed URL is served at once, without another request.
  const int before = backend.requests().size();
  const auto url = TeamGalleryService::instance().resolver().cachedUrl(upload->path);
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->contains("token="));
  EXPECT_EQ(backend.requests().size(), before);
}

// A refusal is thrown with a message meant for the user, and logged as well. Both refusals come
// before anything is stored, which the empty bucket at the end confirms.
TEST_F(GalleriesTest, ATeamUploadRefusesLargeAndUnknownFiles) {
  LogCapture log;
  // One byte above the limit is the smallest size that must be refused.
  pickable("clip.mp4", TeamGalleryService::kMaxBytes + 1);
  try {
    await(TeamGalleryService::instance().pickAndUpload("T"));
    // Reached only if no error was thrown. Without it a wrongly accepted file would skip the catch
    // block and the test would pass.
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "File too large: max 32 MB");
  }
  // A name without a dot has an empty extension, so the message ends right after the colon and the
  // space.
  pickable("README", 3);
  try {
    await(TeamGalleryService::instance().pickAndUpload("T"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Unsupported file type: ");
  }
  EXPECT_TRUE(log.contains(u"[TeamGallery] upload failed: "));
  EXPECT_TRUE(backend.storage().objectPaths("team-gallery").isEmpty());
  EXPECT_FALSE(await(TeamGalleryService::instance().pickAndUpload("T")));  // cancelled
}

// Follows team rows through add, update and delete, comparing whole JSON bodies so that an extra
// or a missing column is noticed as well.
TEST_F(GalleriesTest, TeamEntriesAreAddedChangedAndDeleted) {
  auto& gallery = TeamGalleryService::instance();
  EXPECT_FALSE(await(gallery.addEntry("t1", "image", "t1/1.jpg")));  // signed out
  const QString me = signIn();
  EXPECT_EQ(await(gallery.addEntry("t1", "video", "t1/2.mp4", QStringLiteral("f1"))), "i-new");
  const QJsonObject row = tableRequests("team_gallery_items").last().json().toObject();
  // The uploader is the signed-in user, and visibility and display order are filled in by the
  // service. No caption was given, and the body leaves the key out instead of sending a null.
  EXPECT_EQ(row, (QJsonObject{{"team_id", "t1"},
                              {"media_url", "t1/2.mp4"},
                              {"media_type", "video"},
                              {"visibility", "public"},
                              {"display_order", 0},
                              {"uploaded_by", me},
                              {"folder_id", "f1"}}));

  // An update with neither a caption nor a visibility has nothing to change: it answers true and
  // sends no request.
  const int before = backend.requests().size();
  EXPECT_TRUE(await(gallery.updateEntry("i0", std::nullopt, std::nullopt)));
  EXPECT_EQ(backend.requests().size(), before);
  // An absent caption means "leave it as it is", while a blank one means "clear it": the three
  // spaces are trimmed to nothing and go out as a JSON null.
  EXPECT_TRUE(await(gallery.updateEntry("i0", QStringLiteral("   "), GalleryVisibility::teamOnly)));
  const auto update = tableRequests("team_gallery_items").last();
  EXPECT_EQ(update.method, "PATCH");
  EXPECT_EQ(update.json().toObject(), (QJsonObject{{"caption", QJsonValue::Null}, {"visibility", "team_only"}}));
  // No row has this id, so the update changes nothing and answers false, although the backend
  // reported no error.
  EXPECT_FALSE(await(gallery.updateEntry("missing", QStringLiteral("x"), std::nullopt)));

  // The file is stored under its bare path but handed to deleteEntry as a signed URL. The service
  // has to cut the URL back to "t0/1.jpg", without the token, to find the object.
  backend.storage().putObject("team-gallery", "t0/1.jpg", "img", "image/jpeg");
  EXPECT_TRUE(await(gallery.deleteEntry(
      "i0", QStringLiteral("https://h/storage/v1/object/sign/team-gallery/t0/1.jpg?token=z"), QStringLiteral("t0"))));
  EXPECT_FALSE(backend.storage().object("team-gallery", "t0/1.jpg"));
  EXPECT_FALSE(await(gallery.deleteEntry("i0")));  // gone already

  EXPECT_EQ(await(gallery.createFolder(1, "Race day", "t1")), "f-new");
  EXPECT_EQ(tableRequests("team_gallery_folders").last().json().toObject(),
            (QJsonObject{{"team_id", "t1"}, {"name", "Race day"}, {"display_order", 1}, {"created_by", me}}));
}

// The row is deleted in each case; the table decides whether its file may go too. A stored
// reference is just text from a row, so it must name a file inside the team's own folder once it
// is read as a path.
TEST_F(GalleriesTest, ADeleteRemovesOnlyAFileOfTheTeamsOwnFolderComparedAsAPath) {
  signIn();
  const auto row = [](const QString& id, const QString& team, const QString& reference) {
    return QJsonObject{{"id", id}, {"team_id", team}, {"media_url", reference}, {"media_type", "image"},
                       {"visibility", "public"}, {"display_order", 0}, {"uploaded_by", "x"}};
  };
  // Counts the storage DELETE requests since the test began. The total keeps growing over the
  // loop, so each case compares it with the value taken just before.
  const auto removals = [this] {
    int n = 0;
    for (const auto& r : backend.requestsTo("/storage/v1/object/team-gallery"))
      if (r.method == "DELETE") ++n;
    return n;
  };
  // A plain prefix test on "t1" or "t1/" would accept several of these. "t1/../t2/photo.png"
  // starts with "t1/" but leads into t2, "t10/photo.png" merely starts with the same letters, and
  // "t1" names no file. Backslashes, empty or dot segments, and dots encoded once (%2E) or twice
  // (%252E) are refused too.
  const struct {
    const char* reference;
    bool removed;
  } cases[] = {
      {"t1/1_own.png", true},
      {"https://h/storage/v1/object/sign/team-gallery/t1/2_own.png?token=z", true},
      {"t1/../t2/photo.png", false},
      {"t1/./photo.png", false},
      {"t1//photo.png", false},
      {"t1\\..\\t2\\photo.png", false},
      {"https://h/storage/v1/object/sign/team-gallery/t1/%2E%2E/t2/photo.png?token=z", false},
      {"https://h/storage/v1/object/public/team-gallery/t1/%2e%2e/t2/photo.png", false},
      {"https://h/storage/v1/object/public/team-gallery/t1/%252E%252E/t2/photo.png", false},
      {"t1", false},
      {"t10/photo.png", false},
  };
  for (const auto& c : cases) {
    const QString reference = QString::fromUtf8(c.reference);
    // The table is replaced by this single row, so no other row can refer to the file and the
    // outcome depends on the reference alone.
    backend.setTable("team_gallery_items", QJsonArray{row("d", "t1", reference)});
    const int before = removals();
    EXPECT_TRUE(await(TeamGalleryService::instance().deleteEntry("d", reference, QStringLiteral("t1")))) << c.reference;
    EXPECT_EQ(removals() - before, c.removed ? 1 : 0) << c.reference;
  }
}

// The one failWith call covers all three writes. Unlike list(), they do not throw: the caller gets
// an empty or false answer, and the cause goes to the log under the method's name.
TEST_F(GalleriesTest, WriteFailuresAreLoggedAndAnswerNoneOrFalse) {
  signIn();
  LogCapture log;
  backend.failWith("/rest/v1/team_gallery_items", 500, R"({"message":"down"})");
  EXPECT_FALSE(await(TeamGalleryService::instance().addEntry("t1", "image", "t1/1.jpg")));
  EXPECT_FALSE(await(TeamGalleryService::instance().updateEntry("i0", QStringLiteral("x"), std::nullopt)));
  EXPECT_FALSE(await(TeamGalleryService::instance().deleteEntry("i0")));
  EXPECT_TRUE(log.contains(u"[TeamGallery] addEntry failed: "));
  EXPECT_TRUE(log.contains(u"[TeamGallery] updateEntry failed: "));
  EXPECT_TRUE(log.contains(u"[TeamGallery] deleteEntry failed: "));
}

// The answers keep the order and number of the inputs, so a caller can match them by index. A file
// that does not exist gives an empty string at its place, an outside link passes through
// unchanged, and one request signs the page.
TEST_F(GalleriesTest, UrlsForSignsTheWholePageInOneBatch) {
  backend.storage().putObject("team-gallery", "t0/1.jpg", "a");
  backend.storage().putObject("team-gallery", "t0/2.jpg", "b");
  signIn();
  const QStringList urls =
      await(TeamGalleryService::instance().urlsFor({"t0/1.jpg", "t0/2.jpg", "t0/missing.jpg", "https://e.com/x.png"}));
  ASSERT_EQ(urls.size(), 4);
  EXPECT_TRUE(urls[0].contains("/object/sign/team-gallery/t0/1.jpg"));
  EXPECT_TRUE(urls[1].contains("token="));
  EXPECT_EQ(urls[2], "");
  EXPECT_EQ(urls[3], "https://e.com/x.png");
  EXPECT_EQ(backend.requestsTo("/storage/v1/object/sign/team-gallery").size(), 1);
}

TEST_F(GalleriesTest, ARiderUploadTakesOnlyPicturesWhoseBytesAreOfTheirType) {
  // The sign-in check comes before the dialog: no pick was recorded, so a signed-out user is not
  // asked for a file that could not be uploaded.
  EXPECT_FALSE(await(RiderGalleryService::instance().pickAndUpload()));  // signed out: no picker
  EXPECT_TRUE(dialogs.requests().isEmpty());
  const QString me = signIn();
  const QString millis = QString::number(clock.nowDateTime().toMSecsSinceEpoch());
  // The lengths are given because the data is binary: 8 signature bytes and 4 dots make 12 here, 4
  // and 4 make 8 for the JPEG. The WEBP sample below holds zero bytes, at which a length taken
  // from the string would stop.
  const QByteArray png("\x89PNG\r\n\x1a\n....", 12);
  const QByteArray jpeg("\xff\xd8\xff\xe0....", 8);
  // An empty refusal marks a case that must succeed. The extension is tested first, then the bytes
  // against it: real PNG data named "swapped.jpg" is refused, and so are the 4 bytes of
  // "short.webp", too few for a full WEBP header.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* stored;  // the object's name in the rider's folder, "" when refused
    const char* refusal;
  } cases[] = {
      {"Me.PNG", png, "_me.png", ""},
      {"Summit.jpeg", jpeg, "_summit.jpeg", ""},
      {"loop.gif", QByteArray("GIF89a...."), "_loop.gif", ""},
      {"crest.webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "_crest.webp", ""},
      {"README", QByteArray("hello"), "", "Unsupported file type: "},
      {"notes.txt", QByteArray("hello"), "", "Unsupported file type: .txt"},
      {"page.html", QByteArray("<script>"), "", "Unsupported file type: .html"},
      {"renamed.png", QByteArray("<html><script>"), "", "This file is not a PNG picture"},
      {"swapped.jpg", png, "", "This file is not a JPG picture"},
      {"short.webp", QByteArray("RIFF"), "", "This file is not a WEBP picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    dialogs.enqueue(path);
    const QStringList before = backend.storage().objectPaths("rider-gallery");
    if (QString(c.refusal).isEmpty()) {
      const auto url = await(RiderGalleryService::instance().pickAndUpload());
      ASSERT_TRUE(url);
      // The object lies in the rider's own folder. For "Me.PNG" it is the rider's id, a slash, the
      // clock's milliseconds and "_me.png".
      const QString object = me + "/" + millis + c.stored;
      EXPECT_TRUE(url->endsWith("/storage/v1/object/public/rider-gallery/" + object)) << url->toStdString();
      const auto stored = backend.storage().object("rider-gallery", object);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->contentType, gallery::contentTypeOf(gallery::extensionOf(c.name)));
      continue;
    }
    try {
      await(RiderGalleryService::instance().pickAndUpload());
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), c.refusal);
    }
    EXPECT_EQ(backend.storage().objectPaths("rider-gallery"), before);  // nothing sent
  }

  // This file has the right extension but consists of zero bytes, so it would fail the content
  // check too. The message names the size, which shows that the size is tested first.
  pickable("big.jpg", RiderGalleryService::kMaxBytes + 1);
  try {
    await(RiderGalleryService::instance().pickAndUpload());
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "File too large: max 8 MB");
  }
}

// Rider rows follow the same pattern as team rows: reading throws on a server error, while a
// failed delete is logged and answers false.
TEST_F(GalleriesTest, RiderGalleryRowsAndFailures) {
  backend.setTable("rider_gallery", QJsonArray{QJsonObject{{"id", "g0"},
                                                           {"rider_id", "r1"},
                                                           {"image_url", "u"},
                                                           {"caption", QJsonValue::Null},
                                                           {"display_order", 0},
                                                           {"created_at", "2026-01-01T00:00:00Z"}}});
  backend.rest().setInsertDefaults("rider_gallery", [](QJsonObject& r) { r.insert("id", "g-new"); });
  EXPECT_EQ(await(RiderGalleryService::instance().read("r1")).size(), 1);
  EXPECT_EQ(tableRequests("rider_gallery").last().queryValue(u"order"),
            "display_order.desc.nullslast,created_at.desc.nullslast");
  EXPECT_FALSE(await(RiderGalleryService::instance().deleteEntry("g-new")));  // signed out
  const QString me = signIn();
  // The new row belongs to the signed-in rider and gets the id "g-new" from the insert default,
  // which lets the delete below find it.
  EXPECT_EQ(await(RiderGalleryService::instance().addEntry("https://x/p.png")), "g-new");
  EXPECT_EQ(tableRequests("rider_gallery").last().json().toObject(),
            (QJsonObject{{"rider_id", me}, {"image_url", "https://x/p.png"}, {"display_order", 0}}));
  EXPECT_TRUE(await(RiderGalleryService::instance().deleteEntry("g-new")));
  backend.failWith("/rest/v1/rider_gallery", 500, R"({"message":"down"})");
  EXPECT_ANY_THROW(await(RiderGalleryService::instance().read("r1")));
  LogCapture log;
  EXPECT_FALSE(await(RiderGalleryService::instance().deleteEntry("g0")));
  EXPECT_TRUE(log.contains(u"[RiderGallery] delete failed: "));
}

// Deleting a rider's entry has two parts: the row goes if it is the rider's own, then its file
// goes if it lies in the rider's folder and no remaining row shows it.
TEST_F(GalleriesTest, ARiderDeletesOnlyOwnRowsAndTheFilesNoRowShowsAnyMore) {
  const QString me = signIn();
  const QString other = QStringLiteral("50000000-0000-4000-8000-000000000001");
  const QString pub = backend.url().toString() + "/storage/v1/object/public/rider-gallery/";
  for (const char* object : {"/a.png", "/b.png"}) backend.storage().putObject("rider-gallery", me + object, "img", "image/png");
  backend.storage().putObject("rider-gallery", other + "/c.png", "img", "image/png");
  auto row = [](const QString& id, const QString& rider, const QString& url) {
    return QJsonObject{{"id", id}, {"rider_id", rider}, {"image_url", url}, {"caption", QJsonValue::Null},
                       {"display_order", 0}, {"created_at", "2026-01-01T00:00:00Z"}};
  };
  // Five rows share three files: two rows show b.png, and two riders' rows show c.png, which lies
  // in the other rider's folder.
  backend.setTable("rider_gallery", QJsonArray{row("mine-a", me, pub + me + "/a.png"),
                                               row("mine-b", me, pub + me + "/b.png"),
                                               row("again-b", me, pub + me + "/b.png"),
                                               row("points-elsewhere", me, pub + other + "/c.png"),
                                               row("theirs", other, pub + other + "/c.png")});
  auto& gallery = RiderGalleryService::instance();

  // Another rider's row is out of reach, whatever its id.
  EXPECT_FALSE(await(gallery.deleteEntry("theirs")));
  // The request itself carries the rider's id as a filter, so a foreign id matches no row. The
  // delete answers false and all five rows remain.
  const auto sent = tableRequests("rider_gallery").last();
  EXPECT_EQ(sent.method, "DELETE");
  EXPECT_EQ(sent.queryValue(u"rider_id"), "eq." + me);
  EXPECT_EQ(backend.table("rider_gallery").size(), 5);

  // The cases build on each other and must run in this order: b.png survives the first of its two
  // rows and goes with the second.
  const struct {
    const char* id;
    QString object;
    bool fileGoes;
  } cases[] = {
      {"mine-a", me + "/a.png", true},                // no row shows it any more
      {"mine-b", me + "/b.png", false},               // "again-b" still does
      {"again-b", me + "/b.png", true},               // now none does
      {"points-elsewhere", other + "/c.png", false},  // not in the rider's own folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(await(gallery.deleteEntry(c.id)));
    EXPECT_EQ(backend.storage().object("rider-gallery", c.object).has_value(), !c.fileGoes);
  }
  EXPECT_EQ(backend.table("rider_gallery").size(), 1);
  EXPECT_TRUE(backend.storage().object("rider-gallery", other + "/c.png"));

  // When the references cannot be read, the file stays.
  backend.storage().putObject("rider-gallery", me + "/d.png", "img", "image/png");
  backend.setTable("rider_gallery", QJsonArray{row("mine-d", me, pub + me + "/d.png")});
  // Only GET is made to fail, so the row can still be deleted while the search for other
  // references cannot be answered. The delete still answers true, since the row is gone, and the
  // kept file is logged.
  backend.onRoute("GET", "/rest/v1/rider_gallery", [](const test::FakeRequest&) -> std::optional<test::FakeReply> {
    return test::FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("boom"));
  });
  LogCapture log;
  EXPECT_TRUE(await(gallery.deleteEntry("mine-d")));
  EXPECT_TRUE(backend.storage().object("rider-gallery", me + "/d.png"));
  EXPECT_TRUE(log.contains(QString(u"[RiderGallery] kept " + me + u"/d.png: could not read its references: ")));
}

// Numbers are accepted when they are whole and fit: -3.0 reads as "-3", 7.5 has a fraction, and
// 1e20 is whole but beyond the range of a 64-bit integer. An undefined value is not stored in a
// QJsonObject, so the last case stands for a row without an id.
TEST(GalleryRowIdTest, OnlyTextsAndWholeNumbersAreIds) {
  const struct {
    QJsonValue id;
    std::optional<QString> read;
  } cases[] = {
      {QJsonValue(QStringLiteral("g-1")), QStringLiteral("g-1")}, {QJsonValue(7), QStringLiteral("7")},
      {QJsonValue(-3.0), QStringLiteral("-3")},   {QJsonValue(7.5), std::nullopt},
      {QJsonValue(1e20), std::nullopt},           {QJsonValue(QJsonValue::Null), std::nullopt},
      {QJsonValue(true), std::nullopt},           {QJsonValue(QJsonValue::Undefined), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(galleryRowId(QJsonObject{{"id", c.id}}), c.read) << c.id.toVariant().toString().toStdString();
}

}  // namespace
}  // namespace qor
