#include "host/platform_win/win_host_platform.h"

#include "host/platform_win/win_text.h"

#include <objbase.h>
#include <shellapi.h>

#include <io.h>
#include <cstdio>
#include <iostream>

namespace qor::host {

std::optional<std::vector<std::u16string>> splitCommandLine(const wchar_t* commandLine) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(commandLine, &argc);
  if (!argv) return std::nullopt;
  std::vector<std::u16string> out;
  out.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) out.push_back(fromWide(argv[i]));
  LocalFree(argv);
  return out;
}

int toShowCommand(ShowCommand command) {
  switch (command) {
    case ShowCommand::Restore:
      return SW_RESTORE;
    case ShowCommand::Show:
      return SW_SHOW;
    case ShowCommand::ShowNormal:
      break;
  }
  return SW_SHOWNORMAL;
}

LockState WinHostPlatform::createInstanceLock(std::u16string_view name) {
  const std::wstring wide = toWide(name);
  HANDLE lock = CreateMutexW(nullptr, FALSE, wide.c_str());
  const DWORD error = GetLastError();
  if (!lock) return LockState::Failed;
  lock_ = lock;
  return error == ERROR_ALREADY_EXISTS ? LockState::AlreadyExisted : LockState::Created;
}

std::optional<std::vector<std::u16string>> WinHostPlatform::commandLine() {
  return splitCommandLine(GetCommandLineW());
}

void WinHostPlatform::sleep(std::chrono::milliseconds duration) {
  Sleep(static_cast<DWORD>(duration.count()));
}

std::chrono::milliseconds WinHostPlatform::steadyTime() {
  return std::chrono::milliseconds(GetTickCount64());
}

WindowHandle WinHostPlatform::findTopLevelWindow(std::u16string_view className, std::u16string_view title) {
  const std::wstring cls = toWide(className);
  const std::wstring text = toWide(title);
  // The system compares titles without regard to case; the title must match exactly.
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, cls.c_str(), text.c_str())) != nullptr) {
    std::wstring actual(text.size() + 2, L'\0');
    const int n = GetWindowTextW(window, actual.data(), static_cast<int>(actual.size()));
    if (n >= 0 && std::wstring_view(actual.data(), static_cast<std::size_t>(n)) == text) return window;
  }
  return nullptr;
}

SendStatus WinHostPlatform::sendCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data,
                                         std::chrono::milliseconds timeout) {
  COPYDATASTRUCT record{};
  record.dwData = id;
  record.cbData = static_cast<DWORD>(data.size());
  record.lpData = const_cast<std::byte*>(data.data());
  DWORD_PTR result = 0;
  SetLastError(ERROR_SUCCESS);
  const LRESULT sent = SendMessageTimeoutW(static_cast<HWND>(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record),
                                           SMTO_ABORTIFHUNG, static_cast<UINT>(timeout.count()), &result);
  if (sent != 0) return SendStatus::Delivered;
  return GetLastError() == ERROR_TIMEOUT ? SendStatus::TimedOut : SendStatus::Failed;
}

ShowState WinHostPlatform::windowShowState(WindowHandle window) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(static_cast<HWND>(window), &placement)) return ShowState::Normal;
  if (placement.showCmd == SW_SHOWMINIMIZED) return ShowState::Minimized;
  if (placement.showCmd == SW_SHOWMAXIMIZED) return ShowState::Maximized;
  return ShowState::Normal;
}

void WinHostPlatform::showWindow(WindowHandle window, ShowCommand command) {
  ShowWindow(static_cast<HWND>(window), toShowCommand(command));
}

void WinHostPlatform::setForegroundWindow(WindowHandle window) {
  SetForegroundWindow(static_cast<HWND>(window));
}

bool WinHostPlatform::attachParentConsole() {
  return AttachConsole(ATTACH_PARENT_PROCESS) != 0;
}

bool WinHostPlatform::debuggerAttached() {
  return IsDebuggerPresent() != 0;
}

bool WinHostPlatform::allocateConsole() {
  return AllocConsole() != 0;
}

bool WinHostPlatform::reopenOnConsole(StdStream stream) {
  FILE* reopened = nullptr;
  return freopen_s(&reopened, "CONOUT$", "w", stream == StdStream::Out ? stdout : stderr) == 0;
}

void WinHostPlatform::duplicateStdoutOnto(int fd) {
  _dup2(_fileno(stdout), fd);
}

void WinHostPlatform::resyncStdStreams() {
  std::ios::sync_with_stdio();
}

void WinHostPlatform::initializeCom() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void WinHostPlatform::uninitializeCom() {
  CoUninitialize();
}

}  // namespace qor::host
