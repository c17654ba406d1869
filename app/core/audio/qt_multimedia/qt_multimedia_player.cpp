// The audio library: the app's players over Qt Multimedia, loaded on the first sound.

#include "app/core/audio/audio_library.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

float clampedVolume(double volume) {
  return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

// Whether Qt Multimedia will play through GStreamer. Qt 6.4 does on Linux
// unless told otherwise; later versions prefer their FFmpeg plugin when it
// is installed.
bool playsThroughGStreamer() {
#if defined(Q_OS_LINUX)
  const QByteArray chosen = qgetenv("QT_MEDIA_BACKEND");
  if (!chosen.isEmpty()) return chosen == "gstreamer";
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  return true;
#else
  for (const QString& folder : QCoreApplication::libraryPaths())
    if (QDir(folder + QStringLiteral("/multimedia")).exists(QStringLiteral("libffmpegmediaplugin.so"))) return false;
  return true;
#endif
#else
  return false;
#endif
}

// Qt's GStreamer player and audio output link fixed pipelines of these
// elements when they are made, and crash when one of them is missing (a
// machine with GStreamer's core but not its base and good plugins). The
// check asks GStreamer's registry only; it builds no element.
QString missingGStreamerElements() {
  QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
  gst.setLoadHints(QLibrary::PreventUnloadHint);
  if (!gst.load()) return QStringLiteral("GStreamer is not installed");
  struct Error {
    quint32 domain;
    int code;
    char* message;
  };
  using InitCheck = int (*)(int*, char***, Error**);
  using FactoryFind = void* (*)(const char*);
  using Unref = void (*)(void*);
  using ErrorFree = void (*)(Error*);
  const auto initCheck = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
  const auto factoryFind = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
  const auto unref = reinterpret_cast<Unref>(gst.resolve("gst_object_unref"));
  const auto errorFree = reinterpret_cast<ErrorFree>(gst.resolve("g_error_free"));
  if (!initCheck || !factoryFind || !unref) return QStringLiteral("GStreamer does not fit");
  Error* error = nullptr;
  if (!initCheck(nullptr, nullptr, &error)) {
    const QString why = error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error && errorFree) errorFree(error);
    return QStringLiteral("GStreamer does not start: ") + why;
  }
  static const char* const kElements[] = {"queue",       "input-selector", "audioconvert", "audioresample",
                                          "volume",      "autoaudiosink",  "videoconvert", "videoscale",
                                          "appsrc",      "decodebin",      "uridecodebin"};
  QStringList missing;
  for (const char* name : kElements) {
    if (void* factory = factoryFind(name))
      unref(factory);
    else
      missing.append(QString::fromLatin1(name));
  }
  if (missing.isEmpty()) return {};
  return QStringLiteral("GStreamer lacks its %1 element%2 (its base and good plugins are not installed)")
      .arg(missing.join(QStringLiteral(", ")), missing.size() == 1 ? QString() : QStringLiteral("s"));
}

// Run once by the app before its first player: a machine with no sound
// output, or a media backend that cannot build its pipeline, keeps every
// player off rather than making one that fails or crashes.
// Both checks run, so the reason names everything that is missing.
bool probeOutput(QString* reason) {
  QStringList why;
  if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::defaultAudioOutput().isNull())
    why.append(QStringLiteral("no sound output device (no sound server or sound card)"));
  if (playsThroughGStreamer()) {
    if (const QString missing = missingGStreamerElements(); !missing.isEmpty()) why.append(missing);
  }
  if (why.isEmpty()) return true;
  if (reason) *reason = why.join(QStringLiteral("; "));
  return false;
}

class Player {
 public:
  Player() {
    player_.setAudioOutput(&output_);
    // Queued: the end is told from the event loop, where the app may start
    // the next clip at once, never from inside the media player's own
    // signal. By then a newer play may have overtaken a stop: only a player
    // that is still stopped has ended.
    const auto told = [this] {
      if (stopped_ && player_.playbackState() == QMediaPlayer::StoppedState) stopped_(context_);
    };
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_, told, Qt::QueuedConnection);
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, told, Qt::QueuedConnection);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void onStopped(void (*stopped)(void*), void* context) {
    stopped_ = stopped;
    context_ = stopped ? context : nullptr;
  }

  void setLooping(bool loop) { player_.setLoops(loop ? QMediaPlayer::Infinite : 1); }
  void setVolume(double volume) { output_.setVolume(clampedVolume(volume)); }
  void play(const QUrl& source, double volume) {
    // An output that went away since the probe: the cue is silent.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    if (player_.source() != source) {
      player_.setSource(source);
    } else {
      // The same cue again: a player that played it to its end is stopped at
      // its end (EndOfMedia), and a play from there ends at once, unheard.
      if (player_.playbackState() != QMediaPlayer::StoppedState) player_.stop();
      player_.setPosition(0);
    }
    output_.setVolume(clampedVolume(volume));
    player_.play();
  }
  void stop() { player_.stop(); }
  bool isPlaying() const { return player_.playbackState() == QMediaPlayer::PlayingState; }
  long long position() const { return player_.position(); }

 private:
  QAudioOutput output_;
  QMediaPlayer player_;
  void (*stopped_)(void*) = nullptr;
  void* context_ = nullptr;
};

Player* of(void* player) {
  return static_cast<Player*>(player);
}

const qor::audio_library::Calls kCalls{
    qor::audio_library::kVersion,
    [](QString* reason) { return probeOutput(reason); },
    []() -> void* { return new Player(); },
    [](void* player) { delete of(player); },
    [](void* player, bool loop) { of(player)->setLooping(loop); },
    [](void* player, double volume) { of(player)->setVolume(volume); },
    [](void* player, const QUrl& source, double volume) { of(player)->play(source, volume); },
    [](void* player) { of(player)->stop(); },
    [](const void* player) { return static_cast<const Player*>(player)->isPlaying(); },
    [](const void* player) { return static_cast<const Player*>(player)->position(); },
    [](void* player, void (*stopped)(void*), void* context) { of(player)->onStopped(stopped, context); },
};

}  // namespace

extern "C" Q_DECL_EXPORT const qor::audio_library::Calls* qor_audio_library_calls() {
  return &kCalls;
}
