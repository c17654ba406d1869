// The career page's gallery: deleting asks first and reports a failure, a
// photo whose row cannot be saved is removed again, controls are locked
// while a pick or an upload runs, and only the rider's own pictures load.
#include "tests/app/features/career/career_screen_fixture.h"

#include "lib/ui/file_dialogs.h"

#include <QAbstractButton>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

namespace qor::test {
namespace {

class CareerGalleryTest : public CareerScreenTest {
 protected:
  void SetUp() override {
    CareerScreenTest::SetUp();
    setFileDialogsForTesting(&dialogs);
    signInAs(kCareerRider);
  }
  void TearDown() override {
    setFileDialogsForTesting(nullptr);
    CareerScreenTest::TearDown();
  }
  CareerGallery* openGallery() {
    CareerScreen* screen = open();
    if (!screen) return nullptr;
    openSection("career-group-gallery");
    EXPECT_TRUE(waitFor([&] { return screen->gallery()->isLoaded(); }));
    settle();
    return screen->gallery();
  }
  QString pickedPng() {
    const QString path = dir.filePath("Summit Photo.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
  }
  QAbstractButton* deleteOf(const QString& id) { return shown<QAbstractButton>("career-gallery-delete-" + id); }
  int galleryRows() const { return int(backend.table("rider_gallery").size()); }

  ScriptedFileDialogs dialogs;
  QTemporaryDir dir;
};

const QString kSummit = QStringLiteral("58000000-0000-4000-8000-000000000101");

TEST_F(CareerGalleryTest, DeleteAsksFirstAndReportsAFailure) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->rows().size(), 3);
  const int rows = galleryRows();

  // Keep it: nothing is deleted.
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return shown("career-gallery-delete-heading") != nullptr; }));
  EXPECT_EQ(textOf("career-gallery-delete-heading"), "Delete this photo?");
  EXPECT_TRUE(gallery->isBusy());
  click("career-gallery-delete-keep");
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  EXPECT_EQ(galleryRows(), rows);

  // The delete fails: the photo stays and the failure is told.
  backend.failWith(QStringLiteral("/rest/v1/rider_gallery"), 500, kCareerServerDown);
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return shown("career-gallery-delete-confirm") != nullptr; }));
  click("career-gallery-delete-confirm");
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), "Could not delete the photo.");
  EXPECT_TRUE(snackIsFailure());
  EXPECT_EQ(galleryRows(), rows);
  EXPECT_NE(deleteOf(kSummit), nullptr);

  // It goes.
  backend.clearFaults();
  deleteOf(kSummit)->click();
  ASSERT_TRUE(waitFor([&] { return shown("career-gallery-delete-confirm") != nullptr; }));
  click("career-gallery-delete-confirm");
  ASSERT_TRUE(waitFor([&] { return gallery->rows().size() == 2; }));
  EXPECT_EQ(galleryRows(), rows - 1);
}

TEST_F(CareerGalleryTest, AnUnsavedPhotoIsRemovedAgainAndTold) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  const int before = int(backend.storage().objectPaths("rider-gallery").size());
  backend.onRoute("POST", QStringLiteral("/rest/v1/rider_gallery"), [](const FakeRequest&) -> std::optional<FakeReply> {
    return FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("boom"));
  });
  dialogs.enqueue(pickedPng());
  click("career-gallery-add");
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy(); }));
  settle();
  EXPECT_EQ(snackText(), "Could not save the photo.");
  EXPECT_EQ(backend.storage().objectPaths("rider-gallery").size(), before);
  EXPECT_EQ(gallery->rows().size(), 3);
}

TEST_F(CareerGalleryTest, EveryControlIsLockedWhileAnUploadRuns) {
  CareerGallery* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  backend.stallReplies(QStringLiteral("/storage/v1/object/rider-gallery"), 1);
  dialogs.enqueue(pickedPng());
  click("career-gallery-add");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(gallery->isBusy());
  EXPECT_FALSE(enabled("career-gallery-add"));
  EXPECT_FALSE(deleteOf(kSummit)->isEnabled());
  gallery->addPhoto();  // a second tap does nothing
  gallery->deletePhoto(kSummit);
  EXPECT_EQ(dialogs.requests().size(), 1);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !gallery->isBusy() && gallery->rows().size() == 4; }));
  settle();
  EXPECT_TRUE(enabled("career-gallery-add"));
  EXPECT_EQ(shown("career-gallery-delete-heading"), nullptr);
}

TEST_F(CareerGalleryTest, OnlyTheRidersOwnPicturesOnThisBackendLoad) {
  const QString storage = backend.url().toString() + "/storage/v1/object/public/rider-gallery/";
  const QString own = storage + kTomas + "/a.png";
  const QString otherRider = storage + "50000000-0000-4000-8000-000000000001/1.jpg";
  const QString climbOut = storage + kTomas + "/../other/x.png";
  const QJsonArray rows{
      QJsonObject{{"id", "own"}, {"rider_id", kTomas}, {"image_url", own}, {"display_order", 5}},
      QJsonObject{{"id", "other-rider"}, {"rider_id", kTomas}, {"image_url", otherRider}, {"display_order", 4}},
      QJsonObject{{"id", "elsewhere"}, {"rider_id", kTomas}, {"image_url", "https://evil.example/x.png"}, {"display_order", 3}},
      QJsonObject{{"id", "climb-out"}, {"rider_id", kTomas}, {"image_url", climbOut}, {"display_order", 2}},
      QJsonObject{{"id", "no-picture"}, {"rider_id", kTomas}, {"display_order", 1}},
  };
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
  EXPECT_EQ(allShown("career-gallery-broken").size(), 3);
  EXPECT_EQ(allShown("career-gallery-photo").size(), 4);  // a row without a picture takes no room
}

TEST_F(CareerGalleryTest, AFailedReadIsAnErrorWithRetryNotAnEmptyGallery) {
  backend.failWith(QStringLiteral("/rest/v1/rider_gallery"), 500, kCareerServerDown);
  CareerScreen* screen = open();
  ASSERT_NE(screen, nullptr);
  openSection("career-group-gallery");
  ASSERT_TRUE(waitFor([&] { return shown("career-gallery-error") != nullptr; }));
  EXPECT_EQ(shown("career-gallery-empty"), nullptr);
  backend.clearFaults();
  click("career-gallery-retry");
  ASSERT_TRUE(waitFor([&] { return screen->gallery()->isLoaded(); }));
  settle();
  EXPECT_EQ(shown("career-gallery-error"), nullptr);
  EXPECT_EQ(screen->gallery()->rows().size(), 3);
}

}  // namespace
}  // namespace qor::test
