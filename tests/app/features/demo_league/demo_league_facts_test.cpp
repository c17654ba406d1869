// The demo league tells one story: a figure, a date or a state that two pages
// show is read here from each procedure or table those pages read, on the
// local backend loaded with the demo seed, and the readings must agree.
#include "app/core/rider/rider_cv.h"
#include "app/features/home/models/form_progress_read.h"
#include "app/features/mail/models/mail_records.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

namespace qor::test {
namespace {

// These ids name rows of the demo seed and are compared as text. If the seed changes one, lookups
// by it find nothing and the readings turn up as absent.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");
const QString kStage5 = QStringLiteral("40000000-0000-4000-8000-000000000005");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
// The fixture's call compares emails by pointer, so passing these constants lets it reuse a
// sign-in. Another copy of the same text would sign in again.
constexpr const char* kManager = "manager@demo.qorvane.test";
constexpr const char* kRider = "rider@demo.qorvane.test";
constexpr const char* kNewcomer = "newcomer@demo.qorvane.test";

// A value at a dotted path ("lineup.state", "cards.0.id"); undefined when absent.
QJsonValue at(QJsonValue v, const QString& path) {
  // A piece that parses as a number is taken as an array index, so "cards.0.id" goes through an
  // object, an array and an object. A key made of digits can therefore not be reached. A step into
  // a value of the wrong kind works on an empty array or object and gives undefined, which carries
  // on to the end.
  for (const QString& key : path.split(u'.', Qt::SkipEmptyParts)) {
    bool index = false;
    const int i = key.toInt(&index);
    v = index ? v.toArray().at(i) : v.toObject().value(key);
  }
  return v;
}

// One reading as text, so 37362 and 37362.0 agree and a missing field shows.
QString shown(const QJsonValue& v) {
  if (v.isUndefined()) return QStringLiteral("(absent)");
  // Twelve significant digits hide the noise of binary sums: 0.1 + 0.2 reads "0.3", the same as a
  // stored 0.3.
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 12);
  if (v.isString()) return v.toString();
  return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
}

// A file that cannot be opened, or whose root is no object, gives an empty object without an
// error. SetUp asserts that the merged seed is not empty.
QJsonObject readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// The seed as the local backend merges it: the main file, then demo_league.d/.
QJsonObject demoSeed() {
  const QFileInfo main(fakeDemoLeagueSeedPath());
  QJsonObject seed = readJson(main.filePath());
  const QDir more(main.dir().filePath(main.completeBaseName() + QStringLiteral(".d")));
  // Sorting by name fixes the merge order, which would otherwise depend on how the file system
  // lists the folder.
  for (const QString& name : more.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
    seed = mergeSeeds(seed, readJson(more.filePath(name)));
  return seed;
}

// Every object in a value, depth first, with where it sits.
void eachObject(const QJsonValue& v, const QString& where,
                const std::function<void(const QJsonObject&, const QString&)>& visit) {
  if (v.isObject()) {
    // The named copy is needed because toObject returns a new object on each call, and the begin
    // and end iterators must belong to the same one.
    const QJsonObject o = v.toObject();
    // The object is visited before its children, so a visitor sees a stage before anything nested
    // in it. The path grows by one key or index per level, as in ".tables.stages.3".
    visit(o, where);
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) eachObject(it.value(), where + u'.' + it.key(), visit);
  } else if (v.isArray()) {
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) eachObject(a.at(i), where + u'.' + QString::number(i), visit);
  }
}
// Walks like eachObject but reports the string values. Keys are not reported, only used in the
// path.
void eachText(const QJsonValue& v, const QString& where,
              const std::function<void(const QString&, const QString&)>& visit) {
  if (v.isString()) visit(v.toString(), where);
  if (v.isObject()) {
    const QJsonObject o = v.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) eachText(it.value(), where + u'.' + it.key(), visit);
  }
  if (v.isArray()) {
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) eachText(a.at(i), where + u'.' + QString::number(i), visit);
  }
}

// Loads the demo league into the fake backend and keeps the merged seed beside it. Tests read
// stored rows through rows and row, ask procedures through call as a signed-in account, and
// compare the two. The seed itself serves to list the table names and the procedures' written
// answers.
class DemoLeagueFactsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    seed = demoSeed();
    ASSERT_FALSE(seed.isEmpty());
  }

  // Asks a procedure as the given account and waits for the answer. Signing in happens only when
  // the account changes, so facts that alternate between accounts sign in again each time.
  QJsonValue call(const char* email, const char* procedure, const QJsonObject& args = {}) {
    if (signedIn != email) {
      signInAs(email);
      signedIn = email;
    }
    try {
      return await(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
    } catch (const std::exception& e) {
      // A refusal becomes an ordinary text value, so one refused procedure fails its own
      // comparison with the reason in the message. A path into that text finds nothing and reads
      // as absent.
      return QStringLiteral("(refused: %1)").arg(QString::fromUtf8(e.what()));
    }
  }
  QJsonArray rows(const char* table) const { return backend.table(QString::fromLatin1(table)); }
  // Returns the first row that matches, or an empty object when none does. Fields of the empty
  // object are undefined, so callers that need the row must check isEmpty.
  QJsonObject row(const char* table, const std::function<bool(const QJsonObject&)>& which) const {
    for (const QJsonValue& r : rows(table))
      if (which(r.toObject())) return r.toObject();
    return {};
  }
  // What the seed's procedures answer, whoever asks: every fixed answer and case.
  QJsonObject answers() const {
    // Starts from the fixed answers and adds the cases under a key with a suffix. Without the
    // suffix, a procedure that has both would lose its fixed answer.
    QJsonObject out = seed.value("rpc").toObject();
    const QJsonObject cases = seed.value("rpc_cases").toObject();
    for (auto it = cases.constBegin(); it != cases.constEnd(); ++it)
      out.insert(it.key() + QStringLiteral("(cases)"), it.value());
    return out;
  }
  QJsonObject tables() const {
    QJsonObject out;
    // The names come from the seed but the rows from the backend, because the backend's rows are
    // the ones the pages are served.
    for (const QString& name : seed.value("tables").toObject().keys()) out.insert(name, backend.table(name));
    return out;
  }
  int stageCount() const {
    int n = 0;
    // The comparison adds 0 or 1, so this counts the stages of the season under test and leaves
    // out those of other seasons.
    for (const QJsonValue& s : rows("stages")) n += s.toObject().value("season_id").toString() == kSeason;
    return n;
  }

  // The merged JSON as written in the files, before the backend has loaded it.
  QJsonObject seed;
  // The account of the last call, null before the first. It has to be set back to null when the
  // league is loaded again, or call would skip a sign-in that is needed.
  const char* signedIn = nullptr;
};

// One place that shows a figure. The value is a function, so the procedure runs only when the fact
// is compared and under that fact's trace.
struct Reading {
  const char* where;
  std::function<QJsonValue()> read;
};
// A figure and the places that must agree on it. The first place is the reference for the others,
// so the stored source belongs there.
struct Fact {
  const char* what;
  std::vector<Reading> readings;
};

// Undefined, null and an empty string count as having none. Any other value counts as having one,
// even 0.
QJsonValue hasOne(const QJsonValue& v) {
  return !v.isNull() && !v.isUndefined() && !(v.isString() && v.toString().isEmpty());
}

void expectAgreement(const std::vector<Fact>& facts) {
  for (const Fact& fact : facts) {
    SCOPED_TRACE(fact.what);
    // Guards the front() below, which is undefined on an empty vector. The assert leaves this
    // function, so the remaining facts are not compared.
    ASSERT_FALSE(fact.readings.empty());
    // The first reading is taken once as the reference and then read again in the loop, so a
    // source that gives two different answers in a row fails against itself.
    const QString first = shown(fact.readings.front().read());
    for (const Reading& r : fact.readings) {
      // Values are compared as text: a missing field on one side reads "(absent)" and fails,
      // unless it is missing in all places alike.
      const QString value = shown(r.read());
      EXPECT_EQ(value, first) << fact.what << ": " << r.where << " says " << value.toStdString() << ", "
                              << fact.readings.front().where << " says " << first.toStdString();
    }
  }
}

