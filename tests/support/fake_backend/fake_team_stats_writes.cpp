/*
 * Answers the write calls of a fake team stats backend from tables held as JSON arrays, and guards
 * the watchlist's rows. A procedure first checks its argument names, then the sign-in and the
 * caller's rights, then the values, and writes only after all of these pass, so a refused call
 * leaves the tables as they were. Squads, places, ticks and settings go through upsert, while
 * moves and memberships are read as whole arrays, changed and set back. A squad move takes two
 * calls: proposeMove stores a pending row, and respondMove changes the squads once the riders it
 * needs have agreed.
 */
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_rpc.h"
#include "tests/support/fake_backend/fake_team_stats_club.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace qor::test::team_stats {

namespace {

using Args = QJsonObject;

// Compared with sizeOf, which counts riders on loan as well as the squad's own. The refusal texts
// in proposeMove and respondMove spell out the 10, so a change here must be made there too.
constexpr int kRosterLimit = 10;  // a WTRL team's roster

// A missing key, a null or a value that is not a string all give an empty string. Callers that
// must tell null from empty, such as the p_squad test in saveSquad, read the JSON value itself.
QString arg(const Args& args, const char* key) {
  return args.value(QLatin1String(key)).toString();
}

// Code 22023 is for a value out of range or of the wrong form. The other refusals here use 42501
// for missing rights, P0002 for a row that is not found and P0001 for a state that does not allow
// the call.
FakeReply invalid(const char* message) {
  return refuse(QStringLiteral("22023"), QLatin1String(message));
}

FakeReply notAllowed(const char* message) {
  return refuse(QStringLiteral("42501"), QLatin1String(message));
}

// Membership is tested first, so someone outside the team gets that refusal and not the one about
// managers. Staff who are neither owner nor manager, such as a coach, stop at the second test.
std::optional<FakeReply> unlessManager(const Caller& caller) {
  if (auto refused = unlessMember(caller)) return refused;
  if (!caller.manage) return notAllowed("only the team's owner and managers manage squads");
  return std::nullopt;
}

// The squad's row after the caller's refusals.
std::optional<FakeReply> squadOfCaller(const FakeBackend& backend, const Caller& caller, const QString& squadId,
                                       QJsonObject& squad) {
  // `squad` is filled only when nothing is returned. squadRefusal has to come before the
  // dereference below, as squadRow gives no value for an unknown squad.
  if (auto refused = unlessMember(caller)) return refused;
  if (auto refused = squadRefusal(backend, caller, squadId)) return refused;
  squad = *squadRow(backend, squadId);
  return std::nullopt;
}

// The race of the caller's team that the staff and its squad's captain write
// for, after the caller's refusals; `what` ends the refusal "only the team's
// staff and squad captains ...".
std::optional<FakeReply> captainsRace(const FakeBackend& backend, const FakeRequest& request, const QString& eventId,
                                      const char* what, Caller& c, std::optional<BoardRace>& race) {
  // `c` and `race` are results for the caller to use, and both are complete only when nothing is
  // returned. The team is the caller's own, because these calls name an event and no team.
  if (request.userId.isEmpty()) return notSignedIn();
  c = callerFor(backend, request.userId);
  if (auto refused = unlessMember(c)) return refused;
  race = raceOfTeam(backend, c.teamId, eventId);
  if (!race) return refuse(QStringLiteral("P0002"), QStringLiteral("no such race"));
  // Three kinds of caller pass: the team's staff, the team's captain or vice-captain, and the
  // rider named as captain_id of the squad that rides this race. The last one is why the race must
  // be found before the rights can be judged.
  if (!c.staff && !c.captain && text(race->squad, "captain_id") != c.userId)
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff and squad captains ") + QLatin1String(what));
  return std::nullopt;
}

// Serves new and changed squads alike: a fresh id matches no row and is appended, a known id
// rewrites its row. Callers pass the full row, read beforehand, and not just the changed fields.
void storeSquad(FakeBackend& backend, const QJsonObject& squad) {
  const QString id = text(squad, "id");
  upsert(backend, QStringLiteral("team_squads"), squad, [&](const QJsonObject& row) { return text(row, "id") == id; });
}

// The competition fields a squad row takes from a "p_fields" object; a refusal when one is out of range.
std::optional<FakeReply> takeFields(QJsonObject& squad, const QJsonObject& fields) {
  // Only fields that are present are touched, so a partial save keeps the rest. A null gender
  // falls to -1 and is refused, whereas null is accepted for the category, division and league
  // code and is stored as null.
  if (fields.contains(u"gender")) {
    const int gender = fields.value(u"gender").toInt(-1);
    if (gender != 0 && gender != 2) return invalid("the gender code is 0 or 2");
    squad.insert(QStringLiteral("gender"), gender);
  }
  if (fields.contains(u"category")) {
    const QJsonValue category = fields.value(u"category");
    if (!category.isNull() && !QStringList{"A", "B", "C", "D"}.contains(category.toString()))
      return invalid("the category is A, B, C or D");
    squad.insert(QStringLiteral("category"), category);
  }
  if (fields.contains(u"division_no")) {
    const QJsonValue division = fields.value(u"division_no");
    // toInt gives 0 for a number that is not whole, so 2.5 is refused just as 0 and 100 are, while
    // 1 and 99 pass.
    if (!division.isNull() && (!division.isDouble() || division.toInt() < 1 || division.toInt() > 99))
      return invalid("the division is 1 to 99");
    squad.insert(QStringLiteral("division_no"), division);
  }
  if (fields.contains(u"league_code")) {
    const QJsonValue code = fields.value(u"league_code");
    if (!code.isNull() && !code.isDouble()) return invalid("the league code is a number");
    squad.insert(QStringLiteral("league_code"), code);
  }
  if (fields.contains(u"is_dev")) squad.insert(QStringLiteral("is_dev"), fields.value(u"is_dev").toBool(false));
  // A refusal can come after earlier fields were already put into `squad`. That does no harm as
  // long as callers work on their own copy and store it only when nothing is returned.
  return std::nullopt;
}

FakeReply saveSquad(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_team_squad"), args,
                                      {QStringLiteral("p_team"), QStringLiteral("p_squad"), QStringLiteral("p_fields")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  // The manager check is made for the team in p_team, and squadOfCaller then checks the squad
  // against that same team. An empty p_team means the caller's own team.
  const Caller c = callerFor(backend, request.userId, arg(args, "p_team"));
  if (auto refused = unlessManager(c)) return *refused;
  const QJsonObject fields = args.value(u"p_fields").toObject();
  QJsonObject squad;
  // A null p_squad asks for a new squad. Any other value must name a squad of this team, so an
  // unknown id is refused and does not create one.
  if (args.value(u"p_squad").isNull()) {
    // Defaults for a new squad: gender 2, not a dev squad, no link. takeFields runs later and can
    // replace the first two, but the id, team and creation time are not taken from the caller's
    // fields.
    squad = {{QStringLiteral("id"), newId()},           {QStringLiteral("team_id"), c.teamId},
             {QStringLiteral("gender"), 2},             {QStringLiteral("is_dev"), false},
             {QStringLiteral("link_status"), QStringLiteral("none")}, {QStringLiteral("created_at"), nowText()},
             {QStringLiteral("archived_at"), QJsonValue()}};
  } else if (auto refused = squadOfCaller(backend, c, arg(args, "p_squad"), squad)) {
    return *refused;
  }
  // The stored text is the fallback when the field is absent or not a string, so an edit of the
  // category alone keeps the name. A new squad has no stored name and therefore has to be given
  // one. Lengths are measured after trimming.
  const QString name = fields.value(u"name").toString(text(squad, "name")).trimmed();
  const QString shortName = fields.value(u"short").toString(text(squad, "short")).trimmed();
  if (name.isEmpty() || name.size() > 60) return invalid("the name is 1 to 60 characters");
  if (shortName.size() > 20) return invalid("the short label is at most 20 characters");
  squad.insert(QStringLiteral("name"), name);
  squad.insert(QStringLiteral("short"), shortName);
  if (auto bad = takeFields(squad, fields)) return *bad;
  storeSquad(backend, squad);
  // Answers the id, which is how the caller learns the one made for a new squad.
  return FakeReply::json(squad.value(u"id"));
}

FakeReply archiveSquad(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_archive_team_squad"), args, {QStringLiteral("p_squad")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const Caller c = callerFor(backend, request.userId);
  QJsonObject squad;
  // The squad is looked up before the manager check, so a member who is no manager gets P0002 for
  // an unknown squad and 42501 for one of their own team's.
  if (auto refused = squadOfCaller(backend, c, arg(args, "p_squad"), squad)) return *refused;
  if (!c.manage) return notAllowed("only the team's owner and managers manage squads");
  // The squad's row stays in the table with its archive time, so rows that refer to its id still
  // find it. Only the membership rows are removed.
  squad.insert(QStringLiteral("archived_at"), nowText());
  storeSquad(backend, squad);
  // Its riders are on no squad now.
  QJsonArray members;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_squad_members")))
    if (text(v.toObject(), "squad_id") != text(squad, "id")) members.append(v);
  backend.setTable(QStringLiteral("team_squad_members"), members);
  return FakeReply::json(QJsonValue::Null);
}

// An https address on WTRL's own site (or its www subdomain).
bool wtrlAddress(const QString& url) {
  // Strict parsing rejects malformed text that the default mode would repair. The host must equal
  // one of the two names in full, so a longer name that merely contains wtrl.racing fails, as does
  // an address with a user name in front of the host.
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  const QString host = parsed.host().toLower();
  return parsed.isValid() && parsed.scheme() == u"https" && parsed.userInfo().isEmpty() &&
         (host == u"wtrl.racing" || host == u"www.wtrl.racing");
}

FakeReply linkWtrl(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_link_wtrl_team"), args,
                                      {QStringLiteral("p_squad"), QStringLiteral("p_url"), QStringLiteral("p_fields"),
                                       QStringLiteral("p_i_am_captain")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const Caller c = callerFor(backend, request.userId);
  QJsonObject squad;
  if (auto refused = squadOfCaller(backend, c, arg(args, "p_squad"), squad)) return *refused;
  // Wider than saveSquad: the team's captain or vice-captain and this squad's own captain may link
  // too, which needs the squad's row to be loaded first.
  if (!c.manage && !c.captain && text(squad, "captain_id") != c.userId)
    return notAllowed("only the team's managers and squad captains link WTRL teams");
  const QJsonValue url = args.value(u"p_url");
  // A null, empty or blank address removes the link. It skips the address check, but p_fields is
  // still applied below.
  const bool unlink = url.isNull() || url.toString().trimmed().isEmpty();
  if (!unlink && !wtrlAddress(url.toString())) return invalid("the WTRL link is an https address on wtrl.racing");
  const QJsonObject fields = args.value(u"p_fields").toObject();
  if (auto bad = takeFields(squad, fields)) return *bad;
  if (fields.contains(u"wtrl_team_id")) squad.insert(QStringLiteral("wtrl_team_id"), fields.value(u"wtrl_team_id"));
  // The old address must be read before the next line overwrites it, since keepsVerified compares
  // the two. The old link_status is likewise read before it is replaced.
  const QJsonValue storedUrl = squad.value(u"wtrl_url");
  squad.insert(QStringLiteral("wtrl_url"), unlink ? QJsonValue() : QJsonValue(url.toString().trimmed()));
  const bool captain = args.value(u"p_i_am_captain").toBool(false);
  // A verified link saved again unchanged, its captain check kept, stays verified.
  const bool keepsVerified = !unlink && captain && text(squad, "link_status") == u"verified" &&
                             storedUrl.toString().trimmed() == url.toString().trimmed();
  // For a verified squad: the same address with p_i_am_captain true stays "verified", the same
  // address without it becomes "typed", and a new address with it becomes "captain_confirmed". The
  // call never raises an unverified link to "verified".
  squad.insert(QStringLiteral("link_status"), unlink          ? QStringLiteral("none")
                                              : keepsVerified ? QStringLiteral("verified")
                                              : captain       ? QStringLiteral("captain_confirmed")
                                                              : QStringLiteral("typed"));
  storeSquad(backend, squad);
  // Answers the squad in its answer form, built from the row just stored, so the caller sees the
  // new link_status at once.
  return FakeReply::json(squadJson(backend, squad));
}

FakeReply setDivisionPlace(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_zrl_division_place"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_place"), QStringLiteral("p_of"),
                                       QStringLiteral("p_points")}))
    return *bad;
  const QString eventId = arg(args, "p_event");
  Caller c;
  std::optional<BoardRace> race;
  if (auto refused = captainsRace(backend, request, eventId, "type places", c, race)) return *refused;
  // A place can only be typed once the race has started. This comes after the rights check, so
  // others are told of their missing rights first.
  if (!raceStarted(race->race)) return refuse(QStringLiteral("P0001"), QStringLiteral("the race has not started"));
  const QJsonValue place = args.value(u"p_place"), of = args.value(u"p_of"), points = args.value(u"p_points");
  // The number of teams may be null when it is not known, and then the place has no upper limit.
  // Place 3 of 12 and 3 of null pass; 3 of 2 is refused. A place that is not whole, such as 2.5,
  // becomes 0 through toInt and is refused.
  if (!place.isDouble() || place.toInt() < 1 || (of.isDouble() && of.toInt() < place.toInt()) ||
      (!of.isNull() && !of.isDouble()))
    return invalid("the place is 1 to the number of teams");
  if (!points.isNull() && (!points.isDouble() || points.toDouble() < 0)) return invalid("points are 0 or more");
  const QString squadId = text(race->squad, "id");
  // One row per event and squad: typing the place again rewrites it, along with who entered it and
  // when.
  upsert(backend, QStringLiteral("zrl_division_places"),
         QJsonObject{{QStringLiteral("event_id"), eventId}, {QStringLiteral("squad_id"), squadId},
                     {QStringLiteral("place"), place.toInt()}, {QStringLiteral("of"), of},
                     {QStringLiteral("points"), points}, {QStringLiteral("entered_by"), c.userId},
                     {QStringLiteral("entered_at"), nowText()}},
         [&](const QJsonObject& row) { return text(row, "event_id") == eventId && text(row, "squad_id") == squadId; });
  return FakeReply::json(QJsonValue::Null);
}

