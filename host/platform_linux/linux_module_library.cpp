#include "host/platform_linux/linux_module_library.h"

#include "host/core/utf_convert.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace qor::host {

namespace {

class DlLibrary final : public ModuleLibrary {
 public:
  explicit DlLibrary(void* handle) : handle_(handle) {}
  // The module stays loaded until the process ends: Qt keeps pointers into it
  // (metatypes, plugins) that outlive any point where unloading would be safe.
  ~DlLibrary() override = default;
  void* symbol(const char* name) override { return dlsym(handle_, name); }

 private:
  void* handle_;
};

std::string executableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  const std::string self(buf, static_cast<size_t>(n));
  return self.substr(0, self.find_last_of('/') + 1);
}

}  // namespace

std::unique_ptr<ModuleLibrary> openLibraryBesideExecutable(const std::u16string& path) {
  std::string file = utf8FromUtf16(path);
  if (!file.empty() && file.front() != '/') file = executableFolder() + file;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "qor_app: cannot load the app module %s: %s\n", file.c_str(), dlerror());
    return nullptr;
  }
  return std::make_unique<DlLibrary>(handle);
}

}  // namespace qor::host
