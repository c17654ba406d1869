/*
 * Plays the transfer market on the fake's tables: it prices a rider, records an offer, takes the
 * answers to it and carries out the signing. The quote and the offer share one pricing function,
 * and accepting an offer moves the contract, the roster place and the credits in one go. The
 * tables are the state the procedures share, and a change is made by reading a whole table,
 * editing the copy and setting it back. A club's balance is stored nowhere: it is summed from
 * "credit_ledger", and seeded answers of other procedures are wrapped so that their money figures
 * follow the same sum. That wrapping takes the handlers registered at that moment, so it has to
 * come last.
 */
#include "tests/support/fake_backend/fake_transfers.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_suspension.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

// A broken rule of the market answers 400 with "P0001", the code of an exception raised in a
// PostgreSQL function; the message is what tells one refusal from another.
FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, s("P0001"), message);
}

// This is for a caller who may not do the thing at all, as against an offer or answer whose terms
// are refused.
FakeReply denied(const QString& message) {
  return FakeReply::restError(403, s("42501"), message);
}

// The result is a copy of the first match: changing it leaves the table as it was until the row is
// put back with setTable.
std::optional<QJsonObject> rowById(const QJsonArray& rows, const QString& id) {
  for (const QJsonValue& row : rows)
    if (row.toObject().value(s("id")).toString() == id) return row.toObject();
  return std::nullopt;
}

QString nowText() {
  return clock().nowDateTime().toString(Qt::ISODateWithMs);
}

// The first undissolved team of the user counts. "dissolved_at" has to be present and null in the
// team's row: a missing key reads as undefined, which isNull() doesn't accept.
std::optional<QString> ownedClub(const FakeBackend& backend, const QString& userId) {
  if (userId.isEmpty()) return std::nullopt;
  for (const QJsonValue& row : backend.table(s("teams"))) {
    const QJsonObject team = row.toObject();
    if (team.value(s("owner_id")).toString() == userId && team.value(s("dissolved_at")).isNull())
      return team.value(s("id")).toString();
  }
  return std::nullopt;
}

// A suspended account signs nothing: the club's owner makes no offer and
// takes no counter, and a suspended rider is offered, counters and signs
// nothing, as his applications and invitations are refused.
std::optional<FakeReply> suspensionRefusal(const FakeBackend& backend, const QString& callerId,
                                           const QString& riderId) {
  // The caller is checked first. When the caller is the rider himself the wording is about
  // joining, otherwise about signing others.
  if (fakeAccountSuspended(backend, callerId))
    return refuse(callerId == riderId ? fakeSuspendedJoinRefusal()
                                      : s("Your account is banned from the league, so you can't sign riders."));
  if (fakeAccountSuspended(backend, riderId))
    return refuse(s("This rider's account is banned from the league, so he can't join a team."));
  return std::nullopt;
}

// At most one active contract a rider is assumed, as the first match is taken. The signing keeps
// this true by ending all of the rider's active contracts before it adds the new one.
std::optional<QJsonObject> activeContract(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& row : backend.table(s("contracts"))) {
    const QJsonObject c = row.toObject();
    if (c.value(s("rider_id")).toString() == riderId && c.value(s("status")).toString() == u"active") return c;
  }
  return std::nullopt;
}

// Amounts are signed, so income and spending simply add up: 50000 in and -20000 out leave 30000. A
// club without entries holds 0.
qint64 clubBalance(const FakeBackend& backend, const QString& clubId) {
  qint64 sum = 0;
  for (const QJsonValue& row : backend.table(s("credit_ledger"))) {
    const QJsonObject entry = row.toObject();
    if (entry.value(s("account_kind")).toString() == u"club" && entry.value(s("account_id")).toString() == clubId)
      sum += qint64(entry.value(s("amount_credits")).toDouble());
  }
  return sum;
}

// The window counts as open unless the first settings row says false; no row, or a value that
// isn't a boolean, leaves it open.
bool windowOpen(const FakeBackend& backend) {
  const QJsonArray settings = backend.table(s("league_settings"));
  if (settings.isEmpty()) return true;
  const QJsonValue open = settings.first().toObject().value(s("transfer_window_open"));
  return open.isBool() ? open.toBool() : true;
}

