#pragma once

#include "app/core/photoreal/photoreal_plates.h"
#include "lib/base/async.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace qor::test {

// Plate files held in memory: reads are counted, and reads under a gated
// folder wait until the test opens the gate.
class MemoryPhotorealAssets : public PhotorealAssetSource {
 public:
  QHash<QString, QByteArray> files;
  QStringList reads;

  QCoro::Task<QByteArray> read(QString path) override;

  void gate(const QString& folder) { gates_.insert(folder, Completer<>()); }
  void open(const QString& folder);

  // A folder of plates: plate.json from `json`, and three w x h images
  // (PNG bytes, which the plate reader decodes like WebP): all cloth, no props.
  void addFolder(const QString& folder, const QByteArray& json, QSize image = QSize(8, 10));
  int readsUnder(const QString& folder) const;

 private:
  QHash<QString, Completer<>> gates_;
};

// The app's plate cache over memory assets for one test; the shader's
// pending result forgotten before and after.
class PhotorealPlatesScope {
 public:
  PhotorealPlatesScope();
  ~PhotorealPlatesScope();
  MemoryPhotorealAssets& assets() { return *assets_; }
  PhotorealPlateCache& cache() { return cache_; }

 private:
  std::shared_ptr<MemoryPhotorealAssets> assets_;
  PhotorealPlateCache cache_;
};

// A plate.json with the four required keys and anything added after them.
QByteArray plateJson(const char* extra = "");

}  // namespace qor::test