FakeReply setSignupTicks(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_zrl_signup_ticks"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_ticks")}))
    return *bad;
  const QString eventId = arg(args, "p_event");
  Caller c;
  std::optional<BoardRace> race;
  if (auto refused = captainsRace(backend, request, eventId, "tick sign-ups", c, race)) return *refused;
  const QJsonObject ticks = args.value(u"p_ticks").toObject();
  // The allowed riders are those on this race's own roster, not the whole squad or team.
  QStringList roster;
  for (const QJsonValue& v : race->race.value(u"riders").toArray()) roster << text(v.toObject(), "rider_id");
  // All ticks are checked before the first is written. With one valid rider and one off the
  // roster, the call is refused and neither tick is stored.
  for (auto it = ticks.begin(); it != ticks.end(); ++it) {
    if (!roster.contains(it.key())) return invalid("rider not on this race's roster");
    if (!it.value().isBool()) return invalid("a tick is true or false");
  }
  for (auto it = ticks.begin(); it != ticks.end(); ++it) {
    const QString rider = it.key();
    // Keyed by event and rider, so unticking stores false in the same row and does not delete it.
    // Riders who are not named in p_ticks keep their earlier tick.
    upsert(backend, QStringLiteral("zrl_signup_ticks"),
           QJsonObject{{QStringLiteral("event_id"), eventId}, {QStringLiteral("rider_id"), rider},
                       {QStringLiteral("signed_up"), it.value()}},
           [&](const QJsonObject& row) { return text(row, "event_id") == eventId && text(row, "rider_id") == rider; });
  }
  return FakeReply::json(QJsonValue::Null);
}

