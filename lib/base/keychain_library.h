#pragma once

#include <QString>

#include <functional>

namespace qor {

struct KeychainReply;

// The calls into the credential-store library (libqor_keychain, over
// QtKeychain). It loads with the first secret read or written, not with the
// app, and never where no credential store is reachable, so QtKeychain,
// libsecret and GIO stay out of a start that has no use for them. Built with
// the app from the same sources and toolchain; the version guards against a
// stale copy beside a newer app.
namespace keychain_library {

inline constexpr int kVersion = 1;

using Done = std::function<void(const KeychainReply&)>;

struct Calls {
  int version;
  // Each starts one operation of the OS store under `service` (from any
  // thread) and calls `done` once, from the main thread's event loop. The
  // library never uses QtKeychain's plain-text fallback.
  void (*read)(const QString& service, const QString& key, Done done);
  void (*write)(const QString& service, const QString& key, const QString& value, Done done);
  void (*remove)(const QString& service, const QString& key, Done done);
};

// The one symbol the library exports.
inline constexpr char kEntryPoint[] = "qor_keychain_calls";
using EntryPoint = const Calls* (*)();

// Calls `fn` with the library's calls (null when it does not load), loaded
// from beside the app module on the first use; tried once a run. Loaded
// already: at once. Still loading on the preload's thread: on that thread as
// soon as it is loaded, so the main thread never waits for the load and an
// operation starts while it is busy; `fn` may then only start operations.
// Called from the main thread.
void whenLoaded(std::function<void(const Calls*)> fn);

// Loads the library and what it opens on its first operation (libsecret and
// its GIO chain) on a thread of its own. Does nothing where no credential
// store is reachable. `then` runs on that thread once the library is loaded
// and handed to the callers waiting for it. False (and `then` never runs)
// where no store is reachable or a load was started already.
bool preloadInBackground(std::function<void()> then = {});

// Tests: where the library is, before the first call.
void setLibraryForTesting(const QString& path);

}  // namespace keychain_library

}  // namespace qor
