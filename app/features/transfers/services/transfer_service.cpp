/*
 * Runs the transfer market's backend calls and keeps the client's caches in step with them.
 * Answers to an offer go through respond and new offers through sendOffer; both wait for the
 * backend, then drop cached data, and only then look at the answer's shape. Reads go to the
 * backend directly. The end of the file holds two installable hooks for renewal offers, kept in
 * function-local statics, with harmless defaults until something is installed.
 */
#include "app/features/transfers/services/transfer_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

using backend::IsValue;

namespace {

using Shared = Instance<TransferService, TransferService>;

constexpr char16_t kArea[] = u"TransferService";

// Returns a reference to the stored function, so install() assigns through it and show() reads it.
// It is empty until the first install.
RenewalOfferSheet::Opener& opener() {
  static RenewalOfferSheet::Opener installed;
  return installed;
}

// None becomes an explicit JSON null, so the parameter is still sent instead of being left out.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue();
}

// Text for the log only. Scalars carry their type number because the string "5" and the number 5
// would otherwise print alike; a JSON null prints as " (type 0)".
QString shapeOf(const QJsonValue& value) {
  if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  return value.toVariant().toString() + QStringLiteral(" (type ") + QString::number(int(value.type())) +
         QStringLiteral(")");
}

// The team context after a signing; runs on by itself and only logs.
QCoro::Task<> reloadTeamContext() {
  try {
    auto reloading = TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
    co_await std::move(reloading);
  } catch (const std::exception& e) {
    log(QString::fromUtf16(kArea), QStringLiteral("team context reload failed: ") + errorText(e));
  }
}

// The coroutines take every text by value: literals stay out of their frames.
QCoro::Task<QJsonObject> respond(QString operation, QJsonObject args, bool joinsTeam) {
  try {
    // A failed call throws here and skips the cache drops below, so cached data is dropped only
    // after the backend has answered.
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("respond_to_offer"), args);
    if (joinsTeam) {
      LeagueCache::instance().invalidateMyTeam();
      // Detached, so the accept's answer does not wait for the reload; the caller may continue
      // before the team context is up to date.
      startDetached(reloadTeamContext());
    } else {
      LeagueCache::instance().invalidateTransferHub();
    }
    // Checked after the caches are dropped: the answer took effect whatever its shape, so stale
    // data must not survive this branch.
    if (!answer.isObject()) {
      // The answer was committed: a wrong shape is the backend's fault, not a failed answer.
      log(QString::fromUtf16(kArea), operation + QStringLiteral(" answered an unexpected shape: ") + shapeOf(answer));
      co_return QJsonObject();
    }
    co_return answer.toObject();
  } catch (const std::exception& e) {
    log(QString::fromUtf16(kArea), operation + QStringLiteral(" failed: ") + errorText(e));
    // Rethrows the same exception after logging, so the awaiting caller can still tell the failure
    // from an empty answer.
    throw;
  }
}

// Builds the two parameters every answer needs; for accept that is "p_offer" with the id and
// "p_action" with "accept". The action is read as Latin-1, so keep it a plain literal.
QJsonObject answerArgs(const QString& offerId, const char* action) {
  return {{QStringLiteral("p_offer"), offerId}, {QStringLiteral("p_action"), QLatin1String(action)}};
}

QCoro::Task<bool> none() {
  co_return false;
}

// Sends "make_transfer_offer" and drops the cached hub; answers the new offer's id.
QCoro::Task<QString> sendOffer(QJsonObject args) {
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("make_transfer_offer"), args);
    // Comes before the shape check, so the hub is refreshed even when the new offer's id cannot be
    // read.
    LeagueCache::instance().invalidateTransferHub();
    if (!answer.isString()) {
      // The offer stands: a wrong shape is logged, not shown as a failure.
      log(QString::fromUtf16(kArea), QStringLiteral("makeOffer answered an unexpected shape: ") + shapeOf(answer));
      // Callers must allow for an empty id: it means the offer was sent but its id is unknown.
      co_return QString();
    }
    co_return answer.toString();
  } catch (const std::exception& e) {
    log(QString::fromUtf16(kArea), QStringLiteral("makeOffer failed: ") + errorText(e));
    throw;
  }
}

}  // namespace

TransferService& TransferService::instance() {
  return Shared::get();
}

void TransferService::setInstanceForTesting(TransferService* service) {
  Shared::setForTesting(service);
}

// Calls the backend each time and does not consult LeagueCache. An answer that is not an object
// becomes an empty one, so it gives an empty hub instead of an error.
QCoro::Task<TransferHub> TransferService::hub() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_transfer_hub"), QJsonObject());
  co_return TransferHub{answer.toObject()};
}

