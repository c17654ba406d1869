#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qor {

// Adds the licence notice of the Zwift kit artwork to the app's licence
// registry, once per process.
void registerZwiftKitLicences();
// The licence notices registered so far.
const QStringList& licenceNotices();

// The catalogue of Zwift's in-game kits, loaded after the first frame.
class ZwiftKitCatalog {
 public:
  static ZwiftKitCatalog& instance();
  // Starts loading unless loaded or failed; concurrent callers share the load.
  QCoro::Task<> ensureLoaded();
  bool isLoaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace qor
