#pragma once

#include "app/features/scouting/models/rider_search_spec.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The signed-in user's saved rider searches in "scout_saved_searches". The
// client names no owner: which rows a user sees and owns are the backend's
// rules. Failures reach the caller unchanged.
class SavedSearchService {
 public:
  virtual ~SavedSearchService() = default;

  // Newest first. A row that cannot be read is left out (and logged), so one
  // bad row never hides the others.
  virtual QCoro::Task<QList<SavedRiderSearch>> list() = 0;
  // Stores the search under the trimmed name; the new row as stored.
  virtual QCoro::Task<SavedRiderSearch> create(QString name, RiderSearchSpec spec) = 0;
  // Deletes the row; a delete that removed no row (gone already, or not the
  // user's) throws.
  virtual QCoro::Task<> remove(QString id) = 0;

  // The one shared service (the backend one unless a test installs another).
  static SavedSearchService& instance();
  // Installs `service` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(SavedSearchService* service);
};

class SupabaseSavedSearchService : public SavedSearchService {
 public:
  QCoro::Task<QList<SavedRiderSearch>> list() override;
  QCoro::Task<SavedRiderSearch> create(QString name, RiderSearchSpec spec) override;
  QCoro::Task<> remove(QString id) override;

  // The rows of a list answer, each read with fromMap; unreadable ones are skipped.
  static QList<SavedRiderSearch> readRows(const QJsonArray& rows);
};

}  // namespace qor
