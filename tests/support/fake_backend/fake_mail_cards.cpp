/*
 * Gathers the fake backend's tables into a snapshot of the running season and builds single mail
 * rows from it, one card kind at a time. fakeMailStory joins teams, riders, stages, boards and
 * results by their ids; fakeCardMailRow then picks a branch by the card kind. Each branch fills
 * the same few locals (tag, sender, facts, actions, subject, body), and the end of that function
 * writes them over a row from fakeMailRow. Where the snapshot lacks something, the constant tables
 * and fixed numbers here fill the gap, so a card can be built from an empty story too. The backend
 * is only read here; storing a finished row is left to the caller.
 */
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace qor::test {

namespace {

struct Team {
  const char* id;
  const char* name;
  const char* tag;
};
// The first entry plays the reader's own team when there is no story; the entries after it are the
// rivals that rivalRow falls back to. Reordering the table therefore changes who sends the
// placeholder renewal and who is on the placeholder podium.
constexpr Team kTeams[] = {
    {"30000000-0000-4000-8000-000000000001", "Harbour Flyers", "HBF"},
    {"30000000-0000-4000-8000-000000000002", "Ridge Runners", "RDG"},
    {"30000000-0000-4000-8000-000000000003", "Coastline Velo", "CLV"},
    {"30000000-0000-4000-8000-000000000004", "Northgate Racing", "NGR"},
};
// Used by index: fakeCardMailRow tops its crew up to six from here, riderNote wraps with i % 6,
// and rivalRow reads the entries from the second on. The six in both places is the length of this
// table, so change them together.
constexpr const char* kNames[] = {"Lena Okafor",  "Jonas Brandt", "Aiko Sato",
                                  "Pietro Galli", "Maren Voss",   "Sami Haddad"};

QJsonObject teamSender(const Team& t) {
  return QJsonObject{{"kind", "club"}, {"id", t.id}, {"name", t.name}, {"tag", t.tag}};
}

// The keys match those of the podium rows fakeMailStory builds from stage_results, so a card reads
// a placeholder podium and a league podium the same way.
QJsonObject podium(int place, const char* name, const Team& t) {
  return QJsonObject{{"place", place}, {"name", name}, {"team_id", t.id}, {"team_name", t.name}, {"team_tag", t.tag}};
}

// Rows from the league's tables carry the same keys except "rider_type", which fakeMailStory does
// not set. A reader of "team_riders" has to cope with that key being absent.
QJsonObject teamRider(int place, const QString& name, const char* type, bool counted, int points) {
  return QJsonObject{{"place", place}, {"name", name}, {"rider_type", type}, {"counted", counted}, {"points", points}};
}

// The number i is padded with zeros to twelve digits to complete the id, so i = 3 ends in
// 000000000003. The id and name are starting values: the debrief branch puts the crew's name over
// this one, and the league's rider id where the story has such a rider.
QJsonObject riderNote(int i, int place, int mark, const char* type, const char* note) {
  return QJsonObject{{"rider_id", QStringLiteral("61000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                     {"name", kNames[i % 6]},
                     {"place", place},
                     {"mark", mark},
                     {"rider_type", type},
                     {"note", note}};
}

// The last two digits are checked first because 11, 12 and 13 take "th" in spite of their last
// digit: 11 and 111 give "11th" and "111th", while 21 gives "21st" and 102 gives "102nd".
QString ordinalOf(int n) {
  const int tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return QString::number(n) + QLatin1String(suffix);
}

// A result mail's words: the stage and the team's best rider, as its result holds them.
QString resultBody(const QString& team, const FakeMailStory::Stage& s, const QJsonObject& results) {
  QString body = QStringLiteral("%1's results of Stage %2, %3, are in.").arg(team).arg(s.number).arg(s.name);
  // A result without "best_rider" yields an empty object here, hence an empty name and place 0,
  // and the sentence about the best rider is left out. That happens when none of the team's riders
  // has a placed row for the stage.
  const QJsonObject best = results.value(QStringLiteral("best_rider")).toObject();
  const int place = best.value(QStringLiteral("position")).toInt();
  if (!best.value(QStringLiteral("name")).toString().isEmpty() && place > 0)
    body += QStringLiteral(" Your best rider: %1, %2.").arg(best.value(QStringLiteral("name")).toString(), ordinalOf(place));
  return body;
}

}  // namespace

// An unknown id gives an empty string, not an error.
QString FakeMailStory::riderName(const QString& id) const {
  return names.value(id);
}

// Relies on stages being sorted by number, as fakeMailStory leaves them. The pointer leads into
// the stages list, so it holds only while the story lives and the list is not changed; it is null
// when there are no stages.
const FakeMailStory::Stage* FakeMailStory::nextStage() const {
  for (const Stage& s : stages)
    if (!s.raced) return &s;
  return stages.isEmpty() ? nullptr : &stages.last();
}

// The loop runs to the end and keeps overwriting its pick, so the highest numbered raced stage
// wins even if an earlier one is still open. With stages 1, 2 and 4 raced, this gives 4 while
// nextStage gives 3. The pointer has the same lifetime as the one from nextStage.
const FakeMailStory::Stage* FakeMailStory::lastRaced() const {
  const Stage* out = nullptr;
  for (const Stage& s : stages)
    if (s.raced) out = &s;
  return out ? out : (stages.isEmpty() ? nullptr : &stages.first());
}

// The order of the steps matters: the season and the demo team must be known before rosters,
// boards and stages can be filtered, and the names must be loaded before anything that quotes a
// rider. Pending offers and requests come last, as they need both the team and the names.
FakeMailStory fakeMailStory(const FakeBackend& backend) {
  FakeMailStory story;
  // Copies a table into a list of objects, so the loops below work on their own copy of the rows.
  // Each call goes through the table again, which is why the finishes and jerseys are fetched
  // once, outside the loop over stages.
  const auto rows = [&](const char* table) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table))) out << v.toObject();
    return out;
  };
  // A missing key or a value that is not a string reads as an empty string, so the comparisons
  // below simply fail to match such a row.
  const auto str = [](const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); };
  QString season;
  for (const QJsonObject& s : rows("seasons")) {
    if (str(s, "status") == u"active") season = str(s, "id");
    // The start dates are compared as text, which follows the calendar for ISO dates. The first
    // completed season with a start date wins against the empty initial object, and a later one
    // replaces it.
    if (str(s, "status") == u"completed" && str(s, "start_date") > str(story.lastSeason, "start_date"))
      story.lastSeason = s;
  }
  const QList<QJsonObject> teams = rows("teams");
  // Without a team or an active season the story comes back with no stages, so empty() is true.
  // The last completed season may already be set by then, and the season card quotes it even in an
  // otherwise empty story.
  if (teams.isEmpty() || season.isEmpty()) return story;
  for (const QJsonObject& t : teams) {
    const FakeMailStory::Club c{str(t, "id"), str(t, "name"), str(t, "tag")};
    if (story.team.id.isEmpty())
      story.team = c;  // the demo team leads the table
    else
      story.rivals << c;
  }
  // A reference into the story, so the hash filled here is also what riderName looks in later.
  QHash<QString, QString>& names = story.names;
  for (const QJsonObject& r : rows("riders")) names.insert(str(r, "id"), str(r, "display_name"));
  for (const QJsonObject& tr : rows("team_riders")) {
    // Memberships of other seasons and ended ones are skipped; without this a rider who changed
    // teams could be listed under both.
    if (str(tr, "season_id") != season || str(tr, "status") != u"active") continue;
    const FakeMailStory::Person p{str(tr, "rider_id"), names.value(str(tr, "rider_id")), str(tr, "team_id")};
    // A membership whose rider has no row or no display name is dropped here, so the people in the
    // story's lists can be quoted by name without a further check.
    if (p.name.isEmpty()) continue;
    // Riders of every team go in before the filter on the demo team, because rivalRow searches
    // this list for somebody who rides for a given rival.
    story.everyone << p;
    if (p.clubId != story.team.id) continue;
    // The first manager found takes the manager's place; a second one of the same team falls
    // through to the riders and is not lost.
    if (str(tr, "role") == u"manager" && story.manager.id.isEmpty())
      story.manager = p;
    else
      story.riders << p;
  }
  // Boards are keyed by stage and limited to the demo team, so each stage below finds its own in
  // one lookup. If a stage has two boards, the later row replaces the earlier.
  QHash<QString, QJsonObject> boards;
  for (const QJsonObject& b : rows("lineup_boards"))
    if (str(b, "team_id") == story.team.id) boards.insert(str(b, "stage_id"), b);
  for (const QJsonObject& s : rows("stages")) {
    if (str(s, "season_id") != season) continue;
    const QJsonObject board = boards.value(str(s, "id"));
    // The values are matched to the members of Stage by position, so a member added or moved in
    // the struct needs the same change here. The results member is left out and stays empty until
    // the loop over raced stages fills it. A stage without a board gets 0 starters and an empty
    // deadline.
    story.stages << FakeMailStory::Stage{
        str(s, "id"),
        s.value(QStringLiteral("stage_number")).toInt(),
        str(s, "name"),
        str(s, "world"),
        str(s, "route_name"),
        str(s, "race_date"),
        str(s, "status") == u"completed",
        board.value(QStringLiteral("limits")).toObject().value(QStringLiteral("starters")).toInt(),
        str(board, "deadline")};
  }
  // nextStage and lastRaced walk the list in this order, whatever order the table holds its rows
  // in.
  std::sort(story.stages.begin(), story.stages.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  QString division;
  for (const QJsonObject& e : rows("team_division_enrollments"))
    if (str(e, "team_id") == story.team.id && str(e, "season_id") == season) division = str(e, "division_id");
  for (const QJsonObject& d : rows("divisions"))
    if (str(d, "id") == division) story.divisionName = str(d, "name");
  // Each raced stage's result from its stage_results and jersey_standings rows.
  QHash<QString, FakeMailStory::Club> clubs;
  for (const QJsonObject& t : teams) clubs.insert(str(t, "id"), {str(t, "id"), str(t, "name"), str(t, "tag")});
  const QList<QJsonObject> finishes = rows("stage_results");
  const QList<QJsonObject> jerseys = rows("jersey_standings");
  // If the team has no enrollment for the season, every row passes, so the results then cover all
  // divisions together.
  const auto inDivision = [&](const QJsonObject& r) { return division.isEmpty() || str(r, "division_id") == division; };
  for (FakeMailStory::Stage& st : story.stages) {
    if (!st.raced) continue;
    QList<QJsonObject> placed;
    // A position of 0, or a row without one, is no finish and is kept out; it would otherwise sort
    // ahead of the winner.
    for (const QJsonObject& r : finishes)
      if (str(r, "stage_id") == st.id && inDivision(r) && r.value(QStringLiteral("position")).toInt() > 0) placed << r;
    // Both the podium and the best rider are taken from the front of the list, so the sort has to
    // come before the loop that collects them.
    std::sort(placed.begin(), placed.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a.value(QStringLiteral("position")).toInt() < b.value(QStringLiteral("position")).toInt();
    });
    QJsonArray podiumRows, ours;
    for (const QJsonObject& r : placed) {
      const int place = r.value(QStringLiteral("position")).toInt();
      const QString name = names.value(str(r, "rider_id"));
      const FakeMailStory::Club side = clubs.value(str(r, "team_id"));
      if (podiumRows.size() < 3)
        podiumRows.append(QJsonObject{{"place", place},
                                  {"name", name},
                                  {"team_id", side.id},
                                  {"team_name", side.name},
                                  {"team_tag", side.tag}});
      // The demo team's finishers are collected over the whole list, not just the podium. A rider
      // counts when the row gives points: 12 points set "counted" to true, 0 points set it to
      // false.
      if (side.id == story.team.id) {
        const int points = r.value(QStringLiteral("points")).toInt();
        ours.append(QJsonObject{{"place", place}, {"name", name}, {"counted", points > 0}, {"points", points}});
      }
    }
    // Maps each jersey to whoever stands first in it after this very stage, so an older stage's
    // mail shows the leaders of that day and not the current ones.
    QJsonObject leaders;
    for (const QJsonObject& j : jerseys)
      if (str(j, "after_stage_id") == st.id && inDivision(j) && j.value(QStringLiteral("position")).toInt() == 1)
        leaders.insert(str(j, "jersey"), QJsonObject{{"name", names.value(str(j, "rider_id"))}});
    // A raced stage without any rows keeps its empty results, which sends the result card to its
    // placeholder numbers.
    if (podiumRows.isEmpty() && leaders.isEmpty()) continue;
    st.results = QJsonObject{{"podium", podiumRows}, {"jersey_leaders", leaders}, {"team_riders", ours}};
    // The rows were added in finishing order, so the first is the team's best. The key is
    // "position" here and "place" in the rows, as resultBody reads the former.
    if (!ours.isEmpty())
      st.results.insert("best_rider", QJsonObject{{"name", ours.first().toObject().value(QStringLiteral("name"))},
                                                  {"position", ours.first().toObject().value(QStringLiteral("place"))}});
  }
  // A renewal row holds the id of its contract but not the salary, so salaries are indexed by
  // contract id first. An offer whose contract is not found gets a salary of 0.
  QHash<QString, int> salaries;
  for (const QJsonObject& c : rows("contracts"))
    salaries.insert(str(c, "id"), c.value(QStringLiteral("annual_salary_credits")).toInt());
  // The check that the renewal is still empty makes the first pending offer win; later ones of the
  // team are passed over.
  for (const QJsonObject& r : rows("renewal_offers"))
    if (str(r, "status") == u"pending" && str(r, "club_id") == story.team.id && story.renewal.isEmpty()) {
      story.renewal = r;
      story.renewal.insert("rider_name", names.value(str(r, "rider_id")));
      story.renewal.insert("salary", salaries.value(str(r, "contract_id")));
    }
  for (const QJsonObject& r : rows("release_requests"))
    if (str(r, "status") == u"pending" && str(r, "team_id") == story.team.id) {
      QJsonObject row = r;
      row.insert("rider_name", names.value(str(r, "rider_id")));
      story.releases << row;
    }
  // An application names the rider by id alone, so the score is looked up in the riders table and
  // copied into the story's row for the card to quote.
  QHash<QString, double> zrs;
  for (const QJsonObject& r : rows("riders")) zrs.insert(str(r, "id"), r.value(QStringLiteral("zrs")).toDouble());
  for (const QJsonObject& a : rows("team_applications"))
    if (str(a, "status") == u"pending" && str(a, "team_id") == story.team.id) {
      QJsonObject row = a;
      row.insert("rider_name", names.value(str(a, "rider_id")));
      row.insert("zrs", zrs.value(str(a, "rider_id")));
      story.applications << row;
    }
  return story;
}

