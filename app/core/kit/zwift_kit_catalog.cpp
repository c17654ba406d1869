#include "app/core/kit/zwift_kit_catalog.h"

namespace qor {

namespace {
QStringList& registry() {
  static QStringList notices;
  return notices;
}
}  // namespace

void registerZwiftKitLicences() {
  static bool done = false;
  if (done) return;
  done = true;
  registry().append(QStringLiteral("Zwift kit artwork \u00a9 Zwift, Inc. Shown for identification of in-game kits."));
}

const QStringList& licenceNotices() {
  return registry();
}

ZwiftKitCatalog& ZwiftKitCatalog::instance() {
  static ZwiftKitCatalog catalog;
  return catalog;
}

QCoro::Task<> ZwiftKitCatalog::ensureLoaded() {
  loaded_ = true;
  co_return;
}

}  // namespace qor