TEST_F(DemoLeagueFactsTest, EveryPageOfTheManagersTeamTellsTheSameFigures) {
  // Adds up the club's own rows. Amounts carry their sign, so fees lower the sum. The account kind
  // is checked as well as the id, which keeps rows of another kind with the same id out.
  const auto ledgerSum = [this] {
    double sum = 0;
    for (const QJsonValue& r : rows("credit_ledger")) {
      const QJsonObject o = r.toObject();
      if (o.value("account_kind").toString() == u"club" && o.value("account_id").toString() == kHarbour)
        sum += o.value("amount_credits").toDouble();
    }
    return QJsonValue(sum);
  };
  // Each use asks the procedure again. Nothing is cached between readings, so every place is
  // compared as it answers at that moment.
  const auto board = [this] { return call(kManager, "fn_my_home_board"); };
  const auto lineupBoard = [this] {
    return call(kManager, "fn_team_stage_lineup", {{"p_stage", kStage4}, {"p_team", kHarbour}});
  };
  const auto stored = [this] {
    return row("stage_lineups", [](const QJsonObject& r) {
      return r.value("stage_id").toString() == kStage4 && r.value("team_id").toString() == kHarbour;
    });
  };
  // Takes the first of the stages the desk returns. The facts below use it as stage 4, so they
  // also fail if the desk lists another stage first.
  const auto desk = [this] {
    return at(call(kManager, "fn_team_race_desk", {{"p_team", kHarbour}, {"p_stages", 3}}), "stages.0");
  };
  const auto riderRow = [this](const QString& id) {
    return row("riders", [&](const QJsonObject& r) { return r.value("id").toString() == id; });
  };
  // A rider who is not on the board gives an empty object, so his score reads as absent and the
  // fact fails instead of being passed over.
  const auto boardRider = [lineupBoard](const QString& id) {
    for (const QJsonValue& r : at(lineupBoard(), "riders").toArray())
      if (r.toObject().value("rider_id").toString() == id) return r.toObject();
    return QJsonObject();
  };
  const auto stageRow = [this](const QString& id) {
    return row("stages", [&](const QJsonObject& o) { return o.value("id").toString() == id; });
  };
  const auto stage4 = [stageRow] { return stageRow(kStage4); };
  const auto stage5 = [stageRow] { return stageRow(kStage5); };
  // Looks the card up by stage id, not by position, because the two accounts' calendars need not
  // list the same stages in the same order.
  const auto card = [this](const char* email, const QString& stage) {
    for (const QJsonValue& c : at(call(email, "fn_stage_cards"), "cards").toArray())
      if (c.toObject().value("id").toString() == stage) return c.toObject();
    return QJsonObject();
  };
  // Counts active contracts with one season left or none. A contract without the field also
  // counts, since a missing number reads as 0.
  const auto contractsEnding = [this] {
    int n = 0;
    for (const QJsonValue& r : rows("contracts")) {
      const QJsonObject c = r.toObject();
      n += c.value("club_id").toString() == kHarbour && c.value("status").toString() == u"active" &&
           c.value("seasons_remaining").toInt() <= 1;
    }
    return QJsonValue(n);
  };
  // A rider can have several contracts, so the club and the active status are both needed to find
  // the one in force.
  const auto maraContract = [this] {
    return row("contracts", [](const QJsonObject& c) {
      return c.value("rider_id").toString() == kMara && c.value("club_id").toString() == kHarbour &&
             c.value("status").toString() == u"active";
    });
  };
  // Gives a team's division id. The next helper follows that id to the division's own row, so the
  // relegation and promotion facts stay right if the team is moved to another division in the
  // seed.
  const auto division = [this](const QString& team) {
    return row("teams", [&](const QJsonObject& t) { return t.value("id").toString() == team; }).value("division_id");
  };
  const auto divisionRow = [this, division] {
    const QString id = division(kHarbour).toString();
    return row("divisions", [&](const QJsonObject& d) { return d.value("id").toString() == id; });
  };

  // The readings capture the helpers by reference, which works because expectAgreement runs them
  // all before it returns. Storing the facts for later would leave dangling references.
  expectAgreement({
      {"Harbour Flyers' balance",
       {{"the ledger's sum", ledgerSum},
        {"the sidebar (credit_balance)",
         [&] {
           return call(kManager, "credit_balance", {{"p_account_kind", "club"}, {"p_account_id", kHarbour}});
         }},
        {"Finances",
         [&] {
           return at(call(kManager, "fn_club_finance", {{"p_team", kHarbour}}), "balance");
         }},
        {"Finances' figures",
         [&] {
           // With a ledger limit of 0 the balance still has to be the full one, so it may not be
           // added up from the ledger rows that the answer returns.
           return at(call(kManager, "fn_club_finance", {{"p_team", kHarbour}, {"p_ledger_limit", 0}}), "balance");
         }},
        {"the home board's treasury", [&] { return at(board(), "treasury"); }},
        {"the home summary's treasury", [&] { return at(call(kManager, "fn_my_home_summary"), "treasury"); }},
        {"the offer sheet's \"you have\"",
         [&] {
           return at(call(kManager, "quote_transfer_offer", {{"p_seasons", 1}}), "club_balance");
         }},
        {"the free agent's offer sheet",
         [&] {
           // The same quote as above but for a named rider: the club's balance must not depend on
           // whom the offer is for.
           return at(call(kManager, "quote_transfer_offer",
                          {{"p_rider", "50000000-0000-4000-8000-000000000030"}, {"p_seasons", 1}}),
                     "club_balance");
         }}}},
      {"Stage 4's line-up deadline",
       {{"the line-up board", [&] { return at(lineupBoard(), "deadline"); }},
        {"the home board", [&] { return at(board(), "lineup.lineup_deadline"); }},
        {"the race desk", [&] { return at(desk(), "lineup_deadline"); }}}},
      {"Stage 4's line-up state",
       {{"the stored line-up", [&] { return stored().value("state"); }},
        {"the line-up board", [&] { return at(lineupBoard(), "lineup.state"); }},
        {"the home board", [&] { return at(board(), "lineup.state"); }},
        {"the race desk", [&] { return at(desk(), "lineup.state"); }},
        {"race day",
         [&] {
           return at(call(kManager, "fn_stage_my_status", {{"p_stage", kStage4}}), "lineup.state");
         }}}},
      {"Stage 4's starters",
       {{"the line-up board", [&] { return at(lineupBoard(), "lineup.starters"); }},
        {"the home board", [&] { return at(board(), "lineup.starters"); }},
        {"the race desk", [&] { return at(desk(), "lineup.starters"); }},
        {"race day",
         [&] {
           return at(call(kManager, "fn_stage_my_status", {{"p_stage", kStage4}}), "lineup.starters");
         }}}},
      {"Stage 4's most starters",
       {{"the line-up board", [&] { return at(lineupBoard(), "limits.starters"); }},
        {"the home board", [&] { return at(board(), "lineup.max_starters"); }},
        {"the race desk", [&] { return at(desk(), "lineup.max_starters"); }},
        {"race day",
         [&] {
           return at(call(kManager, "fn_stage_my_status", {{"p_stage", kStage4}}), "lineup.max_starters");
         }}}},
      {"Mara Lind's ZRS",
       {{"the riders", [&] { return riderRow(kMara).value("zrs"); }},
        {"the home summary", [&] { return at(call(kManager, "fn_my_home_summary"), "rider.zrs"); }},
        {"the line-up board", [&] { return boardRider(kMara).value("zrs"); }}}},
      {"Tomas Reyes's ZRS",
       {{"the riders", [&] { return riderRow(kTomas).value("zrs"); }},
        {"his home summary", [&] { return at(call(kRider, "fn_my_home_summary"), "rider.zrs"); }},
        {"the line-up board", [&] { return boardRider(kTomas).value("zrs"); }}}},
      {"Stage 4's state",
       {{"a submitted line-up before its deadline",
         [&] {
           // Derives the state from its conditions: a submitted line-up with the deadline still
           // ahead of the test clock means "lineup_open". In any other case the text in brackets
           // is returned, which matches no stored state, so the fact fails with a readable
           // message.
           const QDateTime deadline = QDateTime::fromString(at(lineupBoard(), "deadline").toString(), Qt::ISODate);
           const bool open = stored().value("state").toString() == u"submitted" && clock.nowDateTime() < deadline;
           return QJsonValue(open ? "lineup_open" : "(not taking line-ups)");
         }},
        {"the stage (status card, races overview, race day)", [&] { return stage4().value("status"); }},
        {"the home board's calendar", [&] { return card(kManager, kStage4).value("state"); }},
        {"the rider's calendar", [&] { return card(kRider, kStage4).value("state"); }}}},
      {"Stage 4's line-up deadline on the stage and its cards",
       {{"the line-up board", [&] { return at(lineupBoard(), "deadline"); }},
        {"the stage", [&] { return stage4().value("lineup_deadline"); }},
        {"the home board's calendar", [&] { return card(kManager, kStage4).value("lineup_deadline"); }},
        {"the rider's calendar", [&] { return card(kRider, kStage4).value("lineup_deadline"); }}}},
      {"Stage 5 on the rider's calendar",
       {{"the stage",
         [&] { return QJsonValue(stage5().value("name").toString() + u'@' + stage5().value("race_date").toString()); }},
        {"the rider's calendar",
         [&] {
           // Name and date are joined with an @ so that one reading checks both. The stage calls
           // its date race_date and the card calls it starts_at, yet the two texts must be the
           // same.
           const QJsonObject c = card(kRider, kStage5);
           return QJsonValue(c.value("name").toString() + u'@' + c.value("starts_at").toString());
         }}}},
      {"The season's name",
       {{"the season",
         [&] {
           return row("seasons", [](const QJsonObject& o) { return o.value("id").toString() == kSeason; })
               .value("name");
         }},
        {"the home board's calendar", [&] { return card(kManager, kStage4).value("season_name"); }}}},
      {"Contracts ending this season",
       {{"the contracts", contractsEnding}, {"the home board", [&] { return at(board(), "expiring"); }}}},
      {"Mara Lind's seasons left",
       {{"her contract", [&] { return maraContract().value("seasons_remaining"); }},
        {"the home summary", [&] { return at(call(kManager, "fn_my_home_summary"), "contract.seasons_remaining"); }},
        {"her contract terms",
         [&] {
           return at(call(kManager, "fn_rider_contract_terms", {{"p_rider", kMara}}), "seasons_remaining");
         }}}},
      {"Harbour Flyers' waiting release requests",
       {{"the requests",
         [&] {
           // Only pending requests count as waiting, so an answered request must be gone from the
           // roster and from the day's list as well.
           int n = 0;
           for (const QJsonValue& r : rows("release_requests"))
             n += r.toObject().value("team_id").toString() == kHarbour &&
                  r.toObject().value("status").toString() == u"pending";
           return QJsonValue(n);
         }},
        {"the roster",
         [&] {
           // A refused call returns text, which turns into an empty array, so a refusal counts as
           // 0 here and not as a message.
           return QJsonValue(call(kManager, "fn_team_release_requests", {{"p_team", kHarbour}}).toArray().size());
         }},
        {"Today",
         [&] {
           // The day's list mixes several kinds of item, and the requests among them are told by
           // the prefix of their item key.
           int n = 0;
           for (const QJsonValue& item : call(kManager, "fn_today_items_for_rider").toArray())
             n += item.toObject().value("item_key").toString().startsWith(u"release-request-");
           return QJsonValue(n);
         }}}},
      {"Harbour Flyers' division",
       {{"the team", [&] { return division(kHarbour); }},
        {"the home board", [&] { return at(board(), "division.division_id"); }},
        {"the home summary", [&] { return at(call(kManager, "fn_my_home_summary"), "division_id"); }}}},
      {"The World Tour's relegation places",
       {{"the division", [&] { return divisionRow().value("relegation_spots"); }},
        {"the home board", [&] { return at(board(), "division.relegation_spots"); }}}},
      {"The World Tour's promotion places",
       {{"the division", [&] { return divisionRow().value("promotion_spots"); }},
        {"the home board", [&] { return at(board(), "division.promotion_spots"); }}}},
      {"The newcomer has a division of his own",
       {{"he rides for no team", [] { return QJsonValue(false); }},
        {"the home board", [&] { return hasOne(at(call(kNewcomer, "fn_my_home_board"), "division")); }},
        {"the home summary", [&] { return hasOne(at(call(kNewcomer, "fn_my_home_summary"), "division_id")); }},
        {"the standings",
         [&] {
           return hasOne(at(call(kNewcomer, "fn_standings_latest", {{"p_division", divisionRow().value("id")}}),
                            "my_division_id"));
         }},
        {"the standings of the other division",
         [&] {
           return hasOne(
               at(call(kNewcomer, "fn_standings_latest", {{"p_division", "20000000-0000-4000-8000-000000000002"}}),
                  "my_division_id"));
         }}}},
  });
}

