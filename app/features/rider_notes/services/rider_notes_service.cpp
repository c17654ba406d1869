/*
 * Reaches the rider notes procedures through Supabase remote calls. Callers go through
 * RiderNotesApi::instance(), which tests can replace. Each method awaits one procedure with
 * arguments built by the small helpers above it, and an exception from the call passes on to
 * whoever awaits the method.
 */
#include "app/features/rider_notes/services/rider_notes_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<RiderNotesApi, SupabaseRiderNotesApi>;

// The keys here and in the helpers below are the procedures' parameter names and must match them
// exactly.
QJsonObject riderArgs(const QString& riderId) {
  return {{QStringLiteral("p_rider"), riderId}};
}

QJsonObject addArgs(const QString& riderId, const QString& text) {
  return {{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_text"), text}};
}

QJsonObject idArgs(const QString& id) {
  return {{QStringLiteral("p_id"), id}};
}

}  // namespace

RiderNotesApi& RiderNotesApi::instance() {
  return Shared::get();
}

void RiderNotesApi::setInstanceForTesting(RiderNotesApi* api) {
  Shared::setForTesting(api);
}

QCoro::Task<RiderNotes> SupabaseRiderNotesApi::notes(QString riderId) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_notes"), riderArgs(riderId));
  co_return RiderNotes::fromResponse(answer);
}

// The procedure's answer is dropped, so callers must load the notes again to see the new one.
QCoro::Task<> SupabaseRiderNotesApi::add(QString riderId, QString text) {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_add_rider_note"), addArgs(riderId, text));
}

QCoro::Task<> SupabaseRiderNotesApi::retire(QString noteId) {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_retire_rider_note"), idArgs(noteId));
}

}  // namespace qor