// The terms a priced offer may name: a salary of 0.8 to 1.5 times the
// rider's value a season in twentieths of it, a release clause of two to
// four times the value (three suggested), and the role the rider rides best.
void addBands(QJsonObject& quote, const QJsonObject& rider) {
  // A rider without a numeric market value is worth 25 credits a point of "zrs". With a "zrs" of
  // 400 the value is 10000, which gives a salary from 8000 to 15000 in steps of 500 and clauses of
  // 20000, 30000 and 40000.
  const QJsonValue market = rider.value(s("market_value"));
  const qint64 value =
      market.isDouble() ? qint64(market.toDouble()) : qint64(std::lround(rider.value(s("zrs")).toDouble() * 25));
  // Without a value there is nothing to take a share of, so the quote goes without these fields.
  if (value <= 0) return;
  quote.insert(s("value"), value);
  quote.insert(s("salary_min"), value * 8 / 10);
  quote.insert(s("salary_max"), value * 15 / 10);
  // Whole-number division would make the step 0 for a value under 20, so it is held at 1 or more.
  quote.insert(s("salary_step"), std::max<qint64>(1, value / 20));
  quote.insert(s("clause_options"), QJsonArray{value * 2, value * 3, value * 4});
  quote.insert(s("clause_suggested"), value * 3);
  const QString type = rider.value(s("rider_type")).toString();
  if (type == u"climber" || type == u"sprinter" || type == u"domestique") quote.insert(s("role_best"), type);
}

// The league's price, by the one rule the quote and the offer share.
QJsonObject quoteFor(const FakeBackend& backend, const QString& userId, const QString& riderId, qint64 seasons) {
  // A caller without a club still gets a price; the balance is then 0. Whether the offer may be
  // sent is decided separately in refusalOf.
  const std::optional<QString> club = ownedClub(backend, userId);
  QJsonObject quote{{s("seasons"), seasons},
                    {s("window_open"), windowOpen(backend)},
                    {s("club_balance"), club ? clubBalance(backend, *club) : 0}};
  const std::optional<QJsonObject> rider = rowById(backend.table(s("riders")), riderId);
  if (!rider) {
    // An unknown rider reads as one who can't be bought, with no fee in the quote.
    quote.insert(s("kind"), s("locked"));
    return quote;
  }
  addBands(quote, *rider);
  const std::optional<QJsonObject> contract = activeContract(backend, riderId);
  // A free agent costs his value for each season: 10000 over two seasons is 20000. The value is
  // worked out as in addBands, so the fee and the bands rest on the same figure.
  if (!contract) {
    const QJsonValue value = rider->value(s("market_value"));
    const qint64 perSeason =
        value.isDouble() ? qint64(value.toDouble()) : qint64(std::lround(rider->value(s("zrs")).toDouble() * 25));
    quote.insert(s("kind"), s("free_agent"));
    quote.insert(s("fee"), perSeason * seasons);
    return quote;
  }
  // This comes before the look at the clause, so a club's own rider is named as such even when his
  // contract has no clause.
  if (club && contract->value(s("club_id")).toString() == *club) {
    quote.insert(s("kind"), s("own_rider"));
    return quote;
  }
  // The clause is the price of getting a rider out of his contract. Where it isn't a number there
  // is no price, and the rider is locked.
  const QJsonValue clause = contract->value(s("release_clause_credits"));
  if (!clause.isDouble()) {
    quote.insert(s("kind"), s("locked"));
    return quote;
  }
  // Only this part grows with the length. Two seasons cost 1200, so with a release clause of 30000
  // the fee is 31200; three seasons make it 31800.
  const qint64 transferFee = 600 * seasons;
  quote.insert(s("kind"), s("transfer"));
  if (const std::optional<QJsonObject> seller =
          rowById(backend.table(s("teams")), contract->value(s("club_id")).toString()))
    quote.insert(s("selling_club_name"), seller->value(s("name")));
  quote.insert(s("transfer_fee"), transferFee);
  quote.insert(s("release_clause"), qint64(clause.toDouble()));
  quote.insert(s("fee"), transferFee + qint64(clause.toDouble()));
  return quote;
}

QString seasonsText(qint64 seasons) {
  return seasons == 1 ? s("one season") : seasons == 2 ? s("two seasons") : QString::number(seasons) + s(" seasons");
}

// The offer's mail for the rider and for the offering club's owner, as the
// hosted backend's trigger writes them; the mail follows the offer's row
// (fakeLiveMailCase) from then on.
void deliverOfferMail(FakeBackend& backend, const QString& offerId, const QString& clubId, const QString& riderId,
                      qint64 seasons, const QJsonValue& letter) {
  // Both rows are needed for the names in the letters. If one is missing no mail goes out, and the
  // offer itself stands.
  const std::optional<QJsonObject> team = rowById(backend.table(s("teams")), clubId);
  const std::optional<QJsonObject> rider = rowById(backend.table(s("riders")), riderId);
  if (!team || !rider) return;
  const QString club = team->value(s("name")).toString();
  const QString name = rider->value(s("display_name")).toString();
  // Both mails carry the same key, made of the table's name and the offer's id, which ties them to
  // the one offer row.
  const QString key = s("transfer_offers:") + offerId;
  const auto mail = [&](const QString& to, const QJsonObject& sender, const QString& subject, const QString& body) {
    QJsonObject row = fakeMailRow(to, key, s("offer"), nowText());
    row.insert(s("sender"), sender);
    row.insert(s("subject"), subject);
    row.insert(s("preview"), body.left(140));
    row.insert(s("body"), body);
    row.insert(s("facts"), QJsonObject{{s("kind"), s("transfer_offer")}, {s("offer_id"), offerId}});
    addFakeMail(backend, row);
  };
  // The club's own words follow the standard sentence after a blank line; a missing, null or empty
  // letter adds nothing.
  const QString words = letter.isString() && !letter.toString().isEmpty() ? s("\n\n") + letter.toString() : QString();
  mail(riderId,
       QJsonObject{{s("kind"), s("club")}, {s("id"), clubId}, {s("name"), club}, {s("tag"), team->value(s("tag"))}},
       club + s(" want you"), club + s(" would like to sign you for ") + seasonsText(seasons) + s(".") + words);
  // An owner who makes an offer to himself gets the rider's mail and no second one.
  const QString owner = team->value(s("owner_id")).toString();
  if (!owner.isEmpty() && owner != riderId)
    mail(owner, QJsonObject{{s("kind"), s("rider")}, {s("id"), riderId}, {s("name"), name}, {s("role"), s("Rider")}},
         s("Your offer to ") + name, name + s(" has your offer and answers it themselves."));
}