// The contract hub's cards: every contract names a club of the league and a
// salary, and the rider it binds.
TEST_F(DemoLeagueFactsTest, EveryContractCardNamesItsClubAndSalary) {
  // Maps each team id to its name, so that a card's club can be checked against the teams table.
  QHash<QString, QString> teams;
  for (const QJsonValue& t : rows("teams"))
    teams.insert(t.toObject().value("id").toString(), t.toObject().value("name").toString());
  const QJsonArray contracts = at(call(kManager, "fn_transfer_hub"), "contracts").toArray();
  ASSERT_FALSE(contracts.isEmpty());
  // A card's number is the first eight characters of its id: no two cards read alike.
  QSet<QString> numbers;
  // Goes through all stored contracts and not just the cards of the hub. Ids that differ only
  // after the eighth character would print the same number, and the set catches the second of
  // them.
  for (const QJsonValue& r : rows("contracts")) {
    const QString number = r.toObject().value("id").toString().left(8).toUpper();
    EXPECT_FALSE(numbers.contains(number)) << "two contracts numbered #" << number.toStdString();
    numbers.insert(number);
  }
  for (const QJsonValue& v : contracts) {
    const QJsonObject c = v.toObject();
    SCOPED_TRACE(c.value("id").toString().toStdString());
    EXPECT_EQ(at(c, "club.name").toString(), teams.value(c.value("club_id").toString()));
    // Needed beside the comparison above: for an unknown club the map gives an empty name, and two
    // empty names would agree.
    EXPECT_FALSE(at(c, "club.name").toString().isEmpty());
    EXPECT_GT(c.value("annual_salary_credits").toDouble(), 0);
    EXPECT_FALSE(at(c, "riders.display_name").toString().isEmpty());
  }
}

// Availability: what a rider answered is what the line-up board shows beside
// him, with the staff's injured or unavailable outweighing the answer.
TEST_F(DemoLeagueFactsTest, TheLineUpBoardShowsEveryRidersAnswer) {
  for (const QJsonValue& b : rows("lineup_boards")) {
    const QJsonObject board = b.toObject();
    const QString stage = board.value("stage_id").toString();
    const QString team = board.value("team_id").toString();
    for (const QJsonValue& r : board.value("riders").toArray()) {
      const QString rider = r.toObject().value("rider_id").toString();
      SCOPED_TRACE(QString(r.toObject().value("name").toString() + u" for " + stage).toStdString());
      // A rider who has not answered has no row here. The empty object then leads to "unknown"
      // further down.
      const QJsonObject answer = row("stage_availability", [&](const QJsonObject& a) {
        return a.value("stage_id").toString() == stage && a.value("rider_id").toString() == rider;
      });
      const QString condition =
          row("team_rider_conditions",
              [&](const QJsonObject& c) {
                return c.value("team_id").toString() == team && c.value("rider_id").toString() == rider;
              })
              .value("availability")
              .toString();
      // The staff's condition is looked at first, so an injured rider reads "injured" whatever he
      // answered. Any other condition is passed over and his own answer counts, or "unknown" if
      // there is none.
      const QString expected = condition == u"injured" || condition == u"unavailable"
                                   ? condition
                                   : answer.value("status").toString(QStringLiteral("unknown"));
      EXPECT_EQ(at(r, "availability.effective").toString(), expected);
    }
  }
}

