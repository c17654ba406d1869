/*
 * Sends the admin's reads and rulings on Zwift IDs as remote procedure calls through the shared
 * Supabase client. Reading turns the answer into a ZwiftQueue; the three rulings build named
 * arguments and go through call, which drops the answer. No state is kept and no error is caught
 * here.
 */
#include "app/features/admin/zwift_checks/zwift_checks_backend.h"

#include "app/core/backend/supabase_service.h"

#include <QJsonObject>

namespace qor {

namespace {

const QString kQueue = QStringLiteral("fn_admin_zwift_queue");
const QString kVerify = QStringLiteral("fn_admin_verify_zwift_claim");
const QString kReject = QStringLiteral("fn_admin_reject_zwift_claim");
const QString kResolve = QStringLiteral("fn_admin_resolve_zwift_dispute");

// Both parameters are taken by value because a coroutine keeps its parameters in its frame;
// references could dangle while the request is under way.
QCoro::Task<> call(QString procedure, QJsonObject args) {
  co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

QJsonObject claimArgs(const QString& riderId, qint64 zwiftId, const std::optional<QString>& note) {
  return QJsonObject{{QStringLiteral("p_rider"), riderId},
                     {QStringLiteral("p_zwift_id"), zwiftId},
                     {QStringLiteral("p_note"), SupabaseZwiftChecks::note(note)}};
}

}  // namespace

QJsonValue SupabaseZwiftChecks::note(const std::optional<QString>& note) {
  // An absent note and a blank one both become JSON null: "  ok " is sent as "ok", "   " as null.
  if (!note) return QJsonValue::Null;
  const QString trimmed = note->trimmed();
  return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

QCoro::Task<ZwiftQueue> SupabaseZwiftChecks::queue() const {
  const QJsonValue answer = co_await SupabaseService::client().rpc(kQueue);
  co_return ZwiftQueue::fromJson(answer);
}

QCoro::Task<> SupabaseZwiftChecks::verify(QString riderId, qint64 zwiftId, std::optional<QString> note) const {
  return call(kVerify, claimArgs(riderId, zwiftId, note));
}

QCoro::Task<> SupabaseZwiftChecks::reject(QString riderId, qint64 zwiftId, std::optional<QString> note) const {
  return call(kReject, claimArgs(riderId, zwiftId, note));
}

QCoro::Task<> SupabaseZwiftChecks::resolve(QString disputeId, ZwiftCheckOutcome outcome,
                                           std::optional<QString> holderId, std::optional<QString> note) const {
  // The p_holder argument is the holder's rider id as the caller saw it; without a holder the key
  // is still sent, as an explicit null.
  return call(kResolve,
              QJsonObject{{QStringLiteral("p_dispute"), disputeId},
                          {QStringLiteral("p_outcome"), zwiftCheckOutcomeWire(outcome)},
                          {QStringLiteral("p_holder"), holderId ? QJsonValue(*holderId) : QJsonValue(QJsonValue::Null)},
                          {QStringLiteral("p_note"), SupabaseZwiftChecks::note(note)}});
}

}  // namespace qor
