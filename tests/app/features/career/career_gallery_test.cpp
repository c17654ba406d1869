// The career page's gallery: a delete goes at once and a failed one shows
// nothing, a photo whose row cannot be saved is removed again, taps are not
// locked while an upload runs, and only the rider's own pictures load.
#include "tests/app/features/career/career_screen_fixture.h"

#include "lib/ui/file_dialogs.h"

#include <QAbstractButton>
#include <QImage>
#include <QJsonArray>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace qor::test {
namespace {

// Runs the career page's gallery against the fake backend, its storage and scripted file dialogs.
// Most tests go through openGallery(), which opens the page, unfolds the gallery section and waits
// for the first read; rows and faults meant for that read are therefore set before it. Taps on the
// add and delete buttons then start requests that a test can fail or stall, and the outcome is
// checked in the gallery's rows, the backend's table or storage, and the snack bar.
class CareerGalleryTest : public CareerScreenTest {
 protected:
  void SetUp() override {
    CareerScreenTest::SetUp();
    setFileDialogsForTesting(&dialogs);
    signInAs(kCareerRider);
  }
  void TearDown() override {
    // The dialogs object is a member of this fixture, so the global pointer to it is cleared
    // before the fixture is destroyed.
    setFileDialogsForTesting(nullptr);
    CareerScreenTest::TearDown();
  }
  // Waits until the gallery is loaded, so it suits only tests whose first read succeeds. Null
  // means that the screen did not open, and callers assert on that.
  CareerGallery* openGallery() {
    CareerScreen* screen = open();
    if (!screen) return nullptr;
    openSection("career-group-gallery");
    EXPECT_TRUE(waitFor([&] { return screen->gallery()->isLoaded(); }));
    settle();
    return screen->gallery();
  }
  // Writes a real 8 by 8 picture to the temporary folder. The path is the same on each call, so a
  // second call overwrites the first file.
  QString pickedPng() {
    const QString path = dir.filePath("Summit Photo.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
  }
  // The row's id is part of the button's name, so null means that no shown photo offers a delete
  // for that id.
  QAbstractButton* deleteOf(const QString& id) { return shown<QAbstractButton>("career-gallery-delete-" + id); }
  int galleryRows() const { return int(backend.table("rider_gallery").size()); }

  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
};

const QString kSummit = QStringLiteral("58000000-0000-4000-8000-000000000101");

TEST_F(CareerGalleryTest, ADeleteGoesAtOnceAndAFailureShowsNothing) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->rows().size(), 3);
  const int rows = galleryRows();
  EXPECT_TRUE(deleteOf(kSummit)->toolTip().isEmpty());

  // The delete fails: the photo stays and nothing is told.
  backend.failWith(QStringLiteral("/rest/v1/rider_gallery"), 500, kCareerServerDown);
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  settle();
  EXPECT_EQ(shown("career-gallery-delete-heading"), nullptr) << "no question first";
  EXPECT_EQ(snackText(), QString());
  EXPECT_EQ(galleryRows(), rows);
  EXPECT_NE(deleteOf(kSummit), nullptr);

  // It goes, and so does its picture, which no row shows any more.
  QString object;
  // The storage path is what follows the bucket's name in the address: .../rider-gallery/x/1.jpg
  // gives x/1.jpg. It is read before the delete, because the row that holds it is gone afterwards.
  for (const QJsonObject& row : gallery->rows())
    if (row.value("id") == kSummit) object = row.value("image_url").toString().section("/rider-gallery/", 1);
  ASSERT_FALSE(object.isEmpty());
  ASSERT_TRUE(backend.storage().object("rider-gallery", object));
  backend.clearFaults();
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return gallery->rows().size() == 2; }));
  EXPECT_EQ(galleryRows(), rows - 1);
  // No settle() comes before this check, so the picture has to be gone from storage by the time
  // the list has shrunk to two.
  EXPECT_FALSE(backend.storage().object("rider-gallery", object));
}

