#pragma once

// The app module's exported entry points. The host program loads the module
// and calls these by name; everything else in the module stays hidden.

#if defined(_WIN32)
#define QOR_MODULE_EXPORT __declspec(dllexport)
#else
#define QOR_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// Runs the app inside the calling process with the host's arguments and
// returns the exit code once the main window has closed.
QOR_MODULE_EXPORT int qor_app_main(int argc, char** argv);
}
