/*
 * Reads the route list and single routes from the backend and keeps both in memory. byName() turns
 * a world and name into an id through entries() and routeKey(), then hands over to facts(). Each
 * cache is filled only after its answer has been parsed in full, so an exception on the way leaves
 * it as it was and the next call reads again.
 */
#include "app/core/stages/routes/route_catalogue.h"

#include <utility>
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/backend/supabase_service.h"

namespace qor {

namespace {


RouteCatalogue* testInstance = nullptr;

// Other characters are dropped, not replaced by a similar letter: "Côte 2" gives "cte2". Text
// without a single a-z or 0-9 gives an empty part.
QString keyPart(const QString& text) {
  QString out;
  for (const QChar c : text.toLower())
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out.append(c);
  return out;
}

// Also checks columns the entry does not keep. Since the exception leaves entries(), one malformed
// row fails the whole list.
RouteCatalogueEntry entryOf(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("id"));
  if (!id.isDouble()) throw RecordFormatError(QStringLiteral("zwift_routes.id is not a number"));
  for (const char* key : {"slug", "profile_source"}) (void)strict::optText(row, QString::fromLatin1(key));
  for (const char* key : {"distance_km", "elevation_m", "lead_in_km"}) strict::expectNumber(row, QString::fromLatin1(key));
  RouteCatalogueEntry e;
  e.id = strict::truncatedInteger(id);
  e.world = strict::text(row, QStringLiteral("world"), QString());
  e.name = strict::text(row, QStringLiteral("name"), e.name);
  return e;
}

}  // namespace

RouteCatalogue::~RouteCatalogue() = default;

RouteCatalogue& RouteCatalogue::instance() {
  static SupabaseRouteCatalogue catalogue;
  return testInstance ? *testInstance : catalogue;
}

// Stores the bare pointer without taking ownership: the catalogue must outlive its use here, until
// nullptr or another one is set.
void RouteCatalogue::setInstanceForTesting(RouteCatalogue* catalogue) {
  testInstance = catalogue;
}

QString routeKey(const QString& world, const QString& name) {
  return keyPart(world) + u'/' + keyPart(name);
}

QCoro::Task<QList<RouteCatalogueEntry>> SupabaseRouteCatalogue::entries() {
  // A const copy: QCoro moves from a non-const lvalue it is given, which would empty the cache.
  if (entries_) co_return std::as_const(*entries_);
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("zwift_routes"))
                          .select(QStringLiteral("id, slug, world, name, distance_km, elevation_m, lead_in_km, "
                                                 "profile_source, zwift_route_segments(count)"))
                          .order(QStringLiteral("world"))
                          .order(QStringLiteral("name"))
                          .execute();
  QList<RouteCatalogueEntry> list;
  for (const QJsonValue& v : result.rows()) list.append(entryOf(v.toObject()));
  // Reached only when every row has parsed. An empty list is kept as well, since the optional then
  // holds a value.
  entries_ = list;
  co_return list;
}

// The list comes ordered by world and name, so when two routes share a key the first in that order
// wins. With both caches filled this sends no request.
QCoro::Task<std::optional<RouteFacts>> SupabaseRouteCatalogue::byName(QString world, QString routeName) {
  const QString key = routeKey(world, routeName);
  const QList<RouteCatalogueEntry> list = co_await entries();
  for (const auto& e : list)
    if (routeKey(e.world, e.name) == key) co_return co_await facts(e.id);
  co_return std::nullopt;
}

QCoro::Task<std::optional<RouteFacts>> SupabaseRouteCatalogue::facts(qint64 routeId) {
  // Being in the hash is what counts, not the value: a route once found missing is stored as
  // nullopt and answered from here without a new request.
  if (const auto it = facts_.constFind(routeId); it != facts_.constEnd()) co_return *it;
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("zwift_routes"))
          .select(QStringLiteral("id, slug, world, name, distance_km, elevation_m, lead_in_km, lead_in_m, lap, "
                                 "finish_type, zi_url, woz_url, profile, profile_source, profile_meta, "
                                 "zwift_route_segments(ord, segment_slug, from_km, to_km, zwift_segments(slug, name, "
                                 "type, climb_type, elevation_m, avg_incline))"))
          .eq(QStringLiteral("id"), routeId)
          .maybeSingle();
  std::optional<RouteFacts> found;
  if (result.data.isObject()) found = RouteFacts::fromRow(result.data.toObject());
  // Comes after fromRow(), so a row that throws is not remembered, while a missing route is.
  facts_.insert(routeId, found);
  co_return found;
}

// Only the facts go; the list from entries() stays as first read.
void SupabaseRouteCatalogue::forget(qint64 routeId) {
  facts_.remove(routeId);
}

}  // namespace qor