// Why an offer on this quote may not be sent, or none.
std::optional<QString> refusalOf(const QJsonObject& quote) {
  // The order decides which reason is given. Kinds that carry no fee are sorted out first, then
  // the window is checked, and last the money. A balance equal to the fee is enough.
  const QString kind = quote.value(s("kind")).toString();
  if (kind == u"locked") return s("This rider cannot be bought out");
  if (kind == u"own_rider") return s("This rider is already under contract with your club");
  if (!quote.value(s("fee")).isDouble()) return s("No price available for this rider");
  if (!quote.value(s("window_open")).toBool()) return s("No transfer window is open");
  if (quote.value(s("club_balance")).toDouble() < quote.value(s("fee")).toDouble())
    return s("Your club cannot afford this offer");
  return std::nullopt;
}

FakeReply quote(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  // A missing or null length means one season, and a fraction is cut off before the range is
  // checked, so 2.7 counts as 2.
  const qint64 seasons = qint64(args.value(s("p_seasons")).toDouble(1));
  if (seasons < 1 || seasons > 4) return refuse(s("Seasons must be 1-4"));
  // A closed window or too small a balance doesn't refuse the quote: the client reads both from
  // the answer. It is makeOffer that turns them into refusals.
  return FakeReply::json(quoteFor(backend, request.userId, args.value(s("p_rider")).toString(), seasons));
}

