#include "app/core/gallery/team_gallery_urls.h"
#include "app/core/gallery/views/team_gallery_url_builder.h"

#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <deque>

namespace qor {
namespace {

using namespace std::chrono_literals;

// A resolver whose signings the test answers one by one.
class UrlBuilderTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override {
    // Every signing asked for is answered, so no request is left waiting.
    while (!pending.empty()) answer(std::nullopt);
    test::pumpEvents();
  }

  TeamGalleryUrlResolver resolver{
      [this](QString path, int) {
        asked.push_back(path);
        Completer<QString> done;
        pending.push_back(done);
        return done.future();
      },
      [](QStringList, int) -> QCoro::Task<QList<SignedUrlItem>> { co_return QList<SignedUrlItem>{}; }};

  // Answers the oldest signing: a link, or a failure without one.
  void answer(std::optional<QString> url) {
    Completer<QString> done = pending.front();
    pending.pop_front();
    if (url) {
      done.complete(*url);
    } else {
      done.fail(std::make_exception_ptr(Error(QStringLiteral("StorageError"), QStringLiteral("no signature"))));
    }
    test::pumpEvents();
  }

  TeamGalleryUrlBuilder* make(const QString& reference) {
    auto* view = new TeamGalleryUrlBuilder(
        reference,
        [this](std::optional<QString> url) -> QWidget* {
          built.push_back(url);
          return new QLabel(url.value_or(QStringLiteral("none")));
        },
        resolver, &host);
    test::pumpEvents();
    return view;
  }
  bool spinning(const TeamGalleryUrlBuilder* view) const {
    return view->findChild<QWidget*>(QStringLiteral("team-gallery-url-loading")) != nullptr &&
           !view->shownUrl() && !view->hasFailed();
  }

  QWidget host;
  std::deque<Completer<QString>> pending;
  QStringList asked;
  std::vector<std::optional<QString>> built;
};

TEST_F(UrlBuilderTest, AnOutsideUrlIsBuiltAtOnceAndABlankOneGivesNoUrlAfterOneAnswer) {
  TeamGalleryUrlBuilder* outside = make(QStringLiteral("https://cdn.example/x.png"));
  EXPECT_EQ(outside->shownUrl(), "https://cdn.example/x.png");
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(spinning(outside));

  // A blank reference is not a bucket path: the resolver answers "" at once.
  TeamGalleryUrlBuilder* blank = make(QStringLiteral("  "));
  EXPECT_TRUE(blank->hasFailed());
  EXPECT_EQ(built.back(), std::nullopt);
  EXPECT_FALSE(spinning(blank));
}

TEST_F(UrlBuilderTest, SpinsWhileTheFirstLinkIsMadeAndTellsTheBuilderWhenItCannotBe) {
  TeamGalleryUrlBuilder* view = make(QStringLiteral("t1/a.png"));
  ASSERT_EQ(asked, QStringList{"t1/a.png"});
  EXPECT_TRUE(spinning(view));
  answer(QStringLiteral("https://h/storage/v1/object/sign/team-gallery/t1/a.png?token=1"));
  EXPECT_EQ(view->shownUrl(), "https://h/storage/v1/object/sign/team-gallery/t1/a.png?token=1");

  LogCapture log;
  TeamGalleryUrlBuilder* failing = make(QStringLiteral("t1/b.png"));
  answer(std::nullopt);
  EXPECT_TRUE(failing->hasFailed());
  EXPECT_EQ(built.back(), std::nullopt);
  EXPECT_TRUE(log.contains(u"[TeamGalleryUrlBuilder] could not sign t1/b.png: "));
  failing->rebuild();
  test::pumpEvents();
  EXPECT_EQ(asked.size(), 2) << "no automatic retry for the same object";
}

TEST_F(UrlBuilderTest, AHeldLinkNearItsEndStaysWhileOneRefreshRuns) {
  resolver.remember(QStringLiteral("t1/a.png"), QStringLiteral("https://h/old"));
  clock.advance(50min);  // 10 minutes left: still fresh
  TeamGalleryUrlBuilder* view = make(QStringLiteral("t1/a.png"));
  EXPECT_EQ(view->shownUrl(), "https://h/old");
  EXPECT_TRUE(asked.isEmpty());

  // 4 minutes left: the cache no longer counts it fresh; the builder asks
  // once, after the frame.
  clock.advance(6min);
  view->setMediaUrl(QStringLiteral("t1/a.png"));
  test::pumpEvents();
  ASSERT_EQ(asked.size(), 1);
  answer(QStringLiteral("https://h/new"));
  EXPECT_EQ(view->shownUrl(), "https://h/new");

  // A refresh that fails keeps the link held and is not tried again.
  clock.advance(57min);
  view->rebuild();
  test::pumpEvents();
  ASSERT_EQ(asked.size(), 2);
  answer(std::nullopt);
  EXPECT_EQ(view->shownUrl(), "https://h/new");
  EXPECT_TRUE(view->refreshFailed());
  view->rebuild();
  test::pumpEvents();
  EXPECT_EQ(asked.size(), 2);
}

TEST_F(UrlBuilderTest, AReplacedReferenceDropsTheLateAnswerAndTheSameObjectAsksNothingNew) {
  TeamGalleryUrlBuilder* view = make(QStringLiteral("t1/a.png"));
  view->setMediaUrl(QStringLiteral("t1/b.png"));
  test::pumpEvents();
  ASSERT_EQ(asked, (QStringList{"t1/a.png", "t1/b.png"}));
  answer(QStringLiteral("https://h/a"));  // the replaced one's answer
  EXPECT_FALSE(view->shownUrl());
  answer(QStringLiteral("https://h/b"));
  EXPECT_EQ(view->shownUrl(), "https://h/b");

  // The full storage URL of the same object is the same key: no new request.
  view->setMediaUrl(QStringLiteral("https://h/storage/v1/object/public/team-gallery/t1/b.png"));
  test::pumpEvents();
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(view->shownUrl(), "https://h/b");
}

}  // namespace
}  // namespace qor