// One season of N stages everywhere: no page names a stage past the last, a
// stage's name carries no "Stage N ·", its length is one figure on every page,
// its key moments lie on the course, and a jersey has one leader.
TEST_F(DemoLeagueFactsTest, EveryPageTellsTheSameSeasonOfStages) {
  // The number of stages in the season is the upper bound for every stage number below. It is
  // asserted to be above 0, as the checks mean nothing without stages.
  const int count = stageCount();
  ASSERT_GT(count, 0);
  QHash<QString, double> lengths;
  QHash<QString, int> numbers;
  for (const QJsonValue& s : rows("stages")) {
    const QJsonObject o = s.toObject();
    // Stages of other seasons stay out of both maps, so objects that belong to them are skipped by
    // the length and number checks later on.
    if (o.value("season_id").toString() != kSeason) continue;
    lengths.insert(o.value("id").toString(), o.value("distance_km").toDouble());
    numbers.insert(o.value("id").toString(), o.value("stage_number").toInt());
  }
  // Puts the tables and the procedures' answers under one root, so a single walk covers both and
  // the path in a message tells which side a text came from.
  const QJsonObject everything{{"tables", tables()}, {"procedures", answers()}};

  // The word boundaries keep longer words out, and the group holds the number: "Stage 3" gives 3.
  static const QRegularExpression stageWord(QStringLiteral("\\bStage (\\d+)\\b"));
  static const QRegularExpression prefixed(QStringLiteral("^Stage \\d+ ·"));
  eachText(everything, {}, [&](const QString& text, const QString& where) {
    // One text may name several stages, so each match is checked and not just the first.
    for (auto m = stageWord.globalMatch(text); m.hasNext();) {
      const int n = m.next().captured(1).toInt();
      EXPECT_LE(n, count) << where.toStdString() << ": \"" << text.toStdString() << "\"";
    }
  });
  eachObject(everything, {}, [&](const QJsonObject& o, const QString& where) {
    // Finds the stage an object speaks of: its stage_id, or its own id when it has a stage_number
    // and so is a stage itself. Otherwise the id is empty, which none of the season's stages has.
    const QString stage =
        o.value("stage_id").toString(o.contains("stage_number") ? o.value("id").toString() : QString());
    // A null number is let through, and so is a number of another season. An object that names no
    // season is taken as one of this season, hence the default.
    if (o.contains("stage_number") && !o.value("stage_number").isNull() &&
        o.value("season_id").toString(kSeason) == kSeason) {
      EXPECT_LE(o.value("stage_number").toInt(), count) << where.toStdString();
    }
    // A stage's own name (a race of it may be labelled "Stage 1 · Volcano Circuit · Pro").
    if (o.contains("stage_number") || o.contains("stage_name")) {
      for (const char* key : {"name", "stage_name"})
        EXPECT_FALSE(prefixed.match(o.value(key).toString()).hasMatch())
            << where.toStdString() << ": " << o.value(key).toString().toStdString();
    }
    // From here on the checks need the stage's stored length and number, so objects tied to no
    // stage of this season stop here.
    if (!lengths.contains(stage)) return;
    if (o.contains("distance_km")) {
      EXPECT_DOUBLE_EQ(o.value("distance_km").toDouble(), lengths.value(stage)) << where.toStdString();
    }
    if (o.contains("stage_number")) {
      EXPECT_EQ(o.value("stage_number").toInt(), numbers.value(stage)) << where.toStdString();
    }
    // Walks the stage's object once more to reach key moments at any depth, and holds each against
    // the length of the stage around it. The parameter at is a path here and hides the helper
    // function of that name.
    eachObject(o, where, [&](const QJsonObject& moment, const QString& at) {
      if (moment.contains("km_mark") && moment.value("km").isDouble()) {
        EXPECT_LE(moment.value("km").toDouble(), lengths.value(stage)) << at.toStdString();
      }
    });
  });

  // A jersey's standing after a stage has one leader; points are not times.
  std::set<std::tuple<QString, QString, QString>> leaders;
  for (const QJsonValue& r : rows("jersey_standings")) {
    const QJsonObject o = r.toObject();
    // Other places may be shared; only the first one has to be unique.
    if (o.value("position").toInt() != 1) continue;
    // The standing is kept per jersey, division and stage, so the same jersey may have a leader in
    // each division and after each stage.
    const auto key = std::make_tuple(o.value("jersey").toString(), o.value("division_id").toString(),
                                     o.value("after_stage_id").toString());
    // insert reports false when the key is already there, which is how a second leader shows.
    EXPECT_TRUE(leaders.insert(key).second) << "two leaders of " << std::get<0>(key).toStdString();
    // The yellow jersey is decided on time, so its total may be written with colons. The totals of
    // the others are points, where a colon would mean a time.
    if (o.value("jersey").toString() != u"yellow") {
      EXPECT_FALSE(o.value("total_value").toString().contains(u':')) << "a points jersey reads a time";
    }
  }
}

