/*
 * Runs the weekday race procedures over the fake's JSON tables, from saving an event and entering
 * its races to refunds and the split of the prize pool. A handler that changes something works on
 * its own copy of a table, makes all its checks, and only then writes back with setTable, so a
 * refusal leaves the tables as they were. Fees live as paired rows in credit_ledger, and a balance
 * is the sum of an account's rows. What is still allowed depends on a race's timestamps and on
 * clock().
 */
#include "tests/support/fake_backend/fake_weekday_races.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <array>

namespace qor::test {

namespace {

// A missing key, a null and a value that is not a string all read as an empty string, so callers
// test isEmpty() for each of these cases.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1String(key)).toString();
}

// Only 42501, the code for a caller without the right, becomes HTTP 403; the other codes, such as
// P0001 or 23505, answer 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// A missing or unreadable time gives an invalid QDateTime, which Qt orders before all valid ones.
// Callers therefore write !(start > now), which treats a race without a usable start as already
// started.
QDateTime timeOf(const QJsonObject& row, const char* key) {
  return QDateTime::fromString(text(row, key), Qt::ISODate);
}

QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QJsonObject> rowWhere(const QJsonArray& rows, const char* key, const QString& value) {
  for (const QJsonValue& v : rows)
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

// The role counts only when the same row has the league scope; an admin role of another scope
// gives no rights here.
bool isLeagueAdmin(FakeBackend& b, const QString& userId) {
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

std::optional<QString> ownedTeam(FakeBackend& b, const QString& userId) {
  // A team without an owner reads as an empty owner_id, which would match a caller who is not
  // signed in if this check were not made first.
  if (userId.isEmpty()) return std::nullopt;
  for (const QJsonValue& v : b.table(QStringLiteral("teams"))) {
    const QJsonObject t = v.toObject();
    if (text(t, "owner_id") == userId && t.value(QStringLiteral("dissolved_at")).isNull()) return text(t, "id");
  }
  return std::nullopt;
}

// No value means a free agent: contracts of any status other than active are passed over.
std::optional<QString> contractClub(FakeBackend& b, const QString& riderId) {
  for (const QJsonValue& v : b.table(QStringLiteral("contracts"))) {
    const QJsonObject c = v.toObject();
    if (text(c, "rider_id") == riderId && text(c, "status") == u"active") return text(c, "club_id");
  }
  return std::nullopt;
}

bool live(const QJsonObject& entry) {
  // Both tests are needed: a missing key reads as undefined, which isNull() does not count as
  // null. An entry that never had the column is as live as one holding null.
  return entry.value(QStringLiteral("cancelled_at")).isNull() || !entry.contains(QStringLiteral("cancelled_at"));
}

// A missing or null amount counts as 0, and JSON's doubles become whole credits so that sums stay
// exact integers.
qint64 credits(const QJsonObject& row, const char* key) {
  return qint64(row.value(QLatin1String(key)).toDouble(0));
}

// Who pays an entry's fee and takes its refund: the club it names, else
// the rider's free-agent pouch.
std::pair<QString, QString> payerOf(const QJsonObject& entry) {
  // The choice rests on the team_id stored in the entry, not on the rider's present contract, so a
  // refund goes back to the account that paid even after the rider has changed clubs.
  if (!text(entry, "team_id").isEmpty()) return {QStringLiteral("club"), text(entry, "team_id")};
  return {QStringLiteral("rider_free_agent_pouch"), text(entry, "rider_id")};
}

qint64 balanceOf(FakeBackend& b, const QString& kind, const QString& account) {
  qint64 sum = 0;
  for (const QJsonValue& v : b.table(QStringLiteral("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "account_kind") == kind && text(e, "account_id") == account) sum += credits(e, "amount_credits");
  }
  return sum;
}

// The fee moves between the payer and the race's prize pool: `sign` -1 pays
// it into the pool, +1 refunds it.
void bookFee(FakeBackend& b, const QJsonObject& entry, qint64 fee, int sign) {
  // A free entry leaves no ledger rows, neither when it is made nor when it is cancelled.
  if (fee <= 0) return;
  const auto [kind, account] = payerOf(entry);
  QJsonArray ledger = b.table(QStringLiteral("credit_ledger"));
  const QString ts = nowText();
  // Both rows take the entry's id as pair_id, and so do the two rows of a later refund, so an
  // entry that was paid and refunded has four rows under one id.
  const auto row = [&](const QString& k, const QString& a, qint64 amount) {
    ledger.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {"ts", ts},
                              {"amount_credits", double(amount)},
                              {"account_kind", k},
                              {"account_id", a},
                              {"reason", "race_entry"},
                              {"related_entity", entry.value(QStringLiteral("race_id"))},
                              {"pair_id", entry.value(QStringLiteral("id"))}});
  };
  // The two amounts cancel out, so the ledger's total does not change. A fee of 50 with sign -1
  // books -50 on the payer and +50 on the pool; sign +1 books the reverse.
  row(kind, account, sign * fee);
  row(QStringLiteral("prize_pool"), text(entry, "race_id"), -sign * fee);
  b.setTable(QStringLiteral("credit_ledger"), ledger);
}

FakeReply enterRace(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString raceId = args.value(QStringLiteral("p_race")).toString();
  const QString riderId = args.value(QStringLiteral("p_rider")).toString();
  const std::optional<QJsonObject> race = rowWhere(b.table(QStringLiteral("races")), "id", raceId);
  if (!race) return refuse(QStringLiteral("P0001"), QStringLiteral("race not found"));
  if (!race->value(QStringLiteral("cancelled_at")).isNull() || !race->value(QStringLiteral("prize_pool_settled_at")).isNull())
    return refuse(QStringLiteral("P0001"), QStringLiteral("This race is closed"));
  // A start equal to the present moment already counts as started.
  if (!(timeOf(*race, "scheduled_at") > clock().nowDateTime()))
    return refuse(QStringLiteral("P0001"), QStringLiteral("Entries are closed: the race has started"));
  const qint64 fee = credits(*race, "entry_fee_credits");
  const std::optional<QString> club = contractClub(b, riderId);
  std::optional<QString> payingClub;
  if (riderId == request.userId) {
    // A free agent, or a contracted rider in a free race, enters with no paying club, so team_id
    // stays null on the entry.
    if (club && fee != 0) {
      // Owners enter themselves on the club's account.
      if (ownedTeam(b, request.userId) != club)
        return refuse(QStringLiteral("42501"), QStringLiteral("Your manager enters you: your club pays the entry fee"));
      payingClub = club;
    }
  } else {
    const std::optional<QString> owned = ownedTeam(b, request.userId);
    // This also turns away an owner entering a free agent, because club is then empty while owned
    // is not. An owner's entry names the club even when the race is free.
    if (!owned || club != owned) return refuse(QStringLiteral("42501"), QStringLiteral("not your club's rider"));
    payingClub = owned;
  }
  QJsonArray entries = b.table(QStringLiteral("race_entries"));
  // One pass finds a duplicate and counts the field. Cancelled entries are skipped, so a rider who
  // withdrew may enter again and their place is free. A rider already in a full race hears
  // "Already entered", as the limit is checked after the loop.
  qint64 count = 0;
  for (const QJsonValue& v : entries) {
    const QJsonObject e = v.toObject();
    if (text(e, "race_id") != raceId || !live(e)) continue;
    if (text(e, "rider_id") == riderId) return refuse(QStringLiteral("23505"), QStringLiteral("Already entered"));
    ++count;
  }
  const QJsonValue max = race->value(QStringLiteral("max_riders"));
  // Without a numeric max_riders there is no limit. With a limit of 10, the tenth rider finds a
  // count of 9 and gets in; the eleventh finds 10 and is refused.
  if (max.isDouble() && count >= qint64(max.toDouble())) return refuse(QStringLiteral("P0001"), QStringLiteral("The race is full"));
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QJsonObject entry{{"id", id},
                          {"race_id", raceId},
                          {"rider_id", riderId},
                          {"team_id", payingClub ? QJsonValue(*payingClub) : QJsonValue()},
                          {"entered_at", nowText()},
                          {"cancelled_at", QJsonValue()},
                          {"paid_credits", double(fee)}};
  // The fee is paid as the entry is made: an account that cannot pay it enters nobody.
  const auto [kind, account] = payerOf(entry);
  // A balance equal to the fee is enough, and a free race skips the check, so an account at or
  // below zero can still enter it.
  if (fee > 0 && balanceOf(b, kind, account) < fee)
    return refuse(QStringLiteral("P0001"), QStringLiteral("insufficient funds for the entry fee"));
  // The entry is stored and its fee booked only after the last refusal, so there is no entry
  // without its payment.
  entries.append(entry);
  b.setTable(QStringLiteral("race_entries"), entries);
  bookFee(b, entry, fee, -1);
  return FakeReply::json(id);
}

FakeReply cancelEntry(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString entryId = args.value(QStringLiteral("p_entry")).toString();
  QJsonArray entries = b.table(QStringLiteral("race_entries"));
  for (qsizetype i = 0; i < entries.size(); ++i) {
    QJsonObject e = entries[i].toObject();
    if (text(e, "id") != entryId) continue;
    if (!live(e)) return refuse(QStringLiteral("P0001"), QStringLiteral("The entry is already cancelled"));
    const std::optional<QJsonObject> race = rowWhere(b.table(QStringLiteral("races")), "id", text(e, "race_id"));
    // The start is checked only if the race row is found; an entry whose race is gone can still be
    // withdrawn.
    if (race && !(timeOf(*race, "scheduled_at") > clock().nowDateTime()))
      return refuse(QStringLiteral("P0001"), QStringLiteral("The race has started"));
    const QString team = text(e, "team_id");
    // Whoever paid decides: a rider can't withdraw an entry their club paid for, only the club's
    // owner can. When the club's entry cost nothing, the rider may withdraw it too.
    const bool clubPaid = !team.isEmpty() && credits(e, "paid_credits") > 0;
    const bool mine = text(e, "rider_id") == request.userId && !clubPaid;
    const bool owner = !team.isEmpty() && ownedTeam(b, request.userId) == team;
    if (!mine && !owner) return refuse(QStringLiteral("42501"), QStringLiteral("not your entry"));
    e.insert(QStringLiteral("cancelled_at"), nowText());
    // The refund is the amount paid at entry, not the race's present fee, which an edit of the
    // event may have changed since.
    e.insert(QStringLiteral("refunded_credits"), e.value(QStringLiteral("paid_credits")));
    // toObject() gave a copy, so the changed entry has to be put back into the array before the
    // table is stored.
    entries[i] = e;
    b.setTable(QStringLiteral("race_entries"), entries);
    bookFee(b, e, credits(e, "paid_credits"), +1);
    return FakeReply::json(QJsonValue::Null);
  }
  return refuse(QStringLiteral("P0002"), QStringLiteral("entry not found"));
}

FakeReply entryCounts(FakeBackend& b, const QJsonObject& args) {
  QJsonArray out;
  const QJsonArray asked = args.value(QStringLiteral("p_races")).toArray();
  const QJsonArray entries = b.table(QStringLiteral("race_entries"));
  // The answer follows the order of the ids asked for, and a race without live entries, or an
  // unknown id, still gets a row with 0.
  for (const QJsonValue& id : asked) {
    qint64 n = 0;
    for (const QJsonValue& v : entries)
      if (text(v.toObject(), "race_id") == id.toString() && live(v.toObject())) ++n;
    out.append(QJsonObject{{"race_id", id}, {"entries", double(n)}});
  }
  return FakeReply::json(out);
}

FakeReply clubEntries(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const std::optional<QString> owned = ownedTeam(b, request.userId);
  QJsonArray out;
  // A caller who owns no club gets an empty list, not a refusal.
  if (!owned) return FakeReply::json(out);
  const QString raceId = args.value(QStringLiteral("p_race")).toString();
  const QJsonArray riders = b.table(QStringLiteral("riders"));
  for (const QJsonValue& v : b.table(QStringLiteral("race_entries"))) {
    const QJsonObject e = v.toObject();
    // The match is on the club stored in the entry, so a rider of the club who entered a free race
    // alone, with a null team_id, is not listed.
    if (text(e, "race_id") != raceId || !live(e) || text(e, "team_id") != *owned) continue;
    // An entry can outlast its rider's row; it stays in the list under a placeholder name so that
    // its fee still shows.
    const std::optional<QJsonObject> rider = rowWhere(riders, "id", text(e, "rider_id"));
    out.append(QJsonObject{{"entry_id", e.value("id")},
                           {"rider_id", e.value("rider_id")},
                           {"rider_name", rider ? rider->value("display_name") : QJsonValue("[deleted]")},
                           {"paid_credits", e.value("paid_credits")}});
  }
  return FakeReply::json(out);
}

FakeReply saveEvent(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!isLeagueAdmin(b, request.userId)) return refuse(QStringLiteral("42501"), QStringLiteral("league admins only"));
  const QString name = args.value(QStringLiteral("p_name")).toString().trimmed();
  const QJsonArray categories = args.value(QStringLiteral("p_categories")).toArray();
  if (name.isEmpty() || categories.isEmpty() || !args.value(QStringLiteral("p_scheduled_at")).isString())
    return refuse(QStringLiteral("22023"), QStringLiteral("name, start and categories are required"));
  const QDateTime start = QDateTime::fromString(args.value(QStringLiteral("p_scheduled_at")).toString(), Qt::ISODate);
  if (!(start > clock().nowDateTime())) return refuse(QStringLiteral("22023"), QStringLiteral("the start must be in the future"));
  // A string here means an edit of that event; anything else, null included, starts a new event
  // under a fresh id, which is also the answer.
  const QJsonValue groupArg = args.value(QStringLiteral("p_event_group"));
  const QString group = groupArg.isString() ? groupArg.toString() : QUuid::createUuid().toString(QUuid::WithoutBraces);
  QJsonArray races = b.table(QStringLiteral("races"));
  // An edit must name an event that has at least one race, or a mistyped id would create a new
  // event.
  if (groupArg.isString() && !rowWhere(races, "event_group", group))
    return refuse(QStringLiteral("P0002"), QStringLiteral("no such event"));
  // A started event keeps what it was raced as.
  if (const std::optional<QJsonObject> held = rowWhere(races, "event_group", group);
      groupArg.isString() && held && !(timeOf(*held, "scheduled_at") > clock().nowDateTime()))
    return refuse(QStringLiteral("P0001"), QStringLiteral("the event has started"));
  const QJsonObject route = args.value(QStringLiteral("p_route")).toObject();
  // The races table's checks, which hold whatever the editor let through.
  const auto check = [](const char* column) {
    // The code and wording are those of a PostgreSQL check violation, with the column's name
    // filled into the constraint's name.
    return refuse(QStringLiteral("23514"),
                  QStringLiteral("new row for relation \"races\" violates check constraint \"races_%1_check\"")
                      .arg(QLatin1String(column)));
  };
  // Both ends of the range are allowed, and a fee that is missing or null reads as 0 and passes.
  const double fee = args.value(QStringLiteral("p_entry_fee_credits")).toDouble();
  if (fee < 0 || fee > 100000) return check("entry_fee_credits");
  const QJsonValue maxRiders = args.value(QStringLiteral("p_max_riders"));
  // Only a number is tested, so null passes and stands for no limit, as enterRace reads it.
  if (maxRiders.isDouble() && maxRiders.toDouble() < 1) return check("max_riders");
  const QJsonValue laps = route.value(QStringLiteral("laps"));
  if (laps.isDouble() && laps.toDouble() < 1) return check("laps");
  for (const QJsonValue& c : categories) {
    QJsonObject row;
    // An event has one race a category, found by group and category together; -1 means there is
    // none yet. The search covers rows appended earlier in this loop, so a category listed twice
    // updates its first row instead of adding another.
    qsizetype at = -1;
    for (qsizetype i = 0; i < races.size(); ++i)
      if (text(races[i].toObject(), "event_group") == group && text(races[i].toObject(), "zp_category") == c.toString())
        at = i;
    // Starting from the existing row keeps its id, to which entries and results refer, and the
    // columns this procedure does not set.
    if (at >= 0) row = races[at].toObject();
    else row.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    row.insert(QStringLiteral("name"), QString(name + QStringLiteral(" \u2014 Cat ") + c.toString()));
    row.insert(QStringLiteral("tier"), QStringLiteral("weekday_open"));
    // The start is stored in UTC whatever offset the caller sent: 19:00+02:00 becomes 17:00Z.
    row.insert(QStringLiteral("scheduled_at"), start.toUTC().toString(Qt::ISODate));
    row.insert(QStringLiteral("event_group"), group);
    row.insert(QStringLiteral("zp_category"), c);
    row.insert(QStringLiteral("zp_event_id"), args.value(QStringLiteral("p_zp_event_id")));
    row.insert(QStringLiteral("entry_fee_credits"), args.value(QStringLiteral("p_entry_fee_credits")));
    row.insert(QStringLiteral("max_riders"), args.value(QStringLiteral("p_max_riders")));
    row.insert(QStringLiteral("min_division_tier"), args.value(QStringLiteral("p_min_division_tier")));
    // The pool is set to 0 only on a row that lacks it, so editing an event does not wipe a pool
    // that is already there.
    if (!row.contains(QStringLiteral("prize_pool_credits"))) row.insert(QStringLiteral("prize_pool_credits"), 0);
    // Each key of p_route becomes a column of the race. When no route object is sent the loop does
    // nothing, and an edited race keeps its old route.
    for (auto it = route.begin(); it != route.end(); ++it) row.insert(it.key(), it.value());
    if (at >= 0) races[at] = row;
    else races.append(row);
  }
  b.setTable(QStringLiteral("races"), races);
  return FakeReply::json(group);
}

FakeReply cancelRace(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!isLeagueAdmin(b, request.userId)) return refuse(QStringLiteral("42501"), QStringLiteral("league admins only"));
  const QString raceId = args.value(QStringLiteral("p_race")).toString();
  QJsonArray races = b.table(QStringLiteral("races"));
  for (qsizetype i = 0; i < races.size(); ++i) {
    QJsonObject race = races[i].toObject();
    if (text(race, "id") != raceId) continue;
    // Cancelling again answers 0 refunds and changes nothing, so a repeated call can't pay the
    // fees back twice. The contains() test lets a race without the column count as not cancelled.
    if (!race.value(QStringLiteral("cancelled_at")).isNull() && race.contains(QStringLiteral("cancelled_at")))
      return FakeReply::json(0);
    // Once the pool has been shared out, the fees in it can no longer be refunded.
    if (!race.value(QStringLiteral("prize_pool_settled_at")).isNull() && race.contains(QStringLiteral("prize_pool_settled_at")))
      return refuse(QStringLiteral("P0001"), QStringLiteral("the race is settled"));
    race.insert(QStringLiteral("cancelled_at"), nowText());
    race.insert(QStringLiteral("cancel_reason"), args.value(QStringLiteral("p_reason")));
    races[i] = race;
    b.setTable(QStringLiteral("races"), races);
    QJsonArray entries = b.table(QStringLiteral("race_entries"));
    QList<QJsonObject> refunded;
    qint64 refunds = 0;
    for (qsizetype j = 0; j < entries.size(); ++j) {
      QJsonObject e = entries[j].toObject();
      // Entries withdrawn earlier have had their refund and must not be refunded again.
      if (text(e, "race_id") != raceId || !live(e)) continue;
      e.insert(QStringLiteral("cancelled_at"), nowText());
      // Free entries are cancelled too but don't count in the answer: with five live entries of
      // which three were paid, it is 3.
      if (credits(e, "paid_credits") > 0) {
        e.insert(QStringLiteral("refunded_credits"), e.value(QStringLiteral("paid_credits")));
        refunded.append(e);
        ++refunds;
      }
      entries[j] = e;
    }
    b.setTable(QStringLiteral("race_entries"), entries);
    // Refunds are booked from the collected copies after the entries are stored; each goes to the
    // payer its own entry names.
    for (const QJsonObject& e : std::as_const(refunded)) bookFee(b, e, credits(e, "refunded_credits"), +1);
    return FakeReply::json(double(refunds));
  }
  return refuse(QStringLiteral("P0002"), QStringLiteral("race not found"));
}

FakeReply settle(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!isLeagueAdmin(b, request.userId)) return refuse(QStringLiteral("42501"), QStringLiteral("league admins only"));
  // Weights by finishing place, first to twentieth. The full list adds up to 10000, but a share is
  // taken from the sum of the places actually filled, so a smaller field still divides the whole
  // pool.
  static constexpr std::array<qint64, 20> scale{2500, 1800, 1300, 900, 700, 400, 400, 400, 400, 400,
                                                80,   80,   80,   80,  80,  80,  80,  80,  80,  80};
  const QString raceId = args.value(QStringLiteral("p_race")).toString();
  QJsonArray races = b.table(QStringLiteral("races"));
  for (qsizetype i = 0; i < races.size(); ++i) {
    QJsonObject race = races[i].toObject();
    if (text(race, "id") != raceId) continue;
    const qint64 pool = credits(race, "prize_pool_credits");
    // This comes first, so a second call answers already_settled and leaves the payouts as they
    // are.
    if (!race.value(QStringLiteral("prize_pool_settled_at")).isNull() && race.contains(QStringLiteral("prize_pool_settled_at")))
      return FakeReply::json(QJsonObject{{"status", "already_settled"}, {"pool", double(pool)}, {"burned", 0}});
    if (!race.value(QStringLiteral("cancelled_at")).isNull() && race.contains(QStringLiteral("cancelled_at")))
      return refuse(QStringLiteral("P0001"), QStringLiteral("the race was cancelled"));
    // The pool is paid once the results can no longer be corrected.
    if (race.value(QStringLiteral("results_recorded_at")).isNull() || !race.contains(QStringLiteral("results_recorded_at")))
      return refuse(QStringLiteral("P0001"), QStringLiteral("no results recorded yet"));
    // A full day must have passed since the scheduled start; at exactly 24 hours the pool can be
    // settled.
    if (clock().nowDateTime() < timeOf(race, "scheduled_at").addSecs(86400))
      return refuse(QStringLiteral("P0001"), QStringLiteral("results can still be corrected"));
    QJsonArray results = b.table(QStringLiteral("race_results"));
    // Indexes into results are sorted, not copies of the rows, so each share can be written back
    // to its own row and the table keeps its order.
    QList<qsizetype> placed;
    for (qsizetype j = 0; j < results.size(); ++j)
      if (text(results[j].toObject(), "race_id") == raceId) placed.append(j);
    std::sort(placed.begin(), placed.end(), [&](qsizetype x, qsizetype y) {
      return results[x].toObject().value("finish_position").toDouble() < results[y].toObject().value("finish_position").toDouble();
    });
    // Finishers after the twentieth are left out of both the sum and the payout, and their rows
    // are not touched.
    const qsizetype n = std::min<qsizetype>(placed.size(), 20);
    qint64 sum = 0;
    for (qsizetype k = 0; k < n; ++k) sum += scale[k];
    qint64 paid = 0;
    qint64 burned = 0;
    for (qsizetype k = 0; k < n; ++k) {
      QJsonObject r = results[placed[k]].toObject();
      // This equals scale * pool / sum rounded down, but splitting the pool into quotient and
      // remainder keeps the products small enough not to overflow. With three finishers the sum is
      // 5600; for a pool of 12000 the winner gets 2500 * 2 + 2500 * 800 / 5600 = 5357.
      const qint64 share = sum > 0 ? scale[k] * (pool / sum) + scale[k] * (pool % sum) / sum : 0;
      r.insert(QStringLiteral("prize_payout_credits"), double(share));
      results[placed[k]] = r;
      paid += share;
      // A result whose rider_id is null keeps its place and its share, so the others get no more,
      // but that share is counted as burned.
      if (r.value(QStringLiteral("rider_id")).isNull()) burned += share;
    }
    b.setTable(QStringLiteral("race_results"), results);
    // What rounding leaves over is burned too. A pool of 1000 among three pays 446, 321 and 232,
    // which is 999, so 1 is burned; with no finishers the whole pool is.
    burned += pool - paid;
    // This timestamp is what makes a later call answer already_settled and stops cancelRace from
    // refunding the fees.
    race.insert(QStringLiteral("prize_pool_settled_at"), nowText());
    races[i] = race;
    b.setTable(QStringLiteral("races"), races);
    return FakeReply::json(QJsonObject{{"status", "settled"}, {"pool", double(pool)}, {"burned", double(burned)}});
  }
  return refuse(QStringLiteral("P0002"), QStringLiteral("race not found"));
}

}  // namespace

