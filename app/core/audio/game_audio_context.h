#pragma once

namespace qor {

// How the game's own sounds (cues, radio, ambience) meet the rest of the
// system's audio: mixed with it, never taking the audio focus, marked as
// interface sounds, no wake lock, never forced onto the loudspeaker. On the
// desktop Qt Multimedia already plays this way; the value documents the
// intent for every player that uses it.
struct GameAudioContext {
  bool mixWithOthers = true;
  bool takesAudioFocus = false;
  bool sonification = true;
  bool keepsWakeLock = false;
  bool forceSpeaker = false;

  bool operator==(const GameAudioContext&) const = default;
};

inline constexpr GameAudioContext qorGameAudioContext{};

}  // namespace qor
