/*
 * Checks image loading with downloads answered by hand: a fake fetcher records what the loader
 * asks for, and the test completes or fails it when it chooses. Loaders are rebuilt over one
 * temporary folder and one fetcher, so a second loader can answer from disk while the count of
 * fetches runs on. Results reach a Heard record through callbacks. A completed download still has
 * to be decoded, so tests wait for the image or the failure before they check it.
 */
#include "lib/ui/image/image_loader.h"
#include "lib/base/async.h"
#include "lib/ui/image/image_view.h"
#include "tests/support/harness/test_helpers.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace qor {
namespace {

QByteArray png(int w, int h, QColor colour = Qt::red) { return test::pngBytes(w, h, colour); }

// A fetcher the test answers by hand: each fetch waits until the test
// completes or fails it, and sees its cancel.
class HandFetcher final : public ImageFetcher {
 public:
  // Keeps what is needed to answer a fetch later, and the cancel object, so a test can still ask
  // about it after the loader has gone.
  struct Call {
    QUrl url;
    qint64 maxBytes;
    ImageFetchProgress progress;
    std::shared_ptr<ImageFetchCancel> cancel;
    std::shared_ptr<Completer<QByteArray>> done;
  };

  QCoro::Task<QByteArray> fetch(QUrl url, qint64 maxBytes, ImageFetchProgress progress,
                                std::shared_ptr<ImageFetchCancel> cancel) override {
    // Shared by the coroutine, the cancel handler and the recorded call, so a test can still
    // complete it after the other holders have let go.
    auto done = std::make_shared<Completer<QByteArray>>();
    // Cancelling fails the future, which ends the coroutine waiting on it; without this a
    // cancelled fetch would stay suspended.
    cancel->setHandler([done] { done->fail(std::make_exception_ptr(std::runtime_error("cancelled"))); });
    // Recorded before the coroutine suspends. QCoro tasks start running at once, so a test finds
    // the call here as soon as load returns.
    calls.append({url, maxBytes, progress, cancel, done});
    co_return co_await done->future();
  }

  QList<Call> calls;
};

class ImageLoaderTest : public ::testing::Test {
 protected:
  // Replaces the loader but keeps the fetcher and, unless the settings name a folder, the same
  // disk cache. Calling it twice in a test therefore imitates a restart.
  ImageLoader& make(ImageLoaderSettings settings = {}) {
    if (settings.diskCacheFolder.isEmpty()) settings.diskCacheFolder = cacheDir.filePath(QStringLiteral("images"));
    loader = std::make_unique<ImageLoader>(fetcher, settings);
    return *loader;
  }
  // A null image means none has arrived. Failures are counted rather than flagged, so a second
  // callback would be noticed.
  struct Heard {
    QImage image;
    int failed = 0;
    QList<QPair<qint64, qint64>> progress;
  };
  // The callbacks hold the record by reference, so it must live until the load has ended or can no
  // longer call back.
  ImageCallbacks into(Heard& heard) {
    return {[&heard](qint64 r, qint64 t) {
              heard.progress.append({r, t});
            },
            [&heard](const QImage& image) { heard.image = image; }, [&heard] { ++heard.failed; }};
  }