void installFakeWeekdayRaces(FakeBackend& backend) {
  const auto install = [&backend](const char* name, FakeRpcHandler handler) {
    // A handler that is already registered wins, so a test that wants its own answer must register
    // it before this installer runs.
    if (!backend.rpc().has(QLatin1String(name))) backend.onRpc(QLatin1String(name), std::move(handler));
  };
  // The handlers outlive this call, so they hold a copy of the pointer; the backend itself must
  // still exist whenever one of them runs.
  FakeBackend* b = &backend;
  install("enter_race", [b](const QJsonObject& a, const FakeRequest& r) { return enterRace(*b, a, r); });
  install("cancel_race_entry", [b](const QJsonObject& a, const FakeRequest& r) { return cancelEntry(*b, a, r); });
  install("fn_race_entry_counts", [b](const QJsonObject& a, const FakeRequest&) { return entryCounts(*b, a); });
  install("fn_my_club_race_entries", [b](const QJsonObject& a, const FakeRequest& r) { return clubEntries(*b, a, r); });
  install("fn_admin_save_weekday_event", [b](const QJsonObject& a, const FakeRequest& r) { return saveEvent(*b, a, r); });
  install("fn_admin_cancel_race", [b](const QJsonObject& a, const FakeRequest& r) { return cancelRace(*b, a, r); });
  install("settle_race_prize_pool", [b](const QJsonObject& a, const FakeRequest& r) { return settle(*b, a, r); });
}

}  // namespace qor::test
