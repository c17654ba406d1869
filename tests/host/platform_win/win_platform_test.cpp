// The Win32 layer against the real system (run under Windows or wine).
#include "app/main/view_controller_monitor_win.h"
#include "host/core/engine_window.h"
#include "host/core/host_constants.h"
#include "host/platform_win/win_host_platform.h"
#include "host/platform_win/win_text.h"
#include "host/platform_win/win_window_system.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeEngine;

// The process id in the name keeps two test programs that run at the same time from finding each
// other's lock. The Local prefix confines the name to the current logon session.
std::u16string uniqueLockName() {
  return u"Local\\QorvaneVideziVazave.host_tests." + fromWide(std::to_wstring(GetCurrentProcessId()));
}

TEST(WinHostPlatform, TheSecondLockOfTheSessionFindsTheFirst) {
  const std::u16string name = uniqueLockName();
  WinHostPlatform first;
  WinHostPlatform second;
  EXPECT_EQ(first.createInstanceLock(name), LockState::Created);
  // Both hosts live in this one process, so the answer depends on the name already being taken,
  // not on which process asks.
  EXPECT_EQ(second.createInstanceLock(name), LockState::AlreadyExisted);
}

TEST(WinHostPlatform, SplitsTheCommandLineByTheShellsRules) {
  // The quotes group and are then dropped: the space in Program Files does not split the path, and
  // the backslashes before ordinary letters stay as they are.
  const auto args = splitCommandLine(LR"("C:\Program Files\Qorvane\qor_app.exe" "qor://open?route=%2Fmail")");
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(*args,
            (std::vector<std::u16string>{u"C:\\Program Files\\Qorvane\\qor_app.exe", u"qor://open?route=%2Fmail"}));

  const auto two = splitCommandLine(LR"(qor_app.exe qor://open "a b")");
  ASSERT_TRUE(two.has_value());
  // Three, not four: the quoted "a b" is one argument.
  EXPECT_EQ(two->size(), 3u);
}

TEST(WinWindowSystem, DecodesTheMessagesTheWindowHandles) {
  RECT suggested{10, 20, 1930, 1100};
  const WindowMessage dpi =
      decodeWindowMessage(nullptr, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(dpi.kind, MessageKind::DpiChanged);
  // The message's lParam points at a RECT, whose right and bottom are edges. The four values must
  // pass through as they are, not turned into a width of 1920 and a height of 1080.
  EXPECT_EQ(dpi.suggestedRect, (Rect{10, 20, 1930, 1100}));
  EXPECT_EQ(dpi.native.id, static_cast<std::uint32_t>(WM_DPICHANGED));

  char link[] = "qor://open";
  // sizeof counts the terminating NUL, so the record is 11 bytes for a link of 10 characters, and
  // the decoded span must keep that last byte.
  COPYDATASTRUCT record{0x402, sizeof(link), link};
  const WindowMessage copy = decodeWindowMessage(nullptr, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(copy.kind, MessageKind::CopyData);
  EXPECT_EQ(copy.copyDataId, 0x402u);
  EXPECT_EQ(copy.copyData.size(), sizeof(link));

  // An identifier wider than 32 bits is not mistaken for one that fits.
  record.dwData = (static_cast<ULONG_PTR>(1) << 40) | 0x402;
  // The low 32 bits are still 0x402, so a plain narrowing cast would yield the value accepted
  // above; the decoder reports 0 instead.
  EXPECT_EQ(decodeWindowMessage(nullptr, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)).copyDataId, 0u);

  EXPECT_EQ(decodeWindowMessage(nullptr, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0).kind, MessageKind::ColorizationChanged);
  EXPECT_EQ(decodeWindowMessage(nullptr, WM_FONTCHANGE, 0, 0).kind, MessageKind::FontChange);
  EXPECT_EQ(decodeWindowMessage(nullptr, WM_PAINT, 0, 0).kind, MessageKind::Other);
}

TEST(WinWindowSystem, AMissingRegistryValueIsNoValue) {
  WinWindowSystem windows;
  // An empty optional lets the caller tell a missing value from a stored 0.
  EXPECT_EQ(windows.readCurrentUserDword(u"Software\\QorvaneVideziVazave\\NoSuchKey", u"NoSuchValue"), std::nullopt);
}

// Pairs the real Win32 window system with a scripted engine, so a test decides when a frame is
// drawn and can read which messages reached the controller.
class WinEngineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine's view: a real window of its own, top-level and hidden, as a Qt view is before it is attached.
    view = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(view, nullptr);
    // Must be set before a test calls create(), which attaches this window to the top-level one.
    engine.viewHandle = view;
  }
  void TearDown() override {
    window.destroy();
    // Win32 destroys child windows together with their parent, so an attached view may already be
    // gone here. If it was never attached it is still a window of its own and has to be destroyed.
    if (IsWindow(view)) DestroyWindow(view);
  }
  Calls calls;
  WinWindowSystem windows;
  FakeEngine engine{calls};
  HWND view = nullptr;
  // Declared last, so it is destroyed first, while the window system and engine handed to it still
  // exist.
  EngineWindow window{windows, engine, EngineProject{}};
};

