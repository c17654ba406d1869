/* The app module's embedding interface: what the host program uses to run the
 * app inside its window. Plain C, so the host needs nothing of the module but
 * this header; every function is exported with C linkage and looked up by name,
 * and the module exports nothing else.
 *
 * Threading: every call comes from the host's one UI thread. No call lets an
 * error escape: each one answers its failure value instead. */
#ifndef QOR_ABI_HOST_INTERFACE_H
#define QOR_ABI_HOST_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define QOR_MODULE_EXPORT __declspec(dllexport)
#else
#define QOR_MODULE_EXPORT __attribute__((visibility("default")))
#endif

/* Bumped whenever a function or record below changes. */
#define QOR_HOST_INTERFACE_VERSION 2u

/* The copy-data identifier under which the deep-link plugin accepts a link
 * forwarded by a second start of the program: UTF-8 followed by one NUL. */
#define QOR_DEEP_LINK_COPY_DATA_ID 0x402u
/* The largest forwarded link record, NUL included, that is sent and accepted:
 * far above any link a system hands a program (a sign-in link with its state
 * is a few KiB, a link someone pastes may be 100 KB), so that every such link
 * reaches the running window; only a runaway record is refused. */
#define QOR_MAX_FORWARDED_LINK_BYTES 1048576u

/* Registration names of the native plugins, in the order the host registers them. */
#define QOR_PLUGIN_DEEP_LINKS "deep_links"
#define QOR_PLUGIN_AUDIO_PLAYBACK "audio_playback"
#define QOR_PLUGIN_FILE_DROP "file_drop"
#define QOR_PLUGIN_EMOJI_PICKER "emoji_picker"
#define QOR_PLUGIN_WEB_VIEW "web_view"
#define QOR_PLUGIN_LOCAL_AUTH "local_auth"
#define QOR_PLUGIN_URL_LAUNCHER "url_launcher"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qor_view_controller qor_view_controller;
typedef struct qor_plugin_registrar qor_plugin_registrar;

/* Where the engine finds its files, and the entry point's arguments. Paths
 * are UTF-8 and relative to the host executable's folder. */
typedef struct qor_engine_project {
  const char* assets_path;
  const char* icu_data_path;
  const char* app_module_path;
  const char* entrypoint;             /* empty or NULL: the module's default entry point */
  const char* const* entrypoint_argv; /* UTF-8 */
  size_t entrypoint_argc;
  int32_t gpu_preference; /* 0: the engine's default */
  int32_t thread_policy;  /* 0: the engine's default */
} qor_engine_project;

/* Kinds of top-level window messages the host hands on. */
enum {
  QOR_MESSAGE_OTHER = 0,
  QOR_MESSAGE_DESTROY = 1,
  QOR_MESSAGE_CLOSE = 2,
  QOR_MESSAGE_DPI_CHANGED = 3,
  QOR_MESSAGE_SIZE = 4,
  QOR_MESSAGE_ACTIVATE = 5,
  QOR_MESSAGE_GET_MIN_MAX_INFO = 6,
  QOR_MESSAGE_COLORIZATION_CHANGED = 7,
  QOR_MESSAGE_FONT_CHANGE = 8,
  QOR_MESSAGE_COPY_DATA = 9
};

/* One top-level window message. `native_id`, `wparam` and `lparam` are the
 * system's own (Windows: the WM_ number and its parameters; 0 where the
 * platform has no such message). For QOR_MESSAGE_COPY_DATA the record is
 * decoded into `copy_data_id`, `copy_data` and `copy_data_size`; the data is
 * outside input and only valid during the call. */
typedef struct qor_window_message {
  uint32_t kind;
  void* window;
  uint32_t native_id;
  uintptr_t wparam;
  intptr_t lparam;
  uint32_t copy_data_id;
  const void* copy_data;
  size_t copy_data_size;
} qor_window_message;

typedef void (*qor_frame_callback)(void* user_data);

