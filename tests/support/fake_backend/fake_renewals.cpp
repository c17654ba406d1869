/*
 * Plays the server side of contract renewals and of decisions on team applications, over tables
 * held by the fake backend. The procedures check the sign-in first, then read whole tables as JSON
 * arrays; those that change something edit a copy and store it with setTable. Quoting and offering
 * share one gate and one price formula, and answering moves an offer out of "pending" and, on
 * acceptance, lengthens its contract. Application updates come through a PATCH route instead,
 * which judges the caller before the general REST handler applies the change.
 */
#include "tests/support/fake_backend/fake_renewals.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace qor::test {

namespace {

const QString kOffers = QStringLiteral("renewal_offers");

// P0001 is the code PostgreSQL gives an exception raised in a procedure, so clients meet a broken
// business rule in the form a real procedure would send.
FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}

// The ownership refusals further down use the same 42501 with status 403, so the status is what
// separates a signed-out caller from one lacking the right.
FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// The first match wins and is returned as a copy: a caller that edits it must write it back at
// index `at`, which stays untouched when nothing matches.
std::optional<QJsonObject> rowById(const QJsonArray& rows, const QString& id, qsizetype* at = nullptr) {
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonObject row = rows[i].toObject();
    if (row.value(QStringLiteral("id")).toString() == id) {
      if (at) *at = i;
      return row;
    }
  }
  return std::nullopt;
}

// An unknown club has no owner, so the answer is false. An empty userId would equal a missing
// owner_id, so callers rule out signed-out requests beforehand.
bool ownsClub(const FakeBackend& backend, const QString& clubId, const QString& userId) {
  const std::optional<QJsonObject> team = rowById(backend.table(QStringLiteral("teams")), clubId);
  return team && team->value(QStringLiteral("owner_id")).toString() == userId;
}

// The fixed-width UTC form makes text order equal time order, which the sorting in offersForRider
// relies on.
QString nowText() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

FakeReply offersForRider(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  const QString rider = args.value(QStringLiteral("p_rider")).toString();
  QJsonArray out;
  // Asking about someone else gives an empty list and no error, the same answer as for a rider
  // without offers.
  if (rider != request.userId) return FakeReply::json(out);
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(kOffers)) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("rider_id")).toString() == rider &&
        row.value(QStringLiteral("status")).toString() == u"pending")
      rows.push_back(row);
  }
  // Times are compared as text, so every created_at needs the same format and zone. The stable
  // sort keeps offers with equal times in table order.
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("created_at")).toString() > b.value(QStringLiteral("created_at")).toString();
  });
  for (const QJsonObject& row : rows) out.append(row);
  return FakeReply::json(out);
}

// The gate for quote and makeOffer: a returned reply is the refusal to send on, while nullopt
// means `contract` has been filled. The order of the checks decides which error wins when several
// apply: sign-in, existence, ownership, then the season count.
std::optional<FakeReply> checkOwnedContract(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request,
                                            QJsonObject* contract) {
  if (request.userId.isEmpty()) return notSignedIn();
  const std::optional<QJsonObject> row =
      rowById(backend.table(QStringLiteral("contracts")), args.value(QStringLiteral("p_contract")).toString());
  if (!row) return refuse(QStringLiteral("Contract not found"));
  if (!ownsClub(backend, row->value(QStringLiteral("club_id")).toString(), request.userId))
    return FakeReply::restError(403, QStringLiteral("42501"),
                                QStringLiteral("Only the club owner can offer a renewal"));
  const double seasons = args.value(QStringLiteral("p_seasons")).toDouble();
  // A missing or non-numeric p_seasons reads as 0 and is refused by the range. The floor test
  // refuses fractions such as 2.5, so the callers' later casts to qint64 lose nothing.
  if (seasons < 1 || seasons > 4 || seasons != std::floor(seasons))
    return refuse(QStringLiteral("A renewal adds 1 to 4 seasons"));
  *contract = *row;
  return std::nullopt;
}

FakeReply quote(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  QJsonObject contract;
  if (auto refused = checkOwnedContract(backend, args, request, &contract)) return *refused;
  const double signing = contract.value(QStringLiteral("signing_cost_credits")).toDouble();
  const qint64 seasons = qint64(args.value(QStringLiteral("p_seasons")).toDouble());
  // The discounted price is rounded down per season, before multiplying: a signing cost of 1005
  // gives 904, so 3 seasons cost 2712, where rounding at the end would give 2713. makeOffer
  // repeats the formula, and the two must change together or an offer will differ from its quote.
  return FakeReply::json(QJsonObject{{QStringLiteral("cost"), double(qint64(std::floor(signing * 0.9)) * seasons)}});
}