// Each kind listed here has its branch in fakeCardMailRow. A new kind needs both: listed without a
// branch, it would give a mail with an empty subject, no facts and no actions.
QStringList fakeMailCardKinds() {
  return {"stage",    "result",      "debrief", "briefing",    "finance", "season",      "callup",
          "training", "league_post", "forward", "data_export", "renewal", "application", "release_request"};
}

// The index tells apart several mails of one kind: it is part of the case key, numbers the
// placeholder cases and chooses among the story's applications and releases. The row is built on
// fakeMailRow's default, so it starts unread.
QJsonObject fakeCardMailRow(const QString& riderId, const QString& cardKind, int index, const QString& eventAt,
                            const FakeMailStory& story) {
  // The derived dates, such as deadlines and expiries, are counted from this time. If eventAt is
  // not an ISO date the value is invalid, and those dates come out as empty strings.
  const QDateTime at = QDateTime::fromString(eventAt, Qt::ISODate);
  // Without a story: placeholder stages and people of the card's own.
  const FakeMailStory::Stage placeholder{QStringLiteral("stage-%1").arg(1 + index % 8),
                                         1 + index % 8,
                                         QStringLiteral("Innsbruckring"),
                                         QStringLiteral("Innsbruck"),
                                         QStringLiteral("Innsbruckring"),
                                         at.addDays(2).toString(Qt::ISODate)};
  // Both names refer either to a stage inside the story or to the placeholder above, without a
  // copy. With index 10 the placeholder is Stage 3, since 1 + 10 % 8 = 3, and both then mean that
  // same stage.
  const FakeMailStory::Stage& next = story.nextStage() ? *story.nextStage() : placeholder;
  const FakeMailStory::Stage& raced = story.lastRaced() ? *story.lastRaced() : placeholder;
  // Looks for the next number, not the next list entry, so a gap in the numbering or the season's
  // last stage gives null.
  const auto stageAfter = [&](const FakeMailStory::Stage& s) -> const FakeMailStory::Stage* {
    for (const FakeMailStory::Stage& o : story.stages)
      if (o.number == s.number + 1) return &o;
    return nullptr;
  };
  const QString teamName = story.empty() ? QString::fromLatin1(kTeams[0].name) : story.team.name;
  // The team's riders in the order the cards list them.
  QStringList crew;
  for (const FakeMailStory::Person& p : story.riders) crew << p.name;
  // The manager leads the list, then the riders, then names from the table until there are six.
  // The cards below index up to the fifth entry, which this filling keeps in range even for a team
  // with nobody on it.
  if (!story.manager.name.isEmpty()) crew.prepend(story.manager.name);
  for (const char* n : kNames)
    if (crew.size() < 6) crew << QString::fromLatin1(n);
  // Gives a podium row for the rival at position k, using the first of his riders in the story.
  // When there is no such rival, or he has no rider, it takes entry k + 1 of both tables, because
  // entry 0 is the own team: k = 0 gives Jonas Brandt of Ridge Runners.
  const auto rivalRow = [&](int place, int k) {
    if (story.rivals.size() > k)
      for (const FakeMailStory::Person& p : story.everyone)
        if (p.clubId == story.rivals[k].id)
          return QJsonObject{{"place", place},
                             {"name", p.name},
                             {"team_id", story.rivals[k].id},
                             {"team_name", story.rivals[k].name},
                             {"team_tag", story.rivals[k].tag}};
    return podium(place, kNames[k + 1], kTeams[k + 1]);
  };
  // The tag begins the case key and is also the mail's kind tag. It stays the card kind unless a
  // branch sets another, as "stage" becomes "race" and "data_export" becomes "account".
  QString tag = cardKind;
  QJsonObject facts;
  QJsonArray actions;
  // The race desk signs the stage, result and briefing cards; every other branch puts in a sender
  // of its own.
  QJsonObject sender{{"kind", "desk"}, {"id", "race"}, {"name", "Race desk"}};
  QString subject;
  QString body;
  if (cardKind == u"stage" || cardKind == u"result") {
    // A line-up opens for the stage still to race; results are the last raced stage's.
    const FakeMailStory::Stage& s = cardKind == u"stage" ? next : raced;
    tag = cardKind == u"stage" ? QStringLiteral("race") : QStringLiteral("result");
    facts = QJsonObject{
        {"kind", "stage"},         {"stage_id", s.id}, {"stage_number", s.number},  {"name", s.name},
        {"race_date", s.raceDate}, {"world", s.world}, {"route_name", s.routeName}, {"team_name", teamName}};
    if (cardKind == u"stage") {
      // The board's deadline is quoted when there is one. Otherwise the line-up closes one day
      // after the mail, which is before the placeholder stage's race date two days after it.
      facts.insert("lineup_deadline", s.deadline.isEmpty() ? at.addDays(1).toString(Qt::ISODate) : s.deadline);
      facts.insert("status", "lineup_open");
      actions = QJsonArray{"read_briefing", "set_availability", "set_lineup"};
      subject = QStringLiteral("Line-up open for Stage %1").arg(s.number);
      body = s.starters > 0 ? QStringLiteral("The line-up for Stage %1, %2, is open. Pick up to %3 starters before it closes.")
                                  .arg(s.number)
                                  .arg(s.name)
                                  .arg(s.starters)
                            : QStringLiteral("The line-up for Stage %1, %2, is open. Pick your starters before it closes.")
                                  .arg(s.number)
                                  .arg(s.name);
    } else if (!s.results.isEmpty()) {
      // The league's own stage: its result is its rows'.
      facts.insert("results", s.results);
      actions = QJsonArray{"open_results"};
      subject = QStringLiteral("Stage %1 results: %2").arg(s.number).arg(s.name);
      body = resultBody(teamName, s, s.results);
    } else {
      // Taken by the placeholder stage and by a league stage that has no result rows. It fills
      // fields the league's rows do not give, such as the team score and the change of position,
      // so cards with those parts can be shown as well.
      facts.insert(
          "results",
          QJsonObject{{"stage_rank", 3},
                      {"teams_ranked", 12},
                      {"team_score", 184},
                      {"counted", 4},
                      {"position", 2},
                      {"position_change", 1},
                      {"total_points", 1240},
                      {"jerseys", QJsonObject{{"yellow", "gained"}, {"green", "kept"}, {"red", "lost"}}},
                      {"best_rider", QJsonObject{{"name", crew[0]}, {"position", 4}}},
                      {"podium", QJsonArray{rivalRow(1, 0), rivalRow(2, 1),
                                            QJsonObject{{"place", 3},
                                                        {"name", crew[0]},
                                                        {"team_id", story.empty() ? kTeams[0].id : story.team.id},
                                                        {"team_name", teamName},
                                                        {"team_tag", story.empty() ? kTeams[0].tag : story.team.tag}}}},
                      {"jersey_leaders", QJsonObject{{"yellow", QJsonObject{{"name", rivalRow(1, 0).value("name")}}},
                                                     {"green", QJsonObject{{"name", crew[2]}}},
                                                     {"red", QJsonObject{{"name", rivalRow(2, 1).value("name")}}}}},
                      {"team_riders", QJsonArray{teamRider(3, crew[0], "climber", true, 62),
                                                 teamRider(8, crew[1], "sprinter", true, 48),
                                                 teamRider(15, crew[2], "all_rounder", true, 40),
                                                 teamRider(21, crew[3], "tt_specialist", true, 34),
                                                 teamRider(40, crew[4], "domestique", false, 0)}}});
      actions = QJsonArray{"open_results"};
      subject = QStringLiteral("Stage %1 results: %2").arg(s.number).arg(s.name);
      // The result is read back from the facts, so the text names the same best rider and position
      // as the card: the crew's first name, 4th.
      body = resultBody(teamName, s, facts.value("results").toObject());
    }
  } else if (cardKind == u"debrief") {
    const FakeMailStory::Stage* after = stageAfter(raced);
    sender = story.empty()
                 ? QJsonObject{{"kind", "rider"}, {"id", "ds-1"}, {"name", "Mara Lind"}, {"role", "Directeur sportif"}}
                 : QJsonObject{
                       {"kind", "rider"}, {"id", story.manager.id}, {"name", story.manager.name}, {"role", "Manager"}};
    QJsonArray notes;
    const char* types[] = {"climber", "sprinter", "all_rounder", "domestique"};
    const char* lines[] = {"Strong on the KOM & patient.", "Good lead-out.", "Held the group.", "Dropped early."};
    // Writes four notes with places 4, 10, 16 and 22 and marks falling from 5 to 2.
    for (int k = 0; k < 4; ++k) {
      QJsonObject n = riderNote(k, 4 + 6 * k, 5 - k, types[k], lines[k]);
      n.insert("name", crew[k]);
      // With a manager in the story, the crew is the manager followed by the riders, so note k
      // belongs to riders[k - 1]. The bound keeps that index inside the list: with two riders,
      // notes 0 to 2 get league ids and note 3 keeps its made-up one.
      if (k < story.riders.size() + 1 && !story.empty())
        n.insert("rider_id", k == 0 ? story.manager.id : story.riders[k - 1].id);
      notes.append(n);
    }
    facts = QJsonObject{
        {"kind", "debrief"},
        {"stage_id", raced.id},
        {"objective_met", "partly"},
        {"objective", QJsonObject{{"objective", "Top five on the stage"}, {"target", "Top 5"}, {"best_position", 4}}},
        {"rider_notes", notes},
        {"note", "We rode well as a team. <b>Keep</b> the second group together next time."},
        {"written_by_name", sender.value("name")}};
    // After the last stage of a league there is nothing to look ahead to, so the facts then have
    // no "next_stage". Without a story one is made up, numbered one above the placeholder.
    if (after || story.empty())
      facts.insert("next_stage",
                   QJsonObject{{"stage_number", after ? after->number : raced.number + 1},
                               {"name", after ? after->name : QStringLiteral("Alpe du Zwift")},
                               {"race_date", after ? after->raceDate : at.addDays(6).toString(Qt::ISODate)}});
    actions = QJsonArray{"race_review"};
    subject = QStringLiteral("Debrief: %1").arg(raced.name);
    body = QStringLiteral("%1's debrief of Stage %2, %3: how the team rode, with a note on each rider.")
               .arg(sender.value("name").toString())
               .arg(raced.number)
               .arg(raced.name);
  } else if (cardKind == u"briefing") {
    facts =
        QJsonObject{{"kind", "briefing"}, {"stage_id", next.id}, {"stage_name", next.name}, {"status", "published"}};
    actions = QJsonArray{"read_briefing"};
    subject = QStringLiteral("Briefing: Stage %1").arg(next.number);
    body = QStringLiteral("The briefing for Stage %1, %2, is out. Read it before the start.").arg(next.number).arg(next.name);
  } else if (cardKind == u"finance") {
    sender = QJsonObject{{"kind", "desk"}, {"id", "finance"}, {"name", "Finance desk"}};
    facts = QJsonObject{{"kind", "finance"}, {"team_name", teamName}};
    actions = QJsonArray{"open_finances"};
    subject = QStringLiteral("Weekly statement");
    body = QStringLiteral("The week's salaries and sponsor income of %1 are booked. The ledger is in Finances.").arg(teamName);
  } else if (cardKind == u"season") {
    tag = QStringLiteral("season");
    const QString seasonId =
        story.lastSeason.isEmpty() ? QStringLiteral("season-3") : story.lastSeason.value("id").toString();
    const QString seasonName =
        story.lastSeason.isEmpty() ? QStringLiteral("Season 3") : story.lastSeason.value("name").toString();
    sender = QJsonObject{{"kind", "league_office"}, {"name", "League Office"}};
    facts = QJsonObject{{"kind", "season"},
                        {"season_id", seasonId},
                        {"season_name", seasonName},
                        {"status", "completed"},
                        {"team_id", story.empty() ? kTeams[0].id : story.team.id},
                        {"team_name", teamName}};
    actions = QJsonArray{"read_report"};
    subject = QStringLiteral("%1 is over").arg(seasonName);
    body = QStringLiteral("%1 is over. The season report of %2 is ready to read.").arg(seasonName, teamName);
  } else if (cardKind == u"callup" || cardKind == u"training") {
    sender = QJsonObject{{"kind", "rider"}, {"id", "coach-1"}, {"name", "Ines Faro"}, {"role", "Coach"}};
    facts = QJsonObject{{"kind", "staff_note"},
                        {"note_kind", cardKind == u"callup" ? "callup" : "training"},
                        {"team_name", teamName},
                        {"stage_number", next.number},
                        {"text", "Easy spin on Monday, then two threshold blocks. Rest & eat well."}};
    subject = cardKind == u"callup" ? QStringLiteral("Call-up for Stage %1").arg(next.number)
                                    : QStringLiteral("Training block");
    // The training mail's body is the coach's text itself, while a call-up is worded around the
    // next stage and leaves that text to the card's facts.
    body = cardKind == u"callup"
               ? QStringLiteral("You are called up for Stage %1, %2. Set your availability on the stage.")
                     .arg(next.number)
                     .arg(next.name)
               : facts.value("text").toString();
  } else if (cardKind == u"league_post") {
    tag = QStringLiteral("league");
    sender = QJsonObject{{"kind", "league_office"}, {"name", "League Office"}};
    facts =
        QJsonObject{{"kind", "league_post"},
                    {"audience", "division"},
                    {"division_name", story.divisionName.isEmpty() ? QStringLiteral("Division 2") : story.divisionName},
                    {"text", "The transfer window closes on Sunday at 20:00."}};
    subject = QStringLiteral("League Office: transfer window");
    body = facts.value("text").toString();
  } else if (cardKind == u"forward") {
    // The last rider in the list forwards the mail, and the sender's id is taken from the same
    // entry so that name and id belong together.
    const QString by = story.riders.isEmpty() ? QStringLiteral("Tomasz Wrona") : story.riders.last().name;
    sender = QJsonObject{{"kind", "rider"},
                         {"id", story.riders.isEmpty() ? QStringLiteral("rider-7") : story.riders.last().id},
                         {"name", by},
                         {"role", "Rider"}};
    facts = QJsonObject{{"kind", "forward"},
                        {"forwarded_by", by},
                        {"original_subject", "Course notes"},
                        {"note", "Worth a read before Sunday."},
                        {"original_body", "The last climb is 1.2 km at 7 %."}};
    subject = QStringLiteral("Fwd: course notes");
    body = facts.value("note").toString();
  } else if (cardKind == u"data_export") {
    tag = QStringLiteral("account");
    sender = QJsonObject{{"kind", "desk"}, {"id", "account"}, {"name", "QOR"}};
    // The expiry is seven days after the mail, the same span the body promises; change the two
    // together.
    facts =
        QJsonObject{{"kind", "data_export"}, {"status", "ready"}, {"expires_at", at.addDays(7).toString(Qt::ISODate)}};
    actions = QJsonArray{"open_privacy"};
    subject = QStringLiteral("Your data export is ready");
    body = QStringLiteral("Your data export is ready to download. It stays there for seven days.");
  } else if (cardKind == u"renewal") {
    sender = teamSender(kTeams[0]);
    // The placeholder is a countered offer, with both the offered and the countered salary,
    // whereas the league's is pending and has neither of these two fields. A card has to work with
    // both forms.
    if (story.renewal.isEmpty()) {
      facts = QJsonObject{{"kind", "renewal"},
                          {"offer_id", QStringLiteral("renewal-%1").arg(index)},
                          {"club_id", kTeams[0].id},
                          {"club_name", kTeams[0].name},
                          {"club_tag", kTeams[0].tag},
                          {"rider_name", "Lena Okafor"},
                          {"status", "countered"},
                          {"seasons", 2},
                          {"cost", 1800},
                          {"salary", 1200},
                          {"offered_salary", 1000},
                          {"counter_salary", 1200},
                          {"expires_at", at.addDays(3).toString(Qt::ISODate)},
                          {"live", true}};
      actions = QJsonArray{"decline", "accept"};
    } else {
      // The league's open renewal: the mail follows its row (fakeLiveMailCase).
      const QJsonObject& r = story.renewal;
      sender = QJsonObject{{"kind", "club"}, {"id", story.team.id}, {"name", story.team.name}, {"tag", story.team.tag}};
      facts = QJsonObject{{"kind", "renewal"},
                          {"offer_id", r.value("id")},
                          {"club_id", story.team.id},
                          {"club_name", story.team.name},
                          {"club_tag", story.team.tag},
                          {"rider_name", r.value("rider_name")},
                          {"status", "pending"},
                          {"seasons", r.value("seasons")},
                          {"cost", r.value("signing_cost_proposed")},
                          {"salary", r.value("salary")},
                          {"expires_at", r.value("expires_at")},
                          {"live", true}};
      actions = QJsonArray{"decline", "accept"};
    }
    // Read from the facts, so one wording serves both branches above. One and two are spelled out
    // and larger numbers stay digits: 1 gives "one season", 2 gives "two seasons", 3 gives "3
    // seasons".
    const int seasons = facts.value("seasons").toInt();
    body = QStringLiteral("%1 offer to extend your contract by %2.")
               .arg(facts.value("club_name").toString(),
                    seasons == 1 ? QStringLiteral("one season")
                    : seasons == 2 ? QStringLiteral("two seasons")
                                   : QStringLiteral("%1 seasons").arg(seasons));
    subject = seasons == 1 ? QStringLiteral("Renewal offer: one more season")
                           : QStringLiteral("Renewal offer: %1 more seasons")
                                 .arg(seasons == 2 ? QStringLiteral("two") : QString::number(seasons));
  } else if (cardKind == u"application") {
    // The index wraps round the pending applications: with three of them, index 4 takes the
    // second. For an empty list the divisor is raised to 1 to avoid a division by zero, and
    // value() then returns an empty object, which selects the placeholder values.
    const QJsonObject a = story.applications.value(index % std::max<qsizetype>(1, story.applications.size()));
    const QString name = a.isEmpty() ? QStringLiteral("Aiko Sato") : a.value("rider_name").toString();
    const QString id = a.isEmpty() ? QStringLiteral("rider-3") : a.value("rider_id").toString();
    sender = QJsonObject{{"kind", "rider"}, {"id", id}, {"name", name}, {"role", "Rider"}};
    facts =
        QJsonObject{{"kind", "application"},
                    {"application_id", a.isEmpty() ? QStringLiteral("app-%1").arg(index) : a.value("id").toString()},
                    {"rider_id", id},
                    {"rider_name", name},
                    {"team_name", teamName},
                    {"status", "pending"},
                    {"zrs", a.isEmpty() ? 412.6 : a.value("zrs").toDouble()},
                    {"applied_at", a.isEmpty() ? at.toString(Qt::ISODate) : a.value("created_at").toString()},
                    {"cover_note", "I climb & I never give up."},
                    {"live", true}};
    actions = QJsonArray{"accept_application", "decline_application"};
    subject = QStringLiteral("%1 applied to join").arg(name);
    body = QStringLiteral("%1 applied to join %2. Accept or decline the application here.").arg(name, teamName);
  } else if (cardKind == u"release_request") {
    tag = QStringLiteral("release");
    // Chosen as for applications: the index wraps round the pending requests, and an empty object
    // means the placeholder rider and reason.
    const QJsonObject r = story.releases.value(index % std::max<qsizetype>(1, story.releases.size()));
    const QString name = r.isEmpty() ? QStringLiteral("Pietro Galli") : r.value("rider_name").toString();
    const QString id = r.isEmpty() ? QStringLiteral("rider-4") : r.value("rider_id").toString();
    sender = QJsonObject{{"kind", "rider"}, {"id", id}, {"name", name}, {"role", "Rider"}};
    facts = QJsonObject{
        {"kind", "release_request"},
        {"request_id", r.isEmpty() ? QStringLiteral("release-%1").arg(index) : r.value("id").toString()},
        {"rider_id", id},
        {"rider_name", name},
        {"team_name", teamName},
        {"status", "pending"},
        {"requested_at", r.isEmpty() ? at.addDays(-1).toString(Qt::ISODate) : r.value("created_at").toString()},
        {"live", true}};
    // A request may come without a reason; the card then shows none.
    const QString reason = r.isEmpty() ? QStringLiteral("I'm moving abroad for work.") : r.value("reason").toString();
    if (!reason.isEmpty()) facts.insert("reason", reason);
    actions = QJsonArray{"decline_release", "release_rider"};
    subject = QStringLiteral("%1 asks to be released").arg(name);
    body = QStringLiteral("%1 asks to be released from %2.").arg(name, teamName);
    // The reason goes on a line of its own, which keeps it out of the preview, as that is cut at
    // the first line break.
    if (!reason.isEmpty()) body += QStringLiteral("\n") + reason;
  }
  // The case key joins tag, card kind and index, for example "race:card-stage-3". Two calls with
  // the same kind and index give the same key, so their rows belong to one case.
  QJsonObject row =
      fakeMailRow(riderId, tag + QStringLiteral(":card-") + cardKind + u'-' + QString::number(index), tag, eventAt);
  row.insert("sender", sender);
  row.insert("subject", subject);
  // The body is empty only for a kind that has no branch above; whatever body fakeMailRow set is
  // then left in place.
  if (!body.isEmpty()) row.insert("body", body);
  // The preview is what a toast of the mail shows under its subject: the body's first line, or none.
  if (body.isEmpty()) row.remove("preview");
  else row.insert("preview", body.section(u'\n', 0, 0));
  // Facts and actions are written for every kind, so a card without case actions, such as the
  // debrief's neighbours for training or a forward, carries an empty list and none from the base
  // row.
  row.insert("facts", facts);
  row.insert("actions", actions);
  return row;
}

}  // namespace qor::test
