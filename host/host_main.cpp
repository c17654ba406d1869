// The host program: finds the app module beside itself, loads it and runs it.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// readlink writes no terminator, so the string is built from the returned length. /opt/x/app gives
// /opt/x/libapp.so; on failure the bare name leaves the search to the dynamic loader.
std::string moduleBesideSelf() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "libapp.so";
  std::string self(buf, static_cast<size_t>(n));
  return self.substr(0, self.find_last_of('/') + 1) + "libapp.so";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = moduleBesideSelf();
  // RTLD_NOW resolves the module's functions here, so a missing one is reported below instead of
  // failing at its first call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "qor_app: cannot load the app module %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  using Entry = int (*)(int, char**);
  auto entry = reinterpret_cast<Entry>(dlsym(module, "qor_app_main"));
  if (!entry) {
    std::fprintf(stderr, "qor_app: the app module has no entry point\n");
    return 1;
  }
  return entry(argc, argv);
}
