/*
 * Drives a Win32Window against a fake window system and a fake engine, so no real window is
 * opened. Each test creates a window, sends it messages through the fake and reads back what the
 * fake recorded: positions, focus, title bar attributes, quits and destroyed handles. DPI values,
 * the theme and the client size are set on the fakes before the step that reads them. The window
 * class is shared by all objects, so its test depends on the order in which they are destroyed.
 */
#include "host/core/win32_window.h"

#include "host/core/host_constants.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeEngine;
using test::FakeWindowSystem;
using test::message;

class Win32WindowTest : public ::testing::Test {
 protected:
  WindowHandle create(Win32Window& w) {
    EXPECT_TRUE(w.create(kWindowTitle, kWindowOrigin, kWindowSize));
    return w.handle();
  }

  // Declared first because both fakes are built from it; members are constructed in this order and
  // destroyed in reverse.
  Calls calls;
  FakeWindowSystem windows{calls};
  FakeEngine engine{calls};
};

TEST(ScaleForDpi, MultipliesAndTruncatesTowardZero) {
  // The scale is value * dpi / 96. For 7 at 168 that is 12.25, giving 12. For -7 it gives -12,
  // where rounding down would give -13. Negative values also catch unsigned arithmetic, in which
  // the product would wrap.
  struct Case {
    int value;
    unsigned dpi;
    int scaled;
  };
  for (const Case c :
       {Case{10, 96, 10}, Case{10, 144, 15}, Case{1280, 144, 1920}, Case{720, 144, 1080}, Case{10, 120, 12},
        Case{7, 168, 12}, Case{-10, 144, -15}, Case{-7, 168, -12}, Case{96, 110, 110}, Case{600, 192, 1200}}) {
    EXPECT_EQ(scaleForDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
  }
}

TEST_F(Win32WindowTest, At144DpiOpensAt15By15With1920By1080) {
  // Set before create, which asks for it. At 144 the factor is 1.5: origin 10 becomes 15, and 1280
  // by 720 becomes 1920 by 1080.
  engine.dpi = 144;
  Win32Window w(windows, engine);
  create(w);
  ASSERT_EQ(windows.created.size(), 1u);
  EXPECT_EQ(windows.created[0].className, kWindowClassName);
  EXPECT_EQ(windows.created[0].origin, (Point{15, 15}));
  EXPECT_EQ(windows.created[0].size, (Size{1920, 1080}));
  // The monitor is the one nearest the unscaled origin, its DPI the engine's answer.
  EXPECT_EQ(windows.monitorAskedAt, (Point{10, 10}));
  EXPECT_EQ(engine.askedMonitor, windows.monitor);
  EXPECT_TRUE(windows.shows.empty());  // created hidden
}

TEST_F(Win32WindowTest, CannotBeMadeSmallerThan600By500ClientAtItsDpiPlusTheFrame) {
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  // At 96 DPI the minimum is 600 + 8 + 8 = 616 wide and 500 + 32 + 8 = 540 high. At 120 DPI client
  // area and frame both grow by 1.25, which gives 770 by 675.
  struct Case {
    unsigned dpi;
    Size minimum;
  };
  // Frame at 96 DPI: 8 left, right and bottom, 32 on top.
  for (const Case c :
       {Case{96, {616, 540}}, Case{144, {900 + 24, 750 + 48 + 12}}, Case{120, {750 + 20, 625 + 40 + 10}}}) {
    windows.windowDpi = c.dpi;
    // Cleared so that the previous round's answer cannot pass for this one.
    windows.minTrackSize.reset();
    EXPECT_EQ(windows.send(h, message(MessageKind::GetMinMaxInfo)), 0);
    EXPECT_EQ(windows.minTrackSize, c.minimum) << c.dpi;
  }
}

TEST_F(Win32WindowTest, ADpiChangeMovesTheWindowToTheSuggestedRectangle) {
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  WindowMessage m = message(MessageKind::DpiChanged);
  m.suggestedRect = Rect{100, 50, 2020, 1130};
  EXPECT_EQ(windows.send(h, m), 0);
  // The suggested rectangle is used as it comes, with no further scaling.
  EXPECT_EQ(windows.quietRect, (Rect{100, 50, 2020, 1130}));
}

TEST_F(Win32WindowTest, TheFirstMessageRecordsTheHandleAndAsksForFrameScaling) {
  windows.nonClientScaling = false;  // an older system without the call
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  EXPECT_NE(h, nullptr);
  // Asked for once, and the refusal does not stop the window from being created.
  EXPECT_EQ(windows.nonClientScaled, std::vector<WindowHandle>{h});
}

TEST_F(Win32WindowTest, TitleBarFollowsTheSystemsAppTheme) {
  // Set before create, which already reads the theme. The attribute is the inverse of the setting:
  // 0 gives true and 1 gives false.
  windows.appsUseLightTheme = 0;
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  EXPECT_EQ(windows.registryReads.at(0).first, u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
  EXPECT_EQ(windows.registryReads.at(0).second, u"AppsUseLightTheme");
  EXPECT_EQ(windows.attributes, (std::vector<std::pair<std::uint32_t, bool>>{{20, true}}));

  windows.appsUseLightTheme = 1;
  windows.send(h, message(MessageKind::ColorizationChanged));
  EXPECT_EQ(windows.attributes.back(), (std::pair<std::uint32_t, bool>{20, false}));

  windows.appsUseLightTheme = 0;
  windows.send(h, message(MessageKind::ColorizationChanged));
  EXPECT_EQ(windows.attributes.back(), (std::pair<std::uint32_t, bool>{20, true}));

  // A value that cannot be read leaves the title bar alone.
  windows.appsUseLightTheme.reset();
  windows.send(h, message(MessageKind::ColorizationChanged));
  // One write at creation and two for the readable changes; the unreadable value added none.
  EXPECT_EQ(windows.attributes.size(), 3u);
}

TEST_F(Win32WindowTest, ChildContentFillsTheClientAreaAndHasTheFocus) {
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  const WindowHandle child = test::fakeHandle(0x7777);
  w.setChildContent(child);
  EXPECT_EQ(windows.parents.back(), std::make_pair(child, h));
  // The child is placed as soon as it is set, without waiting for a size message.
  EXPECT_EQ(windows.moves.back(), std::make_pair(child, Rect{0, 0, 1264, 681}));
  EXPECT_EQ(windows.focused.back(), child);

  windows.client = Size{800, 600};
  windows.send(h, message(MessageKind::Size));
  EXPECT_EQ(windows.moves.back(), std::make_pair(child, Rect{0, 0, 800, 600}));

  // Forgets the focus given by setChildContent, so what follows is due to the activation alone.
  windows.focused.clear();
  windows.send(h, message(MessageKind::Activate));
  EXPECT_EQ(windows.focused, std::vector<WindowHandle>{child});
}

TEST_F(Win32WindowTest, OtherMessagesGetTheDefaultHandling) {
  Win32Window w(windows, engine);
  const WindowHandle h = create(w);
  windows.send(h, message(MessageKind::Other));
  windows.send(h, message(MessageKind::FontChange));
  EXPECT_EQ(windows.defaulted, (std::vector<MessageKind>{MessageKind::Other, MessageKind::FontChange}));
}

TEST_F(Win32WindowTest, ShowIsNormalAndTellsWhetherItWasVisible) {
  Win32Window w(windows, engine);
  create(w);
  // The result is the visibility before the call: false for the hidden new window, true the second
  // time.
  EXPECT_FALSE(w.show());
  EXPECT_TRUE(w.show());
  EXPECT_EQ(windows.shows, (std::vector<ShowCommand>{ShowCommand::ShowNormal, ShowCommand::ShowNormal}));
}

TEST_F(Win32WindowTest, DestroyingTheWindowPostsQuitOnlyWhenAsked) {
  // Without setQuitOnClose, closing destroys the window and clears the handle but posts no quit,
  // so the message loop goes on.
  Win32Window quiet(windows, engine);
  const WindowHandle a = create(quiet);
  windows.send(a, message(MessageKind::Close));
  EXPECT_EQ(quiet.handle(), nullptr);
  EXPECT_TRUE(windows.quits.empty());

  Win32Window main(windows, engine);
  const WindowHandle b = create(main);
  main.setQuitOnClose(true);
  windows.send(b, message(MessageKind::Close));
  EXPECT_EQ(main.handle(), nullptr);
  // The one quit posted carries exit code 0.
  EXPECT_EQ(windows.quits, std::vector<int>{0});
}

// The nested blocks set the order of destruction. The second object goes first and must leave the
// class registered for the first, whose end then unregisters it.
TEST_F(Win32WindowTest, TheClassIsRegisteredOnceAndGoesWithTheLastObject) {
  {
    Win32Window first(windows, engine);
    create(first);
    {
      Win32Window second(windows, engine);
      create(second);
      EXPECT_EQ(windows.classRegistrations, 1);
    }
    EXPECT_EQ(windows.classUnregistrations, 0);
    EXPECT_TRUE(Win32Window::windowClassRegistered());
  }
  EXPECT_EQ(windows.classUnregistrations, 1);
  EXPECT_FALSE(Win32Window::windowClassRegistered());
  EXPECT_EQ(windows.destroyed.size(), 2u);
}

TEST_F(Win32WindowTest, CreatingAgainReplacesTheEarlierWindow) {
  Win32Window w(windows, engine);
  const WindowHandle first = create(w);
  const WindowHandle second = create(w);
  EXPECT_NE(first, second);
  // The replaced window is destroyed once; the new one is not listed because w still owns it.
  EXPECT_EQ(windows.destroyed, std::vector<WindowHandle>{first});
  EXPECT_EQ(w.handle(), second);
}

}  // namespace
}  // namespace qor::host
