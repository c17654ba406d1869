#pragma once

#include "app/core/team_card/kit_card/kit_card_enums.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class QJsonValue;

namespace qor {

class TeamIdentity;

// One stat a card kind can show: its stored key and its label, which is
// also the key under which the card facts hold its value.
struct KitCardStatKey {
  QString key;
  QString label;
};
// The card kind's stats in the order the designer offers them.
const QList<KitCardStatKey>& kitCardStatTable(KitCardVariant variant);
// The label of a key of that kind's table; none for a key it lacks.
std::optional<QString> kitCardStatLabel(KitCardVariant variant, const QString& key);

// The most front stats one card shows.
inline constexpr int kKitCardMaxStats = 4;

// What the back of every card of the team shows.
class KitCardBack {
 public:
  KitCardBack() = default;
  KitCardBack(bool qr, bool partners, bool socials, bool motto)
      : qr_(qr), partners_(partners), socials_(socials), motto_(motto) {}

  bool qr() const { return qr_; }
  bool partners() const { return partners_; }
  bool socials() const { return socials_; }
  bool motto() const { return motto_; }

  struct Changes {
    std::optional<bool> motto;
    std::optional<bool> partners;
    std::optional<bool> qr;
    std::optional<bool> socials;
  };
  KitCardBack copyWith(const Changes& changes) const;

  // {"qr", "partners", "socials", "motto"}, in that order.
  QJsonObject toJson() const;
  // Anything but an object gives every switch on; a switch that is no
  // boolean reads as on.
  static KitCardBack fromJson(const QJsonValue& value);

  bool operator==(const KitCardBack&) const = default;

 private:
  bool qr_ = true;
  bool partners_ = true;
  bool socials_ = true;
  bool motto_ = true;
};
size_t qHash(const KitCardBack& back, size_t seed = 0);

// One card kind resolved: what a card face draws from.
struct KitCardDesign {
  KitCardPreset preset = KitCardPreset::band;
  KitCardFinish finish = KitCardFinish::foil;
  KitCardCrop crop = KitCardCrop::chest;
  // The display labels of the front stats, in order.
  QStringList stats;
  bool motto = true;
  bool partners = true;
  bool socials = true;
  bool qr = true;

  bool operator==(const KitCardDesign&) const = default;
};
size_t qHash(const KitCardDesign& design, size_t seed = 0);

// How every card of one team looks: per card kind a preset, a finish and up
// to four front stats, one fabric crop and the back's switches. Immutable;
// every change makes a copy. A kind the maps lack behaves exactly as its
// default, in lookups, equality, hashing and JSON alike.
class KitCardSettings {
 public:
  // The default settings.
  KitCardSettings() = default;
  static const KitCardSettings& defaults();

  // None for anything but an object. Never fails on the shape: a key that
  // is missing or of the wrong type reads as its default, and every kind is
  // filled.
  static std::optional<KitCardSettings> fromJson(const QJsonValue& value);
  // The identity's stored "kit_card", or the defaults when it has none or
  // it is no object.
  static KitCardSettings ofIdentity(const TeamIdentity& identity);
  // Eleven keys: preset_*, crop, finish_*, stats_*, back.
  QJsonObject toJson() const;

  // One message a fault ("kit_card.stats_rider: max 4"); empty when valid.
  QStringList validate() const;

  KitCardPreset presetOf(KitCardVariant variant) const;
  KitCardFinish finishOf(KitCardVariant variant) const;
  QStringList statsOf(KitCardVariant variant) const;
  KitCardCrop crop() const { return crop_; }
  const KitCardBack& back() const { return back_; }

  KitCardDesign designFor(KitCardVariant variant) const;

  KitCardSettings withPreset(KitCardVariant variant, KitCardPreset preset) const;
  KitCardSettings withFinish(KitCardVariant variant, KitCardFinish finish) const;
  KitCardSettings withCrop(KitCardCrop crop) const;
  KitCardSettings withBack(const KitCardBack& back) const;
  // Removes the key when the list holds it, else appends it while the list
  // holds fewer than four; a fifth key changes nothing.
  KitCardSettings toggleStat(KitCardVariant variant, const QString& key) const;
  // Sets a kind's list as given (validate reports what is out of rule).
  KitCardSettings withStats(KitCardVariant variant, QStringList keys) const;

  bool isDefault() const;
  bool operator==(const KitCardSettings& other) const;

 private:
  static int index(KitCardVariant variant) { return int(variant); }

  std::array<std::optional<KitCardPreset>, 3> presets_{};
  KitCardCrop crop_ = KitCardCrop::chest;
  std::array<std::optional<KitCardFinish>, 3> finishes_{};
  std::array<std::optional<QStringList>, 3> stats_{};
  KitCardBack back_;
};
size_t qHash(const KitCardSettings& settings, size_t seed = 0);

// The "kit_card" object to store: the stored object with the settings'
// keys written over it, so keys this build does not know (written by a
// newer app, or kept for a later use) survive a save.
QJsonObject mergedKitCardJson(const std::optional<QJsonObject>& stored, const KitCardSettings& settings);
// The identity patch the card designer sends: {"kit_card": merged object}.
QJsonObject kitCardPatch(const TeamIdentity& identity, const KitCardSettings& settings);

}  // namespace qor
