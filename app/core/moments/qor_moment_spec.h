#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The weight of a moment: how loudly the app marks it.
enum class QorMomentTier {
  micro,  // haptic and sound when its pop-up kind is allowed; never the sound invite
  quiet,  // nothing played; shown with an information icon instead of a tick
  small,  // haptic and sound; may offer the sound invite
  big,    // like small; the full-screen moments of the ledger
};

enum class QorHaptic { none, selection, light, medium, heavy };

// The twelve sound cues, in the order they are prepared.
// `signed_` is the "signed" cue (the word itself is taken by the language).
enum class QorSoundId {
  tapSoft,
  toggle,
  accepted,
  signed_,
  welcome,
  callup,
  result,
  win,
  trophy,
  objective,
  notify,
  whistle
};

inline constexpr int kQorSoundCount = 12;

// Every cue in preparation order.
QList<QorSoundId> allQorSounds();
// "tap_soft", "toggle", ...: the asset's file name without folder or extension.
QString qorSoundFileName(QorSoundId id);
// "assets/sounds/<file name>.wav".
QString qorSoundAsset(QorSoundId id);

// The constant description of one kind of moment. Its key starts every
// once-key of the kind; the number is a catalogue label and is read only by
// toString().
struct QorMomentSpec {
  int number = 0;
  QString key;
  QorMomentTier tier = QorMomentTier::micro;
  QorHaptic haptic = QorHaptic::none;
  std::optional<QorSoundId> sound;
  bool subdued = false;  // must not celebrate: no sound invite, no ribbon, an information icon

  // The key, ":" and the subject: one occurrence of the moment. Callers pick
  // subjects so that the same occurrence always gives the same text.
  QString onceKey(const QString& subject) const { return key + QStringLiteral(":") + subject; }
  // "QorMomentSpec(#27 welcome)".
  QString toString() const;

  // The catalogue in number order (two specs share 70; never look up by number).
  static const QList<QorMomentSpec>& all();
  // The first catalogue spec with this key.
  static std::optional<QorMomentSpec> byKey(const QString& key);

  bool operator==(const QorMomentSpec&) const = default;
};

}  // namespace qor
