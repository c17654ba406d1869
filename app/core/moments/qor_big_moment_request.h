#pragma once

#include "app/core/moments/qor_moment_spec.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// Builds the header art of a big moment card under `parent`; may build nothing.
using QorMomentHero = std::function<QWidget*(QWidget* parent)>;

// One full-screen moment. Its stored form (toJson/fromJson) keeps every
// field but the hero; a welcome hero comes back from heroTeamId and
// heroTeamName, any other hero is lost, which is why only requests without
// one, or with both team fields, may wait for the next app open; with the
// rider fields too, the new-signing hero comes back instead.
struct QorBigMomentRequest {
  QorMomentSpec spec;
  QString onceKey;
  QString title;
  std::optional<QString> subtitle;
  std::optional<QString> eyebrow;
  std::optional<QString> stamp;
  QorMomentHero hero;
  QStringList people;
  std::optional<QString> taskLabel;
  std::optional<QString> taskRoute;
  QString awayLabel;
  std::optional<QString> awayRoute;
  std::optional<QString> heroTeamId;
  std::optional<QString> heroTeamName;
  // With both team fields, the new rider a new-signing hero shows.
  std::optional<QString> heroRiderId;
  std::optional<QString> heroRiderName;

  // Whether the stored form gives the same request back.
  bool canKeep() const { return !hero || (heroTeamId && heroTeamName); }

  // Keys "s" (the spec's key), "k", "t", "st", "e", "sp", "p", "tl", "tr",
  // "al", "ar", "hi", "hn", "hr", "hrn"; null for absent values.
  QJsonObject toJson() const;
  // None unless "s", "k", "t" and "al" are texts and "s" names a catalogue spec.
  static std::optional<QorBigMomentRequest> fromJson(const QJsonValue& json);
};

}  // namespace qor
