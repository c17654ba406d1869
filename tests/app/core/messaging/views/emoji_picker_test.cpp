#include "app/core/messaging/views/emoji_tab.h"
#include "app/core/messaging/emoji_table.h"
#include "app/core/messaging/gif_search_client.h"
#include "app/core/messaging/views/gif_tab.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/prefs.h"
#include "lib/net/net_errors.h"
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
    setPrefsForTesting(&store);
    http = std::make_shared<test::ScriptedHttpClient>();
    GifSearchClient::setHttpForTesting(http);
  }
  void TearDown() override {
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
  tab.pick(tab.shownEmoji().first());
  EXPECT_EQ(picked.size(), 1);
  tab.search(QStringLiteral("bicycle"));
  EXPECT_TRUE(tab.shownEmoji().contains(QStringLiteral("🚲")));
  tab.pick(QStringLiteral("🚲"));
  EXPECT_EQ(EmojiTab::recent(), (QStringList{QStringLiteral("🚲"), picked.first()})) << "newest first";
  EmojiTab again([](QString) {});
  EXPECT_EQ(again.category(), EmojiCategory::recent);
}

TEST_F(EmojiPickerTest, GifAnswersAndAddresses) {
  const GifSearchClient client(config());
  const QUrlQuery trending(client.trendingUrl());
  EXPECT_EQ(client.trendingUrl().path(), QStringLiteral("/v1/gifs/trending"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("limit")), QStringLiteral("24"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("rating")), QStringLiteral("pg"));
  EXPECT_EQ(trending.queryItemValue(QStringLiteral("api_key")), QStringLiteral("k3y"));
  const QUrlQuery search(client.searchUrl(QStringLiteral("  fast bike ")));
  EXPECT_EQ(search.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("fast bike"));
  EXPECT_EQ(search.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
  EXPECT_FALSE(GifSearchClient({QStringLiteral("https://gifs.example"), QString(), {}}).isEnabled()) << "no key";
  EXPECT_FALSE(GifSearchClient({QStringLiteral("http://gifs.example"), QStringLiteral("k"), {}}).isEnabled());

  const QJsonArray data{gif("https://a/small.gif", "https://a/wide.gif"), gif(nullptr, "https://b/wide.gif"),
                        gif(nullptr, nullptr), gif("", nullptr), gif("http://c/plain.gif", nullptr)};
  EXPECT_EQ(GifSearchClient::parseGifs(QJsonDocument(QJsonObject{{"data", data}}).toJson()),
            (QStringList{QStringLiteral("https://a/small.gif"), QStringLiteral("https://b/wide.gif")}));
  EXPECT_EQ(GifSearchClient::parseGifs("{}"), QStringList()) << "no data: empty";
  EXPECT_EQ(GifSearchClient::parseGifs("[1]"), std::nullopt) << "another shape";
}

TEST_F(EmojiPickerTest, GifTabStates) {
  QJsonArray many;
  for (int i = 0; i < 24; ++i) many.append(gif(QByteArray("https://g/" + QByteArray::number(i)).constData(), nullptr));
  Completer<> hold;
  test::ScriptedReply first = test::ScriptedReply::json(200, QJsonObject{{"data", many}});
  first.gate = hold;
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
  EXPECT_EQ(pickerPopoverGeometry(QRect(100, 600, 40, 40), window).top(), 600 - 400 - 8) << "above";
  EXPECT_EQ(pickerPopoverGeometry(QRect(1150, 600, 40, 40), window).right() + 1, 1200 - 12) << "shifted left";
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
  QApplication::sendEvent(button, &enter);
  auto* hover = static_cast<HoverPickerTarget*>(target);
  ASSERT_NE(hover->popover(), nullptr);
  QApplication::sendEvent(button, &leave);
  clock.advance(60ms);
  QApplication::sendEvent(hover->popover(), &enter);
  clock.advance(200ms);
  EXPECT_NE(hover->popover(), nullptr) << "the pointer reached the pop-over in time";
  QApplication::sendEvent(hover->popover(), &leave);
  clock.advance(121ms);
  EXPECT_EQ(hover->popover(), nullptr);
}

}  // namespace
}  // namespace qor
