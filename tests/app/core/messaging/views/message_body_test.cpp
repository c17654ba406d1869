// The message body: its text form, and its lone image loaded end to end
// through the app's image loader and HTTP stack from the fake backend's storage.
#include "app/core/messaging/views/message_body.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/qor_image_fetch.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/clock.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/ui/image/image_loader.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QBuffer>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

namespace qor {
namespace {

using test::pngBytes;

// Whether any pixel in `area` differs from the background.
bool hasInk(const QImage& image, const QRect& area, QColor background) {
  // QRect's bottom() and right() are the last row and column inside, hence the inclusive bounds.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != background) return true;
  return false;
}

TEST(MessageBodyTextTest, TextMessageIsSelectableEscapedText) {
  MessageBody body(QStringLiteral("Hi **team** <script>"));
  EXPECT_FALSE(body.imageUrl());
  QLabel* text = test::find<QLabel>(&body, QStringLiteral("message-body-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text, body.textView());
  EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_FALSE(text->textInteractionFlags() & Qt::LinksAccessibleByMouse);
  EXPECT_FALSE(text->openExternalLinks());
  // The label holds markup, so a typed tag has to be escaped to appear as text.
  EXPECT_TRUE(text->text().contains(QStringLiteral("&lt;script&gt;")));
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::none);

  // An image address counts only when it is the whole message; with words after it the body stays
  // text.
  MessageBody mixed(QStringLiteral("https://x.io/cat.png and more"));
  EXPECT_EQ(mixed.imageState(), MessageBody::ImageState::none);
  EXPECT_NE(mixed.textView(), nullptr);
}

TEST(MessageBodyTextTest, TheImageBoxFitsInsideItsLimits) {
  // A query string after the file name does not stop the address from being taken for an image.
  MessageBody body(QStringLiteral("https://x.io/cat.png?size=large"));
  EXPECT_EQ(body.textView(), nullptr);
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::failed) << "no loader installed: broken, not loading forever";
  // The limits are 320 by 240. Here the width decides: 320/1280 is a quarter, and a quarter of 480
  // is 120.
  QImage wide(1280, 480, QImage::Format_ARGB32);
  wide.fill(Qt::red);
  body.setImage(wide);
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::loaded);
  EXPECT_EQ(body.sizeHint(), QSize(320, 120));
  // Here the height decides: 240/600 is 0.4, and 0.4 of 100 is 40.
  QImage tall(100, 600, QImage::Format_ARGB32);
  tall.fill(Qt::blue);
  body.setImage(tall);
  EXPECT_EQ(body.sizeHint(), QSize(40, 240));
  // A null image means failure, even after another image has been shown.
  body.setImage(QImage());
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::failed);
}

class MessageBodyImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    // The backend has to listen first, because its address goes into the service options below.
    ASSERT_TRUE(backend.listen());
    backend.storage().addBucket(QStringLiteral("chat"), true);
    backend.storage().putObject(QStringLiteral("chat"), QStringLiteral("u1/cat.png"), pngBytes(400, 300), "image/png");
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    // Run to the end before the image loader is installed and before a test creates a body, which
    // may start a download at once.
    test::run(SupabaseService::initializeWith(std::move(options)));
    QorImageLoaderOptions images;
    images.allowLoopbackHttp = true;  // the fake backend speaks plain http on loopback
    images.diskCacheFolder = cache.filePath(QStringLiteral("images"));
    installQorImageLoader(images);
  }
  void TearDown() override {
    // Undone in reverse order: the loader goes first, while the service, the preferences and the
    // status are still in place.
    ImageLoader::install(nullptr);
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  QString objectUrl(const QString& path) const {
    return backend.url().toString() + QStringLiteral("/storage/v1/object/public/chat/") + path;
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
  // A new folder for each test, so nothing is cached at the start; the request counts below depend
  // on that.
  QTemporaryDir cache;
};

TEST_F(MessageBodyImageTest, TheLoneImageArrivesFromStorage) {
  MessageBody body(objectUrl(QStringLiteral("u1/cat.png")));
  // The constructor starts the download, and no event has been processed yet, so the state has to
  // be loading.
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::loading);
  ASSERT_TRUE(test::waitUntil([&] { return body.imageState() != MessageBody::ImageState::loading; }));
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::loaded);
  // 400 by 300 is scaled by 0.8 to fit the width of 320, which also gives exactly the height limit
  // of 240.
  EXPECT_EQ(body.sizeHint(), QSize(320, 240));
  body.resize(body.sizeHint());
  EXPECT_EQ(body.grab().toImage().pixelColor(160, 120), QColor(0, 128, 255));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/storage/v1/object/public/chat/u1/cat.png")).size(), 1);

  // A second body of the same message comes from the cache.
  MessageBody again(objectUrl(QStringLiteral("u1/cat.png")));
  // Checked without waiting: a cached image is there as soon as the constructor returns. The count
  // over the whole bucket then shows that no second request was made.
  EXPECT_EQ(again.imageState(), MessageBody::ImageState::loaded);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/storage/v1/object/public/chat/")).size(), 1);
}