// A season named after a time of year and a year is raced then: the middle of
// its dates falls in that (northern) season of that year. A season dated from
// today can only carry a name without either.
TEST_F(DemoLeagueFactsTest, ASeasonsNameAgreesWithItsDates) {
  // Each match fills one of the two groups: a time of year or a year. A name such as "Autumn 2031"
  // matches twice and both parts are checked.
  static const QRegularExpression named(QStringLiteral("\\b(Spring|Summer|Autumn|Winter)\\b|\\b(20\\d\\d)\\b"));
  const QHash<QString, QList<int>> months{
      {"Spring", {3, 4, 5}}, {"Summer", {6, 7, 8}}, {"Autumn", {9, 10, 11}}, {"Winter", {12, 1, 2}}};
  for (const QJsonValue& v : rows("seasons")) {
    const QJsonObject season = v.toObject();
    const QString name = season.value("name").toString();
    const QDateTime start = QDateTime::fromString(season.value("start_date").toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(season.value("end_date").toString(), Qt::ISODate);
    // A season with an open start or end has no middle, so its name is not checked.
    if (!start.isValid() || !end.isValid()) continue;
    // Adds half of the seconds between the dates. A season from 1 March to 31 May has its middle
    // on 15 April, month 4, and so may be called Spring.
    const QDate middle = start.addSecs(start.secsTo(end) / 2).date();
    for (auto m = named.globalMatch(name); m.hasNext();) {
      const QRegularExpressionMatch word = m.next();
      // An empty first group means that the match was a year.
      if (!word.captured(1).isEmpty())
        EXPECT_TRUE(months.value(word.captured(1)).contains(middle.month()))
            << name.toStdString() << " is raced around " << middle.toString(Qt::ISODate).toStdString();
      else
        EXPECT_EQ(word.captured(2).toInt(), middle.year()) << name.toStdString();
    }
  }
}

// The season's dates hold its stages and its money: every stage is raced
// between its start and end, every ledger day lies in a season of the league
// and none is after today.
TEST_F(DemoLeagueFactsTest, TheSeasonHoldsItsStagesAndTheLedgerItsPast) {
  const QJsonObject season = row("seasons", [](const QJsonObject& s) { return s.value("id").toString() == kSeason; });
  const QDateTime start = QDateTime::fromString(season.value("start_date").toString(), Qt::ISODate);
  const QDateTime end = QDateTime::fromString(season.value("end_date").toString(), Qt::ISODate);
  // Every check below compares with these two dates, so an unreadable one ends the test here.
  ASSERT_TRUE(start.isValid() && end.isValid());
  const QDateTime now = clock.nowDateTime();
  // The season under test has to be running on the test clock's day: begun already and not yet
  // over.
  EXPECT_LE(start, now);
  EXPECT_GE(end, now);
  for (const QJsonValue& s : rows("stages")) {
    const QJsonObject o = s.toObject();
    if (o.value("season_id").toString() != kSeason) continue;
    SCOPED_TRACE(o.value("name").toString().toStdString());
    const QDateTime when = QDateTime::fromString(o.value("race_date").toString(), Qt::ISODate);
    EXPECT_TRUE(when >= start && when <= end) << when.toString(Qt::ISODate).toStdString();
    // Comparing the two booleans checks both directions: a past stage that is not completed fails,
    // and so does a completed stage that is still to come.
    EXPECT_EQ(o.value("status").toString() == u"completed", when < now) << "raced only once it has started";
  }
  QDateTime first;
  for (const QJsonValue& s : rows("seasons")) {
    const QDateTime d = QDateTime::fromString(s.toObject().value("start_date").toString(), Qt::ISODate);
    // Keeps the earliest valid start of all the seasons. The season asserted above has a valid
    // one, so first is set when the ledger is checked.
    if (d.isValid() && (!first.isValid() || d < first)) first = d;
  }
  for (const QJsonValue& r : rows("credit_ledger")) {
    const QDateTime ts = QDateTime::fromString(r.toObject().value("ts").toString(), Qt::ISODate);
    EXPECT_TRUE(ts <= now) << r.toObject().value("id").toString().toStdString() << " is dated after today";
    // Thirty days before the first season are allowed, so money may move shortly before the racing
    // starts.
    EXPECT_TRUE(ts >= first.addDays(-30))
        << r.toObject().value("id").toString().toStdString() << " is dated before the league began";
  }
}

// Riders: a free agent has one race score wherever it is shown, there are as
// many free agents as the README says, and a team's vision speaks of its own
// division.
TEST_F(DemoLeagueFactsTest, RidersAndTeamsReadTheSameOnEveryPage) {
  QHash<QString, double> zrs;
  QHash<QString, QString> names;
  int freeAgents = 0;
  for (const QJsonValue& r : rows("riders")) {
    const QJsonObject o = r.toObject();
    // The riders table is the reference for the score. A missing score is stored as 0 and fails
    // the range check below.
    zrs.insert(o.value("id").toString(), o.value("zrs").toDouble());
    // The Zwift Race Score is a score in the hundreds (the home's bar is score / 500).
    EXPECT_TRUE(o.value("zrs").toDouble() >= 100 && o.value("zrs").toDouble() < 1000)
        << o.value("display_name").toString().toStdString() << "'s ZRS reads " << o.value("zrs").toDouble();
    names.insert(o.value("id").toString(), o.value("display_name").toString());
    freeAgents += o.value("is_free_agent").toBool();
  }
  const QJsonObject everything{{"tables", tables()}, {"procedures", answers()}};
  eachObject(everything, {}, [&](const QJsonObject& o, const QString& where) {
    const QString id = o.value("rider_id").toString();
    // Skips objects that speak of no known rider or carry no score. A null score passes, as it
    // shows no figure that could disagree.
    if (!zrs.contains(id) || !o.contains("zrs") || o.value("zrs").isNull()) return;
    EXPECT_DOUBLE_EQ(o.value("zrs").toDouble(), zrs.value(id))
        << names.value(id).toStdString() << " at " << where.toStdString();
  });

  // The README is found from the seed file's folder, three levels up. Moving the seed therefore
  // breaks this path, and the assert below says so.
  QFile readme(QFileInfo(fakeDemoLeagueSeedPath()).absoluteDir().filePath(QStringLiteral("../../../README.md")));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  // Picks a figure and a word out of the sentence: "40 riders (six free agents" gives 40 and six.
  // The \s+ lets the sentence wrap onto a new line before the bracket.
  static const QRegularExpression told(QStringLiteral("(\\d+) riders\\s+\\((\\w+) free agents"));
  const QRegularExpressionMatch m = told.match(QString::fromUtf8(readme.readAll()));
  ASSERT_TRUE(m.hasMatch());
  // A word's index is its number, so "six" gives 6. A word that is not in the list, or a figure,
  // gives -1 and fails, so the README has to spell the count out and keep it below ten.
  const QStringList words{"none", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  EXPECT_EQ(m.captured(1).toInt(), rows("riders").size());
  EXPECT_EQ(words.indexOf(m.captured(2)), freeAgents);

  // A vision speaks of the team's own division: no other one by name, and no
  // promotion into the division it already rides in.
  for (const QJsonValue& v : rows("team_vision")) {
    const QJsonObject vision = v.toObject();
    // Follows the vision to its team, and from the team to the division's name. The ids are
    // compared as JSON values.
    const QJsonObject team =
        row("teams", [&](const QJsonObject& t) { return t.value("id") == vision.value("team_id"); });
    const QString own =
        row("divisions", [&](const QJsonObject& d) { return d.value("id") == team.value("division_id"); })
            .value("name")
            .toString();
    SCOPED_TRACE(QString(team.value("name").toString() + u" in the " + own).toStdString());
    for (const char* field : {"mission", "season_goals", "multi_year_plan", "values_culture"}) {
      const QString text = vision.value(field).toString();
      // The first letter is left out so that "Promotion" at the start of a sentence and
      // "promotion" inside one both match.
      EXPECT_FALSE(text.contains(QStringLiteral("romotion to the ") + own)) << text.toStdString();
      for (const QJsonValue& d : rows("divisions")) {
        const QString other = d.toObject().value("name").toString();
        if (other != own) {
          EXPECT_FALSE(text.contains(other)) << text.toStdString();
        }
      }
    }
  }
}

// A rider reads the same on every page that shows him: his ratings on his CV
// and on the peloton's sheet, the day he joined his team on the roster, on
// his contract, in the club's ledger, on his CV and in his team history, the
// day his first club let him go, and his Zwift ID.
TEST_F(DemoLeagueFactsTest, ARidersPagesTellHimAlike) {
  const QString ben = QStringLiteral("50000000-0000-4000-8000-000000000001");
  const QString coastline = QStringLiteral("30000000-0000-4000-8000-000000000003");
  // Joins the nine ratings in a fixed key order into one text, so a single comparison covers them
  // all. A rating that is missing shows as "(absent)" in its place.
  const auto ratingsOf = [](const QJsonObject& o) {
    QStringList out;
    for (const char* key : {"sprint", "climbing", "time_trial", "endurance", "acceleration", "recovery",
                            "technical_descent", "long_tt_ability", "resistance"})
      out << qor::test::shown(o.value(QLatin1String(key)));
    return QJsonValue(out.join(u','));
  };
  const auto attributes = [this, ratingsOf](const QString& rider) {
    return ratingsOf(
        row("rider_attributes", [&](const QJsonObject& r) { return r.value("rider_id").toString() == rider; }));
  };
  // Asks for a CV while signed in as the rider's account, whoever the CV is about. That account
  // also reads the pages of the second rider below.
  const auto cv = [this](const QString& rider) { return call(kRider, "fn_rider_cv", {{"p_rider", rider}}); };
  // A stint or contract of a list, by the team it names.
  const auto of = [](const QJsonValue& list, const char* by, const QString& team, const char* key) {
    for (const QJsonValue& r : list.toArray())
      if (r.toObject().value(QLatin1String(by)).toString() == team) return r.toObject().value(QLatin1String(key));
    // A team that is not in the list gives undefined and not null, so the reading shows as
    // "(absent)" in the message.
    return QJsonValue(QJsonValue::Undefined);
  };
  const auto history = [this] { return call(kRider, "fn_rider_team_history", {{"p_rider_id", kTomas}}); };
  // Finds the rider's contract with a club whatever its status, since the ended contract with his
  // first club is needed as well as the present one.
  const auto contract = [this](const QString& club) {
    return row("contracts", [&](const QJsonObject& c) {
      return c.value("rider_id").toString() == kTomas && c.value("club_id").toString() == club;
    });
  };
  // The ledger has no club or rider to search by here: the signing cost is tied to its contract by
  // related_entity, which holds the contract's id.
  const auto signingCost = [this, contract] {
    const QJsonValue id = contract(kHarbour).value("id");
    return row("credit_ledger",
               [&](const QJsonObject& r) {
                 return r.value("reason").toString() == u"signing_cost" && r.value("related_entity") == id;
               })
        .value("ts");
  };
  const auto riderRow = [this](const QString& id) {
    return row("riders", [&](const QJsonObject& r) { return r.value("id").toString() == id; });
  };

  // The days are compared as text, so every page has to write the same moment in the same form. A
  // plain date on one page and a full time on another would fail even on the same day.
  expectAgreement({
      {"Tomas Reyes's ratings",
       {{"his attributes (the peloton, the rider pages, the favourites)", [&] { return attributes(kTomas); }},
        {"his CV's \"How they race\"", [&] { return ratingsOf(at(cv(kTomas), "capacities").toObject()); }}}},
      {"Ben Ivanova's ratings",
       {{"his attributes", [&] { return attributes(ben); }},
        {"his CV's \"How they race\"", [&] { return ratingsOf(at(cv(ben), "capacities").toObject()); }}}},
      {"The day Tomas Reyes joined Harbour Flyers",
       {{"the roster",
         [&] {
           return row("team_riders",
                      [](const QJsonObject& r) {
                        return r.value("rider_id").toString() == kTomas && r.value("team_id").toString() == kHarbour;
                      })
               .value("joined_at");
         }},
        {"his contract's signing", [&] { return contract(kHarbour).value("signed_at"); }},
        {"its signing cost in the club's ledger", signingCost},
        {"his CV's career", [&] { return of(at(cv(kTomas), "timeline"), "team_id", kHarbour, "joined_at"); }},
        {"his CV's contracts", [&] { return of(at(cv(kTomas), "contracts"), "club_id", kHarbour, "signed_at"); }},
        {"his team history",
         [&] { return of(history(), "team_name", QStringLiteral("Harbour Flyers"), "joined_at"); }}}},
      {"The day Coastline Velo let Tomas Reyes go",
       {{"his contract's end", [&] { return contract(coastline).value("released_at"); }},
        {"his CV's career", [&] { return of(at(cv(kTomas), "timeline"), "team_id", coastline, "left_at"); }},
        {"his CV's contracts", [&] { return of(at(cv(kTomas), "contracts"), "club_id", coastline, "ended_at"); }},
        {"his team history", [&] { return of(history(), "team_name", QStringLiteral("Coastline Velo"), "left_at"); }},
        {"the day he joined Harbour Flyers", [&] { return contract(kHarbour).value("signed_at"); }}}},
      {"Mara Lind's Zwift ID",
       {{"the riders", [&] { return riderRow(kMara).value("zwift_id"); }},
        {"her Zwift ID status", [&] { return at(call(kManager, "fn_my_zwift_status"), "zwift_id"); }}}},
  });
}

// Money that names a race is paid at that race: an entry fee (and the pool's
// share of it) in the week before the start, a refund before the start or
// once the race is called off, a prize once the race has been raced.
// A rider without a stored CV (the manager, who races for her team too)
// has the league results his league races hold: the CV's stages and points,
// and the home's form line over them, are the stage results' own.
TEST_F(DemoLeagueFactsTest, ACvWithoutAStoredDocumentTellsTheRidersLeagueRaces) {
  const QString mara = QStringLiteral("60000000-0000-4000-8000-000000000001");
  // Race results name a race, while the CV names a stage. This map joins the two and leaves out
  // races that belong to no stage, since those are not league races.
  QHash<QString, QString> stageOfRace;
  for (const QJsonValue& v : backend.table(QStringLiteral("races")))
    if (!v.toObject().value("stage_id").toString().isEmpty())
      stageOfRace.insert(v.toObject().value("id").toString(), v.toObject().value("stage_id").toString());
  QHash<QString, int> places, points;
  for (const QJsonValue& v : backend.table(QStringLiteral("race_results"))) {
    const QJsonObject r = v.toObject();
    // Keyed by stage, so the places can be compared directly with what the CV tells.
    if (r.value("rider_id").toString() == mara && stageOfRace.contains(r.value("race_id").toString()))
      places.insert(stageOfRace.value(r.value("race_id").toString()), r.value("finish_position").toInt());
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("stage_results")))
    if (v.toObject().value("rider_id").toString() == mara)
      points.insert(v.toObject().value("stage_id").toString(), v.toObject().value("points").toInt());
  // Without a single league result the comparisons below would pass on empty maps.
  ASSERT_FALSE(places.isEmpty());
  const QJsonValue answer = call(kManager, "fn_rider_cv", {{"p_rider", mara}});
  QHash<QString, int> told, toldPoints;
  for (const QJsonValue& season : answer.toObject().value("league").toArray())
    for (const QJsonValue& res : season.toObject().value("results").toArray()) {
      // The league part is a list of seasons with results in each. They are flattened here,
      // because the stored results are not grouped by season.
      told.insert(res.toObject().value("stage_id").toString(), res.toObject().value("division_position").toInt());
      toldPoints.insert(res.toObject().value("stage_id").toString(), res.toObject().value("points").toInt());
    }
  // Comparing whole maps finds a result the CV leaves out as well as one it makes up.
  EXPECT_EQ(told, places);
  // Only the stages the CV tells are compared. A stage without stored points reads as 0, so the CV
  // has to say 0 for it too.
  for (auto it = toldPoints.begin(); it != toldPoints.end(); ++it) EXPECT_EQ(it.value(), points.value(it.key()));
  EXPECT_EQ(answer.toObject().value("totals").toObject().value("stages").toInt(), places.size());
  const std::optional<FormStatus> form = formHeaderStatus(RiderCv::fromJson(answer), true);
  // The optional is read right below, so an empty one has to end the test here.
  ASSERT_TRUE(form.has_value());
  EXPECT_TRUE(form->text.startsWith(u"Last race: ")) << form->text.toStdString();
}

TEST_F(DemoLeagueFactsTest, EveryLedgerRowThatNamesARaceIsPaidAtThatRace) {
  QHash<QString, QJsonObject> races;
  // Keyed by id, because a ledger row points at its race through related_entity.
  for (const QJsonValue& r : rows("races")) races.insert(r.toObject().value("id").toString(), r.toObject());
  // A missing or null date becomes an invalid QDateTime. The checks below use that to ask whether
  // something happened at all, for instance whether a race was called off.
  const auto when = [](const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); };
  int named = 0;
  for (const QJsonValue& v : rows("credit_ledger")) {
    const QJsonObject r = v.toObject();
    const QString reason = r.value("reason").toString();
    const QJsonObject race = races.value(r.value("related_entity").toString());
    // An id that is no race gives an empty object, so money for other things, such as contracts,
    // is skipped here, as are other reasons.
    if (race.isEmpty() || (reason != u"race_entry" && reason != u"prize_payout")) continue;
    ++named;
    SCOPED_TRACE(QString(r.value("id").toString() + u' ' + reason + u" of " + r.value("account_id").toString() +
                         u" for " + race.value("name").toString())
                     .toStdString());
    const QDateTime paid = when(r.value("ts"));
    const QDateTime start = when(race.value("scheduled_at"));
    const QDateTime cancelled = when(race.value("cancelled_at"));
    ASSERT_TRUE(paid.isValid() && start.isValid());
    // The reason and the sign sort the rows into three kinds. A prize has its own reason. Of the
    // entry rows, a negative amount or one on the prize pool's account is a fee, and what remains
    // is a positive amount on another account, a refund.
    if (reason == u"prize_payout") {
      EXPECT_GE(paid, start) << "a prize before the race";
      EXPECT_FALSE(cancelled.isValid()) << "a prize of a race called off";
    } else if (r.value("amount_credits").toDouble() < 0 || r.value("account_kind").toString() == u"prize_pool") {
      EXPECT_LE(paid, start) << "a fee after the start";
      // Together with the line above this gives a window of seven days: for a start on the 20th, a
      // fee is due from the 13th up to the start itself.
      EXPECT_GE(paid, start.addDays(-7)) << "a fee long before the race";
    } else {
      // A refund after the start is right only if the race was cancelled, and then not before the
      // moment it was cancelled.
      EXPECT_TRUE(paid <= start || (cancelled.isValid() && paid >= cancelled)) << "a refund of a race run";
    }
  }
  // Fails if no ledger row was checked at all, for instance after the reasons were renamed in the
  // seed.
  EXPECT_GT(named, 0);
}