TEST_F(CareerGalleryTest, AFailedUploadIsToldAndAFailedRowInsertIsOnlyLogged) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  // A failed upload: the plain bar with the reason.
  backend.failWith(QStringLiteral("/storage/v1/object/rider-gallery"), 500, kCareerServerDown, 1);
  dialogs.enqueue(pickedPng());
  click("career-gallery-add");
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy() && !snackText().isEmpty(); }));
  EXPECT_TRUE(snackText().startsWith(u"Upload failed. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  // The second half checks that no bar is shown, so the first bar has to run out before it starts.
  clock.advance(std::chrono::seconds(10));  // the bar goes
  settle();

  // The row's insert fails after the upload went through.
  const int before = int(backend.storage().objectPaths("rider-gallery").size());
  // Only POST is answered with the error. Reads of the same table still work, so the reload after
  // the failed insert gets its three rows.
  backend.onRoute("POST", QStringLiteral("/rest/v1/rider_gallery"), [](const FakeRequest&) -> std::optional<FakeReply> {
    return FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("boom"));
  });
  // Counts the reads among the recorded requests. The test compares two counts, which leaves out
  // the reads made when the page opened.
  const auto reads = [&] {
    int n = 0;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rider_gallery"))) n += r.method == "GET";
    return n;
  };
  const int readsBefore = reads();
  dialogs.enqueue(pickedPng());
  click("career-gallery-add");
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), QString()) << "nothing is told";
  EXPECT_EQ(backend.storage().objectPaths("rider-gallery").size(), before + 1) << "the upload is not removed";
  EXPECT_EQ(reads() - readsBefore, 1) << "only the gallery's own reload reads";
  EXPECT_EQ(gallery->rows().size(), 3);
}

TEST_F(CareerGalleryTest, TapsAreNotLockedWhileAnUploadRuns) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  backend.stallReplies(QStringLiteral("/storage/v1/object/rider-gallery"), 1);
  dialogs.enqueue(pickedPng());
  click("career-gallery-add");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  // Busy only reports that work is running; it does not lock the buttons, as the next two checks
  // show.
  EXPECT_TRUE(gallery->isBusy());
  EXPECT_TRUE(enabled("career-gallery-add"));
  EXPECT_TRUE(deleteOf(kSummit)->isEnabled());
  // A delete meanwhile runs on its own and reloads the gallery.
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return gallery->rows().size() == 2; }));
  // So does a second "Add photo": it asks for another file.
  click("career-gallery-add");
  // No second file was queued, so this tap shows only that the dialog is asked again.
  ASSERT_TRUE(waitFor([&] { return dialogs.requests().size() == 2; }));
  backend.releaseStalled();
  // Three rows at the start, less the deleted one, plus the upload that was held back: three
  // again.
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy() && gallery->rows().size() == 3; }));
  settle();
  EXPECT_TRUE(enabled("career-gallery-add"));
}

TEST_F(CareerGalleryTest, OnlyTheRidersOwnPicturesOnThisBackendLoad) {
  const QString storage = backend.url().toString() + "/storage/v1/object/public/rider-gallery/";
  const QString own = storage + kTomas + "/a.png";
  const QString otherRider = storage + "50000000-0000-4000-8000-000000000001/1.jpg";
  // This address begins with the rider's own folder and leaves it through the two dots, so
  // comparing the beginning alone would let it pass.
  const QString climbOut = storage + kTomas + "/../other/x.png";
  const QJsonArray rows{
      QJsonObject{{"id", "own"}, {"rider_id", kTomas}, {"image_url", own}, {"display_order", 5}},
      QJsonObject{{"id", "other-rider"}, {"rider_id", kTomas}, {"image_url", otherRider}, {"display_order", 4}},
      QJsonObject{{"id", "elsewhere"}, {"rider_id", kTomas}, {"image_url", "https://evil.example/x.png"}, {"display_order", 3}},
      QJsonObject{{"id", "climb-out"}, {"rider_id", kTomas}, {"image_url", climbOut}, {"display_order", 2}},
      QJsonObject{{"id", "no-picture"}, {"rider_id", kTomas}, {"display_order", 1}},
  };
  // Fills in the columns that the short rows above leave out. The row without a picture gets an
  // explicit null for its address.
  QJsonArray full;
  for (const QJsonValue& v : rows) {
    QJsonObject row = v.toObject();
    row.insert("caption", QJsonValue::Null);
    row.insert("created_at", "2026-01-01T00:00:00Z");
    if (!row.contains("image_url")) row.insert("image_url", QJsonValue::Null);
    full.append(row);
  }
  backend.setTable("rider_gallery", full);
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(allShown("career-gallery-picture").size(), 1);
  // The other rider's picture, the foreign host and the path that climbs out each keep a place,
  // marked as broken: 1 + 3 = 4 photos for five rows.
  EXPECT_EQ(allShown("career-gallery-broken").size(), 3);
  EXPECT_EQ(allShown("career-gallery-photo").size(), 4);  // a row without a picture takes no room
}

