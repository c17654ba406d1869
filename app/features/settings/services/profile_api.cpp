/*
 * Reads and writes one rider's row in `riders`, converting between JSON and plain structs. Loading
 * selects the row by id and passes it through fromRow; saving turns the change into JSON with
 * toRow and updates the row with the same id. Callers go through the shared ProfileApi, so a
 * replaced load or save applies to all of them.
 */
#include "app/features/settings/services/profile_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_client.h"

#include <QJsonArray>

#include <stdexcept>

namespace qor {

namespace {

std::optional<qint64> wholeNumber(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
  return static_cast<qint64>(d);
}

}  // namespace

// An absent or null text column becomes an empty string, so the caller cannot tell it from a
// stored empty text.
RiderProfile RiderProfile::fromRow(const QJsonObject& row) {
  RiderProfile p;
  p.displayName = row.value(u"display_name").toString();
  p.location = row.value(u"location").toString();
  p.bio = row.value(u"bio").toString();
  if (const auto year = wholeNumber(row.value(u"birth_year"))) p.birthYear = static_cast<int>(*year);
  p.zwiftId = wholeNumber(row.value(u"zwift_id"));
  return p;
}

QJsonObject RiderProfileChange::toRow() const {
  // All four keys are written each time, so a change must carry the unchanged values as well. An
  // absent birth year is sent as an explicit null, since leaving the key out of an update would
  // keep the old year.
  return QJsonObject{{QStringLiteral("display_name"), displayName},
                     {QStringLiteral("location"), location},
                     {QStringLiteral("bio"), bio},
                     {QStringLiteral("birth_year"), birthYear ? QJsonValue(*birthYear) : QJsonValue()}};
}

QCoro::Task<RiderProfile> ProfileApi::liveLoad(QString userId) {
  const backend::RestResult result = co_await SupabaseService::client()
                                         .rest()
                                         .from(QStringLiteral("riders"))
                                         .select(QStringLiteral("display_name, location, bio, zwift_id, birth_year"))
                                         .eq(QStringLiteral("id"), userId)
                                         .maybeSingle();
  co_return RiderProfile::fromRow(result.row());
}

// The arguments are taken by value because the coroutine keeps its own copies while it is
// suspended; references could outlive what they point to.
QCoro::Task<> ProfileApi::liveSave(QString userId, RiderProfileChange change) {
  // The id comes back for every changed row, so a row that is missing (or
  // that the row rules hid) reads as a failure instead of a silent success.
  const backend::RestResult result = co_await SupabaseService::client()
                                         .rest()
                                         .from(QStringLiteral("riders"))
                                         .update(change.toRow())
                                         .eq(QStringLiteral("id"), userId)
                                         .select(QStringLiteral("id"))
                                         .execute();
  if (result.rows().isEmpty()) throw std::runtime_error("Your profile could not be found.");
}

ProfileApi& profileApi() {
  static ProfileApi api;
  return api;
}

}  // namespace qor