FakeReply makeOffer(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  QJsonObject contract;
  if (auto refused = checkOwnedContract(backend, args, request, &contract)) return *refused;
  // One season left still qualifies and two do not; a missing seasons_remaining reads as 0 and
  // qualifies.
  if (contract.value(QStringLiteral("status")).toString() != u"active" ||
      contract.value(QStringLiteral("seasons_remaining")).toDouble() > 1)
    return refuse(QStringLiteral("This contract is not up for renewal"));
  QJsonArray offers = backend.table(kOffers);
  const QString contractId = contract.value(QStringLiteral("id")).toString();
  // Only a pending offer blocks a new one; declined, withdrawn and expired offers do not. The
  // stored status counts here, not expires_at, since the change to "expired" is made in respond.
  for (const QJsonValue& v : std::as_const(offers))
    if (v.toObject().value(QStringLiteral("contract_id")).toString() == contractId &&
        v.toObject().value(QStringLiteral("status")).toString() == u"pending")
      return refuse(QStringLiteral("A renewal offer for this contract is already open"));
  // The number comes from the table size: with 3 offers stored, 103 is padded to end in
  // 000000000103. Ids made this way stay distinct as long as no offers are removed.
  const QString id = QStringLiteral("79000000-0000-4000-8000-%1").arg(offers.size() + 100, 12, 10, QLatin1Char('0'));
  const double signing = contract.value(QStringLiteral("signing_cost_credits")).toDouble();
  const qint64 seasons = qint64(args.value(QStringLiteral("p_seasons")).toDouble());
  // The price is fixed in the row now, so a later change to the contract's signing cost does not
  // alter an open offer.
  offers.append(QJsonObject{
      {QStringLiteral("id"), id},
      {QStringLiteral("contract_id"), contractId},
      {QStringLiteral("club_id"), contract.value(QStringLiteral("club_id"))},
      {QStringLiteral("rider_id"), contract.value(QStringLiteral("rider_id"))},
      {QStringLiteral("seasons"), double(seasons)},
      {QStringLiteral("signing_cost_proposed"), double(qint64(std::floor(signing * 0.9)) * seasons)},
      {QStringLiteral("message"), args.value(QStringLiteral("p_message"))},
      // The terms a compose offer names (null when it left them to the league).
      {QStringLiteral("salary"),
       args.value(QStringLiteral("p_salary")).isDouble() ? args.value(QStringLiteral("p_salary")) : QJsonValue()},
      {QStringLiteral("role"),
       args.value(QStringLiteral("p_role")).isString() ? args.value(QStringLiteral("p_role")) : QJsonValue()},
      {QStringLiteral("leadership"), args.value(QStringLiteral("p_leadership")).isString()
                                         ? args.value(QStringLiteral("p_leadership"))
                                         : QJsonValue()},
      {QStringLiteral("release_clause"),
       args.value(QStringLiteral("p_clause")).isDouble() ? args.value(QStringLiteral("p_clause")) : QJsonValue()},
      {QStringLiteral("status"), QStringLiteral("pending")},
      {QStringLiteral("expires_at"), QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODateWithMs)},
      {QStringLiteral("created_at"), nowText()},
      {QStringLiteral("responded_at"), QJsonValue::Null},
  });
  backend.setTable(kOffers, offers);
  return FakeReply::json(id);
}

// Permission is checked before status, so an outsider gets 403 even for a closed offer. `at` stays
// valid up to the write-back because the local array is not reordered in between.
FakeReply respond(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray offers = backend.table(kOffers);
  qsizetype at = -1;
  std::optional<QJsonObject> offer = rowById(offers, args.value(QStringLiteral("p_offer")).toString(), &at);
  if (!offer) return refuse(QStringLiteral("Renewal offer not found"));
  const QString action = args.value(QStringLiteral("p_action")).toString();
  const bool isRider = offer->value(QStringLiteral("rider_id")).toString() == request.userId;
  const bool isOwner = ownsClub(backend, offer->value(QStringLiteral("club_id")).toString(), request.userId);
  if (action == u"accept" || action == u"decline") {
    if (!isRider)
      return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("Only the rider can answer"));
  } else if (action == u"withdraw") {
    if (!isOwner)
      return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("Only the club can withdraw"));
  } else {
    return refuse(QStringLiteral("Unknown action"));
  }
  const QString status = offer->value(QStringLiteral("status")).toString();
  // Repeating an answer is no error: it reports the stored status and writes nothing, so a second
  // accept cannot add the seasons twice.
  if (status != u"pending") return FakeReply::json(QJsonObject{{QStringLiteral("status"), status}});
  const std::optional<QDateTime> expires =
      QDateTime::fromString(offer->value(QStringLiteral("expires_at")).toString(), Qt::ISODateWithMs);
  QString next = action == u"accept"
                     ? QStringLiteral("accepted")
                     : (action == u"decline" ? QStringLiteral("declined") : QStringLiteral("withdrawn"));
  // Expiry overrides the requested action, even a withdrawal. A missing or unreadable expires_at
  // parses to an invalid date, and such an offer does not expire.
  if (expires && expires->isValid() && *expires < QDateTime::currentDateTimeUtc()) next = QStringLiteral("expired");
  offer->insert(QStringLiteral("status"), next);
  offer->insert(QStringLiteral("responded_at"), nowText());
  offers[at] = *offer;
  backend.setTable(kOffers, offers);
  // Testing `next` and not `action` keeps a late accept, now "expired", from extending the
  // contract. If the contract row is gone, the offer still stays accepted.
  if (next == u"accepted") {
    QJsonArray contracts = backend.table(QStringLiteral("contracts"));
    qsizetype c = -1;
    if (std::optional<QJsonObject> contract =
            rowById(contracts, offer->value(QStringLiteral("contract_id")).toString(), &c)) {
      // Remaining and total grow by the same amount: 2 seasons added to a contract with 1 of 3
      // left make it 3 of 5.
      const double seasons = offer->value(QStringLiteral("seasons")).toDouble();
      contract->insert(QStringLiteral("seasons_remaining"),
                       contract->value(QStringLiteral("seasons_remaining")).toDouble() + seasons);
      contract->insert(QStringLiteral("seasons_total"),
                       contract->value(QStringLiteral("seasons_total")).toDouble() + seasons);
      contract->insert(QStringLiteral("is_renewal"), true);
      contracts[c] = *contract;
      backend.setTable(QStringLiteral("contracts"), contracts);
    }
  }
  return FakeReply::json(
      QJsonObject{{QStringLiteral("status"), next}, {QStringLiteral("offer_id"), offer->value(QStringLiteral("id"))}});
}

