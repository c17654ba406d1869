/*
 * Brings a stored mail up to date with the offer it speaks of. fakeLiveMailCase looks up the offer
 * named in the mail's facts; transferCase or renewalCase then rebuilds the facts from that offer's
 * row, works out what the mail's reader may do now and passes the result to setCase. The work is
 * done on a copy of the mail and nothing is written back to the backend, so one stored mail can
 * read differently once the offer's status changes or the clock passes its expiry.
 */
#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <QDateTime>
#include <QJsonArray>

#include <optional>
#include <tuple>

namespace qor::test {

namespace {

QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

std::optional<QJsonObject> rowById(const QJsonArray& rows, const QString& id) {
  for (const QJsonValue& v : rows)
    if (str(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// An unknown id gives an empty object, so a name or owner read from it is an empty string.
QJsonObject team(const FakeBackend& backend, const QString& id) {
  return rowById(backend.table(QStringLiteral("teams")), id).value_or(QJsonObject());
}

// The rider's display name; empty for a rider without a row.
QString displayNameOf(const FakeBackend& backend, const QString& id) {
  return str(rowById(backend.table(QStringLiteral("riders")), id).value_or(QJsonObject()), "display_name");
}

QString riderName(const FakeBackend& backend, const QString& id) {
  const QString name = displayNameOf(backend, id);
  return name.isEmpty() ? QStringLiteral("the rider") : name;
}

// Only a pending or countered offer can be live. One whose expiry cannot be read stays live, and
// the moment of expiry still counts: at exactly expires_at the offer is open.
bool live(const QString& status, const QString& expiresAt) {
  if (status != u"pending" && status != u"countered") return false;
  const QDateTime expires = QDateTime::fromString(expiresAt, Qt::ISODateWithMs);
  return !expires.isValid() || expires >= clock().nowDateTime();
}

// The case part of a mail as the backend derives it for its reader: whose
// turn it is, the actions the reader may take now, and the state line.
void setCase(QJsonObject& row, const QJsonArray& actions, bool yourTurn, const QString& waitingFor,
             const QString& expiresAt, bool open) {
  QJsonObject state{{"state", open ? (yourTurn ? "your_turn" : "waiting") : "closed"}};
  if (open) state.insert("expires_at", expiresAt);
  if (open && !yourTurn && !waitingFor.isEmpty()) state.insert("waiting_for", waitingFor);
  row.insert("state", state);
  row.insert("actions", actions);
  // has_action and action_hint go together: on the reader's turn the hint repeats the state line,
  // otherwise it is null.
  row.insert("has_action", open && yourTurn);
  row.insert("action_hint", open && yourTurn ? QJsonValue(state) : QJsonValue(QJsonValue::Null));
}

QJsonObject transferCase(const FakeBackend& backend, QJsonObject row, const QJsonObject& offer) {
  const QString reader = str(row, "rider_id");
  const QString status = str(offer, "status");
  const QString expires = str(offer, "expires_at");
  const bool open = live(status, expires);
  const bool countered = status == u"countered";
  const QJsonObject from = team(backend, str(offer, "from_club_id"));
  const bool isRider = str(offer, "rider_id") == reader;
  // An unknown club has an empty owner, which would equal an empty reader; the check on the reader
  // keeps that from counting as the club's side.
  const bool isClub = !reader.isEmpty() && str(from, "owner_id") == reader;
  const QString rider = riderName(backend, str(offer, "rider_id"));
  // Starts from the stored facts, so keys that are not set below, such as kind, survive.
  QJsonObject facts = row.value(QStringLiteral("facts")).toObject();
  facts.insert("status", status);
  facts.insert("live", open);
  facts.insert("rider_id", offer.value(QStringLiteral("rider_id")));
  facts.insert("rider_name", rider);
  facts.insert("from_club_name", from.value(QStringLiteral("name")));
  facts.insert("is_founding", offer.value(QStringLiteral("is_founding")).toBool());
  facts.insert("expires_at", expires);
  facts.insert("offer_id", offer.value(QStringLiteral("id")));
  // Who made the offer: the one who sent it, else the offering club's owner.
  const QString by = str(offer, "offered_by").isEmpty() ? str(from, "owner_id") : str(offer, "offered_by");
  if (!by.isEmpty()) {
    facts.insert("offered_by", by);
    const QString byName = displayNameOf(backend, by);
    if (!byName.isEmpty()) facts.insert("offered_by_name", byName);
  }
  // The terms that stand now: the rider's counter once there is one.
  const bool counterTerms =
      (countered || status == u"accepted") && offer.value(QStringLiteral("counter_fee")).isDouble();
  // With an offered_fee of 1500 and a counter_fee of 1800, fee is 1800 while the offer is
  // countered or accepted and 1500 in any other status; offered_fee stays 1500 throughout.
  facts.insert("fee",
               counterTerms ? offer.value(QStringLiteral("counter_fee")) : offer.value(QStringLiteral("offered_fee")));
  // A counter may name a fee and no seasons; the seasons then stay the club's.
  facts.insert("seasons", counterTerms && offer.value(QStringLiteral("counter_seasons")).isDouble()
                              ? offer.value(QStringLiteral("counter_seasons"))
                              : offer.value(QStringLiteral("seasons")));
  facts.insert("offered_seasons", offer.value(QStringLiteral("seasons")));
  facts.insert("offered_fee", offer.value(QStringLiteral("offered_fee")));
  facts.insert("free_agent", !offer.value(QStringLiteral("to_club_id")).isString());
  if (offer.value(QStringLiteral("to_club_id")).isString())
    facts.insert("to_club_name", team(backend, str(offer, "to_club_id")).value(QStringLiteral("name")));
  // Each further term: the counter's once there is one, and the club's as it was offered.
  const std::tuple<const char*, const char*, const char*, const char*> terms[] = {
      {"salary", "counter_salary", "salary", "offered_salary"},
      {"role", "counter_role", "functional_role", "offered_role"},
      {"leadership", "counter_leadership", "leadership_role", "offered_leadership"},
      {"release_clause", "counter_release_clause", "release_clause", "offered_release_clause"}};
  // Each entry holds the offer's column, its counter column, the fact for the term that stands and
  // the fact for the club's own term.
  for (const auto& [column, counterColumn, current, offered] : terms) {
    const QJsonValue club = offer.value(QLatin1String(column));
    const QJsonValue countered = offer.value(QLatin1String(counterColumn));
    // A term the club did not set is left out altogether, its counter included.
    if (club.isNull() || club.isUndefined()) continue;
    facts.insert(QLatin1String(offered), club);
    facts.insert(QLatin1String(current),
                 counterTerms && !countered.isNull() && !countered.isUndefined() ? countered : club);
    // The counter's value is shown whenever there is one, even in a status where the club's term
    // stands.
    if (!countered.isNull() && !countered.isUndefined()) facts.insert(QLatin1String(counterColumn), countered);
  }
  for (const char* key : {"message", "counter_message"})
    if (offer.value(QLatin1String(key)).isString()) facts.insert(QLatin1String(key), offer.value(QLatin1String(key)));
  row.insert("facts", facts);
  QJsonArray actions;
  bool yourTurn = false;
  QString waitingFor;
  // A pending offer is the rider's to answer and a countered one the club's. The rider is tested
  // first, so a reader who is both gets the rider's actions while the offer is pending.
  if (open && isRider && !countered) {
    actions = QJsonArray{"reject", "accept"};
    // The rider can counter only while counter_count is 0: at 1, or on a founding offer, reject
    // and accept are what remains.
    if (!offer.value(QStringLiteral("is_founding")).toBool() &&
        offer.value(QStringLiteral("counter_count")).toDouble() <= 0)
      actions = QJsonArray{"reject", "counter", "accept"};
    yourTurn = true;
  } else if (open && isClub && countered) {
    actions = QJsonArray{"reject", "withdraw", "accept_counter"};
    yourTurn = true;
  } else if (open && isClub) {
    actions = QJsonArray{"withdraw"};
    waitingFor = rider;
  } else if (open) {
    // Reached by the rider after countering and by a reader on neither side: no actions, just the
    // name of whoever has to answer.
    waitingFor = countered ? str(from, "name") : rider;
  }
  setCase(row, actions, yourTurn, waitingFor, expires, open);
  return row;
}

QJsonObject renewalCase(const FakeBackend& backend, QJsonObject row, const QJsonObject& offer) {
  const QString reader = str(row, "rider_id");
  const QString status = str(offer, "status");
  const QString expires = str(offer, "expires_at");
  // Narrower than live(), which also accepts countered: a renewal is open only while it is
  // pending.
  const bool open = status == u"pending" && live(status, expires);
  const QJsonObject club = team(backend, str(offer, "club_id"));
  const bool isRider = str(offer, "rider_id") == reader;
  const bool isClub = !reader.isEmpty() && str(club, "owner_id") == reader;
  const QString rider = riderName(backend, str(offer, "rider_id"));
  QJsonObject facts = row.value(QStringLiteral("facts")).toObject();
  facts.insert("status", status);
  facts.insert("live", open);
  facts.insert("club_id", offer.value(QStringLiteral("club_id")));
  facts.insert("club_name", club.value(QStringLiteral("name")));
  facts.insert("club_tag", club.value(QStringLiteral("tag")));
  facts.insert("rider_name", rider);
  facts.insert("seasons", offer.value(QStringLiteral("seasons")));
  facts.insert("cost", offer.value(QStringLiteral("signing_cost_proposed")));
  // The salary a renewal keeps is the contract's it extends.
  if (const auto contract = rowById(backend.table(QStringLiteral("contracts")), str(offer, "contract_id")))
    facts.insert("salary", contract->value(QStringLiteral("annual_salary_credits")));
  facts.insert("expires_at", expires);
  if (offer.value(QStringLiteral("message")).isString())
    facts.insert("message", offer.value(QStringLiteral("message")));
  row.insert("facts", facts);
  QJsonArray actions;
  bool yourTurn = false;
  if (open && isRider) {
    actions = QJsonArray{"decline", "accept"};
    yourTurn = true;
  } else if (open && isClub) {
    actions = QJsonArray{"withdraw"};
  }
  // The rider's name is passed in each case; setCase drops it when it is the reader's own turn or
  // the case is closed.
  setCase(row, actions, yourTurn, rider, expires, open);
  return row;
}

}  // namespace

// The row comes back unchanged when it has no offer_id, when its kind is neither of the two below,
// or when the offer has no row. A mail with fixed facts can therefore pass through here as it was
// stored.
QJsonObject fakeLiveMailCase(const FakeBackend& backend, const QJsonObject& row) {
  const QJsonObject facts = row.value(QStringLiteral("facts")).toObject();
  const QString kind = str(facts, "kind");
  const QString offerId = str(facts, "offer_id");
  if (offerId.isEmpty()) return row;
  if (kind == u"transfer_offer") {
    if (const auto offer = rowById(backend.table(QStringLiteral("transfer_offers")), offerId))
      return transferCase(backend, row, *offer);
  } else if (kind == u"renewal") {
    if (const auto offer = rowById(backend.table(QStringLiteral("renewal_offers")), offerId))
      return renewalCase(backend, row, *offer);
  }
  return row;
}

}  // namespace qor::test