// All checks come before the first write, so a refused offer leaves neither a row nor a mail.
FakeReply makeOffer(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const std::optional<QString> club = ownedClub(backend, request.userId);
  if (!club) return denied(s("Only a team owner can make transfer offers"));
  const QString riderId = args.value(s("p_rider")).toString();
  if (auto refused = suspensionRefusal(backend, request.userId, riderId)) return *refused;
  const qint64 seasons = qint64(args.value(s("p_seasons")).toDouble(1));
  if (seasons < 1 || seasons > 4) return refuse(s("Seasons must be 1-4"));
  // The price is worked out anew here and not taken from the client, so a change of contract,
  // value or balance since the quote counts.
  const QJsonObject price = quoteFor(backend, request.userId, riderId, seasons);
  if (const std::optional<QString> why = refusalOf(price)) return refuse(*why);
  // A client that sends the fee it was quoted has a price that moved meanwhile
  // refused, never charged; without a fee the league prices the offer.
  const QJsonValue fee = args.value(s("p_fee"));
  // A missing fee and a null one both leave the pricing to the league. A fee sent as text is
  // refused like a wrong number.
  if (!fee.isNull() && !fee.isUndefined() &&
      (!fee.isDouble() || qint64(fee.toDouble()) != qint64(price.value(s("fee")).toDouble())))
    return refuse(s("The price has changed — ask for a new quote"));
  const QJsonValue hours = args.value(s("p_expires_hours"));
  if (hours.isDouble() && (hours.toDouble() < 1 || hours.toDouble() > 24 * 14))
    return refuse(s("An offer stays open for 1 hour to 14 days"));
  // No hours sent: three days; sent as null: until the window closes.
  QDateTime expires = clock().nowDateTime().addSecs(72 * 3600);
  // Hours are cut to whole ones: 48 gives two days, and 1.5 gives one hour.
  if (hours.isDouble()) {
    expires = clock().nowDateTime().addSecs(qint64(hours.toDouble()) * 3600);
  } else if (hours.isNull()) {
    const QJsonArray settings = backend.table(s("league_settings"));
    const QDateTime closes =
        settings.isEmpty()
            ? QDateTime()
            : QDateTime::fromString(settings.first().toObject().value(s("transfer_window_closes_at")).toString(),
                                    Qt::ISODateWithMs);
    // Without a readable closing time the offer runs for 14 days, the longest span a client may
    // ask for in hours.
    expires = closes.isValid() ? closes : clock().nowDateTime().addDays(14);
  }
  // An undefined value put into a QJsonObject leaves the key out. Turning it into null keeps the
  // column in the stored row.
  const auto term = [&args](const char* key) {
    const QJsonValue v = args.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue() : v;
  };
  // Both states in which an offer still waits for an answer count as open. Offers of other clubs
  // for the same rider don't stand in the way.
  for (const QJsonValue& row : backend.table(s("transfer_offers"))) {
    const QJsonObject o = row.toObject();
    const QString status = o.value(s("status")).toString();
    if (o.value(s("rider_id")).toString() == riderId && o.value(s("from_club_id")).toString() == *club &&
        (status == u"pending" || status == u"countered"))
      return refuse(s("Your club already has an open offer for this rider"));
  }
  // The holding club is written into the offer now. Later "to_club_id" tells the two sorts apart:
  // text means a transfer, null a free agent, whose counter is priced by length.
  const std::optional<QJsonObject> contract = activeContract(backend, riderId);
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QJsonArray offers = backend.table(s("transfer_offers"));
  offers.append(QJsonObject{
      {s("id"), id},
      {s("from_club_id"), *club},
      {s("to_club_id"), contract ? contract->value(s("club_id")) : QJsonValue()},
      {s("rider_id"), riderId},
      {s("offered_fee"), price.value(s("fee"))},
      {s("counter_fee"), QJsonValue()},
      {s("seasons"), seasons},
      {s("counter_seasons"), QJsonValue()},
      {s("status"), s("pending")},
      {s("offered_by"), request.userId},
      {s("responded_by"), QJsonValue()},
      {s("message"), args.value(s("p_message")).isString() ? args.value(s("p_message")) : QJsonValue()},
      {s("counter_message"), QJsonValue()},
      {s("counter_count"), 0},
      {s("is_founding"), false},
      {s("salary"), term("p_salary")},
      {s("role"), term("p_role")},
      {s("leadership"), term("p_leadership")},
      {s("release_clause"), term("p_clause")},
      {s("expires_at"), expires.toString(Qt::ISODateWithMs)},
      {s("created_at"), nowText()},
      {s("responded_at"), QJsonValue()},
  });
  backend.setTable(s("transfer_offers"), offers);
  // The row has to be stored before this, because the mail refers to the offer by its id.
  deliverOfferMail(backend, id, *club, riderId, seasons, args.value(s("p_message")));
  return FakeReply::json(id);
}