// Roles count only when their scope_id is this team. The loop passes over other roles because a
// rider may hold several rows.
bool reviewsApplications(const FakeBackend& backend, const QString& teamId, const QString& userId) {
  if (ownsClub(backend, teamId, userId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject role = v.toObject();
    if (role.value(QStringLiteral("rider_id")).toString() != userId) continue;
    if (role.value(QStringLiteral("scope_id")).toString() != teamId) continue;
    const QString key = role.value(QStringLiteral("role")).toString();
    if (key == u"manager" || key == u"deputy_manager") return true;
  }
  return false;
}

// Row security of an update: which rows the caller may change this way.
std::optional<FakeReply> applicationPolicy(FakeBackend& backend, const FakeRequest& request) {
  const QString next = request.json().toObject().value(QStringLiteral("status")).toString();
  QString id = request.queryValue(u"id");
  // Only a filter of the form "eq.<id>" that names a stored row is judged; otherwise the policy
  // gives no reply of its own.
  if (!id.startsWith(u"eq.")) return std::nullopt;
  id = id.mid(3);
  const std::optional<QJsonObject> row = rowById(backend.table(QStringLiteral("team_applications")), id);
  if (!row) return std::nullopt;
  const QString rider = row->value(QStringLiteral("rider_id")).toString();
  const QString team = row->value(QStringLiteral("team_id")).toString();
  // Denied unless a branch grants it, so an update with another status, or none, changes no row.
  // Applicants cannot accept themselves unless they also review for that team.
  bool allowed = false;
  if (next == u"withdrawn")
    allowed = !request.userId.isEmpty() && rider == request.userId;
  else if (next == u"accepted" || next == u"rejected")
    allowed = !request.userId.isEmpty() && reviewsApplications(backend, team, request.userId);
  // Only a pending application is withdrawn or decided: a decided one changes no row.
  if (!allowed || row->value(QStringLiteral("status")).toString() != u"pending") return FakeReply::json(QJsonArray());
  FakeReply reply = backend.rest().handle(request, QStringLiteral("team_applications"));
  // An accepted application puts the rider on the team's roster of the roster season.
  const std::optional<QJsonObject> after = rowById(backend.table(QStringLiteral("team_applications")), id);
  if (next == u"accepted" && after && after->value(QStringLiteral("status")).toString() == u"accepted")
    addToRoster(backend, team, rider, QStringLiteral("rider"));
  return reply;
}

// The check runs once, at installation, so a handler must be registered before then to be spared.
void onlyNew(FakeBackend& backend, const QString& name, FakeRpcHandler handler) {
  if (!backend.rpc().has(name)) backend.onRpc(name, std::move(handler));
}

}  // namespace

void installFakeRenewals(FakeBackend& backend) {
  // The handlers outlive this call, so they capture a pointer, and the backend must exist for as
  // long as they can run.
  FakeBackend* b = &backend;
  onlyNew(backend, QStringLiteral("fn_renewal_offers_for_rider"),
          [b](const QJsonObject& args, const FakeRequest& request) { return offersForRider(*b, args, request); });
  onlyNew(backend, QStringLiteral("quote_renewal_offer"),
          [b](const QJsonObject& args, const FakeRequest& request) { return quote(*b, args, request); });
  onlyNew(backend, QStringLiteral("fn_make_renewal_offer"),
          [b](const QJsonObject& args, const FakeRequest& request) { return makeOffer(*b, args, request); });
  onlyNew(backend, QStringLiteral("fn_respond_to_renewal_offer"),
          [b](const QJsonObject& args, const FakeRequest& request) { return respond(*b, args, request); });
  installFakeApplicationPolicy(backend);
}

// Can be installed alone when a test needs no renewals. Unlike the procedures, the route is added
// without looking for an existing one.
void installFakeApplicationPolicy(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRoute("PATCH", QStringLiteral("/rest/v1/team_applications"),
                  [b](const FakeRequest& request) { return applicationPolicy(*b, request); });
}

}  // namespace qor::test
