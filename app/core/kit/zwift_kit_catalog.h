#pragma once

#include "app/core/kit/kit_rendition.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// Adds the licence notice of the Zwift kit index's open data set to the app's
// licence registry, once per process.
void registerZwiftKitLicences();
// The licence notices registered so far ("package label\n\nlicence text").
const QStringList& licenceNotices();

enum class ZwiftKitCategory { defaultKit, level, unlock, event, club, team, country, leader, other };
QString jsonName(ZwiftKitCategory c);
QString label(ZwiftKitCategory c);

// One in-game kit; undrawn while it has no rendition.
struct ZwiftKit {
  QString id;
  QString name;
  ZwiftKitCategory category = ZwiftKitCategory::other;
  QStringList aliases;
  std::optional<KitRendition> rendition;
  QStringList colors;

  // The name and aliases joined with single spaces, in lower case.
  QString searchText() const;
  bool operator==(const ZwiftKit&) const = default;
};

struct ZwiftKitData {
  QHash<QString, ZwiftKit> byId;
  QList<ZwiftKit> kits;
  QStringList searchTexts;
};

// Parses the index and renditions texts; throws RecordFormatError at the first problem.
ZwiftKitData parseZwiftKitCatalog(const QString& indexText, const QString& renditionsText);

// The app-wide catalogue of Zwift's in-game kits, loaded from the app's assets
// on a background worker. Notifies `changed()` once, when a load succeeds.
class ZwiftKitCatalog : public Notifier {
 public:
  static ZwiftKitCatalog& instance();

  // Completes when the catalogue has loaded or failed; concurrent callers
  // share one load; a failed catalogue is not loaded again. Never fails.
  QCoro::Task<> ensureLoaded();
  bool isLoaded() const { return data_ != nullptr; }
  bool hasFailed() const { return failed_; }

  std::optional<ZwiftKit> byId(const std::optional<QString>& id) const;
  // True for every id while the catalogue has no data.
  bool knowsId(const QString& id) const;
  // Prefix matches first, then the other matches, each in catalogue order.
  QList<ZwiftKit> search(const QString& query, std::optional<ZwiftKitCategory> category = {},
                         bool drawnOnly = false) const;

  // Tests: read the catalogue from these files instead of the shipped assets,
  // and start afresh.
  void resetForTesting(QString indexPath = {}, QString renditionsPath = {});

 private:
  ZwiftKitCatalog() = default;
  QCoro::Task<> load(Completer<> done);

  std::shared_ptr<const ZwiftKitData> data_;
  std::optional<Completer<>> running_;
  // The parse on the thread pool while it runs: held here so that what waits
  // for it stays reachable from the catalogue even when the app quits before
  // its answer comes back.
  std::shared_ptr<void> parsing_;
  bool failed_ = false;
  QString indexPath_;
  QString renditionsPath_;
};

}  // namespace qor