// The signing: the rider's old contract ends, a new one starts, and the
// buying club pays: a transfer's fee to the club that held him, a free
// agent's signing cost to nobody; a transfer offer for a rider no club holds
// any more asks no fee. A club without the credits is refused and nothing
// changes. The rider leaves his old roster for the buyer's.
std::optional<FakeReply> sign(FakeBackend& backend, const QJsonObject& offer) {
  // The status must still be the one from before the acceptance, because "countered" is what
  // selects the counter's length and fee. Each of the two falls back to the offer's own figure
  // when the counter has no number for it.
  const QString riderId = offer.value(s("rider_id")).toString();
  const QString club = offer.value(s("from_club_id")).toString();
  const bool countered = offer.value(s("status")).toString() == u"countered";
  const qint64 seasons =
      qint64((countered && offer.value(s("counter_seasons")).isDouble() ? offer.value(s("counter_seasons"))
                                                                        : offer.value(s("seasons")))
                 .toDouble(1));
  const qint64 asked = qint64((countered && offer.value(s("counter_fee")).isDouble() ? offer.value(s("counter_fee"))
                                                                                     : offer.value(s("offered_fee")))
                                  .toDouble());
  // The seller is the club that holds the rider at this moment, which need not be the one named in
  // the offer. If the buyer already holds him there is no seller, so the club doesn't pay itself.
  const std::optional<QJsonObject> held = activeContract(backend, riderId);
  QString seller = held ? held->value(s("club_id")).toString() : QString();
  if (seller == club) seller.clear();
  const bool transfer = offer.value(s("to_club_id")).isString();
  // For example, a transfer priced at 31200 costs nothing if the rider's contract has ended
  // meanwhile, while a free agent's cost of 20000 stays due.
  const qint64 fee = transfer && seller.isEmpty() ? 0 : asked;
  // This has to stand before the first write: contracts and rosters are changed below and nothing
  // rolls them back. A fee of 0 needs no balance.
  if (fee > 0 && clubBalance(backend, club) < fee)
    return refuse(s("insufficient credits: the club holds %1, the signing costs %2")
                      .arg(clubBalance(backend, club))
                      .arg(fee));
  // All active contracts of the rider are ended, whichever club holds them, so that the one
  // appended afterwards is his only active one.
  QJsonArray contracts = backend.table(s("contracts"));
  for (qsizetype i = 0; i < contracts.size(); ++i) {
    QJsonObject c = contracts[i].toObject();
    if (c.value(s("rider_id")).toString() == riderId && c.value(s("status")).toString() == u"active") {
      c.insert(s("status"), s("transferred"));
      c.insert(s("transferred_at"), nowText());
      contracts[i] = c;
    }
  }
  // The clause and the salary are derived from the fee paid: 20000 over two seasons gives a clause
  // of 40000 and 10000 a season. A signing without a fee sets both to 0.
  contracts.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                               {s("club_id"), club},
                               {s("rider_id"), riderId},
                               {s("seasons_total"), seasons},
                               {s("seasons_remaining"), seasons},
                               {s("signing_cost_credits"), fee},
                               {s("is_renewal"), false},
                               {s("status"), s("active")},
                               {s("signed_at"), nowText()},
                               {s("released_at"), QJsonValue()},
                               {s("broken_at"), QJsonValue()},
                               {s("transferred_at"), QJsonValue()},
                               {s("release_clause_credits"), fee * 2},
                               {s("annual_salary_credits"), fee / std::max<qint64>(1, seasons)}});
  backend.setTable(s("contracts"), contracts);
  // A place the rider already has with the buyer is left alone; those with other clubs are given
  // up before he is added to the new roster.
  for (const QJsonValue& row : backend.table(s("team_riders"))) {
    const QJsonObject r = row.toObject();
    if (r.value(s("rider_id")).toString() == riderId && r.value(s("status")).toString() == u"active" &&
        r.value(s("team_id")).toString() != club)
      fakeReleaseFromTeam(backend, r.value(s("team_id")).toString(), riderId);
  }
  addToRoster(backend, club, riderId, s("rider"));
  // Without a fee the ledger gets no entry, not even one of 0 credits.
  if (fee <= 0) return std::nullopt;
  QJsonArray ledger = backend.table(s("credit_ledger"));
  const QString reason = seller.isEmpty() ? s("signing_cost") : s("transfer_fee");
  // The two entries of a transfer share one id so that they can be matched; a free agent's cost
  // has a single entry and a null pair.
  const QJsonValue pair = seller.isEmpty() ? QJsonValue() : QJsonValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
  const auto book = [&](const QString& account, qint64 amount) {
    ledger.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {s("ts"), nowText()},
                              {s("amount_credits"), amount},
                              {s("account_kind"), s("club")},
                              {s("account_id"), account},
                              {s("reason"), reason},
                              {s("related_entity"), offer.value(s("id"))},
                              {s("pair_id"), pair}});
  };
  // A transfer of 31200 books -31200 for the buyer and 31200 for the seller, so the sum over all
  // clubs is unchanged. A signing cost has no counterpart and leaves the clubs' money.
  book(club, -fee);
  if (!seller.isEmpty()) book(seller, fee);
  backend.setTable(s("credit_ledger"), ledger);
  return std::nullopt;
}

