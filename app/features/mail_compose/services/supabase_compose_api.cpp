/*
 * Turns each compose action into a backend procedure or a call on the transfer or direct-message
 * service, and its answer into the line the user reads. Optional arguments go out as JSON null
 * rather than being left out. Nothing is caught here: a failed call throws out of its co_await, so
 * a ComposeSent is built only after the awaited calls have returned.
 */
#include "app/features/mail_compose/services/supabase_compose_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/league/league_cache.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "app/features/team_message/team_message_api.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

using Shared = Instance<MailComposeApi, SupabaseMailComposeApi>;

QString area() {
  return QStringLiteral("Compose");
}

// QJsonValue() is JSON null, so the key stays in the arguments: "  Hi " goes out as "Hi", "   " as
// null.
QJsonValue trimmedOrNull(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? QJsonValue() : QJsonValue(trimmed);
}

std::optional<QString> trimmedOrNone(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Only an empty optional becomes null; a held 0 is still sent as 0.
template <class T>
QJsonValue orNull(const std::optional<T>& value) {
  return value ? QJsonValue(*value) : QJsonValue();
}

// The terms' parameters of an offer or a renewal with full terms.
QJsonObject termsArgs(const OfferTerms& terms) {
  // All four keys are present even when a term was not chosen. Role and leadership are enums, so
  // they are turned into their SQL names before they go into JSON.
  return {{QStringLiteral("p_salary"), orNull(terms.salary)},
          {QStringLiteral("p_role"), terms.role ? QJsonValue(contractRoleSql(*terms.role)) : QJsonValue()},
          {QStringLiteral("p_leadership"),
           terms.leadership ? QJsonValue(contractLeadershipSql(*terms.leadership)) : QJsonValue()},
          {QStringLiteral("p_clause"), orNull(terms.clause)}};
}

// A committed send's count: a number, truncated; anything else is logged
// and read as absent (the send went out, so it is not failed for its shape).
std::optional<qint64> sentCount(const QJsonObject& answer) {
  // A missing key reads as undefined, so {} gives no count and no log entry. {"sent": 3.0} gives
  // 3; {"sent": "3"} is logged and gives none.
  const QJsonValue sent = answer.value(u"sent");
  if (sent.isDouble()) return strict::truncatedInteger(sent);
  if (!sent.isUndefined() && !sent.isNull())
    log(area(), QStringLiteral("a send answered \"sent\" of another type: ") +
                    QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
  return std::nullopt;
}

// Both parameters are taken by value, so the coroutine's frame owns them while the call is
// pending.
QCoro::Task<QJsonObject> call(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(procedure, std::move(args));
  co_return composeAnswerMap(answer);
}

}  // namespace

MailComposeApi& MailComposeApi::instance() {
  return Shared::get();
}

void MailComposeApi::setInstanceForTesting(MailComposeApi* api) {
  Shared::setForTesting(api);
}

bool MailComposeApi::sendOutcomeUnknown(const std::exception_ptr& error) {
  return writeOutcomeUnknown(error);
}

QString composePeopleLine(const QJsonObject& answer) {
  return sentToPeopleText(sentCount(answer).value_or(0));
}

QString composeForwardLine(const QJsonObject& answer, qsizetype asked) {
  // Only an absent count falls back to `asked`: with 3 asked, {} reads "Forwarded to 3 teammates"
  // but {"sent": 0} reads "Forwarded to 0 teammates".
  const qint64 n = sentCount(answer).value_or(asked);
  return n == 1 ? QStringLiteral("Forwarded to 1 teammate")
                : QStringLiteral("Forwarded to ") + QString::number(n) + QStringLiteral(" teammates");
}

QCoro::Task<ComposeQuote> SupabaseMailComposeApi::quote(QString riderId, int seasons) {
  QCoro::Task<QJsonValue> asked = TransferService::instance().quoteAnswer(std::move(riderId), seasons);
  const QJsonValue answer = co_await std::move(asked);
  co_return ComposeQuote::fromMap(composeAnswerMap(answer));
}

// Without `fullTerms` only the seasons and the letter are passed on; a salary, role, leadership,
// clause or opening time held in `terms` is dropped. The text the service answers is not used, but
// the await must stay: a failure throws there, before "Offer sent" is returned.
QCoro::Task<ComposeSent> SupabaseMailComposeApi::offer(QString riderId, OfferTerms terms, QString letter,
                                                       bool fullTerms) {
  TransferService& transfers = TransferService::instance();
  if (fullTerms) {
    QJsonObject extra = termsArgs(terms);
    // Added here and not in termsArgs, because renewals share that helper and send no expiry.
    extra.insert(QStringLiteral("p_expires_hours"), orNull(offerOpenForHours(terms.openFor)));
    QCoro::Task<QString> sent = transfers.makeOfferWithTerms(riderId, terms.seasons, trimmedOrNone(letter), extra);
    co_await std::move(sent);
  } else {
    QCoro::Task<QString> sent = transfers.makeOffer(riderId, std::nullopt, terms.seasons, trimmedOrNone(letter));
    co_await std::move(sent);
  }
  co_return ComposeSent{QStringLiteral("Offer sent"), std::nullopt};
}

// Three arguments are sent either way; `fullTerms` merges in the four of termsArgs. The names must
// not overlap, since insert() replaces the value of a key already there.
QCoro::Task<ComposeSent> SupabaseMailComposeApi::renewal(QString contractId, OfferTerms terms, QString letter,
                                                         bool fullTerms) {
  QJsonObject args{{QStringLiteral("p_contract"), contractId},
                   {QStringLiteral("p_seasons"), terms.seasons},
                   {QStringLiteral("p_message"), trimmedOrNull(letter)}};
  if (fullTerms) {
    const QJsonObject extra = termsArgs(terms);
    for (auto it = extra.begin(); it != extra.end(); ++it) args.insert(it.key(), it.value());
  }
  co_await SupabaseService::client().rpc(QStringLiteral("fn_make_renewal_offer"), args);
  // Reached only when the call did not throw, so a failed renewal leaves the cached hub as it was.
  LeagueCache::instance().invalidateTransferHub();
  co_return ComposeSent{QStringLiteral("Renewal offer sent"), std::nullopt};
}

QCoro::Task<ComposeSent> SupabaseMailComposeApi::invite(QString teamId, QString riderId, QString letter) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_rider"), riderId},
                         {QStringLiteral("p_message"), trimmedOrNull(letter)},
                         {QStringLiteral("p_lift_block"), false}};
  const QJsonObject answer = co_await call(QStringLiteral("fn_team_invite_rider"), args);
  // A rider the team has blocked got nothing: that is no "Invite sent".
  if (answer.value(u"outcome").toString() == u"blocked") {
    // The backend's reason is shown as it came if it holds more than spaces; a missing, blank or
    // non-text one gives way to the fixed sentence.
    const QJsonValue why = answer.value(u"message");
    throw Error(QStringLiteral("InviteBlocked"), why.isString() && !why.toString().trimmed().isEmpty()
                                                     ? why.toString()
                                                     : QStringLiteral("Your team has blocked this rider."));
  }
  co_return ComposeSent{QStringLiteral("Invite sent"), std::nullopt};
}