// ---- the season settings (league admins) ----

std::optional<FakeReply> unlessAdmin(const FakeBackend& backend, const FakeRequest& request, const Args& args) {
  // Shared by the three settings procedures. The sign-in is tested before the admin flag, so a
  // caller without a user id is told to sign in. The season only has to be non-blank here; the
  // procedures trim it again before they store it.
  if (request.userId.isEmpty()) return notSignedIn();
  if (!callerFor(backend, request.userId).admin) return notAllowed("only league admins change the ZRL settings");
  if (arg(args, "p_season").trimmed().isEmpty()) return invalid("name the ZRL season");
  return std::nullopt;
}

FakeReply saveMoveRule(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_move_rule"), args,
                                      {QStringLiteral("p_season"), QStringLiteral("p_earliest"), QStringLiteral("p_note")}))
    return *bad;
  if (auto refused = unlessAdmin(backend, request, args)) return *refused;
  const QString earliest = arg(args, "p_earliest");
  if (earliest != u"next_round" && earliest != u"next_race") return invalid("the rule is next_round or next_race");
  const QString season = arg(args, "p_season").trimmed();
  // One rule per season, so a second save replaces the first. The season is compared after
  // trimming, and stray spaces do not make a second rule.
  upsert(backend, QStringLiteral("zrl_move_rules"),
         QJsonObject{{QStringLiteral("season"), season}, {QStringLiteral("earliest"), earliest},
                     {QStringLiteral("note"), args.value(u"p_note")}},
         [&](const QJsonObject& row) { return text(row, "season") == season; });
  return FakeReply::json(QJsonValue::Null);
}

