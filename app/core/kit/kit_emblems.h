#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace qor {

// The emblems that kit symbols draw. The kit sits below the team identity,
// so the team identity's emblem library installs itself here (start-up's
// core installs); until it does, no symbol draws.
class KitEmblems {
 public:
  virtual ~KitEmblems() = default;
  // The installed source; null before one is installed.
  static const KitEmblems* installed();
  static void install(std::unique_ptr<KitEmblems> emblems);

  virtual bool contains(const QString& id) const = 0;
  // The emblem scaled by the rectangle's shorter side / 24 with its design
  // centre on the rectangle's centre, reflected left to right when mirrored.
  virtual std::optional<QPainterPath> pathIn(const QString& id, const QRectF& rect, bool mirrored) const = 0;
};

}  // namespace qor