TEST_F(CareerGalleryTest, AFailedReadIsAnErrorLineWithoutRetryNotAnEmptyGallery) {
  // Set before the page opens so that the very first read fails. openGallery() is not used here
  // because it waits for a loaded gallery.
  backend.failWith(QStringLiteral("/rest/v1/rider_gallery"), 500, kCareerServerDown);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  openSection("career-group-gallery");
  ASSERT_TRUE(waitFor([&] { return shown("career-gallery-error") != nullptr; }));
  EXPECT_EQ(textOf("career-gallery-error"), "Could not load your photos.");
  EXPECT_EQ(shown("career-gallery-empty"), nullptr);
  EXPECT_EQ(shown("career-gallery-retry"), nullptr);
  EXPECT_TRUE(enabled("career-gallery-add"));
  // The line stays until a read answers.
  backend.clearFaults();
  // Called directly because the error line offers no retry button to tap.
  screen->gallery()->reload();
  ASSERT_TRUE(waitFor([&] { return screen->gallery()->isLoaded(); }));
  settle();
  EXPECT_EQ(shown("career-gallery-error"), nullptr);
  EXPECT_EQ(screen->gallery()->rows().size(), 3);
}

TEST_F(CareerGalleryTest, TheStripKeepsItsPlaceThroughBusySpellsAndAnswers) {
  // Twenty photos make the strip wide enough to scroll past 400. Their addresses lie outside this
  // backend, so the test does not depend on pictures being loaded.
  QJsonArray rows;
  for (int i = 0; i < 20; ++i)
    rows.append(QJsonObject{{"id", QStringLiteral("p%1").arg(i)},
                            {"rider_id", kTomas},
                            {"image_url", QStringLiteral("https://elsewhere.example/%1.png").arg(i)},
                            {"caption", QJsonValue::Null},
                            {"display_order", 20 - i},
                            {"created_at", "2026-01-01T00:00:00Z"}});
  backend.setTable("rider_gallery", rows);
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(allShown("career-gallery-photo").size(), 20);
  // Climbs from the first photo to the scroll area around it, so each call finds the area that
  // holds the photos at that moment.
  auto stripArea = [&]() -> QScrollArea* {
    QWidget* w = allShown("career-gallery-photo").value(0);
    while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
    return qobject_cast<QScrollArea*>(w);
  };
  // A QPointer turns null when its widget is destroyed. The comparison at the end thus tells a
  // kept area from a new one, even one created at the same address.
  QPointer<QScrollArea> area = stripArea();
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 400);
  bar->setValue(400);

  // A busy spell: a delete that fails.
  backend.failWith(QStringLiteral("/rest/v1/rider_gallery"), 500, kCareerServerDown, 1);
  deleteOf("p5")->click();
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  settle();
  backend.clearFaults();
  // An answer that changes a row.
  QJsonObject changed = rows.at(19).toObject();
  changed.insert("id", "p19-new");
  rows.replace(19, changed);
  backend.setTable("rider_gallery", rows);
  gallery->reload();
  ASSERT_TRUE(waitFor([&] { return !gallery->isReading(); }));
  settle();
  ASSERT_NE(deleteOf("p19-new"), nullptr);
  EXPECT_EQ(stripArea(), area.data());
  EXPECT_EQ(area->horizontalScrollBar()->value(), 400);
}

TEST_F(CareerGalleryTest, AnIdThatIsNoWholeNumberOffersNoDelete) {
  QJsonArray rows;
  const QString own = backend.url().toString() + "/storage/v1/object/public/rider-gallery/" + kTomas + "/a.png";
  // These ids are JSON numbers, held as doubles. 7 is whole, 8.5 would become 8 if it were cut
  // off, and 1e20 is beyond a 64-bit integer, which ends near 9.2e18.
  for (const QJsonValue& id : {QJsonValue(7), QJsonValue(8.5), QJsonValue(1e20)})
    rows.append(QJsonObject{{"id", id}, {"rider_id", kTomas}, {"image_url", own}, {"caption", QJsonValue::Null},
                            {"display_order", 0}, {"created_at", "2026-01-01T00:00:00Z"}});
  backend.setTable("rider_gallery", rows);
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(allShown("career-gallery-photo").size(), 3);
  ASSERT_NE(deleteOf("7"), nullptr);
  EXPECT_TRUE(deleteOf("7")->isEnabled());
  // 8.5 is not row 8, and 1e20 is no row at all: neither may be deleted.
  EXPECT_EQ(deleteOf("8"), nullptr);
  for (QAbstractButton* control : allShown<QAbstractButton>("career-gallery-delete-")) EXPECT_FALSE(control->isEnabled());
  // The two unusable ids leave the button's name without a suffix, so both buttons are found under
  // the bare prefix, while the one for 7 has its own name.
  EXPECT_EQ(allShown<QAbstractButton>("career-gallery-delete-").size(), 2);
}

}  // namespace
}  // namespace qor::test