FakeReply respond(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QString offerId = args.value(s("p_offer")).toString();
  const QString action = args.value(s("p_action")).toString();
  QJsonArray offers = backend.table(s("transfer_offers"));
  qsizetype at = -1;
  for (qsizetype i = 0; i < offers.size(); ++i)
    if (offers[i].toObject().value(s("id")).toString() == offerId) at = i;
  if (at < 0) return refuse(s("Offer not found"));
  QJsonObject offer = offers[at].toObject();
  const QString status = offer.value(s("status")).toString();
  const auto answer = [&](const QString& st) {
    return FakeReply::json(QJsonObject{{s("status"), st}, {s("offer_id"), offerId}});
  };
  // The whole table as read at the start is written back, so any change made to "transfer_offers"
  // between the two would be lost.
  const auto store = [&] {
    offers[at] = offer;
    backend.setTable(s("transfer_offers"), offers);
  };
  // An offer already settled answers its status and changes nothing. A second accept therefore
  // gets "accepted" again without a second contract or payment.
  if (status != u"pending" && status != u"countered") return answer(status);
  const QDateTime expires = QDateTime::fromString(offer.value(s("expires_at")).toString(), Qt::ISODateWithMs);
  // Expiry is settled when someone answers the offer, before the rights and the action are looked
  // at. At the exact moment of expiry the offer is still open, and without a readable time it
  // doesn't lapse.
  if (expires.isValid() && clock().nowDateTime() > expires) {
    offer.insert(s("status"), s("expired"));
    store();
    return answer(s("expired"));
  }
  const bool isRider = offer.value(s("rider_id")).toString() == request.userId;
  // A caller without a club has no value here, which equals no club id, so the comparison is false
  // for him.
  const bool isClub = ownedClub(backend, request.userId) == offer.value(s("from_club_id")).toString();
  // A pending offer waits for the rider, a countered one for the club that made it.
  const bool ridersTurn = status == u"pending";
  QString next;
  if (action == u"withdraw") {
    // Withdrawing doesn't depend on whose turn it is: the club may do it before and after a
    // counter.
    if (!isClub) return denied(s("Only the offering club can withdraw its offer"));
    next = s("withdrawn");
  } else if (action == u"accept" || action == u"reject") {
    if (ridersTurn ? !isRider : !isClub) return denied(s("It is not your turn to answer this offer"));
    if (action == u"reject") {
      next = s("rejected");
    } else {
      // Both sides are checked, since the caller may be the club's owner accepting a counter while
      // the rider is the one suspended.
      if (auto refused = suspensionRefusal(backend, request.userId, offer.value(s("rider_id")).toString()))
        return *refused;
      // The Zwift ID is asked for when the rider accepts in person; it has to be a number in his
      // row. An owner who accepts a counter isn't stopped by this check.
      if (isRider) {
        const std::optional<QJsonObject> rider = rowById(backend.table(s("riders")), request.userId);
        if (rider && !rider->value(s("zwift_id")).isDouble()) return refuse(s("Add your Zwift ID first"));
      }
      // The signing comes before the new status is stored. If it is refused, the offer stays open
      // as it was and can be accepted later.
      if (auto refused = sign(backend, offer)) return *refused;
      next = s("accepted");
    }
  } else if (action == u"counter") {
    if (!isRider || !ridersTurn) return denied(s("Only the rider can counter a pending offer"));
    if (auto refused = suspensionRefusal(backend, request.userId, request.userId)) return *refused;
    // An offer takes one counter. After it the club can accept, reject or withdraw, and a founding
    // offer takes none.
    if (offer.value(s("is_founding")).toBool() || offer.value(s("counter_count")).toDouble() > 0)
      return refuse(s("This offer cannot be countered again"));
    // The default of 0 makes the length mandatory here: a counter without it is refused, where a
    // quote would take one season.
    const qint64 seasons = qint64(args.value(s("p_counter_seasons")).toDouble(0));
    if (seasons < 1 || seasons > 4) return refuse(s("Seasons must be 1-4"));
    // A free agent's price follows the length; a transfer's stays what the league fixed.
    const qint64 fee = offer.value(s("to_club_id")).isString()
                           ? qint64(offer.value(s("offered_fee")).toDouble())
                           : qint64(offer.value(s("offered_fee")).toDouble()) /
                                 std::max<qint64>(1, qint64(offer.value(s("seasons")).toDouble(1))) * seasons;
    offer.insert(s("counter_seasons"), seasons);
    offer.insert(s("counter_fee"), fee);
    offer.insert(s("counter_message"),
                 args.value(s("p_counter_message")).isString() ? args.value(s("p_counter_message")) : QJsonValue());
    // The further terms a counter may change; null keeps the club's.
    const std::pair<const char*, const char*> terms[] = {{"p_counter_salary", "counter_salary"},
                                                         {"p_counter_role", "counter_role"},
                                                         {"p_counter_leadership", "counter_leadership"},
                                                         {"p_counter_clause", "counter_release_clause"}};
    for (const auto& [arg, column] : terms) {
      const QJsonValue v = args.value(QLatin1String(arg));
      offer.insert(QLatin1String(column), v.isUndefined() ? QJsonValue() : v);
    }
    // This is what closes the way to a second counter.
    offer.insert(s("counter_count"), offer.value(s("counter_count")).toDouble() + 1);
    next = s("countered");
  } else {
    return refuse(s("Unknown action"));
  }
  if (next == u"accepted" && status == u"countered") {
    // The signed terms are the counter's: the offer now reads as what was signed.
    if (offer.value(s("counter_fee")).isDouble()) offer.insert(s("offered_fee"), offer.value(s("counter_fee")));
    if (offer.value(s("counter_seasons")).isDouble()) offer.insert(s("seasons"), offer.value(s("counter_seasons")));
  }
  offer.insert(s("status"), next);
  offer.insert(s("responded_by"), request.userId);
  offer.insert(s("responded_at"), nowText());
  // The offer is written back once, after the action has gone through, so every refusal above
  // leaves the stored row as it was.
  store();
  return answer(next);
}

// An unknown rider gives an empty object, whereas an unknown club gives null.
QJsonObject riderEmbed(const std::optional<QJsonObject>& rider) {
  if (!rider) return {};
  return {{s("display_name"), rider->value(s("display_name"))},
          {s("avatar_url"), rider->value(s("avatar_url"))},
          {s("zrs"), rider->value(s("zrs"))},
          {s("rider_type"), rider->value(s("rider_type"))}};
}

QJsonValue clubEmbed(const QJsonArray& teams, const QJsonValue& id) {
  const std::optional<QJsonObject> team = id.isString() ? rowById(teams, id.toString()) : std::nullopt;
  if (!team) return QJsonValue();
  return QJsonObject{{s("name"), team->value(s("name"))}, {s("tag"), team->value(s("tag"))}};
}

