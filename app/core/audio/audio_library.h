#pragma once

// The calls between the app and its audio library (libqor_audio_qt), which
// holds everything of Qt Multimedia so that neither Qt Multimedia nor its
// codecs load before the app's first sound. The library is built with the app
// from the same sources and toolchain; the version guards against a stale
// copy next to a newer app.

class QString;
class QUrl;

namespace qor::audio_library {

inline constexpr int kVersion = 4;

// One opaque player per handle; every call runs on the GUI thread.
struct Calls {
  int version;
  // Whether this machine can play at all (a sound output, a media backend
  // that can build its pipeline); asked once, before any player is made.
  // False with the reason when not; asking makes no player.
  bool (*probeOutput)(QString* reason);
  void* (*createPlayer)();
  void (*destroyPlayer)(void* player);
  void (*setLooping)(void* player, bool loop);
  void (*setVolume)(void* player, double volume);  // 0..1
  // Starts `source` from its beginning, also when it is the source the player
  // played last (to its end or not).
  void (*play)(void* player, const QUrl& source, double volume);
  void (*stop)(void* player);
  bool (*isPlaying)(const void* player);
  // Where the player is in its source, in milliseconds.
  long long (*position)(const void* player);
  // Calls `stopped(context)` each time the player's sound is over (played
  // to its end, failed or stopped), from the event loop, never from inside
  // a call above; a null `stopped` ends the calls.
  void (*onStopped)(void* player, void (*stopped)(void* context), void* context);
};

// The one symbol the library exports.
inline constexpr char kEntryPoint[] = "qor_audio_library_calls";
using EntryPoint = const Calls* (*)();

}  // namespace qor::audio_library
