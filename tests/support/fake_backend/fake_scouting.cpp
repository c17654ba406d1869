/*
 * Answers "fn_scout_candidates" from the fake backend's tables. Installing it closes the market
 * table to clients and registers the procedure, which checks the signature, the caller and the
 * team in that order. It then joins each market row with its rider, roster, division, contract and
 * preference rows through small lookups that take the first match, and sorts and cuts the list.
 * Nothing is written, so a repeated call on the same tables gives the same list.
 */
#include "tests/support/fake_backend/fake_scouting.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

// Scans the table in order and returns a copy of the first match. A stored number reads as empty
// text here, so only text columns can serve as `key`.
std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const char* table, const char* key, const QString& value) {
  for (const QJsonValue& v : backend.table(s(table)))
    if (v.toObject().value(s(key)).toString() == value) return v.toObject();
  return std::nullopt;
}

// The team the rider rides for now: the active roster row's team.
std::optional<QString> clubOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (r.value(s("rider_id")).toString() == riderId && r.value(s("status")).toString() == u"active")
      return r.value(s("team_id")).toString();
  }
  return std::nullopt;
}

// Two steps, team to division to tier; a gap at either step gives null, and the tier keeps the
// JSON type it is stored with.
QJsonValue tierOf(const FakeBackend& backend, const QString& teamId) {
  const std::optional<QJsonObject> team = rowWhere(backend, "teams", "id", teamId);
  if (!team) return QJsonValue();
  const std::optional<QJsonObject> division =
      rowWhere(backend, "divisions", "id", team->value(s("division_id")).toString());
  return division ? division->value(s("tier")) : QJsonValue();
}

// The first active contract decides; null when the rider has none.
QJsonValue seasonsLeft(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(s("contracts"))) {
    const QJsonObject c = v.toObject();
    if (c.value(s("rider_id")).toString() == riderId && c.value(s("status")).toString() == u"active")
      return c.value(s("seasons_remaining"));
  }
  return QJsonValue();
}

FakeReply scoutCandidates(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refusal = fakeUnlessCalledWith(s("fn_scout_candidates"), args, {s("p_team_id"), s("p_specialty"), s("p_limit")}))
    return *refusal;
  if (request.userId.isEmpty())
    return FakeReply::restError(403, s("42501"), s("permission denied for function fn_scout_candidates"));
  const QString teamId = args.value(s("p_team_id")).toString();
  if (!rowWhere(backend, "teams", "id", teamId))
    return FakeReply::restError(400, s("P0001"), s("Team not found"));
  const QString specialty = args.value(s("p_specialty")).toString();
  // 25 applies when p_limit is no number, such as null. A given 0 stays 0 and returns an empty
  // list.
  const qint64 limit = qint64(args.value(s("p_limit")).toDouble(25));

  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(s("scout_market"))) {
    const QJsonObject market = v.toObject();
    const QString riderId = market.value(s("rider_id")).toString();
    const std::optional<QJsonObject> rider = rowWhere(backend, "riders", "id", riderId);
    // A market row without a rider row is dropped, as is a rider of another specialty.
    if (!rider || rider->value(s("specialty")).toString() != specialty) continue;
    const std::optional<QString> club = clubOf(backend, riderId);
    // A rider without an active roster row has no club and stays in the list.
    if (club && *club == teamId) continue;
    const std::optional<QJsonObject> prefs = rowWhere(backend, "rider_transfer_preferences", "rider_id", riderId);
    // A free agent's seasons left are null even if an active contract row exists.
    const bool free = rider->value(s("is_free_agent")).toBool();
    QJsonObject row{{"rider_id", riderId},
                    {"display_name", rider->value(s("display_name"))},
                    {"specialty", rider->value(s("specialty"))},
                    {"zrs", rider->value(s("zrs"))},
                    {"market_value", rider->value(s("market_value"))},
                    {"location", rider->value(s("location"))},
                    {"language", market.value(s("language"))},
                    {"is_free_agent", free},
                    {"current_club_id", club ? QJsonValue(*club) : QJsonValue()},
                    {"current_tier", club ? tierOf(backend, *club) : QJsonValue()},
                    {"contract_seasons_remaining", free ? QJsonValue() : seasonsLeft(backend, riderId)},
                    {"pool", market.value(s("pool"))},
                    {"transfer_status", prefs ? prefs->value(s("status")) : QJsonValue()},
                    {"ambition", prefs ? prefs->value(s("ambition")) : QJsonValue()},
                    {"preferred_commitment", prefs ? prefs->value(s("preferred_commitment")) : QJsonValue()}};
    // Copied only when the market row has the key, so a null fee and no fee key stay two different
    // answers.
    if (market.contains(s("est_fee"))) row.insert(s("est_fee"), market.value(s("est_fee")));
    rows.push_back(row);
  }
  // Riders with equal ZRS keep the market table's order, so lists compare the same from run to
  // run; a missing ZRS sorts as 0.
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(s("zrs")).toDouble() > b.value(s("zrs")).toDouble();
  });
  QJsonArray out;
  // Cut after sorting, so the limit drops the lowest ZRS and not the last rows of the table.
  for (const QJsonObject& row : rows) {
    if (out.size() >= limit) break;
    out.append(row);
  }
  return FakeReply::json(out);
}

}  // namespace

void installFakeScouting(FakeBackend& backend) {
  backend.rest().closeToClients(s("scout_market"));
  backend.installProcedure("fn_scout_candidates", &scoutCandidates);
}

}  // namespace qor::test
