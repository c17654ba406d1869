#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// The emblems that kit symbols draw, each designed in a 24 x 24 box. The
// crest emblem library installs itself here; until it does, a small built-in
// set of plain shapes stands in.
class KitEmblems {
 public:
  virtual ~KitEmblems() = default;
  static KitEmblems& instance();
  // Replaces the source (none restores the built-in set).
  static void install(std::unique_ptr<KitEmblems> emblems);

  virtual bool contains(const QString& id) const = 0;
  // The emblem's design path (24 x 24 units), none for an unknown id.
  virtual std::optional<QPainterPath> designPath(const QString& id) const = 0;
  // The ids the designer's picker offers.
  virtual QStringList pickerChoices() const = 0;

  // The emblem scaled by the rectangle's shorter side / 24 with its design
  // centre on the rectangle's centre, reflected left to right when mirrored.
  std::optional<QPainterPath> pathIn(const QString& id, const QRectF& rect, bool mirrored) const;
};

}  // namespace qor
