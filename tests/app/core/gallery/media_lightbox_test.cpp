/*
 * Drives the media lightbox in a test window and checks where it opens, how it pages and what it
 * offers for pictures, videos and items without a usable link. open() starts the show coroutine
 * detached and moves the test clock past the opening; the tests then look up widgets by object
 * name. close() sends Escape and expects the closed flag, which is set only once show() has
 * finished. An in-memory clipboard stands in during a test, so that a copied link can be read
 * back.
 */
#include "app/core/gallery/views/media_lightbox.h"

#include "lib/base/unhandled.h"
#include "lib/ui/clipboard.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>

namespace qor {
namespace {

// The items are taken by value, so the coroutine frame owns them after open() has returned.
// context and closed are plain pointers and must stay valid until the lightbox has closed.
QCoro::Task<> showInto(QWidget* context, int index, QList<LightboxItem> items, bool* closed) {
  co_await MediaLightbox::show(context, index, std::move(items));
  *closed = true;
}

class MediaLightboxTest : public test::ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setClipboardForTesting(&clip);
    openWindow(QSize(1024, 768));
  }
  void TearDown() override {
    // The window closes while the test clipboard is still installed, the reverse of the order in
    // SetUp().
    closeWindow();
    setClipboardForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  QString link(const char* path) const { return backend.url().toString() + "/storage/v1/object/sign/team-gallery/" + path + "?token=t"; }
  LightboxItem item(QString url, QString type = QStringLiteral("image"), std::optional<QString> caption = {}) const {
    return LightboxItem{std::move(url), std::move(type), std::move(caption), std::nullopt, std::nullopt};
  }
  LightboxPage* page() const { return shown<LightboxPage>(QStringLiteral("lightbox-page")); }
  void open(int index, QList<LightboxItem> items) {
    // Reset before the coroutine starts, because with an empty list the flag is already true again
    // when open() returns.
    closed = false;
    startDetached(showInto(window.get(), index, std::move(items), &closed));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // A key on the page, then past the slide to the next page.
  void key(Qt::Key k) {
    QTest::keyClick(page(), k);
    clock.advance(std::chrono::milliseconds(300));
    settle();
    EXPECT_FALSE(page()->isSliding());
  }
  void close() {
    QTest::keyClick(page(), Qt::Key_Escape);
    clock.advance(std::chrono::milliseconds(400));
    settle();
    EXPECT_TRUE(closed);
  }

  MemoryClipboard clip;
  bool closed = false;
};

TEST_F(MediaLightboxTest, OpensOnTheHeldIndexAndNothingForNoItems) {
  open(0, {});
  EXPECT_TRUE(closed) << "an empty list completes at once";
  EXPECT_EQ(page(), nullptr);
  const QList<LightboxItem> three{item(link("a.png")), item(link("b.png")), item(link("c.png"))};
  // An index outside the list is pulled to the nearest end: of three items, 7 opens the last at
  // index 2 and -2 opens the first at 0.
  const struct {
    int asked, opened;
  } cases[] = {{7, 2}, {-2, 0}, {1, 1}};
  for (const auto& c : cases) {
    open(c.asked, three);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->index(), c.opened) << c.asked;
    EXPECT_EQ(textOf(QStringLiteral("lightbox-counter")), QString::number(c.opened + 1) + " / 3");
    // An arrow is there only if a neighbour exists on that side, so index 0 has no previous and
    // index 2 no next.
    EXPECT_EQ(shown(QStringLiteral("lightbox-prev")) != nullptr, c.opened > 0);
    EXPECT_EQ(shown(QStringLiteral("lightbox-next")) != nullptr, c.opened < 2);
    close();
  }
}

TEST_F(MediaLightboxTest, OneItemHasNoCounterOrPagingAndAnEmptyCaptionNoBox) {
  // The caption here is present but empty, unlike the default of item(), which passes no caption
  // at all.
  open(0, {item(link("a.png"), QStringLiteral("image"), QString())});
  EXPECT_EQ(shown(QStringLiteral("lightbox-counter")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("lightbox-caption")), nullptr);
  key(Qt::Key_Right);
  EXPECT_EQ(page()->index(), 0);
  close();
}

TEST_F(MediaLightboxTest, AVideoOffersItsLinkAndAPageWithoutOneSaysSo) {
  LightboxItem signedVideo = item(link("v.mp4"), QStringLiteral("video"), QStringLiteral("A <b>caption</b>"));
  // The lifetime decides the message after copying: 3600 seconds gives "within 1 hour", while the
  // first video has none and gives the plain "URL copied".
  signedVideo.linkLifetime = std::chrono::seconds(3600);
  // The order matters, as the test pages right once per step: items 0 and 1 can be copied, and
  // items 2 to 4 line up with the three rows of the table below.
  const QList<LightboxItem> items{item(link("plain.mp4"), QStringLiteral("video")), signedVideo,
                                  item(QString()), item(QString(), QStringLiteral("video")),
                                  item(QStringLiteral("http://tracker.example/v.mp4"), QStringLiteral("video"))};
  open(0, items);
  EXPECT_EQ(textOf(QStringLiteral("lightbox-video-hint")), "Tap below to copy the URL; paste into your browser.");
  click(QStringLiteral("lightbox-copy-url"));
  EXPECT_EQ(clip.text(), link("plain.mp4"));
  EXPECT_EQ(snackText(), "URL copied");

  key(Qt::Key_Right);
  EXPECT_EQ(textOf(QStringLiteral("lightbox-caption")), "A <b>caption</b>") << "plain text";
  click(QStringLiteral("lightbox-copy-url"));
  EXPECT_EQ(snackText(), "Link copied — it expires within 1 hour.");

  const struct {
    const char* words;
  } unavailable[] = {{"This picture can't be opened right now."},
                     {"This video can't be opened right now."},
                     {"This video can't be opened right now."}};  // an outside link is never offered
  for (const auto& u : unavailable) {
    key(Qt::Key_Right);
    auto* box = shown(QStringLiteral("lightbox-unavailable"));
    ASSERT_NE(box, nullptr) << u.words;
    QStringList texts;
    for (auto* l : box->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(u.words))) << texts.join('|').toStdString();
    EXPECT_EQ(shown(QStringLiteral("lightbox-copy-url")), nullptr);
  }
  close();
}

}  // namespace
}  // namespace qor