// A trophy's title fits its season: a time of year or a year in the title is
// one its season's name carries, so a season dated from today ("Season 3")
// hands out no "Autumn Series" cup.
TEST_F(DemoLeagueFactsTest, ATrophysTitleFitsItsSeason) {
  // Case is ignored, so "Autumn" in a title is found by the lower-case word. A year counts only if
  // it starts with 20.
  static const QRegularExpression timeOfYear(QStringLiteral("\\b(spring|summer|autumn|winter|20\\d\\d)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
  int titles = 0;
  // Both tables use the same field names for title and season, so one loop serves teams and
  // riders.
  for (const char* table : {"team_trophies", "rider_trophy_awards"}) {
    for (const QJsonValue& v : rows(table)) {
      const QString title = v.toObject().value("title").toString();
      const QString season = v.toObject().value("season").toString();
      ++titles;
      // A title that names neither a time of year nor a year has no match and passes.
      for (auto m = timeOfYear.globalMatch(title); m.hasNext();) {
        const QString word = m.next().captured(1);
        // Each word found has to stand in the season's own name: with "Season 3" any time of year
        // in the title fails.
        EXPECT_TRUE(season.contains(word, Qt::CaseInsensitive))
            << table << ": \"" << title.toStdString() << "\" of " << season.toStdString();
      }
    }
  }
  EXPECT_GT(titles, 0);
}

// Money follows its race's state: a prize is paid from a settled pool, once
// it was settled, and a race's prizes never come to more than its pool; a
// race called off refunds every fee paid for it, in the ledger and on its
// entries.
TEST_F(DemoLeagueFactsTest, MoneyFollowsItsRacesState) {
  QHash<QString, QJsonObject> races;
  for (const QJsonValue& r : rows("races")) races.insert(r.toObject().value("id").toString(), r.toObject());
  const auto when = [](const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); };
  // The sum of the prizes paid for each race, by race id.
  QHash<QString, double> prizes;
  QHash<QString, double> fees;  // race and account: what its entry rows come to
  int paid = 0;
  for (const QJsonValue& v : rows("credit_ledger")) {
    const QJsonObject r = v.toObject();
    const QJsonObject race = races.value(r.value("related_entity").toString());
    if (race.isEmpty()) continue;
    const QString reason = r.value("reason").toString();
    SCOPED_TRACE(QString(r.value("id").toString() + u' ' + reason + u" for " + race.value("name").toString()).toStdString());
    if (reason == u"prize_payout") {
      ++paid;
      const QDateTime settled = when(race.value("prize_pool_settled_at"));
      // The assert ends the whole test at the first prize from an unsettled pool, because the date
      // comparison below needs a valid date.
      ASSERT_TRUE(settled.isValid()) << "a prize of a pool not settled";
      EXPECT_GE(when(r.value("ts")), settled) << "a prize before its pool was settled";
      // The bracket operator starts a new race at 0, so the first prize needs no special case.
      prizes[race.value("id").toString()] += r.value("amount_credits").toDouble();
    } else if (reason == u"race_entry" && r.value("account_kind").toString() != u"prize_pool") {
      // Fee and refund meet under one key of race and account: -50 for the entry and +50 back come
      // to 0. The prize pool's rows are kept out, as they are the other side of the same payments.
      fees[race.value("id").toString() + u'/' + r.value("account_id").toString()] += r.value("amount_credits").toDouble();
    }
  }
  EXPECT_GT(paid, 0);
  // A race's prizes may come to less than its pool but not to more. Part of a pool may stay
  // unpaid.
  for (auto it = prizes.constBegin(); it != prizes.constEnd(); ++it)
    EXPECT_LE(it.value(), races.value(it.key()).value("prize_pool_credits").toDouble()) << it.key().toStdString();
  int calledOff = 0;
  for (auto it = fees.constBegin(); it != fees.constEnd(); ++it) {
    // Cuts the race id back out of the key, which holds the account behind the slash.
    const QJsonObject race = races.value(it.key().section(u'/', 0, 0));
    if (!when(race.value("cancelled_at")).isValid()) continue;
    ++calledOff;
    // For a race called off, 0 means that the fee came back in full. A fee of 50 with 20 returned
    // leaves -30 and fails.
    EXPECT_GE(it.value(), 0) << it.key().toStdString() << ": a race called off kept a fee";
  }
  // The demo has to contain a cancelled race with entry money, or the check above would never have
  // run.
  EXPECT_GT(calledOff, 0);
  for (const QJsonValue& v : rows("race_entries")) {
    const QJsonObject e = v.toObject();
    // Entries of a race that was not cancelled, or that is not known, need no refund.
    if (!when(races.value(e.value("race_id").toString()).value("cancelled_at")).isValid()) continue;
    // A free entry has nothing to give back, so its refund field may be missing.
    if (e.value("paid_credits").toDouble() > 0)
      EXPECT_EQ(e.value("refunded_credits"), e.value("paid_credits")) << e.value("race_id").toString().toStdString();
  }
}

// Applications and invitations lie in a rider's history as they happened:
// answered after they were made, one made under another club's contract
// answered before that contract ended (nobody applies elsewhere just after
// joining his team), an accepted one followed by his signing, and an
// invitation he took up made before he joined the team.
TEST_F(DemoLeagueFactsTest, ApplicationsAndInvitationsLieWhereTheContractsPutThem) {
  const auto when = [](const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); };
  // Read once, because every application is held against all the contracts.
  const QJsonArray contracts = rows("contracts");
  int applications = 0;
  for (const QJsonValue& v : rows("team_applications")) {
    const QJsonObject a = v.toObject();
    const QDateTime made = when(a.value("created_at"));
    const QDateTime answered = when(a.value("reviewed_at"));
    SCOPED_TRACE(QString(a.value("rider_id").toString() + u" to " + a.value("team_id").toString()).toStdString());
    ++applications;
    // An open application has no answer date, so the order is checked only when there is one.
    if (answered.isValid()) EXPECT_GE(answered, made);
    bool signedAfter = false;
    for (const QJsonValue& c : contracts) {
      const QJsonObject k = c.toObject();
      // A renewal is left out because it continues a stay at the same club. It is neither a new
      // signing nor the start of a contract that an application could fall under.
      if (k.value("rider_id") != a.value("rider_id") || k.value("is_renewal").toBool()) continue;
      const QDateTime signedAt = when(k.value("signed_at"));
      QDateTime ended = when(k.value("released_at"));
      // A contract ends by release, transfer or breach, and the first date found in that order
      // counts. If none is set, the contract is still running.
      if (!ended.isValid()) ended = when(k.value("transferred_at"));
      if (!ended.isValid()) ended = when(k.value("broken_at"));
      if (k.value("club_id") == a.value("team_id")) {
        // A contract with the club applied to counts as the result of the application if it was
        // signed within seven days of the answer. Later ones do not replace an earlier match, and
        // the loop moves on, since this contract cannot forbid the application.
        signedAfter = signedAfter || (answered.isValid() && signedAt >= answered && signedAt <= answered.addDays(7));
        continue;
      }
      // Keeps only contracts that were in force when the application was made: signed on or before
      // that moment and not yet ended.
      if (signedAt > made || (ended.isValid() && made >= ended)) continue;
      // A contract without an end is still running, so an application made under it would mean
      // that he applies elsewhere while riding for his present club.
      EXPECT_TRUE(ended.isValid()) << "made while he rides for " << k.value("club_id").toString().toStdString();
      if (ended.isValid()) {
        // An application without an answer fails here too, not only one that was answered too
        // late.
        EXPECT_TRUE(answered.isValid() && answered <= ended) << "left open past the contract it was made under";
      }
    }
    // Checked after all the contracts have been seen, because any one of them may be the signing.
    if (a.value("status").toString() == u"accepted") {
      EXPECT_TRUE(signedAfter) << "accepted, and he never signed";
    }
  }
  EXPECT_GT(applications, 0);
  int takenUp = 0;
  for (const QJsonValue& v : rows("team_expected")) {
    const QJsonObject ask = v.toObject();
    // An invitation that names no rider cannot be matched to a stint.
    if (ask.value("rider_id").toString().isEmpty()) continue;
    // The rider's row on the inviting team's roster, empty when he is not on it. What it should be
    // depends on the status: it must exist for a joined rider and must not for an open invitation.
    const QJsonObject stint = row("team_riders", [&](const QJsonObject& r) {
      return r.value("rider_id") == ask.value("rider_id") && r.value("team_id") == ask.value("team_id");
    });
    SCOPED_TRACE(ask.value("id").toString().toStdString());
    if (ask.value("status").toString() == u"joined") {
      ++takenUp;
      ASSERT_FALSE(stint.isEmpty());
      // With the next line this puts the joining between the day the invitation was made and the
      // day it ran out, both ends included.
      EXPECT_LE(when(ask.value("created_at")), when(stint.value("joined_at"))) << "taken up before it was made";
      EXPECT_GE(when(ask.value("expires_at")), when(stint.value("joined_at"))) << "taken up once it had run out";
    } else if (ask.value("status").toString() == u"invited") {
      EXPECT_TRUE(stint.isEmpty()) << "an open invitation of the team's own rider";
    }
  }
  EXPECT_GT(takenUp, 0);
}

