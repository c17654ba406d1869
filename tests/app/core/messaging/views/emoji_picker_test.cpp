/*
 * Exercises the emoji tab, the GIF client and its tab, the placement of the pop-over and its
 * opening by hover. Time, preferences and HTTP are replaced by fixture members, so slides and
 * delays move only when a test advances the clock, and GIF requests get the replies queued
 * beforehand. A reply therefore has to be enqueued before the action that triggers its request,
 * including the first one a new GifTab makes on its own. Picks come back through the callback
 * given to each widget, which the tests collect in a list.
 */
#include "app/core/messaging/views/emoji_tab.h"
#include "app/core/messaging/emoji_table.h"
#include "app/core/messaging/gif_search_client.h"
#include "app/core/messaging/views/gif_tab.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/prefs.h"
#include "lib/net/net_errors.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace qor {
namespace {

using namespace std::chrono_literals;

// A null pointer leaves that rendition out, while an empty string adds one with an empty address.
// The parser test needs both forms.
QJsonObject gif(const char* small, const char* wide) {
  QJsonObject images;
  if (small) images.insert(QStringLiteral("fixed_width_small"), QJsonObject{{"url", small}});
  if (wide) images.insert(QStringLiteral("fixed_width"), QJsonObject{{"url", wide}});
  return QJsonObject{{"images", images}};
}

class EmojiPickerTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    // The preferences hook takes a plain pointer to a member. A new fixture is built for each
    // test, so each starts with an empty store.
    setPrefsForTesting(&store);
    http = std::make_shared<test::ScriptedHttpClient>();
    GifSearchClient::setHttpForTesting(http);
  }
  void TearDown() override {
    // The motion override is global and some tests leave it set, so it is cleared here for
    // whatever runs next.
    setPlatformReduceMotionForTesting(std::nullopt);
    GifSearchClient::setHttpForTesting(nullptr);
    setPrefsForTesting(nullptr);
    test::ThemeStateTest::TearDown();
  }
  static GifSearchClient::Config config() {
    return {QStringLiteral("https://gifs.example"), QStringLiteral("k3y"), QStringLiteral("GIFCO")};
  }
  VirtualClock clock;
  MemoryPrefs store;
  std::shared_ptr<test::ScriptedHttpClient> http;
};

TEST_F(EmojiPickerTest, TheTableComesFromTheUnicodeList) {
  ASSERT_GT(emojiTable().size(), 1000u);
  EXPECT_EQ(QString::fromUtf8(emojiTable().front().text), QStringLiteral("😀"));
  EXPECT_EQ(QString::fromUtf8(emojiTable().front().name), QStringLiteral("grinning face"));
  // Tone 3 appends the third skin tone modifier. For the pointing hand the variation selector is
  // dropped first, since the modifier has to follow the base character directly; tone 0 leaves the
  // text alone.
  EXPECT_EQ(EmojiTab::withTone(QStringLiteral("👋"), 3), QStringLiteral("👋🏽"));
  EXPECT_EQ(EmojiTab::withTone(QStringLiteral("☝️"), 1), QStringLiteral("☝🏻"));
  EXPECT_EQ(EmojiTab::withTone(QStringLiteral("👋"), 0), QStringLiteral("👋"));
}

TEST_F(EmojiPickerTest, RecentSearchAndPicking) {
  QStringList picked;
  EmojiTab tab([&](QString e) { picked << e; });
  EXPECT_EQ(tab.category(), EmojiCategory::smileys) << "nothing recent yet";
  tab.showCategory(EmojiCategory::recent);
  EXPECT_TRUE(tab.shownEmoji().isEmpty());
  tab.showCategory(EmojiCategory::food);
  ASSERT_FALSE(tab.shownEmoji().isEmpty());
  // pick() does two things: it calls the callback and records the emoji as recent, which the
  // checks below rely on.
  tab.pick(tab.shownEmoji().first());
  EXPECT_EQ(picked.size(), 1);
  tab.search(QStringLiteral("bicycle"));
  EXPECT_TRUE(tab.shownEmoji().contains(QStringLiteral("🚲")));
  tab.pick(QStringLiteral("🚲"));
  EXPECT_EQ(EmojiTab::recent(), (QStringList{QStringLiteral("🚲"), picked.first()})) << "newest first";
  // A second tab sees the picks of the first, so the recent list lives outside the widget, and a
  // new tab opens on it as soon as it holds something.
  EmojiTab again([](QString) {});
  EXPECT_EQ(again.category(), EmojiCategory::recent);
}

// The columns the category bar's indicator covers: its bottom row in the primary colour.
std::pair<int, int> indicatorSpan(QWidget* bar) {
  const QImage shot = bar->grab().toImage();
  const QRgb ink = QorColors::primary().rgb();
  // Both stay at -1 if no pixel has the colour, which can match none of the expected spans.
  int left = -1, right = -1;
  for (int x = 0; x < shot.width(); ++x) {
    // Only the exact colour counts. A column blended at the indicator's edge is left out, which is
    // why the check during the slide allows a difference of one.
    if (shot.pixel(x, shot.height() - 1) != ink) continue;
    if (left < 0) left = x;
    right = x;
  }
  return {left, right};
}