TEST_F(MessageBodyImageTest, AMissingObjectShowsTheBrokenImageWithItsIcon) {
  MessageBody body(objectUrl(QStringLiteral("u1/gone.png")));
  ASSERT_TRUE(test::waitUntil([&] { return body.imageState() != MessageBody::ImageState::loading; }));
  EXPECT_EQ(body.imageState(), MessageBody::ImageState::failed);
  // A single request: the missing object is not asked for again.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/storage/v1/object/public/chat/u1/gone.png")).size(), 1);

  // The broken-image glyph of the shipped icon font is drawn, not left blank.
  body.resize(body.sizeHint());
  QWidget window;
  // Gives the body an opaque background to be drawn on, against which ink can be told apart.
  window.setAutoFillBackground(true);
  body.setParent(&window);
  window.resize(body.size());
  const QImage shot = window.grab().toImage();
  test::grabToPng(&window, QStringLiteral("message_body_broken"));
  // The top right corner serves as the background sample, as the icon is looked for only in the
  // leftmost 24 columns.
  const QColor background = shot.pixelColor(shot.width() - 1, 0);
  EXPECT_TRUE(hasInk(shot, QRect(0, 0, 24, shot.height()), background));
  // The window is destroyed before the body, being declared later, and would delete its child on
  // the stack; detaching prevents that.
  body.setParent(nullptr);
}

TEST_F(MessageBodyImageTest, TheFetchStopsAtTheByteCapAndOnAnErrorStatus) {
  QorImageFetcher fetcher([](const QUrl&) { return &SupabaseService::http(); }, true);
  const QUrl url(objectUrl(QStringLiteral("u1/cat.png")));
  // The cap is taken from the stored bytes themselves, so the two fetches below lie exactly on the
  // limit and one byte under the size.
  const qint64 size = pngBytes(400, 300).size();
  const QByteArray whole = test::run(fetcher.fetch(url, size, {}, std::make_shared<ImageFetchCancel>()));
  EXPECT_EQ(whole.size(), size) << "exactly at the cap is allowed";
  EXPECT_ANY_THROW(test::run(fetcher.fetch(url, size - 1, {}, std::make_shared<ImageFetchCancel>())));
  // The cap is large enough here, so what makes this fetch throw is the error status of the
  // missing object.
  EXPECT_ANY_THROW(test::run(
      fetcher.fetch(QUrl(objectUrl(QStringLiteral("u1/none.png"))), size, {}, std::make_shared<ImageFetchCancel>())));
}

// The banner and the recovery count speak of the backend: an image host of
// someone else's neither raises the one nor ends an outage with its answer.
TEST_F(MessageBodyImageTest, AnOutsideHostsFailuresAndAnswersSayNothingOfTheBackend) {
  QTcpServer closed;
  // The system picks a free port, which is noted before closing so that the address is known to
  // have no listener.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 deadPort = closed.serverPort();
  closed.close();  // every connect is refused: a dead host
  MessageBody dead(QStringLiteral("http://127.0.0.1:%1/cat.png").arg(deadPort));
  ASSERT_TRUE(test::waitUntil([&] { return dead.imageState() != MessageBody::ImageState::loading; }));
  EXPECT_EQ(dead.imageState(), MessageBody::ImageState::failed);
  EXPECT_FALSE(status.isOffline()) << "no offline banner for a dead outside host";

  // A second fake backend on its own port. It answers like the first, but is not the project
  // address given to the service, so it counts as an outside host.
  test::FakeBackend outside;
  ASSERT_TRUE(outside.listen());
  outside.storage().addBucket(QStringLiteral("media"), true);
  outside.storage().putObject(QStringLiteral("media"), QStringLiteral("dog.png"), pngBytes(40, 30), "image/png");
  status.reportStall(clock().now());  // the backend is out of reach
  ASSERT_TRUE(status.isOffline());
  MessageBody answered(outside.url().toString() + QStringLiteral("/storage/v1/object/public/media/dog.png"));
  ASSERT_TRUE(test::waitUntil([&] { return answered.imageState() != MessageBody::ImageState::loading; }));
  EXPECT_EQ(answered.imageState(), MessageBody::ImageState::loaded);
  EXPECT_TRUE(status.isOffline()) << "an outside answer ends no outage";
  // The status alone could hide an outage that ended and began again; the count shows that none
  // was recorded as over.
  EXPECT_EQ(status.recoveries().value(), 0);

  // The backend's own image still reports: its answer ends the outage.
  MessageBody ours(objectUrl(QStringLiteral("u1/cat.png")));
  ASSERT_TRUE(test::waitUntil([&] { return ours.imageState() != MessageBody::ImageState::loading; }));
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(status.recoveries().value(), 1);
}

TEST_F(MessageBodyImageTest, OutsidePlainHttpIsRefusedAndAGoneBodyCancels) {
  MessageBody plain(QStringLiteral("http://images.example.com/cat.png"));
  // Refused within the constructor, so there is nothing to wait for. The exception for plain http
  // covers loopback addresses only.
  EXPECT_EQ(plain.imageState(), MessageBody::ImageState::failed);

  // Held by pointer so that the body can be destroyed in the middle of its download.
  auto body = std::make_unique<MessageBody>(objectUrl(QStringLiteral("u1/cat.png")));
  EXPECT_EQ(ImageLoader::instance()->downloadsInFlight(), 1);
  body.reset();
  // Checked before any event is processed: destroying the body has to cancel the download itself,
  // not leave it to finish unseen.
  EXPECT_EQ(ImageLoader::instance()->downloadsInFlight(), 0);
  // Lets the cancelled work unwind while the loader and the service still exist, before TearDown
  // removes them.
  test::pumpEvents();
}

}  // namespace
}  // namespace qor