// A stint names the seasons its dates lie in, as the seasons table dates
// them (a season without an end date lasting until the next begins, the
// side series no team's season), a kit the first season it was worn in, and
// an award won with a club lies inside the stint with it; on the first day
// the demo is told and on a day long after it alike.
TEST_F(DemoLeagueFactsTest, EveryStintNamesTheSeasonsItsDatesLieIn) {
  const QString sideSeries = QStringLiteral("10000000-0000-4000-8000-000000000007");
  const auto when = [](const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); };
  // Kept so that both rounds count from the same day. Adding to the clock's current time in each
  // round would add up.
  const UtcTime firstDay = clock.now();
  for (const int later : {0, 430}) {
    SCOPED_TRACE(later);
    // The clock is moved before the league is loaded, because demo dates that are told from today
    // are set by the day of loading.
    clock.setNow(firstDay + std::chrono::hours(24 * later));
    loadDemoLeague();
    // The league is loaded anew, so the next call has to sign in again. Leaving the old value
    // would make it skip that.
    signedIn = nullptr;
    struct Season {
      QString name;
      QDateTime start, end;
    };
    QList<Season> seasons;
    for (const QJsonValue& v : rows("seasons")) {
      const QJsonObject s = v.toObject();
      // A season without a valid start cannot be placed in time and is left out. One without an
      // end is kept, and its end is filled in below.
      if (s.value("id").toString() != sideSeries && when(s.value("start_date")).isValid())
        seasons.push_back({s.value("name").toString(), when(s.value("start_date")), when(s.value("end_date"))});
    }
    // Sorting has to come before the next loop, which takes the start of the following entry as a
    // missing end.
    std::sort(seasons.begin(), seasons.end(), [](const Season& a, const Season& b) { return a.start < b.start; });
    // Stops one before the last: the newest season has no successor, so it may stay open, which
    // lyingIn treats as still running.
    for (qsizetype i = 0; i + 1 < seasons.size(); ++i)
      if (!seasons[i].end.isValid()) seasons[i].end = seasons[i + 1].start;
    // Gives the names of the seasons that overlap a span, oldest first. Touching is not
    // overlapping: with one season ending and the next beginning on 1 June, a stint from 1 June to
    // 1 July lies only in the second.
    const auto lyingIn = [&](const QDateTime& from, QDateTime to) {
      // A stint that has not ended runs until now, so a season that is still to come is not named.
      if (!to.isValid()) to = clock.nowDateTime();
      QStringList out;
      for (const Season& s : seasons)
        if ((!s.end.isValid() || from < s.end) && s.start < to) out << s.name;
      return out;
    };
    int stints = 0;
    for (const char* rider : {"60000000-0000-4000-8000-000000000002", "50000000-0000-4000-8000-000000000001"}) {
      const QJsonValue cv = call(kRider, "fn_rider_cv", {{"p_rider", QString::fromLatin1(rider)}});
      for (const QJsonValue& v : at(cv, "timeline").toArray()) {
        const QJsonObject stint = v.toObject();
        ++stints;
        QStringList named;
        for (const QJsonValue& n : stint.value("seasons").toArray()) named << n.toString();
        // The order is compared too: a stint has to name its seasons from the oldest to the
        // newest.
        EXPECT_EQ(named, lyingIn(when(stint.value("joined_at")), when(stint.value("left_at"))))
            << rider << " with " << stint.value("team_name").toString().toStdString();
      }
    }
    // The exact number over both riders, so a stint that drops out of a CV is noticed although the
    // loop above would pass without it.
    EXPECT_EQ(stints, 4);
    int kits = 0;
    for (const QJsonValue& v : rows("rider_wardrobe_items")) {
      const QJsonObject item = v.toObject().value("item").toObject();
      const QString kind = item.value("kind").toString();
      // Only home and away kits that name a season are checked. Other wardrobe items need not
      // belong to a season.
      if ((kind != u"home" && kind != u"away") || !item.contains("season")) continue;
      ++kits;
      const QStringList in = lyingIn(when(item.value("from")), when(item.value("to")));
      // A kit worn over several seasons names the first. value(0) gives an empty text when the
      // span lies in no season, so a kit that still names one fails.
      EXPECT_EQ(item.value("season").toString(), in.value(0)) << item.value("team_name").toString().toStdString();
    }
    EXPECT_GT(kits, 0);
    // And what he won with a club lies inside his stint with it.
    int awards = 0;
    for (const QJsonValue& v : rows("rider_trophy_awards")) {
      const QJsonObject award = v.toObject();
      // The contract between the rider and the club he won with gives the bounds of the stint.
      const QJsonObject contract = row("contracts", [&](const QJsonObject& c) {
        return c.value("rider_id") == award.value("rider_id") && c.value("club_id") == award.value("team_id");
      });
      // An award without such a contract has no stint to lie in and is not counted.
      if (contract.isEmpty()) continue;
      ++awards;
      const QDateTime won = when(award.value("achieved_at"));
      QDateTime left = when(contract.value("released_at"));
      if (!left.isValid()) left = when(contract.value("broken_at"));
      // The day of signing is inside the stint, but with the check below the day of leaving is
      // not. A contract without an end has no upper bound.
      EXPECT_GE(won, when(contract.value("signed_at"))) << award.value("title").toString().toStdString();
      if (left.isValid()) EXPECT_LT(won, left) << award.value("title").toString().toStdString();
    }
    EXPECT_GT(awards, 0);
  }
}

