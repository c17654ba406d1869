/*
 * Runs the invite features as remote procedure calls and turns their JSON answers into records.
 * The public methods of SupabaseInviteService only name a procedure and its arguments; objectCall,
 * listCall or plainCall then does the work, depending on whether one record, a list or nothing is
 * wanted back. Answers are checked for their shape before a record is built, and a wrong shape
 * throws RecordFormatError, which reaches the caller through the awaited task. InviteService
 * stands apart: it reads the riders table directly.
 */
#include "app/core/invites/supabase_invite_service.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/backend/supabase_service.h"

#include <QJsonArray>

namespace qor {

namespace {

// The one place where the procedures reach the backend client. Its parameters are values, so the
// coroutine frame owns them while the request is pending.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// The procedure name serves only the error text, so that a failure says which call gave the odd
// answer.
QJsonObject requireObject(const QJsonValue& answer, const QString& procedure) {
  if (!answer.isObject()) throw RecordFormatError(procedure + QStringLiteral(" did not answer an object"));
  return answer.toObject();
}

template <class Record>
QList<Record> listOf(const QJsonValue& answer, const QString& procedure) {
  QList<Record> out;
  // No answer counts as an empty list, while another non-array value is an error.
  if (answer.isNull() || answer.isUndefined()) return out;
  if (!answer.isArray()) throw RecordFormatError(procedure + QStringLiteral(" did not answer a list"));
  for (const QJsonValue& v : answer.toArray()) {
    // One bad element fails the whole list; nothing is skipped, so a caller never gets a partial
    // list.
    if (!v.isObject())
      throw RecordFormatError(procedure + QStringLiteral(" answered an element that is not an object"));
    out.append(Record::fromJson(v.toObject()));
  }
  return out;
}

template <class Record>
QCoro::Task<Record> objectCall(QString procedure, QJsonObject args) {
  // procedure is copied here, not moved, because the shape check after the await still needs it;
  // args is not used again and can be moved.
  const QJsonValue answer = co_await call(procedure, std::move(args));
  co_return Record::fromJson(requireObject(answer, procedure));
}

template <class Record>
QCoro::Task<QList<Record>> listCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(procedure, std::move(args));
  co_return listOf<Record>(answer, procedure);
}

QCoro::Task<> plainCall(QString procedure, QJsonObject args) {
  // The answer is dropped unchecked, but an exception from the call still passes to the caller.
  co_await call(std::move(procedure), std::move(args));
}

}  // namespace

QCoro::Task<InvitePreview> SupabaseInviteService::preview(QString code) const {
  // Not a coroutine itself: it hands back the task of objectCall, whose by-value parameters hold
  // the arguments after this method has returned. The other methods of this class work the same
  // way. The code is sent as given, so normalising it is up to the caller.
  return objectCall<InvitePreview>(QStringLiteral("fn_invite_preview"), {{QStringLiteral("p_code"), code}});
}

QCoro::Task<InviteDetails> SupabaseInviteService::details(QString code) const {
  return objectCall<InviteDetails>(QStringLiteral("fn_invite_details"), {{QStringLiteral("p_code"), code}});
}

QCoro::Task<InviteOutcome> SupabaseInviteService::accept(QString code) const {
  return objectCall<InviteOutcome>(QStringLiteral("fn_accept_invite"), {{QStringLiteral("p_code"), code}});
}

QCoro::Task<> SupabaseInviteService::decline(QString code) const {
  return plainCall(QStringLiteral("fn_decline_invite"), {{QStringLiteral("p_code"), code}});
}

QCoro::Task<TeamInvite> SupabaseInviteService::teamInvite(QString teamId) const {
  return objectCall<TeamInvite>(QStringLiteral("fn_team_invite"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<TeamInvite> SupabaseInviteService::renew(QString teamId) const {
  // The lifetime in days and the number of uses are fixed here and sent with each renewal, so a
  // caller cannot choose them.
  return objectCall<TeamInvite>(
      QStringLiteral("fn_team_invite_renew"),
      {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_days"), 14}, {QStringLiteral("p_max_uses"), 30}});
}

QCoro::Task<ExpectedList> SupabaseInviteService::expectedList(QString teamId) const {
  return objectCall<ExpectedList>(QStringLiteral("fn_team_expected_list"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<ExpectedAddResult> SupabaseInviteService::addExpected(QString teamId, QString pastedText) const {
  // The pasted text goes out whole, with no splitting or trimming on this side.
  return objectCall<ExpectedAddResult>(QStringLiteral("fn_team_expected_add"),
                                       {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_text"), pastedText}});
}

QCoro::Task<> SupabaseInviteService::removeExpected(QString teamId, QString entryId) const {
  return plainCall(QStringLiteral("fn_team_expected_remove"),
                   {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_id"), entryId}});
}

QCoro::Task<> SupabaseInviteService::liftBlock(QString teamId, QString riderId) const {
  return plainCall(QStringLiteral("fn_team_invite_lift_block"),
                   {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_rider"), riderId}});
}

QCoro::Task<SignOnSendResult> SupabaseInviteService::sendSignOn(QString teamId, QString riderId, bool liftBlock,
                                                                QString note) const {
  const QString trimmed = note.trimmed();
  // A note of "  hi " is sent as "hi", and one of only spaces as JSON null, so the procedure gets
  // no blank message. The null has to be wrapped in QJsonValue to give both branches of the choice
  // one type.
  return objectCall<SignOnSendResult>(
      QStringLiteral("fn_team_invite_rider"),
      {{QStringLiteral("p_team"), teamId},
       {QStringLiteral("p_rider"), riderId},
       {QStringLiteral("p_message"), trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed)},
       {QStringLiteral("p_lift_block"), liftBlock}});
}

QCoro::Task<QList<SignOnRequest>> SupabaseInviteService::signOnRequests(QString teamId) const {
  return listCall<SignOnRequest>(QStringLiteral("fn_team_sign_on_requests"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<QList<InviteAsk>> SupabaseInviteService::myAsks() const {
  return listCall<InviteAsk>(QStringLiteral("fn_my_invite_asks"), {});
}

QCoro::Task<InviteOutcome> SupabaseInviteService::answerAsk(QString entryId, bool accept) const {
  // Yes and no go through the same procedure, told apart by p_accept, and both answer with an
  // InviteOutcome.
  return objectCall<InviteOutcome>(QStringLiteral("fn_answer_invite_ask"),
                                   {{QStringLiteral("p_expected"), entryId}, {QStringLiteral("p_accept"), accept}});
}

InviteService& InviteService::instance() {
  // Built on the first call and shared from then on; it holds no state.
  static InviteService service;
  return service;
}

QCoro::Task<std::optional<InviteCandidate>> InviteService::findByZwiftId(qint64 zwiftId) const {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("id, display_name, avatar_url, rider_type"))
                          .eq(QStringLiteral("zwift_id"), zwiftId)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  const QJsonObject row = result.data.toObject();
  InviteCandidate c;
  c.id = strict::text(row, QStringLiteral("id"), QString());
  const QString name = strict::text(row, QStringLiteral("display_name"), QString());
  // The trim only serves the test: a name of spaces becomes "Unknown", while " Ann " is kept with
  // its spaces.
  c.displayName = name.trimmed().isEmpty() ? QStringLiteral("Unknown") : name;
  c.avatarUrl = strict::optText(row, QStringLiteral("avatar_url"));
  co_return c;
}

}  // namespace qor
