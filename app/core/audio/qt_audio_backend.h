#pragma once

#include "app/core/audio/audio_player.h"

#include <QString>

#include <memory>

namespace qor {

// Plays assets from the app's resources ("qrc:/assets/sounds/...") with the
// audio library at `libraryPath` (Qt Multimedia, libqor_audio_qt). Null, with
// the reason in `error`, when the library does not load or does not fit, or
// when its probe finds that this machine cannot play (no sound output, a media
// backend that cannot build its pipeline); no player is made then. A loaded
// library stays loaded for the rest of the run.
std::unique_ptr<AudioBackend> loadQtAudioBackend(const QString& libraryPath, QString* error);

// Where the audio library lives: beside the app module.
QString qtAudioLibraryPath();

// Registers the sound cues compiled into the app's resources (once).
void registerSoundResources();
// Fails when `asset` is not among the app's sound resources; needs no audio library.
QCoro::Task<> requireSoundAsset(QString asset);

}  // namespace qor
