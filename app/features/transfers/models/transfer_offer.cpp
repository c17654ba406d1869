/*
 * Builds a TransferOffer from one backend record and derives from it what a viewer needs: the
 * terms in force, the time left, the actions open to them and the texts to show. fromMap reads
 * through the strict helpers, so a bad record throws instead of giving a half-filled offer. The
 * other methods store nothing and work from status, the counter fields and clock(), so a pending
 * offer becomes expired by time alone while its status still says "pending".
 */
#include "app/features/transfers/models/transfer_offer.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/clock.h"

namespace qor {

namespace {

// Puts the key and the rejected text in the error, so "soon" under "expires_at" reads "expires_at:
// not a date-time: soon".
QDateTime requiredTime(const QJsonObject& map, QStringView key) {
  const QString text = strict::requiredText(map, key);
  const std::optional<QDateTime> time = parseIsoTimestamp(text);
  if (!time) throw RecordFormatError(key.toString() + QStringLiteral(": not a date-time: ") + text);
  return *time;
}

// Absent text gives none, but text that is there goes through requiredTime and still throws when
// it does not parse.
std::optional<QDateTime> optTime(const QJsonObject& map, QStringView key) {
  if (!strict::optText(map, key)) return std::nullopt;
  return requiredTime(map, key);
}

}  // namespace

TransferOffer TransferOffer::fromMap(const QJsonObject& map) {
  TransferOffer o;
  o.id = strict::requiredText(map, u"id");
  o.fromClubId = strict::requiredText(map, u"from_club_id");
  o.toClubId = strict::optText(map, u"to_club_id");
  o.riderId = strict::requiredText(map, u"rider_id");
  o.offeredFee = strict::integer(map, u"offered_fee", 0);
  // Kept optional instead of defaulting to 0: liveFee must tell "no counter fee" from a counter
  // fee of 0.
  o.counterFee = strict::optInteger(map, u"counter_fee");
  o.seasons = strict::integer(map, u"seasons", 1);
  o.counterSeasons = strict::optInteger(map, u"counter_seasons");
  o.status = strict::text(map, u"status", QStringLiteral("pending"));
  // The results of these two reads are dropped; they run only for their checks, so a record
  // without "offered_by" is refused although the offer does not keep the value.
  strict::requiredText(map, u"offered_by");
  strict::optText(map, u"responded_by");
  o.message = strict::optText(map, u"message");
  o.counterMessage = strict::optText(map, u"counter_message");
  o.counterCount = strict::integer(map, u"counter_count", 0);
  o.isFounding = strict::boolean(map, u"is_founding", false);
  o.expiresAt = requiredTime(map, u"expires_at");
  o.createdAt = requiredTime(map, u"created_at");
  o.respondedAt = optTime(map, u"responded_at");
  // The rider and club records are nested objects. When one is absent, the reads from the empty
  // object leave its fields none and the offer still loads.
  const QJsonObject rider = strict::objectOrEmpty(map, u"riders");
  o.riderDisplayName = strict::optText(rider, u"display_name");
  o.riderAvatarUrl = strict::optText(rider, u"avatar_url");
  o.riderZrs = strict::optNumber(rider, u"zrs");
  o.riderType = strict::optText(rider, u"rider_type");
  const QJsonObject from = strict::objectOrEmpty(map, u"from_club");
  o.fromClubName = strict::optText(from, u"name");
  o.fromClubTag = strict::optText(from, u"tag");
  const QJsonObject to = strict::objectOrEmpty(map, u"to_club");
  o.toClubName = strict::optText(to, u"name");
  o.toClubTag = strict::optText(to, u"tag");
  return o;
}

// An offer that has ended otherwise, such as "accepted", does not expire however old it is. The
// comparison is strict: at the exact expiry instant the offer is still live, which matches
// timeRemainingLabel showing "0m left" at zero.
bool TransferOffer::isExpired() const {
  if (status == u"expired") return true;
  if (!isActionable()) return false;
  return clock().nowDateTime() > expiresAt;
}

// The counter's length applies only while the status is "countered". With seasons 2 and
// counterSeasons 3, a countered offer gives 3 and a pending one gives 2.
qint64 TransferOffer::liveSeasons() const {
  return isCountered() && counterSeasons ? *counterSeasons : seasons;
}

// A counter without a fee of its own leaves the offered fee in force.
qint64 TransferOffer::liveFee() const {
  return isCountered() && counterFee ? *counterFee : offeredFee;
}

// Goes negative once the expiry has passed, and does not look at status.
std::chrono::milliseconds TransferOffer::timeRemaining() const {
  return std::chrono::milliseconds(clock().nowDateTime().msecsTo(expiresAt));
}

QString TransferOffer::timeRemainingLabel() const {
  using namespace std::chrono;
  const milliseconds left = timeRemaining();
  // Tested before any cast, because duration_cast truncates toward zero: 30 seconds past expiry
  // would otherwise read "0m left".
  if (left < milliseconds(0)) return QStringLiteral("Expired");
  // Whole hours divided by 24, rounded down: 49 h 30 min gives 49 / 24 = 2, "2d left"; 23 h 59 min
  // falls through to "23h left".
  const auto days = duration_cast<hours>(left).count() / 24;
  if (days >= 1) return QString::number(days) + QStringLiteral("d left");
  const auto wholeHours = duration_cast<hours>(left).count();
  if (wholeHours < 1) return QString::number(duration_cast<minutes>(left).count()) + QStringLiteral("m left");
  return QString::number(wholeHours) + QStringLiteral("h left");
}

QString TransferOffer::acceptSummary() const {
  const QString club = fromClubName.value_or(QStringLiteral("The club"));
  // A founding offer is announced as free without reading the fee.
  if (isFounding)
    return QStringLiteral("Join ") + club + QStringLiteral(" as a founding rider — free, ") + seasonsText(liveSeasons());
  return club + QStringLiteral(" pays ") + formatCredits(double(liveFee())) + QStringLiteral(" · ") +
         seasonsText(liveSeasons());
}

// The rider's side is tested first, so a viewer who is both the rider and the sender gets the
// rider's choices on a pending offer and no withdraw. A rider whose counter is waiting for the
// club gets nothing here unless the offer is also outgoing.
QList<OfferAction> TransferOffer::actionsFor(bool outgoing, bool forMe) const {
  if (!isActionable() || isExpired()) return {};
  if (forMe && isPending()) {
    // The rider may counter once: any earlier counter removes that choice, and founding offers
    // never have it.
    if (isFounding || counterCount > 0) return {OfferAction::accept, OfferAction::reject};
    return {OfferAction::accept, OfferAction::reject, OfferAction::counter};
  }
  if (outgoing) {
    if (isCountered()) return {OfferAction::accept, OfferAction::reject, OfferAction::withdraw};
    return {OfferAction::withdraw};
  }
  return {};
}

QString seasonsText(qint64 seasons) {
  return QString::number(seasons) + (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

// The answer's status decides, not the action sent: an accept answered with "expired" reads as
// expired. The empty object that TransferService returns for an unexpected shape has no status and
// ends at "Done".
QString offerResultMessage(const QString& action, const QJsonObject& answer) {
  const QString status = answer.value(QStringLiteral("status")).toString();
  if (status == u"expired") return QStringLiteral("This offer has expired");
  if (status == u"accepted") return QStringLiteral("Offer accepted");
  if (status == u"rejected" || status == u"declined") return QStringLiteral("Offer rejected");
  if (status == u"withdrawn") return QStringLiteral("Offer withdrawn");
  if (status == u"countered" || status == u"pending")
    return action == u"counter" ? QStringLiteral("Counter-offer sent") : QStringLiteral("Offer updated");
  return QStringLiteral("Done");
}

}  // namespace qor
