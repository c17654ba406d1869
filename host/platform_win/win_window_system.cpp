#include "host/platform_win/win_window_system.h"

#include "host/core/win32_window.h"
#include "host/platform_win/win_host_platform.h"
#include "host/platform_win/win_text.h"

#include <dwmapi.h>

#include <limits>

namespace qor::host {

namespace {

HWND hwnd(WindowHandle window) {
  return static_cast<HWND>(window);
}

Win32Window* ownerOf(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

WindowMessage decodeWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowMessage m;
  m.window = window;
  m.native = NativeMessage{message, wParam, lParam};
  switch (message) {
    case WM_DESTROY:
      m.kind = MessageKind::Destroy;
      break;
    case WM_CLOSE:
      m.kind = MessageKind::Close;
      break;
    case WM_DPICHANGED:
      m.kind = MessageKind::DpiChanged;
      if (const auto* r = reinterpret_cast<const RECT*>(lParam))
        m.suggestedRect = Rect{r->left, r->top, r->right, r->bottom};
      break;
    case WM_SIZE:
      m.kind = MessageKind::Size;
      break;
    case WM_ACTIVATE:
      m.kind = MessageKind::Activate;
      break;
    case WM_GETMINMAXINFO:
      m.kind = MessageKind::GetMinMaxInfo;
      break;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      m.kind = MessageKind::ColorizationChanged;
      break;
    case WM_FONTCHANGE:
      m.kind = MessageKind::FontChange;
      break;
    case WM_COPYDATA:
      m.kind = MessageKind::CopyData;
      if (const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam)) {
        // An identifier wider than 32 bits is no identifier of ours.
        m.copyDataId = record->dwData <= std::numeric_limits<std::uint32_t>::max()
                           ? static_cast<std::uint32_t>(record->dwData)
                           : 0;
        if (record->lpData && record->cbData > 0)
          m.copyData = std::span(static_cast<const std::byte*>(record->lpData), record->cbData);
      }
      break;
    default:
      m.kind = MessageKind::Other;
      break;
  }
  return m;
}

WinWindowSystem::WinWindowSystem() : instance_(GetModuleHandleW(nullptr)) {}

LRESULT CALLBACK WinWindowSystem::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* owner = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    owner->attachHandle(window);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  Win32Window* owner = ownerOf(window);
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = owner->dispatch(decodeWindowMessage(window, message, wParam, lParam));
  // The last message of the window: nothing may reach the object through it afterwards.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return result;
}

bool WinWindowSystem::registerWindowClass(std::u16string_view className) {
  const std::wstring name = toWide(className);
  WNDCLASSW cls{};
  cls.style = CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = &WinWindowSystem::windowProc;
  cls.hInstance = instance_;
  cls.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(kAppIconResource));
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.lpszClassName = name.c_str();
  return RegisterClassW(&cls) != 0;
}

void WinWindowSystem::unregisterWindowClass(std::u16string_view className) {
  const std::wstring name = toWide(className);
  UnregisterClassW(name.c_str(), instance_);
}

MonitorHandle WinWindowSystem::monitorNearest(Point point) {
  return MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
}

WindowHandle WinWindowSystem::createTopLevelWindow(std::u16string_view className, std::u16string_view title,
                                                   Point origin, Size size, Win32Window& owner) {
  const std::wstring cls = toWide(className);
  const std::wstring text = toWide(title);
  return CreateWindowExW(0, cls.c_str(), text.c_str(), WS_OVERLAPPEDWINDOW, origin.x, origin.y, size.width, size.height,
                         nullptr, nullptr, instance_, &owner);
}

void WinWindowSystem::destroyWindow(WindowHandle window) {
  DestroyWindow(hwnd(window));
}

bool WinWindowSystem::enableNonClientDpiScaling(WindowHandle window) {
  using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return false;
  // Looked up at run time: systems before Windows 10 1607 lack it.
  const FARPROC proc = GetProcAddress(user32, "EnableNonClientDpiScaling");
  if (!proc) return false;
  const auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(reinterpret_cast<void (*)()>(proc));
  return enable(hwnd(window)) != 0;
}

std::intptr_t WinWindowSystem::defaultProcedure(const WindowMessage& message) {
  return DefWindowProcW(hwnd(message.window), message.native.id, message.native.wParam, message.native.lParam);
}

unsigned WinWindowSystem::dpiForWindow(WindowHandle window) {
  return GetDpiForWindow(hwnd(window));
}

Rect WinWindowSystem::adjustForFrame(WindowHandle window, Rect client, unsigned dpi) {
  RECT r{client.left, client.top, client.right, client.bottom};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd(window), GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(window), GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, dpi);
  return Rect{r.left, r.top, r.right, r.bottom};
}

void WinWindowSystem::setMinimumTrackSize(const WindowMessage& message, Size size) {
  auto* info = reinterpret_cast<MINMAXINFO*>(message.native.lParam);
  if (!info) return;
  info->ptMinTrackSize.x = size.width;
  info->ptMinTrackSize.y = size.height;
}

void WinWindowSystem::setWindowRectQuietly(WindowHandle window, Rect rect) {
  SetWindowPos(hwnd(window), nullptr, rect.left, rect.top, rect.width(), rect.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

Size WinWindowSystem::clientSize(WindowHandle window) {
  RECT r{};
  GetClientRect(hwnd(window), &r);
  return Size{r.right - r.left, r.bottom - r.top};
}

void WinWindowSystem::setParent(WindowHandle child, WindowHandle parent) {
  // The engine hands over its view as a window of its own (a Qt view is a
  // top-level one until here): it becomes a plain child, framed by nothing,
  // visible with its parent, as SetParent wants the style changed first.
  const HWND view = hwnd(child);
  constexpr LONG_PTR kTopLevelStyles =
      WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
  SetWindowLongPtrW(view, GWL_STYLE, (style & ~kTopLevelStyles) | WS_CHILD | WS_VISIBLE);
  SetParent(view, hwnd(parent));
  SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void WinWindowSystem::moveWindow(WindowHandle window, Rect rect, bool repaint) {
  MoveWindow(hwnd(window), rect.left, rect.top, rect.width(), rect.height(), repaint ? TRUE : FALSE);
}

void WinWindowSystem::setFocus(WindowHandle window) {
  SetFocus(hwnd(window));
}

bool WinWindowSystem::showWindow(WindowHandle window, ShowCommand command) {
  return ShowWindow(hwnd(window), toShowCommand(command)) != 0;
}

void WinWindowSystem::postQuit(int exitCode) {
  PostQuitMessage(exitCode);
}

void WinWindowSystem::runMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::optional<std::uint32_t> WinWindowSystem::readCurrentUserDword(std::u16string_view key, std::u16string_view value) {
  const std::wstring k = toWide(key);
  const std::wstring v = toWide(value);
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegGetValueW(HKEY_CURRENT_USER, k.c_str(), v.c_str(), RRF_RT_REG_DWORD, nullptr, &data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return static_cast<std::uint32_t>(data);
}

void WinWindowSystem::setWindowManagerAttribute(WindowHandle window, std::uint32_t attribute, bool value) {
  const BOOL on = value ? TRUE : FALSE;
  DwmSetWindowAttribute(hwnd(window), attribute, &on, sizeof(on));
}

}  // namespace qor::host