TEST_F(EmojiPickerTest, TheCategoryIndicatorSlidesToTheChosenCategory) {
  // Set explicitly so that the slide runs whatever the machine's own motion setting is.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  EmojiTab tab([](QString) {});
  tab.resize(360, 340);
  tab.show();
  test::pumpEvents();
  QWidget* bar = test::find(&tab, QStringLiteral("emoji-category-bar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->width(), 360);
  // 360 pixels over nine categories give 40 each. Smileys have index 1 and so cover columns 40 to
  // 79; flags have index 8 and cover 320 to 359.
  const int cell = 40;  // nine categories
  EXPECT_EQ(indicatorSpan(bar), std::make_pair(1 * cell, 2 * cell - 1)) << "under the smileys, without moving";

  tab.showCategory(EmojiCategory::flags);
  clock.advance(150ms);
  const auto midway = indicatorSpan(bar);
  EXPECT_GT(midway.first, 1 * cell) << "on its way";
  EXPECT_LT(midway.first, 8 * cell) << "not there yet";
  EXPECT_NEAR(midway.second - midway.first, cell - 1, 1) << "a cell wide while it moves";
  // 150 and 160 make 310 ms, just past the length of the slide, so the indicator has come to rest.
  clock.advance(160ms);
  EXPECT_EQ(indicatorSpan(bar), std::make_pair(8 * cell, 9 * cell - 1)) << "under the flags after 300 ms";

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  tab.showCategory(EmojiCategory::food);
  // No clock step comes before this check: with reduced motion the indicator must already cover
  // columns 120 to 159.
  EXPECT_EQ(indicatorSpan(bar), std::make_pair(3 * cell, 4 * cell - 1)) << "with motion reduced, at once";

  // The picker halfway through a slide, to look at.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  for (int width : {600, 900, 1400}) {
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      // The palette is activated before the picker is built, so the picker is created under the
      // colours it is photographed in.
      QorColors::activate(*palette);
      QorEmojiPicker picker([](QString) {});
      picker.resize(width, QorEmojiPicker::kHeight);
      picker.setVisible(true);
      test::pumpEvents();
      picker.emojiTab()->showCategory(EmojiCategory::travel);
      clock.advance(150ms);
      test::grabToPng(
          &picker, QStringLiteral("emoji_category_slide_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
}

TEST_F(EmojiPickerTest, GifAnswersAndAddresses) {
  const GifSearchClient client(config());
  const QUrlQuery trending(client.trendingUrl());
  EXPECT_EQ(client.trendingUrl().path(), QStringLiteral("/v1/gifs/trending"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("limit")), QStringLiteral("24"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("rating")), QStringLiteral("pg"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("api_key")), QStringLiteral("k3y"));
  // The outer blanks are trimmed from the query and the inner one is kept.
  const QUrlQuery search(client.searchUrl(QStringLiteral("  fast bike ")));
  EXPECT_EQ(search.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("fast bike"));
  EXPECT_EQ(search.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
  EXPECT_FALSE(GifSearchClient({QStringLiteral("https://gifs.example"), QString(), {}}).isEnabled()) << "no key";
  // A key alone is not enough: a base address with plain http also disables the client.
  EXPECT_FALSE(GifSearchClient({QStringLiteral("http://gifs.example"), QStringLiteral("k"), {}}).isEnabled());

  // One entry for each rule: the small rendition is preferred, the wide one is the fallback, and
  // entries with no rendition, an empty address or a plain http address are dropped. Five entries
  // thus give two addresses.
  const QJsonArray data{gif("https://a/small.gif", "https://a/wide.gif"), gif(nullptr, "https://b/wide.gif"),
                        gif(nullptr, nullptr), gif("", nullptr), gif("http://c/plain.gif", nullptr)};
  EXPECT_EQ(GifSearchClient::parseGifs(QJsonDocument(QJsonObject{{"data", data}}).toJson()),
            (QStringList{QStringLiteral("https://a/small.gif"), QStringLiteral("https://b/wide.gif")}));
  EXPECT_EQ(GifSearchClient::parseGifs("{}"), QStringList()) << "no data: empty";
  // Nullopt means the answer could not be read, as opposed to an answer without GIFs, which gives
  // an empty list.
  EXPECT_EQ(GifSearchClient::parseGifs("[1]"), std::nullopt) << "another shape";
}

TEST_F(EmojiPickerTest, GifTabStates) {
  QJsonArray many;
  // The pointer from constData() is valid only until the end of this statement; that is enough,
  // because gif() copies the text into JSON.
  for (int i = 0; i < 24; ++i) many.append(gif(QByteArray("https://g/" + QByteArray::number(i)).constData(), nullptr));
  Completer<> hold;
  test::ScriptedReply first = test::ScriptedReply::json(200, QJsonObject{{"data", many}});
  // The gate holds the reply back until hold is completed, so the loading state can be observed
  // for certain.
  first.gate = hold;
  // Queued before the tab exists, because the tab asks for trending GIFs without being told to.
  http->enqueue(first);
  QStringList picked;
  GifTab tab([&](QString url) { picked << url; }, config());
  tab.resize(340, 360);
  tab.show();
  EXPECT_TRUE(tab.isLoading());
  EXPECT_NE(test::find(&tab, QStringLiteral("gif-loading")), nullptr);
  hold.complete();
  test::waitUntil([&] { return !tab.isLoading(); });
  EXPECT_EQ(tab.gifs().size(), 24);
  EXPECT_EQ(test::find<QorTextLine>(&tab, QStringLiteral("gif-service-name"))->text(), QStringLiteral("GIFCO"));

  // Replaces the 24 entries by a single known one, which the failure case below expects to find
  // still in place.
  http->enqueue(test::ScriptedReply::json(200, QJsonObject{{"data", QJsonArray{gif("https://x/1", nullptr)}}}));
  tab.submit(QStringLiteral("   "));
  test::waitUntil([&] { return !tab.isLoading(); });
  EXPECT_EQ(http->last().url.path(), QStringLiteral("/v1/gifs/trending")) << "a blank query loads trending";

  http->enqueue(
      test::ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("x"))));
  tab.submit(QStringLiteral("cat"));
  test::waitUntil([&] { return !tab.isLoading(); });
  EXPECT_EQ(http->last().url.path(), QStringLiteral("/v1/gifs/search"));
  EXPECT_EQ(tab.gifs(), QStringList{QStringLiteral("https://x/1")}) << "a failure keeps what was shown";

  // A successful answer without entries, unlike the failure above, does replace the old GIFs and
  // shows the empty text.
  http->enqueue(test::ScriptedReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
  tab.submit(QStringLiteral("zzzz"));
  test::waitUntil([&] { return !tab.isLoading(); });
  ASSERT_NE(test::find<QorTextLine>(&tab, QStringLiteral("gif-empty")), nullptr);
  EXPECT_EQ(test::find<QorTextLine>(&tab, QStringLiteral("gif-empty"))->text(), QStringLiteral("No GIFs found"));
  tab.pick(QStringLiteral("https://x/1"));
  EXPECT_EQ(picked, QStringList{QStringLiteral("https://x/1")});
}

TEST_F(EmojiPickerTest, PopoverPlacement) {
  const QSize window(1200, 800);
  EXPECT_EQ(pickerPopoverGeometry(QRect(100, 50, 40, 40), window).top(), 50 + 40 + 8) << "near the top: below";
  // The pop-over is 400 high with a gap of 8, so above the anchor its top is at 192. For the
  // anchor at 50 the same sum would be negative, so it goes below, at 98.
  EXPECT_EQ(pickerPopoverGeometry(QRect(100, 600, 40, 40), window).top(), 600 - 400 - 8) << "above";
  // QRect::right() is the last column inside, hence the +1. Left-aligned with an anchor at 1150 it
  // would leave the window, so it is moved to end 12 pixels before the edge.
  EXPECT_EQ(pickerPopoverGeometry(QRect(1150, 600, 40, 40), window).right() + 1, 1200 - 12) << "shifted left";
  // With no anchor it falls back to the corner, at the same margin of 12.
  EXPECT_EQ(pickerPopoverGeometry(std::nullopt, window).topLeft(), QPoint(12, 12));
}

TEST_F(EmojiPickerTest, HoverKeepsThePopoverWhileThePointerMovesOntoIt) {
  QWidget window;
  window.resize(1000, 800);
  auto* button = new QPushButton(QStringLiteral("☺"));
  QStringList picked;
  auto* target = QorEmojiPicker::hoverTarget(button, [&](QString e) { picked << e; });
  target->setParent(&window);
  target->move(400, 600);
  window.show();
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  // sendEvent delivers synchronously, so the pop-over can be checked right after it, without
  // pumping events.
  QApplication::sendEvent(button, &enter);
  auto* hover = static_cast<HoverPickerTarget*>(target);
  ASSERT_NE(hover->popover(), nullptr);
  QApplication::sendEvent(button, &leave);
  // Still within the closing delay. Entering the pop-over now has to cancel the close, otherwise
  // the next 200 ms would run past it.
  clock.advance(60ms);
  QApplication::sendEvent(hover->popover(), &enter);
  clock.advance(200ms);
  EXPECT_NE(hover->popover(), nullptr) << "the pointer reached the pop-over in time";
  QApplication::sendEvent(hover->popover(), &leave);
  // Nothing is entered this time, so the delay runs out and the pop-over goes.
  clock.advance(121ms);
  EXPECT_EQ(hover->popover(), nullptr);
}

}  // namespace
}  // namespace qor