TEST_F(WinEngineWindowTest, ARealWindowStaysHiddenUntilTheFirstFrameAndKeepsItsMinimumSize) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  const HWND top = static_cast<HWND>(window.handle());
  EXPECT_FALSE(IsWindowVisible(top));
  // The frame alone brings the window up: no message loop runs between the two visibility checks.
  engine.controller->drawFrame();
  EXPECT_TRUE(IsWindowVisible(top));

  MINMAXINFO info{};
  SendMessageW(top, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const UINT dpi = GetDpiForWindow(top);
  // The minimum of 600 by 500 describes the client area at 96 DPI, while ptMinTrackSize measures
  // the whole window. So the size is scaled first, to 900 by 750 at 144 DPI, and then grown by the
  // frame that the window's own styles give it.
  RECT frame{0, 0, scaleForDpi(600, dpi), scaleForDpi(500, dpi)};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(top, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(top, GWL_EXSTYLE)), dpi);
  EXPECT_EQ(info.ptMinTrackSize.x, frame.right - frame.left);
  EXPECT_EQ(info.ptMinTrackSize.y, frame.bottom - frame.top);
}

TEST_F(WinEngineWindowTest, TheViewBecomesAChildFillingTheClientAreaAndShowsWithTheWindow) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  const HWND top = static_cast<HWND>(window.handle());
  EXPECT_EQ(GetParent(view), top);
  // GetParent also returns the owner of a popup, so it alone does not prove the view is a child;
  // GA_ROOT follows parents and leaves owners out.
  EXPECT_EQ(GetAncestor(view, GA_ROOT), top);
  const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  // SetParent leaves these style bits alone, so attaching has to clear the popup and caption
  // styles and set WS_CHILD itself.
  EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION));

  RECT client{};
  GetClientRect(top, &client);
  RECT placed{};
  GetWindowRect(view, &placed);
  // GetWindowRect answers in screen coordinates. A RECT is mapped as two points, hence the count
  // of 2, which makes it relative to the client area of the top-level window.
  MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.right, client.right);
  EXPECT_EQ(placed.bottom, client.bottom);

  // IsWindowVisible needs the window and its ancestors to be shown, so true below proves that both
  // the view and its parent were.
  EXPECT_FALSE(IsWindowVisible(view));
  engine.controller->drawFrame();
  EXPECT_TRUE(IsWindowVisible(view));

  // A resize of the window resizes the view with it.
  SetWindowPos(top, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  // 900 by 700 is the outer size, so the view is compared with the client area read afresh, which
  // the frame makes smaller.
  GetClientRect(top, &client);
  RECT resized{};
  GetClientRect(view, &resized);
  EXPECT_EQ(resized.right, client.right);
  EXPECT_EQ(resized.bottom, client.bottom);
}

TEST(WinMonitorDpi, TheModuleAnswersForAWin32MonitorHandle) {
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  ASSERT_NE(primary, nullptr);
  // Holds on the primary monitor, whose DPI is the system's; a null handle falls back to 96, the
  // DPI of 100 percent scaling.
  EXPECT_EQ(monitorDpi(primary), GetDpiForSystem());
  EXPECT_EQ(monitorDpi(nullptr), 96u);
}

TEST_F(WinEngineWindowTest, TheRunningWindowIsFoundByClassAndExactTitleAndGetsCopyData) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  // Makes the fake controller claim copy data with the answer 1; it also notes each message in
  // seen and keeps the bytes in copyData.
  engine.controller->takes[MessageKind::CopyData] = 1;
  WinHostPlatform platform;
  const WindowHandle found = platform.findTopLevelWindow(kWindowClassName, kWindowTitle);
  EXPECT_EQ(found, window.handle());
  // Differs from the real title by case alone, so the comparison has to be case-sensitive.
  EXPECT_EQ(platform.findTopLevelWindow(kWindowClassName, u"qorvane dizuro"), nullptr);

  const char link[] = "qor://open?route=%2Fmail";
  EXPECT_EQ(platform.sendCopyData(found, 0x402, std::as_bytes(std::span(link)), std::chrono::milliseconds(2000)),
            SendStatus::Delivered);
  EXPECT_EQ(engine.controller->seen.back(), MessageKind::CopyData);

  // A 100 KB link goes whole.
  const std::string longLink = "qor://open?x=" + std::string(100 * 1024, 'a') + '\0';
  // The NUL is appended to the string itself and so is part of its size: 13 + 102400 + 1 = 102414
  // bytes.
  EXPECT_EQ(platform.sendCopyData(found, 0x402, std::as_bytes(std::span(longLink.data(), longLink.size())),
                                  std::chrono::milliseconds(2000)),
            SendStatus::Delivered);
  // Asserted first because memcmp reads that many bytes from both buffers.
  ASSERT_EQ(engine.controller->copyData.size(), longLink.size());
  EXPECT_EQ(std::memcmp(engine.controller->copyData.data(), longLink.data(), longLink.size()), 0);
}

TEST_F(WinEngineWindowTest, ClosingPostsQuitAndUnregistersTheClassWithTheLastWindow) {
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  window.setQuitOnClose(true);
  // SendMessageW returns after the window procedure has handled the close, so the handle and
  // controller can be checked without a loop.
  SendMessageW(static_cast<HWND>(window.handle()), WM_CLOSE, 0, 0);
  EXPECT_EQ(window.handle(), nullptr);
  EXPECT_EQ(engine.liveControllers, 0);
  MSG msg;
  // PM_REMOVE takes the quit message off this thread's queue, where a later test's message loop
  // would otherwise meet it.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace qor::host