  // Members are destroyed in reverse order: the requester first, then the loader, and this folder
  // last, after the loader that uses it.
  QTemporaryDir cacheDir;
  std::shared_ptr<HandFetcher> fetcher = std::make_shared<HandFetcher>();
  std::unique_ptr<ImageLoader> loader;
  QObject requester;
};

TEST_F(ImageLoaderTest, OnlyHttpsLeavesTheMachineAndLoopbackHttpNeedsTheSetting) {
  const struct {
    const char* url;
    bool strict;
    bool loopbackAllowed;
  } cases[] = {
      {"https://cdn.example.com/a.png", true, true}, {"http://cdn.example.com/a.png", false, false},
      {"http://127.0.0.1:8080/a.png", false, true},  {"http://localhost/a.png", false, true},
      {"http://[::1]:9/a.png", false, true},         {"http://127.0.0.1.evil.com/a.png", false, false},
      {"http://10.0.0.1/a.png", false, false},       {"file:///etc/passwd", false, false},
      {"data:image/png;base64,AAAA", false, false},  {"ftp://example.com/a.png", false, false},
      {"https:///nohost.png", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const QUrl url(QString::fromUtf8(c.url));
    EXPECT_EQ(ImageLoader::isAllowed(url, false), c.strict);
    EXPECT_EQ(ImageLoader::isAllowed(url, true), c.loopbackAllowed);
  }

  make();
  Heard heard;
  loader->load({QUrl(QStringLiteral("http://cdn.example.com/a.png"))}, &requester, into(heard));
  EXPECT_EQ(heard.failed, 1);
  EXPECT_TRUE(fetcher->calls.isEmpty()) << "a refused address is never fetched";
}

TEST_F(ImageLoaderTest, OneDownloadServesEveryoneThenTheCachesAnswer) {
  make();
  const QUrl url(QStringLiteral("https://cdn.example.com/cat.png"));
  Heard first, second;
  loader->load({url}, &requester, into(first));
  loader->load({url}, &requester, into(second));
  ASSERT_EQ(fetcher->calls.size(), 1);
  fetcher->calls[0].progress(10, 100);
  fetcher->calls[0].done->complete(png(30, 20));
  test::waitUntil([&] { return !first.image.isNull(); });
  EXPECT_EQ(first.image.size(), QSize(30, 20));
  // Only the first requester was waited for, so the shared download must have answered the second
  // by the time that wait ended.
  EXPECT_EQ(second.image.size(), QSize(30, 20));
  EXPECT_EQ(first.progress, (QList<QPair<qint64, qint64>>{{10, 100}}));
  EXPECT_EQ(loader->downloadsInFlight(), 0);

  Heard memory;
  loader->load({url}, &requester, into(memory));
  EXPECT_EQ(memory.image.size(), QSize(30, 20)) << "from memory, at once";

  // A fresh loader over the same folder reads the disk cache instead of the network.
  make();
  Heard disk;
  loader->load({url}, &requester, into(disk));
  test::waitUntil([&] { return !disk.image.isNull(); });
  EXPECT_EQ(disk.image.size(), QSize(30, 20));
  // Still the one call from the first loader, since both loaders share the fetcher.
  EXPECT_EQ(fetcher->calls.size(), 1);
}

// A file behind signed links: a new token is the same picture, from memory
// and then from disk, under its cache key.
TEST_F(ImageLoaderTest, ACacheKeyStandsForLinksWhoseTokenChanges) {
  make();
  const auto signedLink = [](const char* token) {
    return QUrl(QStringLiteral("https://h/storage/v1/object/sign/team-gallery/t/1.png?token=") + QLatin1String(token));
  };
  Heard first;
  // The empty braces leave the wanted size unset; the third value is the cache key.
  loader->load({signedLink("a"), {}, QStringLiteral("team-gallery/t/1.png")}, &requester, into(first));
  ASSERT_EQ(fetcher->calls.size(), 1);
  fetcher->calls[0].done->complete(png(30, 20));
  test::waitUntil([&] { return !first.image.isNull(); });
  Heard memory;
  loader->load({signedLink("b"), {}, QStringLiteral("team-gallery/t/1.png")}, &requester, into(memory));
  EXPECT_EQ(memory.image.size(), QSize(30, 20)) << "from memory, at once";
  make();
  Heard disk;
  loader->load({signedLink("c"), {}, QStringLiteral("team-gallery/t/1.png")}, &requester, into(disk));
  test::waitUntil([&] { return !disk.image.isNull(); });
  EXPECT_EQ(fetcher->calls.size(), 1) << "read from disk";
  Heard other;
  // The link is the same as in the load before, token included, so the key alone makes this a
  // different picture.
  loader->load({signedLink("c"), {}, QStringLiteral("team-gallery/t/2.png")}, &requester, into(other));
  EXPECT_EQ(fetcher->calls.size(), 2) << "another key is another picture";
  fetcher->calls.last().done->complete(png(4, 4));
  test::waitUntil([&] { return !other.image.isNull(); });
}

TEST_F(ImageLoaderTest, TooManyPixelsFailBeforeDecodingAndLargeImagesDecodeScaled) {
  ImageLoaderSettings settings;
  // The limit is 10,000 pixels. The first image has 200 x 100 = 20,000 and fails; the second has
  // 80 x 20 = 1,600 and is halved to 40 x 10 to fit 40 x 40 with its proportions kept.
  settings.maxDecodedPixels = 100 * 100;
  make(settings);
  Heard big, scaled;
  loader->load({QUrl(QStringLiteral("https://x.example/big.png"))}, &requester, into(big));
  fetcher->calls.last().done->complete(png(200, 100));
  loader->load({QUrl(QStringLiteral("https://x.example/wide.png")), QSize(40, 40)}, &requester, into(scaled));
  fetcher->calls.last().done->complete(png(80, 20));
  // Waits for both outcomes, so the test does not depend on which load finishes first.
  test::waitUntil([&] { return big.failed && !scaled.image.isNull(); });
  EXPECT_EQ(big.failed, 1);
  EXPECT_TRUE(big.image.isNull());
  EXPECT_EQ(scaled.image.size(), QSize(40, 10));
  EXPECT_EQ(fetcher->calls.first().maxBytes, settings.maxDownloadBytes);
}

TEST_F(ImageLoaderTest, BytesThatAreNoImageOrAFailedFetchShowAsBroken) {
  make();
  Heard garbage, failed;
  loader->load({QUrl(QStringLiteral("https://x.example/a.png"))}, &requester, into(garbage));
  // This download succeeds and the decoding fails, while the next one fails in the fetch itself;
  // both must end in the same callback.
  fetcher->calls.last().done->complete(QByteArrayLiteral("<html>not found</html>"));
  loader->load({QUrl(QStringLiteral("https://x.example/b.png"))}, &requester, into(failed));
  fetcher->calls.last().done->fail(std::make_exception_ptr(std::runtime_error("404")));
  test::waitUntil([&] { return garbage.failed && failed.failed; });
  EXPECT_EQ(garbage.failed, 1);
  EXPECT_EQ(failed.failed, 1);
  // A failure is not cached: the next ask fetches again.
  loader->load({QUrl(QStringLiteral("https://x.example/b.png"))}, &requester, into(failed));
  EXPECT_EQ(fetcher->calls.size(), 3);
}

TEST_F(ImageLoaderTest, TheDownloadIsCancelledWhenTheLastRequesterGoes) {
  make();
  const QUrl url(QStringLiteral("https://x.example/slow.png"));
  auto a = std::make_unique<QObject>();
  auto b = std::make_unique<QObject>();
  Heard heardA, heardB;
  loader->load({url}, a.get(), into(heardA));
  loader->load({url}, b.get(), into(heardB));
  ASSERT_EQ(fetcher->calls.size(), 1);
  // Removes one of two waiters on a shared download, which must go on for the other.
  a.reset();
  EXPECT_FALSE(fetcher->calls[0].cancel->isCancelled()) << "b still waits";
  b.reset();
  EXPECT_TRUE(fetcher->calls[0].cancel->isCancelled());
  EXPECT_EQ(loader->downloadsInFlight(), 0);
  // Cancelling has failed the pending future, so the events are run to give a wrongly reported
  // failure the chance to show.
  test::pumpEvents();
  EXPECT_EQ(heardA.failed + heardB.failed, 0) << "nobody is called back";
}

TEST_F(ImageLoaderTest, ALoaderThatGoesFirstCancelsAndCallsNobody) {
  make();
  Heard heard;
  loader->load({QUrl(QStringLiteral("https://x.example/late.png"))}, &requester, into(heard));
  // A copy, because the cancel object and the completer are needed after the loader is destroyed.
  auto call = fetcher->calls.last();
  loader.reset();
  EXPECT_TRUE(call.cancel->isCancelled());
  call.done->complete(png(4, 4));  // a late answer finds nothing to update
  test::pumpEvents();
  EXPECT_TRUE(heard.image.isNull());
  EXPECT_EQ(heard.failed, 0);
}

TEST_F(ImageLoaderTest, TheImageViewShowsEachStateAndCancelsWhenItGoes) {
  // The view is given no loader of its own, so one has to be installed before it gets a source.
  ImageLoader::install(std::make_unique<ImageLoader>(fetcher, ImageLoaderSettings{}));
  auto view = std::make_unique<ImageView>();
  view->resize(100, 100);
  view->setSource(QUrl(QStringLiteral("https://x.example/v.png")));
  EXPECT_EQ(view->state(), ImageView::State::loading);
  fetcher->calls.last().done->complete(png(50, 50, Qt::blue));
  test::waitUntil([&] { return view->state() != ImageView::State::loading; });
  EXPECT_EQ(view->state(), ImageView::State::loaded);
  // A 50 x 50 image centred in the 100 x 100 view covers 25 to 74, so the middle pixel belongs to
  // the picture.
  EXPECT_EQ(view->grab().toImage().pixelColor(50, 50), QColor(Qt::blue));

  view->setSource(QUrl(QStringLiteral("http://example.com/plain.png")));
  // No wait comes before this check: a refused address must turn the view broken within setSource.
  EXPECT_EQ(view->state(), ImageView::State::broken);

  view->setSource(QUrl(QStringLiteral("https://x.example/never.png")));
  auto cancel = fetcher->calls.last().cancel;
  view.reset();
  EXPECT_TRUE(cancel->isCancelled());
  // Takes the installed loader away again, so that it does not stay behind for later tests with
  // this fixture's fetcher.
  ImageLoader::install(nullptr);
}

}  // namespace
}  // namespace qor
