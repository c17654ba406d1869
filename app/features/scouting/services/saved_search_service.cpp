#include "app/features/scouting/services/saved_search_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {
const QString kTable = QStringLiteral("scout_saved_searches");
const QString kColumns = QStringLiteral("id, name, spec");
}  // namespace

SavedSearchService& SavedSearchService::instance() {
  return Instance<SavedSearchService, SupabaseSavedSearchService>::get();
}

void SavedSearchService::setInstanceForTesting(SavedSearchService* service) {
  Instance<SavedSearchService, SupabaseSavedSearchService>::setForTesting(service);
}

QList<SavedRiderSearch> SupabaseSavedSearchService::readRows(const QJsonArray& rows) {
  QList<SavedRiderSearch> out;
  for (const QJsonValue& row : rows) {
    try {
      if (!row.isObject()) throw RecordFormatError(QStringLiteral("saved search: a row is no object"));
      out.append(SavedRiderSearch::fromMap(row.toObject()));
    } catch (const std::exception& e) {
      log("Scouting", QStringLiteral("a saved search was left out: ") + errorText(e));
    }
  }
  return out;
}

QCoro::Task<QList<SavedRiderSearch>> SupabaseSavedSearchService::list() {
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(kTable)
                                         .select(kColumns)
                                         .order(QStringLiteral("created_at"), backend::Order::Desc)
                                         .execute();
  if (!result.data.isArray()) throw RecordFormatError(QStringLiteral("scout_saved_searches: expected rows"));
  co_return readRows(result.rows());
}

QCoro::Task<SavedRiderSearch> SupabaseSavedSearchService::create(QString name, RiderSearchSpec spec) {
  const QJsonObject row{{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("spec"), spec.toJson()}};
  const backend::RestResult result =
      co_await SupabaseService::client().from(kTable).insert(row).select(kColumns).single();
  co_return SavedRiderSearch::fromMap(result.row());
}

QCoro::Task<> SupabaseSavedSearchService::remove(QString id) {
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(kTable)
                                         .remove()
                                         .eq(QStringLiteral("id"), id)
                                         .select(QStringLiteral("id"))
                                         .execute();
  // A delete that matched no row changed nothing: it is no success.
  if (result.rows().isEmpty()) throw Error(QStringLiteral("NothingChanged"), QStringLiteral("no saved search deleted"));
}

}  // namespace qor