/* QOR_HOST_INTERFACE_VERSION of the module. */
QOR_MODULE_EXPORT uint32_t qor_host_interface_version(void);

/* For a host that runs the module's UI toolkit as its own (the Linux host):
 * creates the process's application object, the one that logs an error which
 * escapes the delivery of an event and keeps the app running. The toolkit
 * takes its own options out of `argc` and `argv`, which must outlive the
 * object. Returns the object (a QApplication* under Qt); NULL when it cannot
 * be created or one already exists. */
QOR_MODULE_EXPORT void* qor_application_create(int* argc, char** argv);
/* Destroys an object qor_application_create returned. NULL is ignored. */
QOR_MODULE_EXPORT void qor_application_destroy(void* application);

/* Creates the engine and its view at a size in physical pixels and starts the
 * app's default entry point with the project's arguments; NULL on failure. */
QOR_MODULE_EXPORT qor_view_controller* qor_view_controller_create(int32_t width, int32_t height,
                                                                  const qor_engine_project* project);
/* Destroys the view and the engine. NULL is ignored. */
QOR_MODULE_EXPORT void qor_view_controller_destroy(qor_view_controller* controller);

/* The view's native window handle (QWidget::winId()): an HWND on Windows, the
 * platform's window id under the Linux host, which runs the module's toolkit
 * in its own process. NULL when there is no view. */
QOR_MODULE_EXPORT void* qor_view_controller_native_window(qor_view_controller* controller);

/* Lets the engine and its plugins see a top-level window message first.
 * Returns nonzero when one of them handled it and then stores its result. */
QOR_MODULE_EXPORT int qor_view_controller_handle_top_level_message(qor_view_controller* controller,
                                                                   const qor_window_message* message, intptr_t* result);

/* Calls `callback` once, at the first frame drawn after this call; a later
 * call replaces a callback that has not run yet. */
QOR_MODULE_EXPORT void qor_view_controller_set_next_frame_callback(qor_view_controller* controller,
                                                                   qor_frame_callback callback, void* user_data);
/* Schedules a frame even when nothing changed. */
QOR_MODULE_EXPORT void qor_view_controller_force_redraw(qor_view_controller* controller);
/* Picks up fonts installed or removed while the app runs. */
QOR_MODULE_EXPORT void qor_view_controller_reload_system_fonts(qor_view_controller* controller);

/* The registrar for a plugin's registration name (QOR_PLUGIN_...); NULL for
 * an unknown name. Owned by the controller. */
QOR_MODULE_EXPORT qor_plugin_registrar* qor_view_controller_plugin_registrar(qor_view_controller* controller,
                                                                             const char* plugin_name);
/* The native plugins' registration entry: registers the registrar's plugin. */
QOR_MODULE_EXPORT void qor_plugin_register_with_registrar(qor_plugin_registrar* registrar);

/* The DPI of one of the host's monitors: an HMONITOR on Windows; under the
 * Linux host, which shares the module's toolkit, the QScreen*. 96 when unknown. */
QOR_MODULE_EXPORT uint32_t qor_monitor_dpi(void* monitor);

/* Re-synchronises the module's output streams after the host opened a console. */
QOR_MODULE_EXPORT void qor_resync_output_streams(void);

#ifdef __cplusplus
}

#include <array>
#include <string_view>

namespace qor::abi {

/* The native plugins' registration names, in the order the host registers
 * them; the module has a registrar for each of them and for nothing else. */
inline constexpr std::array<std::string_view, 7> kPluginRegistrationOrder = {
    QOR_PLUGIN_DEEP_LINKS, QOR_PLUGIN_AUDIO_PLAYBACK, QOR_PLUGIN_FILE_DROP,    QOR_PLUGIN_EMOJI_PICKER,
    QOR_PLUGIN_WEB_VIEW,   QOR_PLUGIN_LOCAL_AUTH,     QOR_PLUGIN_URL_LAUNCHER,
};

}  // namespace qor::abi
#endif

#endif