QCoro::Task<ComposeSent> SupabaseMailComposeApi::teamMessage(QString teamId, QString audience, QString text) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_audience"), audience},
                         {QStringLiteral("p_text"), text.trimmed()},
                         {QStringLiteral("p_discord"), true}};
  const QJsonObject answer = co_await call(QStringLiteral("fn_send_team_message"), args);
  QString line = composePeopleLine(answer);
  // Only a JSON true adds the suffix; a missing `posted` or the text "true" counts as false.
  if (answer.value(u"posted").toBool(false)) line += QStringLiteral(" \u00b7 posted on the team's Discord");
  co_return ComposeSent{line, std::nullopt};
}

QCoro::Task<ComposeSent> SupabaseMailComposeApi::staffNote(QString teamId, std::optional<QStringList> riderIds,
                                                           QString kind, QString text) {
  // No list and an empty list are different requests: none sends `p_to` as null, an empty one as
  // [].
  const QJsonObject args{
      {QStringLiteral("p_team"), teamId},
      {QStringLiteral("p_to"), riderIds ? QJsonValue(QJsonArray::fromStringList(*riderIds)) : QJsonValue()},
      {QStringLiteral("p_kind"), kind},
      {QStringLiteral("p_text"), text.trimmed()},
      {QStringLiteral("p_stage"), QJsonValue()}};
  const QJsonObject answer = co_await call(QStringLiteral("fn_send_staff_note"), args);
  co_return ComposeSent{composePeopleLine(answer), std::nullopt};
}