FakeReply saveDivisionRules(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_division_rules"), args,
                                      {QStringLiteral("p_season"), QStringLiteral("p_rows")}))
    return *bad;
  if (auto refused = unlessAdmin(backend, request, args)) return *refused;
  const QString season = arg(args, "p_season").trimmed();
  const QJsonArray rows = args.value(u"p_rows").toArray();
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    const int division = r.value(u"division_no").toInt(0);
    const QJsonValue teams = r.value(u"teams_in_division");
    // A missing or non-numeric count becomes -1 and is refused, so both counts must be given even
    // when they are 0.
    const int up = r.value(u"up_count").toInt(-1), down = r.value(u"down_count").toInt(-1);
    // The two counts may fill the division but not exceed it: with 10 teams, 6 up and 4 down
    // passes, 6 up and 5 down is refused. Without a number of teams that last test is skipped.
    if (!QStringList{"A", "B", "C", "D"}.contains(r.value(u"category").toString()) || division < 1 || division > 99 ||
        up < 0 || down < 0 || (teams.isDouble() && up + down > teams.toInt()))
      return invalid("a rule needs a category, a division and counts that fit the division");
  }
  // A second pass, so that one bad rule refuses the whole list before any of it is stored.
  for (const QJsonValue& v : rows) {
    QJsonObject rule = v.toObject();
    rule.insert(QStringLiteral("season"), season);
    // An absent key reads as undefined, which does not equal null. Filling in null makes a rule
    // saved without a round or league code match the row stored for it earlier; without this, each
    // save would append another copy.
    if (!rule.contains(u"round")) rule.insert(QStringLiteral("round"), QJsonValue());
    if (!rule.contains(u"league_code")) rule.insert(QStringLiteral("league_code"), QJsonValue());
    upsert(backend, QStringLiteral("zrl_division_rules"), rule, [&](const QJsonObject& row) {
      static const QStringList keys{QStringLiteral("round"), QStringLiteral("gender"), QStringLiteral("league_code"),
                                    QStringLiteral("category"), QStringLiteral("division_no")};
      return text(row, "season") == season && std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
               return row.value(key) == rule.value(key);
             });
    });
  }
  // Answers how many rows were sent, not how many are new. Two rows with the same key count as 2,
  // though the second rewrites the first.
  return FakeReply::json(rows.size());
}