// One Zwift ID a rider, and every page counts them alike: a check the
// admins verified or still run holds the ID his riders row holds, and the
// race desk and the League's entry card count Harbour Flyers' riders with
// one, and on Discord, as the roster holds them.
TEST_F(DemoLeagueFactsTest, EveryPageCountsTheTeamsZwiftIdsAlike) {
  // Keeps the raw JSON value and not a text, so a null ID stays apart from an empty one.
  QHash<QString, QJsonValue> ids;
  for (const QJsonValue& r : rows("riders")) ids.insert(r.toObject().value("id").toString(), r.toObject().value("zwift_id"));
  for (const QJsonValue& v : rows("zwift_id_claims")) {
    const QJsonObject claim = v.toObject();
    const QString status = claim.value("status").toString();
    // A disputed claim, or one with another status, may hold an ID that differs from the rider's
    // row.
    if (claim.value("disputed").toBool() || (status != u"verified" && status != u"pending")) continue;
    EXPECT_EQ(qor::test::shown(claim.value("zwift_id")), qor::test::shown(ids.value(claim.value("rider_id").toString())))
        << claim.value("rider_id").toString().toStdString() << "'s " << status.toStdString() << " claim";
  }
  // The roster's rider ids are the base for all the counts below.
  QStringList roster;
  for (const QJsonValue& r : rows("team_riders"))
    if (r.toObject().value("team_id").toString() == kHarbour) roster << r.toObject().value("rider_id").toString();
  // A set, so that a rider with more than one link is still counted once.
  QSet<QString> linked;
  for (const QJsonValue& r : rows("discord_links")) linked.insert(r.toObject().value("rider_id").toString());
  const auto withId = [&] {
    int n = 0;
    // Both tests are needed: a rider without a row gives null, while a rider's row without the
    // field gives undefined.
    for (const QString& r : roster) n += !ids.value(r).isNull() && !ids.value(r).isUndefined();
    return QJsonValue(n);
  };
  const auto readiness = [this] { return call(kManager, "fn_league_readiness_lines", {{"p_team", kHarbour}}); };
  const auto desk = [this] {
    return row("team_week_readiness", [](const QJsonObject& r) { return r.value("team_id").toString() == kHarbour; });
  };
  // The race desk stores how many riders lack an ID or a link, so its reading is a difference: 8
  // riders with 1 lacking make 7. The entry card's line is text whose first word has to be the
  // same figure, as "7" in "7 of 8". If it does not start with a number, it reads as 0.
  expectAgreement({
      {"Harbour Flyers' riders",
       {{"the roster", [&] { return QJsonValue(int(roster.size())); }},
        {"the race desk", [&] { return desk().value("riders"); }},
        {"the League's entry card", [&] { return at(readiness(), "riders"); }}}},
      {"Harbour Flyers' riders with a Zwift ID",
       {{"the riders rows", withId},
        {"the race desk", [&] { return QJsonValue(desk().value("riders").toInt() - desk().value("no_zwift_id").toInt()); }},
        {"the League's entry card", [&] { return at(readiness(), "verified"); }},
        {"the entry card's line", [&] { return QJsonValue(at(readiness(), "lines.0").toString().section(u' ', 0, 0).toInt()); }}}},
      {"Harbour Flyers' riders on Discord",
       {{"the Discord links",
         [&] {
           int n = 0;
           // Counts roster riders who have a link. Links of riders on other teams do not come into
           // it.
           for (const QString& r : roster) n += linked.contains(r);
           return QJsonValue(n);
         }},
        {"the race desk", [&] { return QJsonValue(desk().value("riders").toInt() - desk().value("no_discord").toInt()); }},
        {"the League's entry card", [&] { return at(readiness(), "discord"); }},
        {"the entry card's line", [&] { return QJsonValue(at(readiness(), "lines.1").toString().section(u' ', 0, 0).toInt()); }}}},
  });
}

// A season or a photo's event a page names is one the league holds: the
// step-up card's season is a season of the seasons table, under its id,
// and the team site's captions name the league's own seasons and races.
TEST_F(DemoLeagueFactsTest, ThePagesNameOnlySeasonsAndRacesTheLeagueHolds) {
  const QJsonObject stepUp = call(kManager, "fn_division_step_up_status", {{"p_team", kHarbour}}).toObject();
  // Looked up by id, so the name below is compared with that of the season the card really points
  // at.
  const QJsonObject season = row("seasons", [&](const QJsonObject& s) { return s.value("id") == stepUp.value("season_id"); });
  EXPECT_EQ(season.value("name"), stepUp.value("season_name"));
  // All the names a caption may refer to, from three tables in one list.
  QStringList held;
  for (const char* table : {"seasons", "races", "stages"})
    for (const QJsonValue& r : rows(table)) held << r.toObject().value("name").toString();
  // Finds an event name in running text: one or more capitalised words followed by a word such as
  // Cup or Classic, or "Season" with a number. "At last the Harbour Spring Classic" gives "Harbour
  // Spring Classic", as the lower-case words before it break the run.
  static const QRegularExpression event(
      QStringLiteral("\\b((?:[A-Z][\\w']*\\s+)+(?:Series|Classic|Cup|Open|Tour|Trophy)|Season\\s+\\d+)\\b"));
  int captions = 0;
  for (const char* table : {"team_gallery_items", "rider_gallery"}) {
    for (const QJsonValue& v : rows(table)) {
      const QString caption = v.toObject().value("caption").toString();
      for (auto m = event.globalMatch(caption); m.hasNext();) {
        const QString named = m.next().captured(1);
        ++captions;
        // It is enough that a held name contains the one in the caption, so a caption may shorten
        // a race whose full name carries more.
        EXPECT_TRUE(std::any_of(held.begin(), held.end(), [&](const QString& h) { return h.contains(named); }))
            << table << ": \"" << caption.toStdString() << "\" names " << named.toStdString();
      }
    }
  }
  // Counts the names found, not the captions, and shows that the pattern still finds some in the
  // demo's texts.
  EXPECT_GE(captions, 3);
}

// A toast of a new mail shows its subject and preview: in the demo's card
// mails neither is a raw case key.
TEST(DemoLeagueCardMails, HaveRealSubjectsAndPreviews) {
  // Goes through each kind the fake mail can make, so a new card kind is covered without changing
  // this test.
  for (const QString& kind : fakeMailCardKinds()) {
    SCOPED_TRACE(kind.toStdString());
    // The fake row goes through the app's own reader, so the texts checked are those that a mail
    // list would get.
    const MailListItem row = MailListItem::fromRow(fakeCardMailRow("me", kind, 0, "2026-03-10T12:00:00Z"));
    EXPECT_FALSE(row.subject.isEmpty());
    // The raw key must not even be part of the subject, which would happen if a missing text fell
    // back to its key.
    EXPECT_FALSE(row.subject.contains(row.caseKey));
    // A mail may have no preview at all. If it has one, it must hold real text.
    if (row.preview) {
      EXPECT_FALSE(row.preview->isEmpty());
      EXPECT_FALSE(row.preview->contains(row.caseKey)) << row.preview->toStdString();
      EXPECT_FALSE(row.preview->contains(QStringLiteral("card-"))) << row.preview->toStdString();
    }
  }
}

}  // namespace
}  // namespace qor::test