FakeReply hub(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QJsonArray riders = backend.table(s("riders"));
  const QJsonArray teams = backend.table(s("teams"));
  const std::optional<QString> owned = ownedClub(backend, request.userId);
  const std::optional<QJsonObject> own = activeContract(backend, request.userId);
  const QJsonValue contractClub = own ? own->value(s("club_id")) : QJsonValue();
  // The club a user owns comes before the one he rides for. With neither, this is null and the
  // roster and the riders at risk stay empty.
  const QJsonValue teamId = owned ? QJsonValue(*owned) : contractClub;
  QJsonArray contracts;
  QJsonArray roster;
  for (const QJsonValue& row : backend.table(s("contracts"))) {
    QJsonObject c = row.toObject();
    const QString rider = c.value(s("rider_id")).toString();
    const bool ofTeam = teamId.isString() && c.value(s("club_id")).toString() == teamId.toString();
    // The roster is built from active contracts and not from "team_riders", so a member without a
    // contract doesn't appear in it.
    if (ofTeam && c.value(s("status")).toString() == u"active")
      roster.append(
          QJsonObject{{s("rider_id"), rider},
                      {s("display_name"), rowById(riders, rider).value_or(QJsonObject()).value(s("display_name"))}});
    // An owner sees the contracts of his club, ended ones included; anyone else sees his own with
    // whatever club they were.
    if (owned ? ofTeam : rider == request.userId) {
      c.insert(s("riders"), riderEmbed(rowById(riders, rider)));
      c.insert(s("club"), clubEmbed(teams, c.value(s("club_id"))));
      contracts.append(c);
    }
  }
  QJsonArray incoming;
  QJsonArray outgoing;
  for (const QJsonValue& row : backend.table(s("transfer_offers"))) {
    QJsonObject o = row.toObject();
    o.insert(s("riders"), riderEmbed(rowById(riders, o.value(s("rider_id")).toString())));
    o.insert(s("from_club"), clubEmbed(teams, o.value(s("from_club_id"))));
    o.insert(s("to_club"), clubEmbed(teams, o.value(s("to_club_id"))));
    // Outgoing is tested first, so an offer an owner made to himself is listed once. Incoming
    // holds offers to the caller as a rider and those for riders his club holds. The status isn't
    // looked at, so settled offers are listed too.
    if (owned && o.value(s("from_club_id")).toString() == *owned) {
      outgoing.append(o);
    } else if (o.value(s("rider_id")).toString() == request.userId ||
               (owned && o.value(s("to_club_id")).toString() == *owned)) {
      incoming.append(o);
    }
  }
  QJsonArray atRisk;
  for (const QJsonValue& row : backend.table(s("transfer_at_risk"))) {
    const QJsonObject r = row.toObject();
    if (teamId.isString() && r.value(s("team_id")).toString() == teamId.toString()) atRisk.append(r);
  }
  return FakeReply::json(QJsonObject{{s("team_id"), teamId},
                                     {s("contract_club"), contractClub},
                                     {s("owned_club"), owned ? QJsonValue(*owned) : QJsonValue()},
                                     {s("contracts"), contracts},
                                     {s("incoming"), incoming},
                                     {s("outgoing"), outgoing},
                                     {s("roster"), roster},
                                     {s("at_risk"), atRisk}});
}

void install(FakeBackend& backend, const char* name, FakeRpcHandler handler) {
  // An answer a test has programmed before this runs is kept.
  if (!backend.rpc().has(s(name))) backend.onRpc(s(name), std::move(handler));
}

// A seeded answer whose club money is rewritten from the ledger, so that
// every figure of a club's balance is the ledger's sum and moves with it.
using MoneyPatch = std::function<void(const FakeBackend&, const QJsonObject& args, const FakeRequest&, QJsonObject&)>;

void followLedger(FakeBackend& backend, const char* name, MoneyPatch patch) {
  // The handler is taken as it is now. One registered later under the same name replaces the
  // wrapper, and where there is none nothing is installed.
  FakeRpcHandler seeded = backend.rpc().handler(s(name));
  if (!seeded) return;
  // The wrapper holds a plain pointer, so the backend has to outlive every call of the handler.
  FakeBackend* b = &backend;
  backend.onRpc(s(name), [b, seeded, patch](const QJsonObject& args, const FakeRequest& r) {
    FakeReply reply = seeded(args, r);
    // Refusals, and answers that aren't a JSON object, pass through untouched.
    if (reply.status != 200) return reply;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (!doc.isObject()) return reply;
    QJsonObject answer = doc.object();
    patch(*b, args, r, answer);
    return FakeReply::json(answer);
  });
}

void patchTreasury(const FakeBackend& backend, const QJsonValue& team, QJsonObject& answer, const char* key) {
  // Only a figure that is already a number is replaced, so a treasury seeded as null or left out
  // stays that way.
  if (team.isString() && answer.value(s(key)).isDouble()) answer.insert(s(key), clubBalance(backend, team.toString()));
}

