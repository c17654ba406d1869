/*
 * Serves plate files from memory and can hold reads back per folder, so a test decides when a load
 * gets its bytes. A scope object installs a cache over those files as the app's cache and removes
 * it when it ends, resetting the shader state both times.
 */
#include "tests/app/core/kit/photoreal_test_plates.h"

#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

namespace qor::test {

QCoro::Task<QByteArray> MemoryPhotorealAssets::read(QString path) {
  reads << path;
  const QString folder = path.section(u'/', 0, -2);
  if (gates_.contains(folder)) {
    // The copy outlives the hash entry, which open() erases before it completes the gate.
    const Completer<> gate = gates_.value(folder);
    co_await gate.future();
  }
  // Looked up after the wait, so a file added while the gate was shut is found.
  const auto it = files.constFind(path);
  if (it == files.constEnd())
    throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: \"") + path + u'"');
  co_return *it;
}

void MemoryPhotorealAssets::open(const QString& folder) {
  const auto it = gates_.find(folder);
  if (it == gates_.end()) return;
  Completer<> gate = it.value();
  gates_.erase(it);
  gate.complete();
}

void MemoryPhotorealAssets::addFolder(const QString& folder, const QByteArray& json, QSize image) {
  files.insert(folder + QStringLiteral("/plate.json"), json);
  // Cloth everywhere (white UV: the back's corner), full light and sheen, no props.
  for (const char* name : {"uv.webp", "shade.webp"})
    files.insert(folder + u'/' + QLatin1String(name), pngBytes(image.width(), image.height(), QColor(255, 255, 255)));
  QImage clear(image, QImage::Format_RGBA8888);
  clear.fill(Qt::transparent);
  files.insert(folder + QStringLiteral("/props.webp"), pngBytes(clear));
}

int MemoryPhotorealAssets::readsUnder(const QString& folder) const {
  int n = 0;
  // The slash keeps "kit/a" from counting reads under "kit/ab".
  for (const QString& r : reads)
    if (r.startsWith(folder + u'/')) ++n;
  return n;
}

PhotorealPlatesScope::PhotorealPlatesScope()
    : assets_(std::make_shared<MemoryPhotorealAssets>()), cache_(assets_) {
  PhotorealPlateCache::setAppForTesting(&cache_);
  PhotorealShaders::resetForTesting();
}

PhotorealPlatesScope::~PhotorealPlatesScope() {
  // Unhooked here in the body because cache_ is destroyed only after it.
  PhotorealPlateCache::setAppForTesting(nullptr);
  PhotorealShaders::resetForTesting();
}

QByteArray plateJson(const char* extra) {
  return QByteArray(R"({"size": [80, 100], "diffuse_scale": 0.8, "sheen_scale": 2, "exposure": 1)") + extra + "}";
}

}  // namespace qor::test
