// The first frame as the X server sees it, for tools/bench-startup: preloaded
// (LD_PRELOAD) into the app or the bare window running on an X server, it
// notes the moment the first image of a window goes to the server (the Qt
// backing store's put, over shared memory or not), and with it the process's
// CPU time and the shared objects loaded by then. One line is written to the
// file named by QOR_FIRST_FRAME_PROBE:
//
// <CLOCK_MONOTONIC ns> <process CPU ns> <loaded objects>
//
// and, when QOR_FIRST_FRAME_PROBE_LIBS names a file, the loaded objects' paths,
// one a line. Nothing else changes: every call goes on to libxcb as it was.
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {

struct xcb_connection_t;
struct xcb_void_cookie_t {
  unsigned int sequence;
};

}  // extern "C"

namespace {

std::atomic<bool> noted{false};

long long ns(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

int countObject(dl_phdr_info* info, size_t, void* data) {
  // The executable and the vDSO have no file of their own to count.
  if (info->dlpi_name && info->dlpi_name[0]) ++*static_cast<int*>(data);
  return 0;
}

int listObject(dl_phdr_info* info, size_t, void* data) {
  if (info->dlpi_name && info->dlpi_name[0]) std::fprintf(static_cast<FILE*>(data), "%s\n", info->dlpi_name);
  return 0;
}

void note() {
  if (noted.exchange(true)) return;
  const long long wall = ns(CLOCK_MONOTONIC);
  const long long cpu = ns(CLOCK_PROCESS_CPUTIME_ID);
  int objects = 0;
  dl_iterate_phdr(countObject, &objects);
  const char* path = std::getenv("QOR_FIRST_FRAME_PROBE");
  if (path) {
    FILE* out = std::fopen(path, "w");
    if (out) {
      std::fprintf(out, "%lld %lld %d\n", wall, cpu, objects);
      std::fclose(out);
    }
  }
  const char* libs = std::getenv("QOR_FIRST_FRAME_PROBE_LIBS");
  if (libs) {
    FILE* out = std::fopen(libs, "w");
    if (out) {
      dl_iterate_phdr(listObject, out);
      std::fclose(out);
    }
  }
}

// libxcb's own function. The xcb platform plugin and its libraries are
// loaded with the plugin, outside the global scope that RTLD_NEXT searches.
void* real(const char* library, const char* name) {
  if (void* next = dlsym(RTLD_NEXT, name)) return next;
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  return handle ? dlsym(handle, name) : nullptr;
}

}  // namespace

extern "C" {

#define NEXT(library, name) (reinterpret_cast<name##_fn>(real(library, #name)))

typedef xcb_void_cookie_t (*xcb_put_image_fn)(xcb_connection_t*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t,
                                              int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
typedef xcb_put_image_fn xcb_put_image_checked_fn;

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,
                                uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth,
                                uint32_t data_len, const uint8_t* data) {
  note();
  return NEXT("libxcb.so.1", xcb_put_image)(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

xcb_void_cookie_t xcb_put_image_checked(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc,
                                        uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                        uint8_t depth, uint32_t data_len, const uint8_t* data) {
  note();
  return NEXT("libxcb.so.1", xcb_put_image_checked)(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len,
                                     data);
}

typedef xcb_void_cookie_t (*xcb_shm_put_image_fn)(xcb_connection_t*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t,
                                                  uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                                  uint8_t, uint32_t, uint32_t);
typedef xcb_shm_put_image_fn xcb_shm_put_image_checked_fn;

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                                    uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
                                    uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
  note();
  return NEXT("libxcb-shm.so.0", xcb_shm_put_image)(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
                                 dst_y, depth, format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_shm_put_image_checked(xcb_connection_t* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                                            uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
                                            uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth,
                                            uint8_t format, uint8_t send_event, uint32_t shmseg, uint32_t offset) {
  note();
  return NEXT("libxcb-shm.so.0", xcb_shm_put_image_checked)(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                                         src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

}  // extern "C"
