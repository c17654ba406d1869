#include "host/platform_win/win_module_library.h"

#include "host/platform_win/win_text.h"

#include <windows.h>

#include <cstdio>

namespace qor::host {

namespace {

class DllLibrary final : public ModuleLibrary {
 public:
  explicit DllLibrary(HMODULE module) : module_(module) {}
  // Stays loaded until the process ends: the engine's threads and callbacks may outlive any earlier point.
  ~DllLibrary() override = default;
  void* symbol(const char* name) override { return reinterpret_cast<void*>(GetProcAddress(module_, name)); }

 private:
  HMODULE module_;
};

std::wstring executableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::unique_ptr<ModuleLibrary> openLibraryBesideExecutable(const std::u16string& path) {
  std::wstring file = toWide(path);
  const bool absolute = file.size() > 2 && (file[1] == L':' || (file[0] == L'\\' && file[1] == L'\\'));
  if (!absolute) file = executableFolder() + file;
  // The module's own dependencies are looked for beside it.
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    std::fprintf(stderr, "qor_app: cannot load the app module (error %lu)\n", GetLastError());
    return nullptr;
  }
  return std::make_unique<DllLibrary>(module);
}

}  // namespace qor::host
