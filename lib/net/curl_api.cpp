#include "lib/net/curl_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace qor::net::detail {

namespace {

// The soname the build found; the platform's ABI for libcurl 7 and 8.
constexpr const char* kLibrary = "libcurl.so.4";

// libcurl's chain (TLS, Kerberos, LDAP, IDN: some twenty libraries) binds
// its symbols within itself first rather than after walking every library of
// the Qt process, which takes a third off its load. Not when the process puts
// its own allocator in front of libc's (a sanitizer, a heap profiler, the
// allocation counter of a benchmark): the chain's allocations would go past it.
int bindingFlag() {
  void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
  const bool interposed = !libc || dlsym(RTLD_DEFAULT, "malloc") != dlsym(libc, "malloc");
  if (libc) dlclose(libc);
  return interposed ? 0 : RTLD_DEEPBIND;
}

template <class Fn>
void resolve(void* library, const char* name, Fn& slot) {
  void* symbol = dlsym(library, name);
  if (!symbol) {
    std::fprintf(stderr, "%s lacks %s\n", kLibrary, name);
    std::abort();
  }
  slot = reinterpret_cast<Fn>(symbol);
}

CurlApi load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | bindingFlag());
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", kLibrary, dlerror());
    std::abort();
  }
  CurlApi api{};
#define QOR_CURL(name) resolve(library, "curl_" #name, api.name)
  QOR_CURL(global_init);
  QOR_CURL(easy_init);
  QOR_CURL(easy_cleanup);
  QOR_CURL(easy_reset);
  QOR_CURL(easy_setopt);
  QOR_CURL(easy_getinfo);
  QOR_CURL(easy_perform);
  QOR_CURL(easy_strerror);
  QOR_CURL(multi_init);
  QOR_CURL(multi_cleanup);
  QOR_CURL(multi_setopt);
  QOR_CURL(multi_add_handle);
  QOR_CURL(multi_remove_handle);
  QOR_CURL(multi_socket_action);
  QOR_CURL(multi_info_read);
  QOR_CURL(multi_strerror);
  QOR_CURL(share_init);
  QOR_CURL(share_cleanup);
  QOR_CURL(share_setopt);
  QOR_CURL(slist_append);
  QOR_CURL(slist_free_all);
  QOR_CURL(mime_init);
  QOR_CURL(mime_free);
  QOR_CURL(mime_addpart);
  QOR_CURL(mime_name);
  QOR_CURL(mime_filename);
  QOR_CURL(mime_type);
  QOR_CURL(mime_data);
#undef QOR_CURL
  // The library stays loaded for the life of the process: handles outlive
  // any one pool.
  api.global_init(CURL_GLOBAL_DEFAULT);
  return api;
}

}  // namespace

const CurlApi& curlApi() {
  static const CurlApi api = load();
  return api;
}

}  // namespace qor::net::detail