FakeReply saveLeagueTimes(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_league_times"), args,
                                      {QStringLiteral("p_season"), QStringLiteral("p_round"), QStringLiteral("p_rows")}))
    return *bad;
  if (auto refused = unlessAdmin(backend, request, args)) return *refused;
  // A round that is missing or not a number becomes 0 and is refused by the range check.
  const int round = args.value(u"p_round").toInt(0);
  if (round < 1 || round > 20) return invalid("the round is 1 to 20");
  // The pattern must cover the whole text: 19:05 passes, while 9:05, 24:00 and 19:05:00 are
  // refused.
  static const QRegularExpression time(QRegularExpression::anchoredPattern(QStringLiteral("([01][0-9]|2[0-3]):[0-5][0-9]")));
  const QJsonArray rows = args.value(u"p_rows").toArray();
  for (const QJsonValue& v : rows)
    if (!v.toObject().value(u"code").isDouble() || !time.match(v.toObject().value(u"starts_utc").toString()).hasMatch())
      return invalid("a league time needs a league code and a start as HH:MM");
  const QString season = arg(args, "p_season").trimmed();
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    // Built field by field, so keys the caller adds beyond these are dropped. Gender falls back to
    // 2 and is_dev to false, the same defaults as a new squad in saveSquad.
    const QJsonObject row{{QStringLiteral("season"), season},          {QStringLiteral("round"), round},
                          {QStringLiteral("code"), r.value(u"code")},  {QStringLiteral("gender"), r.value(u"gender").toInt(2)},
                          {QStringLiteral("is_dev"), r.value(u"is_dev").toBool(false)},
                          {QStringLiteral("starts_utc"), r.value(u"starts_utc")}};
    // All fields but starts_utc form the key, so saving again changes the time and adds no row. A
    // stored row without is_dev counts as not dev and still matches.
    upsert(backend, QStringLiteral("zrl_league_times"), row, [&](const QJsonObject& old) {
      return text(old, "season") == season && old.value(u"round") == row.value(u"round") &&
             old.value(u"code") == row.value(u"code") && old.value(u"gender") == row.value(u"gender") &&
             old.value(u"is_dev").toBool(false) == row.value(u"is_dev").toBool();
    });
  }
  return FakeReply::json(rows.size());
}

// ---- squad moves ----

std::optional<qsizetype> moveIndex(const QJsonArray& moves, const QString& id) {
  for (qsizetype i = 0; i < moves.size(); ++i)
    if (text(moves[i].toObject(), "id") == id) return i;
  return std::nullopt;
}

// Includes riders on loan, so they take up places in the roster limit.
int sizeOf(const FakeBackend& backend, const QJsonObject& squad) {
  return static_cast<int>(membersOf(backend, squad).size());
}

