#pragma once

#include "app/core/honours/cabinet/cabinet_meta.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qor {

// The cabinet's bay description and its three plates, decoded at the size
// the scene shows them (a scale of the plates' own width). One object
// serves every cabinet on screen at that scale, for the rest of the run.
struct CabinetPlates {
  CabinetMeta meta;
  QImage bayBack;     // "bay_back.webp", the back wall of one bay
  QImage bayShelves;  // "bay_shelves.webp", the shelves drawn over it
  QImage capLeft;     // "cap_left.webp", the left side cap (mirrored for the right)

  // Bytes of a file of the plate folder by its name.
  using Reader = std::function<QCoro::Task<QByteArray>(QString name)>;

  // Loads "cabinet.json" and the three pictures through `reader`, decoding
  // each straight to its target width (the bay plates at the bay's width
  // times `scale`, the cap at its width in metres times pixels a metre
  // times `scale`, rounded). Any missing file, malformed manifest or
  // undecodable picture fails the whole load; no partial plates.
  static QCoro::Task<std::shared_ptr<const CabinetPlates>> load(Reader reader, double scale);

  // The one shared load of the app's own plates ("assets/cabinet/") for a
  // scale: calls with an equal scale share it while it is pending and once
  // it is done; a load that failed is forgotten, so the next call tries again.
  static QCoro::Task<std::shared_ptr<const CabinetPlates>> fromAssets(double scale);

  // Tests: another source for fromAssets, and an empty shared table.
  static void setAssetReaderForTesting(Reader reader);
  static void resetForTesting();
};

}  // namespace qor
