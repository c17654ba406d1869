#include "lib/base/asset_pack.h"

#include "lib/base/log.h"
#include "lib/base/module_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>
#include <QSet>

namespace qor {
namespace {

struct PackState {
  QMutex mutex;
  QSet<QString> registered;
};

// A binary resource pack opens with "qres" and a header of five 32-bit fields.
bool looksLikeResourcePack(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kHeaderBytes = 20;
  return file.size() >= kHeaderBytes && file.read(4) == QByteArrayLiteral("qres");
}

PackState& packState() {
  static PackState state;
  return state;
}

}  // namespace

QString assetPackPath() {
  return besideAppModule(QString::fromLatin1(kAssetPackFile));
}

bool registerAssetPack(const QString& path) {
  PackState& state = packState();
  const QFileInfo file(path);
  const QString absolute = file.absoluteFilePath();
  QMutexLocker lock(&state.mutex);
  if (state.registered.contains(absolute)) return true;
  if (!file.isFile()) {
    log("Assets", QStringLiteral("no asset pack at %1: plates, sprites, films and the emoji font will be missing")
                      .arg(absolute));
    return false;
  }
  // Qt maps the file (where the platform can) and keeps it while it is
  // registered: the pictures are read from the file as they are asked for.
  // A file too short to map, or without the pack's mark, is refused here:
  // Qt reads such a file into a buffer it does not free when it refuses it.
  if (!looksLikeResourcePack(absolute) || !QResource::registerResource(absolute)) {
    log("Assets", QStringLiteral("%1 is no resource pack: plates, sprites, films and the emoji font will be missing")
                      .arg(absolute));
    return false;
  }
  state.registered.insert(absolute);
  return true;
}

bool ensureAssetPack() {
  static const bool present = [] {
    {
      PackState& state = packState();
      QMutexLocker lock(&state.mutex);
      if (!state.registered.isEmpty()) return true;
    }
    return registerAssetPack(assetPackPath());
  }();
  return present;
}

}  // namespace qor