QCoro::Task<QJsonValue> TransferService::quoteAnswer(QString riderId, qint64 seasons) {
  const QJsonObject args{{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_seasons"), seasons}};
  co_return co_await SupabaseService::client().rpc(QStringLiteral("quote_transfer_offer"), args);
}

QCoro::Task<OfferQuote> TransferService::quoteOffer(QString riderId, qint64 seasons) {
  // Goes through the virtual quoteAnswer, so a subclass that overrides only that method changes
  // this quote too.
  QCoro::Task<QJsonValue> asked = quoteAnswer(std::move(riderId), seasons);
  const QJsonValue answer = co_await std::move(asked);
  // Without this check toObject() would turn a wrong shape into an empty object, and the fault
  // would be hidden from OfferQuote::fromMap.
  if (!answer.isObject()) throw Error(QStringLiteral("FormatException"), QStringLiteral("quote is not an object"));
  co_return OfferQuote::fromMap(answer.toObject());
}

QCoro::Task<QString> TransferService::makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                                std::optional<QString> message) {
  // The fee test asks whether a fee is present, not whether it is nonzero: a fee of 0 is sent as
  // 0, and only none is sent as null.
  const QJsonObject args{{QStringLiteral("p_rider"), riderId},
                         {QStringLiteral("p_seasons"), seasons},
                         {QStringLiteral("p_fee"), fee ? QJsonValue(*fee) : QJsonValue()},
                         {QStringLiteral("p_message"), orNull(message)}};
  return sendOffer(args);
}

QCoro::Task<QString> TransferService::makeOfferWithTerms(QString riderId, qint64 seasons,
                                                         std::optional<QString> message, QJsonObject terms) {
  // The terms go in first because insert() replaces an existing key: a "p_fee" of 500 inside terms
  // still ends up null, and terms cannot change the rider, length or message either.
  QJsonObject args = std::move(terms);
  args.insert(QStringLiteral("p_rider"), riderId);
  args.insert(QStringLiteral("p_seasons"), seasons);
  args.insert(QStringLiteral("p_fee"), QJsonValue());
  args.insert(QStringLiteral("p_message"), orNull(message));
  return sendOffer(args);
}

QCoro::Task<QJsonObject> TransferService::counterOffer(QString offerId, std::optional<QString> message,
                                                       qint64 seasons) {
  // Thrown inside the coroutine, so the caller sees it when awaiting the task, not at the call
  // itself. Lengths 1 and 4 are both accepted.
  if (seasons < 1 || seasons > 4) throw Error(QStringLiteral("ArgumentError"), QStringLiteral("Seasons must be 1-4"));
  QJsonObject args = answerArgs(offerId, "counter");
  args.insert(QStringLiteral("p_counter_message"), orNull(message));
  args.insert(QStringLiteral("p_counter_seasons"), seasons);
  QCoro::Task<QJsonObject> sent = respond(QStringLiteral("counterOffer"), args, false);
  co_return co_await std::move(sent);
}

// The only answer that passes true for joinsTeam: accepting changes the user's team, while the
// other answers change only the hub.
QCoro::Task<QJsonObject> TransferService::acceptOffer(QString offerId) {
  return respond(QStringLiteral("acceptOffer"), answerArgs(offerId, "accept"), true);
}

QCoro::Task<QJsonObject> TransferService::rejectOffer(QString offerId) {
  return respond(QStringLiteral("rejectOffer"), answerArgs(offerId, "reject"), false);
}

QCoro::Task<QJsonObject> TransferService::withdrawOffer(QString offerId) {
  return respond(QStringLiteral("withdrawOffer"), answerArgs(offerId, "withdraw"), false);
}

QCoro::Task<std::optional<TransferOffer>> TransferService::getOffer(QString offerId) {
  try {
    // The names "riders", "from_club" and "to_club" in the select must match the keys
    // TransferOffer::fromMap reads; a renamed one would leave the names none without an error.
    // Teams are joined twice, so each join names its foreign key and has its own alias.
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("transfer_offers"))
                            .select(QStringLiteral(
                                "*, riders!transfer_offers_rider_id_fkey(display_name, avatar_url, zrs, rider_type), "
                                "from_club:teams!transfer_offers_from_club_id_fkey(name, tag), "
                                "to_club:teams!transfer_offers_to_club_id_fkey(name, tag)"))
                            .eq(QStringLiteral("id"), offerId)
                            .maybeSingle();
    // No matching row is a normal result and gives none. A row that does not parse throws in
    // fromMap below and is logged and rethrown.
    if (!result.data.isObject()) co_return std::nullopt;
    co_return TransferOffer::fromMap(result.data.toObject());
  } catch (const std::exception& e) {
    log(QString::fromUtf16(kArea), QStringLiteral("getOffer failed: ") + errorText(e));
    throw;
  }
}

// None covers being signed out, owning no current club and a row without a text id. A failed query
// is not caught here and reaches the caller.
QCoro::Task<std::optional<QString>> TransferService::ownedClubId() {
  // The current user is asked for only once the backend is initialized; before that the viewer
  // counts as signed out.
  const auto user = SupabaseService::isInitialized() ? SupabaseService::currentUser() : std::nullopt;
  if (!user || user->id.isEmpty()) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("owner_id"), user->id)
                          .is(QStringLiteral("dissolved_at"), IsValue::Null)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return std::nullopt;
  const QJsonValue id = rows.first().toObject().value(u"id");
  if (!id.isString()) co_return std::nullopt;
  co_return id.toString();
}

static RenewalOfferSheet::OpenOfferReader& openOfferReader() {
  static RenewalOfferSheet::OpenOfferReader installed;
  return installed;
}

static QCoro::Task<std::optional<QDateTime>> noOpenOffer() {
  co_return std::nullopt;
}

// A later install replaces the earlier reader, and an empty function brings back the "none"
// default.
void RenewalOfferSheet::installOpenOfferReader(OpenOfferReader reader) {
  openOfferReader() = std::move(reader);
}

QCoro::Task<std::optional<QDateTime>> RenewalOfferSheet::openOffer(QString contractId) {
  // Calling an empty std::function throws, so the default task stands in until a reader is
  // installed.
  if (!openOfferReader()) return noOpenOffer();
  return openOfferReader()(std::move(contractId));
}

void RenewalOfferSheet::install(Opener sheet) {
  opener() = std::move(sheet);
}

// Hands back the installed sheet's own task, so its result and its failures reach the caller
// unchanged; without a sheet the task gives false.
QCoro::Task<bool> RenewalOfferSheet::show(QWidget* context, QString contractId, QString riderName) {
  if (!opener()) return none();
  return opener()(context, std::move(contractId), std::move(riderName));
}

}  // namespace qor
