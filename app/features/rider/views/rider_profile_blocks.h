#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The rider blocks the contract page shows above the contract: the
// attribute dossier (with its radar at a size) and the age block. The rider
// pages' blocks install their builders here; until they do, none is shown.
class RiderProfileBlocks {
 public:
  using Dossier = std::function<QWidget*(const QString& riderId, int radarSize)>;
  using AgeBlock = std::function<QWidget*(const QString& riderId)>;

  static void installDossier(Dossier builder);
  static void installAgeBlock(AgeBlock builder);
  // The block, or null while none is installed.
  static QWidget* dossier(const QString& riderId, int radarSize);
  static QWidget* ageBlock(const QString& riderId);
};

}  // namespace qor