void installLedgerMoney(FakeBackend& backend) {
  followLedger(backend, "fn_club_finance",
               [](const FakeBackend& b, const QJsonObject&, const FakeRequest&, QJsonObject& a) {
                 const QString team = a.value(s("team_id")).toString();
                 // An answer without a team or without a numeric balance is left as seeded.
                 if (team.isEmpty() || !a.value(s("balance")).isDouble()) return;
                 qint64 in = 0, out = 0;
                 for (const QJsonValue& row : b.table(s("credit_ledger"))) {
                   const QJsonObject e = row.toObject();
                   if (e.value(s("account_kind")).toString() != u"club" || e.value(s("account_id")).toString() != team)
                     continue;
                   // Spending is added up as a positive figure: entries of 500 and -200 give 500
                   // in, 200 out and a balance of 300.
                   const qint64 amount = qint64(e.value(s("amount_credits")).toDouble());
                   (amount >= 0 ? in : out) += amount >= 0 ? amount : -amount;
                 }
                 a.insert(s("balance"), in - out);
                 if (a.contains(s("total_in"))) a.insert(s("total_in"), in);
                 if (a.contains(s("total_out"))) a.insert(s("total_out"), out);
                 // The flag is recomputed with the balance, or the two could contradict each
                 // other. A balance equal to the threshold isn't low.
                 if (a.value(s("low_balance_threshold")).isDouble())
                   a.insert(s("is_low"), double(in - out) < a.value(s("low_balance_threshold")).toDouble());
               });
  // The rider's pouch and pending dowry are his ledger's sums too: a
  // dissolved club's share-out lands there.
  followLedger(backend, "fn_my_home_summary",
               [](const FakeBackend& b, const QJsonObject&, const FakeRequest& r, QJsonObject& a) {
                 patchTreasury(b, a.value(s("team")).toObject().value(s("id")), a, "treasury");
                 const std::pair<const char*, const char*> accounts[] = {{"pouch", "rider_free_agent_pouch"},
                                                                         {"dowry", "rider_dowry"}};
                 for (const auto& [key, kind] : accounts) {
                   // The key's presence is enough here, so a pouch or dowry seeded as null becomes
                   // a number, unlike the treasury.
                   if (!a.contains(s(key))) continue;
                   qint64 sum = 0;
                   for (const QJsonValue& row : b.table(s("credit_ledger"))) {
                     const QJsonObject e = row.toObject();
                     // These accounts belong to the rider, so the entries are matched by the
                     // caller's id and by the kind of account.
                     if (e.value(s("account_kind")).toString() == QLatin1String(kind) &&
                         e.value(s("account_id")).toString() == r.userId)
                       sum += qint64(e.value(s("amount_credits")).toDouble());
                   }
                   a.insert(s(key), double(sum));
                 }
               });
  followLedger(backend, "fn_my_home_board",
               [](const FakeBackend& b, const QJsonObject&, const FakeRequest&, QJsonObject& a) {
                 patchTreasury(b, a.value(s("team_id")), a, "treasury");
               });
  // The quote installed above already takes its balance from the ledger; this matters for a
  // programmed quote. A caller who owns no club keeps the seeded figure.
  followLedger(backend, "quote_transfer_offer",
               [](const FakeBackend& b, const QJsonObject&, const FakeRequest& r, QJsonObject& a) {
                 if (const std::optional<QString> club = ownedClub(b, r.userId))
                   patchTreasury(b, QJsonValue(*club), a, "club_balance");
               });
  // A club's balance is the ledger's sum; other accounts answer as seeded.
  FakeRpcHandler seeded = backend.rpc().handler(s("credit_balance"));
  if (!seeded) return;
  FakeBackend* b = &backend;
  backend.onRpc(s("credit_balance"), [b, seeded](const QJsonObject& args, const FakeRequest& r) {
    if (args.value(s("p_account_kind")).toString() == u"club" && args.value(s("p_account_id")).isString())
      return FakeReply::json(clubBalance(*b, args.value(s("p_account_id")).toString()));
    return seeded(args, r);
  });
}

}  // namespace

// The market's own procedures are registered before the money wrappers, because a wrapper needs an
// existing handler to wrap.
void installFakeTransfers(FakeBackend& backend) {
  install(backend, "quote_transfer_offer",
          [&backend](const QJsonObject& args, const FakeRequest& r) { return quote(backend, args, r); });
  install(backend, "make_transfer_offer",
          [&backend](const QJsonObject& args, const FakeRequest& r) { return makeOffer(backend, args, r); });
  install(backend, "respond_to_offer",
          [&backend](const QJsonObject& args, const FakeRequest& r) { return respond(backend, args, r); });
  install(backend, "fn_transfer_hub", [&backend](const QJsonObject&, const FakeRequest& r) { return hub(backend, r); });
  installLedgerMoney(backend);
}

}  // namespace qor::test