QCoro::Task<ComposeSent> SupabaseMailComposeApi::leagueOffice(QString audience, std::optional<QString> division,
                                                              QString subject, QString body) {
  // The division may be null, but subject and body stay strings: blank ones go out empty, not as
  // null like an optional letter.
  const QJsonObject args{{QStringLiteral("p_audience"), audience},
                         {QStringLiteral("p_division"), orNull(division)},
                         {QStringLiteral("p_subject"), subject.trimmed()},
                         {QStringLiteral("p_body"), body.trimmed()}};
  const QJsonObject answer = co_await call(QStringLiteral("fn_league_office_send"), args);
  co_return ComposeSent{composePeopleLine(answer), std::nullopt};
}

QCoro::Task<ComposeSent> SupabaseMailComposeApi::forward(QString caseKey, QStringList riderIds, QString note) {
  const qsizetype asked = riderIds.size();
  const QJsonObject args{{QStringLiteral("p_case_key"), caseKey},
                         {QStringLiteral("p_to"), QJsonArray::fromStringList(riderIds)},
                         {QStringLiteral("p_note"), trimmedOrNull(note)}};
  const QJsonObject answer = co_await call(QStringLiteral("fn_mail_forward"), args);
  co_return ComposeSent{composeForwardLine(answer, asked), std::nullopt};
}

// The conversation comes first because sendMessage needs its id. With blank text nothing is
// posted, yet the conversation is opened and its id returned. If posting throws, the conversation
// has already been opened.
QCoro::Task<ComposeSent> SupabaseMailComposeApi::message(QString riderId, QString text) {
  QCoro::Task<QString> opened = DmService::instance().openOrCreate(std::move(riderId));
  const QString conversationId = co_await std::move(opened);
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) {
    QCoro::Task<DmMessage> sent = DmService::instance().sendMessage(trimmed, conversationId);
    co_await std::move(sent);
  }
  co_return ComposeSent{QStringLiteral("Message sent"), conversationId};
}

// Gives the id as text, the form renewal() and renewalStands() take. `riderId` is by value because
// it is compared after the hub has loaded.
QCoro::Task<std::optional<QString>> SupabaseMailComposeApi::contractFor(QString riderId) {
  QCoro::Task<TransferHub> loading = TransferService::instance().hub();
  const TransferHubRecord hub = TransferHubRecord::of(co_await std::move(loading));
  for (const QJsonObject& contract : hub.contracts) {
    if (contract.value(u"rider_id").toString() != riderId) continue;
    const QJsonValue status = contract.value(u"status");
    // A contract without a status counts as active; one with another status is passed over, so a
    // later contract of the same rider can still match.
    if (!status.isUndefined() && !status.isNull() && status.toString() != u"active") continue;
    const QJsonValue id = contract.value(u"id");
    // An id may be text or a number: 42 becomes "42". Any other type ends the search with none;
    // later contracts are not tried.
    if (id.isString()) co_return id.toString();
    if (id.isDouble()) co_return QString::number(strict::truncatedInteger(id));
    co_return std::nullopt;
  }
  co_return std::nullopt;
}

// A countered offer still stands, as does a pending one. A hub that fails to load throws instead
// of answering false, so the caller can tell the two apart.
QCoro::Task<bool> SupabaseMailComposeApi::offerStands(QString riderId) {
  QCoro::Task<TransferHub> loading = TransferService::instance().hub();
  const TransferHubRecord hub = TransferHubRecord::of(co_await std::move(loading));
  for (const TransferOffer& offer : hub.outgoing)
    if (offer.riderId == riderId && (offer.status == u"pending" || offer.status == u"countered")) co_return true;
  co_return false;
}

QCoro::Task<bool> SupabaseMailComposeApi::renewalStands(QString contractId) {
  // The renewals area's reader of the contract's open offer (none installed: no offer is known).
  QCoro::Task<std::optional<QDateTime>> reading = RenewalOfferSheet::openOffer(std::move(contractId));
  const std::optional<QDateTime> open = co_await std::move(reading);
  // Only the presence of a date counts; it is not compared with the present time.
  co_return open.has_value();
}

}  // namespace qor
