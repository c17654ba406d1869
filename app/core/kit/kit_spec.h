#pragma once

#include "app/core/kit/kit_layers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace qor {

using KitLogos = QMap<KitLogoSlot, KitLogoKind>;

// Template parameters of a classic kit.
struct KitParams {
  int angle = 0;
  double scale = 1.0;
  double opacity = 1.0;

  QJsonObject toJson() const;
  // Numbers are read leniently; a value that is neither a number nor null
  // throws RecordFormatError.
  static KitParams fromJson(const QJsonObject& o);

  bool operator==(const KitParams&) const = default;
};

// The URLs of the exported front and back pictures; both are non-empty.
struct KitPng {
  QString frontUrl;
  QString backUrl;

  static std::optional<KitPng> fromJson(const QJsonValue& v);
  bool operator==(const KitPng&) const = default;
};

// One sponsor on the kit.
class KitSponsor {
 public:
  // The name is trimmed; the zones are kept once each, in zone order.
  KitSponsor(QString name, QList<KitSponsorZone> zones, KitSponsorKind kind, std::optional<QString> logoUrl = {},
             bool permissionConfirmed = false, std::optional<QString> teamSponsorId = {});

  const QString& name() const { return name_; }
  const QList<KitSponsorZone>& zones() const { return zones_; }
  KitSponsorKind kind() const { return kind_; }
  const std::optional<QString>& logoUrl() const { return logoUrl_; }
  bool permissionConfirmed() const { return permissionConfirmed_; }
  const std::optional<QString>& teamSponsorId() const { return teamSponsorId_; }
  // A logo picked but not yet uploaded (memory only, never written).
  const QByteArray* pendingPng() const { return pending_ ? &pending_->bytes : nullptr; }

  // A copy holding freshly picked logo bytes under a new process-unique serial.
  KitSponsor withPendingPng(QByteArray bytes) const;
  // The same sponsor with a new logo URL and no pending bytes.
  KitSponsor withLogoUrl(QString url) const;

  // How painters and caches tell logo images apart: none for a wordmark,
  // "pending:<serial>" while logo bytes wait for upload, else the logo URL.
  std::optional<QString> imageKey() const;

  QJsonObject toJson() const;
  // None unless an object with a non-blank "name".
  static std::optional<KitSponsor> fromJson(const QJsonValue& v);

  // Pending bytes compare by identity: two picks never compare equal.
  bool operator==(const KitSponsor& o) const;

 private:
  struct Pending {
    QByteArray bytes;
    quint64 serial = 0;
  };
  QString name_;
  QList<KitSponsorZone> zones_;
  KitSponsorKind kind_ = KitSponsorKind::wordmark;
  std::optional<QString> logoUrl_;
  bool permissionConfirmed_ = false;
  std::optional<QString> teamSponsorId_;
  std::shared_ptr<const Pending> pending_;

  friend size_t qHash(const KitSponsor& s, size_t seed);
};

// A team's kit design: a Zwift kit by id or a custom kit in palette slots.
struct KitSpec {
  KitSource source = KitSource::custom;
  std::optional<QString> zwiftKitId;
  KitTemplate kitTemplate = KitTemplate::solid;
  KitZoneSlots zones = KitLayers::defaultKitZones();
  KitParams params;
  KitLogos logos = defaultLogos();
  std::optional<PaletteSlot> bibs;
  std::optional<PaletteSlot> helmet;
  std::optional<PaletteSlot> socks;
  std::optional<KitLayers> layers;
  QList<KitSponsor> sponsors;
  bool confirmedInGame = false;
  std::optional<KitPng> png;
  // The generated look, kept as its own JSON object (its reader and painter
  // belong to the pattern engine).
  std::optional<QJsonObject> v3;

  static KitLogos defaultLogos();

  QJsonObject toJson() const;
  // Lenient: never fails on a missing key or an unknown name. Throws
  // RecordFormatError when "template" (or a Zwift kit's "zwift_kit_id") is
  // neither text nor null, or a "params" number is of another type.
  static KitSpec fromJson(const QJsonValue& v);

  bool operator==(const KitSpec&) const = default;
};

size_t qHash(const KitParams& p, size_t seed = 0);
size_t qHash(const KitSponsor& s, size_t seed = 0);
size_t qHash(const KitSpec& k, size_t seed = 0);

}  // namespace qor