FakeReply proposeMove(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_propose_squad_move"), args,
                                      {QStringLiteral("p_team"), QStringLiteral("p_rider"), QStringLiteral("p_to_squad"),
                                       QStringLiteral("p_kind"), QStringLiteral("p_rounds"), QStringLiteral("p_swap_rider"),
                                       QStringLiteral("p_note")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const Caller c = callerFor(backend, request.userId, arg(args, "p_team"));
  if (auto refused = unlessManager(c)) return *refused;
  QJsonObject to;
  // The target squad is checked against the same team as the rider below, so a proposal cannot
  // cross teams.
  if (auto refused = squadOfCaller(backend, c, arg(args, "p_to_squad"), to)) return *refused;
  const QString rider = arg(args, "p_rider");
  if (!teamRiders(backend, c.teamId).contains(rider)) return invalid("the rider is not on this team");
  const QString kind = arg(args, "p_kind");
  if (kind != u"move" && kind != u"loan" && kind != u"swap") return invalid("the kind is move, loan or swap");
  // Empty for a rider who is on no squad yet. The proposal then stores a null from_squad_id, which
  // rehome accepts.
  const std::optional<QJsonObject> from = homeSquadOf(backend, c.teamId, rider);
  if (kind != u"loan" && from && text(*from, "id") == text(to, "id")) return invalid("the rider is on that squad");
  // Stays null for a move or a swap; p_rounds is read for loans only.
  QJsonValue rounds;
  if (kind == u"loan") {
    QJsonArray list;
    // One bad round refuses the whole loan: 3 and 4 pass, 3 and 21 do not. A p_rounds that is no
    // array reads as an empty list and is refused below.
    for (const QJsonValue& r : args.value(u"p_rounds").toArray()) {
      if (!r.isDouble() || r.toInt() < 1 || r.toInt() > 20) return invalid("loan rounds are 1 to 20");
      list.append(r.toInt());
    }
    if (list.isEmpty()) return invalid("a loan needs its rounds");
    rounds = list;
  }
  QJsonValue swap;
  if (kind == u"swap") {
    const QString partner = arg(args, "p_swap_rider");
    bool onTarget = false;
    // The partner must be one of the target squad's own riders, because a swap trades own places.
    // A rider who is only on loan there has their own place elsewhere.
    for (const Member& m : membersOf(backend, to)) onTarget = onTarget || (m.riderId == partner && m.kind == u"primary");
    if (!onTarget) return invalid("the swap rider is not on the target squad");
    swap = partner;
  } else if (sizeOf(backend, to) >= kRosterLimit) {
    return refuse(QStringLiteral("P0001"),
                  text(to, "name") + QStringLiteral(" has 10 riders, the WTRL limit. Propose a swap instead."));
  }
  // The round is fixed when the proposal is made and stored with it. A later change of the
  // season's move rule does not alter it, as respondMove does not work it out again.
  const std::optional<int> fromRound = movesFromRound(backend, c.teamId);
  const QString note = arg(args, "p_note").trimmed();
  QJsonArray moves = backend.table(QStringLiteral("squad_moves"));
  // Only the proposal is recorded, with no acceptances and no applied_at. The squads stay as they
  // are until respondMove applies it, and the limit test above holds no place for the rider.
  moves.append(QJsonObject{{QStringLiteral("id"), newId()},
                           {QStringLiteral("team_id"), c.teamId},
                           {QStringLiteral("rider_id"), rider},
                           {QStringLiteral("kind"), kind},
                           {QStringLiteral("from_squad_id"), from ? from->value(u"id") : QJsonValue()},
                           {QStringLiteral("to_squad_id"), to.value(u"id")},
                           {QStringLiteral("from_round"), fromRound ? QJsonValue(*fromRound) : QJsonValue()},
                           {QStringLiteral("rounds"), rounds},
                           {QStringLiteral("swap_rider_id"), swap},
                           {QStringLiteral("note"), note.isEmpty() ? QJsonValue() : QJsonValue(note)},
                           {QStringLiteral("status"), QStringLiteral("pending")},
                           {QStringLiteral("proposed_by"), c.userId},
                           {QStringLiteral("accepted_by"), QJsonArray()},
                           {QStringLiteral("created_at"), nowText()},
                           {QStringLiteral("applied_at"), QJsonValue()},
                           {QStringLiteral("ended_at"), QJsonValue()}});
  backend.setTable(QStringLiteral("squad_moves"), moves);
  return FakeReply::json(QJsonValue::Null);
}

// Moves the rider's own place from one squad to another.
void rehome(FakeBackend& backend, const QString& rider, const QJsonValue& fromSquad, const QJsonValue& toSquad) {
  QJsonArray members;
  // Drops only the rider's row in `fromSquad`. When that is null, no row with a real squad id
  // equals it, so nothing is dropped and the rider simply gains a place.
  for (const QJsonValue& v : backend.table(QStringLiteral("team_squad_members")))
    if (!(text(v.toObject(), "rider_id") == rider && v.toObject().value(u"squad_id") == fromSquad)) members.append(v);
  members.append(QJsonObject{{QStringLiteral("squad_id"), toSquad}, {QStringLiteral("rider_id"), rider}});
  backend.setTable(QStringLiteral("team_squad_members"), members);
}

FakeReply respondMove(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_respond_squad_move"), args,
                                      {QStringLiteral("p_proposal"), QStringLiteral("p_accept")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray moves = backend.table(QStringLiteral("squad_moves"));
  const std::optional<qsizetype> at = moveIndex(moves, arg(args, "p_proposal"));
  if (!at) return refuse(QStringLiteral("P0002"), QStringLiteral("no such proposal"));
  QJsonObject move = moves[*at].toObject();
  const QString me = request.userId;
  // Managers cannot answer for a rider. Either rider of a swap may answer, in any order.
  if (text(move, "rider_id") != me && text(move, "swap_rider_id") != me)
    return notAllowed("only the riders of a proposal answer it");
  // Stops a second answer after the proposal was declined, withdrawn or applied, so a move cannot
  // be applied twice.
  if (text(move, "status") != u"pending") return refuse(QStringLiteral("P0001"), QStringLiteral("the proposal is not open"));
  QString state;
  // One refusal closes the proposal, even if the other rider of a swap has already agreed. A
  // p_accept that is not a boolean counts as a refusal.
  if (!args.value(u"p_accept").toBool(false)) {
    move.insert(QStringLiteral("status"), QStringLiteral("declined"));
    state = QStringLiteral("declined");
  } else {
    QJsonArray accepted = move.value(u"accepted_by").toArray();
    // The same rider agreeing twice is listed once.
    if (!accepted.contains(QJsonValue(me))) accepted.append(me);
    move.insert(QStringLiteral("accepted_by"), accepted);
    // Without a swap rider the one answer is enough. For a swap, the first yes gives "accepted"
    // while the row stays pending; the second finds both riders in the list and gives "applied".
    const bool everyone = !isSet(move, "swap_rider_id") ||
                          (accepted.contains(move.value(u"rider_id")) && accepted.contains(move.value(u"swap_rider_id")));
    state = QStringLiteral("accepted");
    if (everyone) {
      // The squad and its size are checked again because others may have joined since the
      // proposal. These refusals return before the moves are stored, so the proposal stays pending
      // without this rider's yes and can be answered again later.
      const std::optional<QJsonObject> to = squadRow(backend, text(move, "to_squad_id"));
      if (!to) return refuse(QStringLiteral("P0002"), QStringLiteral("no such squad"));
      const QString kind = text(move, "kind");
      if (kind != u"swap" && sizeOf(backend, *to) >= kRosterLimit)
        return refuse(QStringLiteral("P0001"), text(*to, "name") + QStringLiteral(" has 10 riders, the WTRL limit"));
      // A loan passes both branches without touching the membership rows. The rider keeps their
      // own place, and the applied_at set below is what marks the loan as running.
      if (kind == u"move") rehome(backend, text(move, "rider_id"), move.value(u"from_squad_id"), to->value(u"id"));
      if (kind == u"swap") {
        // Each call reads and stores the members anew, so the second works on the result of the
        // first. The squads are passed in reverse order for the partner, which puts them in the
        // place the rider left.
        rehome(backend, text(move, "rider_id"), move.value(u"from_squad_id"), to->value(u"id"));
        rehome(backend, text(move, "swap_rider_id"), to->value(u"id"), move.value(u"from_squad_id"));
      }
      move.insert(QStringLiteral("applied_at"), nowText());
      state = QStringLiteral("applied");
    } else {
      // A swap waits for the other rider; it stays open for them.
      moves[*at] = move;
      // The first yes has to be stored here, because the second rider's call reads accepted_by
      // from the table to see that both have agreed.
      backend.setTable(QStringLiteral("squad_moves"), moves);
      return FakeReply::json(QJsonObject{{QStringLiteral("state"), state}});
    }
    // The row's status is "accepted" although the answer says "applied"; in the table, applied_at
    // tells that the move took effect.
    move.insert(QStringLiteral("status"), QStringLiteral("accepted"));
  }
  moves[*at] = move;
  backend.setTable(QStringLiteral("squad_moves"), moves);
  return FakeReply::json(QJsonObject{{QStringLiteral("state"), state}});
}

FakeReply withdrawMove(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_withdraw_squad_move"), args, {QStringLiteral("p_proposal")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray moves = backend.table(QStringLiteral("squad_moves"));
  const std::optional<qsizetype> at = moveIndex(moves, arg(args, "p_proposal"));
  if (!at) return refuse(QStringLiteral("P0002"), QStringLiteral("no such proposal"));
  QJsonObject move = moves[*at].toObject();
  // Rights are judged for the team in the proposal's row, so the row has to be found first. An
  // unknown id therefore gives P0002 to any signed-in caller.
  const Caller c = callerFor(backend, request.userId, text(move, "team_id"));
  if (auto refused = unlessManager(c)) return *refused;
  const QString status = text(move, "status");
  // A swap that one rider has accepted is still pending and can be withdrawn. Once applied_at is
  // set it is too late: withdrawing changes only the status and would not move riders back.
  if (!(status == u"pending" || (status == u"accepted" && !isSet(move, "applied_at"))))
    return refuse(QStringLiteral("P0001"), QStringLiteral("the proposal is not open"));
  move.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
  moves[*at] = move;
  backend.setTable(QStringLiteral("squad_moves"), moves);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply endLoan(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_end_squad_loan"), args,
                                      {QStringLiteral("p_team"), QStringLiteral("p_rider")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const Caller c = callerFor(backend, request.userId, arg(args, "p_team"));
  if (auto refused = unlessManager(c)) return *refused;
  QJsonArray moves = backend.table(QStringLiteral("squad_moves"));
  bool ended = false;
  for (qsizetype i = 0; i < moves.size(); ++i) {
    QJsonObject move = moves[i].toObject();
    // Only a loan that was applied and has not ended counts, so a proposal still waiting for its
    // answer gives the refusal below. The loop does not stop at the first match: if the rider has
    // several running loans in this team, one call ends them all.
    if (text(move, "team_id") == c.teamId && text(move, "rider_id") == arg(args, "p_rider") &&
        text(move, "kind") == u"loan" && isSet(move, "applied_at") && !isSet(move, "ended_at")) {
      // The row is kept with its end time. No membership row needs changing, since respondMove
      // wrote none for the loan.
      move.insert(QStringLiteral("ended_at"), nowText());
      moves[i] = move;
      ended = true;
    }
  }
  if (!ended) return refuse(QStringLiteral("P0002"), QStringLiteral("the rider is on no loan"));
  backend.setTable(QStringLiteral("squad_moves"), moves);
  return FakeReply::json(QJsonValue::Null);
}

// ---- the watchlist's row rules ----

// The team a watchlist request names: its "team_id=eq.<id>" filter, or the team of each inserted row.
QStringList watchlistTeams(const FakeRequest& request) {
  QStringList teams;
  const QString filter = request.queryValue(u"team_id");
  // Only the plain equality filter names a team: "eq.t1" gives "t1". A request with another
  // operator or without the filter names none, and watchlistPolicy then refuses it unless it is an
  // insert whose rows name theirs.
  if (filter.startsWith(u"eq.")) teams << filter.mid(3);
  const QJsonValue body = request.json();
  // An insert may send one object or an array of them; a single object is wrapped so that both are
  // read the same way.
  const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
  if (request.method == "POST")
    for (const QJsonValue& row : rows) teams << row.toObject().value(u"team_id").toString();
  return teams;
}

// Row security of "rider_watchlist": the team's staff read and change its rows;
// to anyone else the rows do not exist, and an insert is refused.
std::optional<FakeReply> watchlistPolicy(FakeBackend& backend, const FakeRequest& request) {
  const QStringList teams = watchlistTeams(request);
  // The test for an empty list is needed because all_of is true for one, which would let a request
  // without a team filter through. One team where the caller is not staff is enough to refuse the
  // whole request, so a mixed insert adds no row.
  const bool allowed = !request.userId.isEmpty() && !teams.isEmpty() &&
                       std::all_of(teams.begin(), teams.end(), [&](const QString& team) {
                         return callerFor(backend, request.userId, team).staff;
                       });
  if (allowed) return std::nullopt;
  // A refused insert is an error, 401 without a sign-in and 403 with one. Reads, changes and
  // deletes get the answer of a request that matched no rows.
  if (request.method == "POST")
    return FakeReply::restError(request.userId.isEmpty() ? 401 : 403, QStringLiteral("42501"),
                                QStringLiteral("new row violates row-level security policy for table \"rider_watchlist\""));
  // A change or delete that asks for the changed rows back expects a list, so it gets an empty
  // one. Without that header the answer has no body.
  if (request.method == "GET" || request.method == "HEAD" || request.header("Prefer").contains("return=representation"))
    return FakeReply::json(QJsonArray());
  return FakeReply::empty();
}

}  // namespace

void installWrites(FakeBackend& backend) {
  backend.installProcedure("fn_save_team_squad", &saveSquad);
  backend.installProcedure("fn_archive_team_squad", &archiveSquad);
  backend.installProcedure("fn_link_wtrl_team", &linkWtrl);
  backend.installProcedure("fn_set_zrl_division_place", &setDivisionPlace);
  backend.installProcedure("fn_set_zrl_signup_ticks", &setSignupTicks);
  backend.installProcedure("fn_save_zrl_move_rule", &saveMoveRule);
  backend.installProcedure("fn_save_zrl_division_rules", &saveDivisionRules);
  backend.installProcedure("fn_save_zrl_league_times", &saveLeagueTimes);
  backend.installProcedure("fn_propose_squad_move", &proposeMove);
  backend.installProcedure("fn_respond_squad_move", &respondMove);
  backend.installProcedure("fn_withdraw_squad_move", &withdrawMove);
  backend.installProcedure("fn_end_squad_loan", &endLoan);
  // A row is identified by team and rider together, so the same rider can be on the lists of
  // several teams but only once on each.
  backend.rest().setPrimaryKey(QStringLiteral("rider_watchlist"), {QStringLiteral("team_id"), QStringLiteral("rider_id")});
  // The handler keeps a plain pointer and does not own the backend, so the backend must stay alive
  // and at the same address for as long as the route can be called.
  FakeBackend* b = &backend;
  backend.onRoute({}, QStringLiteral("/rest/v1/rider_watchlist"),
                  [b](const FakeRequest& request) { return watchlistPolicy(*b, request); });
}

}  // namespace qor::test::team_stats
