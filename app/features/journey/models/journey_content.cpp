/*
 * Holds the fixed texts of the guided journey and finds them by key. Two tables, one of steps and
 * one of help topics, are built on first use and then stay unchanged for the rest of the run, so
 * callers may keep references and pointers to their rows. A step names its topic by key, which
 * leads through topic() to the longer explanation. For a step key or a chapter number that is not
 * known, titleFor() and chapterName() still make up readable words.
 */
#include "app/features/journey/models/journey_content.h"

#include <QHash>

namespace qor {

namespace {

// The service's name comes from one constant, which also fills the title and the first paragraph
// of the "intervals" topic, so a change of name reaches the step and the topic together.
QString intervalsTitle() { return QStringLiteral("Connect ") + kJourneyTrainingService; }

// Values are matched to fields by position: key, track, chapter number, title, one-line text,
// topic key, action label and a number. Six of them are strings, so two swapped neighbours can
// still compile and then show up in the wrong place. A key may appear once, since step() can find
// just one row for it. Step keys and topic keys are separate sets: "zwift_id", "discord",
// "intervals" and "promotion" are in both, with a different title in each.
QList<JourneyStepContent> makeSteps() {
  // Rows run track by track, "rider" before "team", and within a track by chapter from 1 to 4, the
  // numbers chapterName() takes. The topic key has to match a topic exactly, or topic() returns
  // null for it. Steps may share a topic, as those on "scoring" do, and the topics "divisions" and
  // "contracts" have no step. The action label does not identify a target: "Standings" is used on
  // both tracks, and no row holds a route. Figures are plain text, so the best 8 riders and the 10
  // % renewal discount are written out again in the topics.
  return {
      {QStringLiteral("onboarded"), QStringLiteral("rider"), 1, QStringLiteral("Create your rider profile"),
       QStringLiteral("Your name and specialty: how the league knows you."), QStringLiteral("qor_basics"), QStringLiteral("Edit profile"), 0xe7fd},
      {QStringLiteral("zwift_id"), QStringLiteral("rider"), 1, QStringLiteral("Link your Zwift ID"),
       QStringLiteral("Results are matched to you by it. Without it your races do not count."), QStringLiteral("zwift_id"), QStringLiteral("Link Zwift ID"), 0xe157},
      {QStringLiteral("join_team"), QStringLiteral("rider"), 1, QStringLiteral("Join a team"),
       QStringLiteral("League racing is for riders under contract with a team."), QStringLiteral("teams_joining"), QStringLiteral("Find a team"), 0xe7ef},
      {QStringLiteral("discord"), QStringLiteral("rider"), 1, QStringLiteral("Connect Discord"),
       QStringLiteral("League chat, your team's channels and race-day voice."), QStringLiteral("discord"), QStringLiteral("Open Settings"), 0xe0b7},
      {QStringLiteral("intervals"), QStringLiteral("rider"), 1, intervalsTitle(),
       QStringLiteral("Bring your fitness, form and power profile into Qorvane Dizuro."), QStringLiteral("intervals"), QStringLiteral("Open Settings"), 0xe922},
      {QStringLiteral("weekday_open"), QStringLiteral("rider"), 2, QStringLiteral("Race a weekday open"),
       QStringLiteral("Open to everyone, and the place teams spot new riders."), QStringLiteral("weekday_opens"), QStringLiteral("See races"), 0xe52f},
      {QStringLiteral("lineup_pick"), QStringLiteral("rider"), 2, QStringLiteral("Get picked for a line-up"),
       QStringLiteral("The riders in the line-up race the stage for the team."), QStringLiteral("lineups"), QStringLiteral("See stages"), 0xe896},
      {QStringLiteral("first_race"), QStringLiteral("rider"), 2, QStringLiteral("Finish your first race"),
       QStringLiteral("Every race you finish counts toward your career totals."), QStringLiteral("seasons_stages"), QStringLiteral("See races"), 0xe153},
      {QStringLiteral("first_top20"), QStringLiteral("rider"), 2, QStringLiteral("Score in a stage's top 20"),
       QStringLiteral("The top 20 of your division score points for you and your team."), QStringLiteral("scoring"), QStringLiteral("Standings"), 0xe801},
      {QStringLiteral("first_podium"), QStringLiteral("rider"), 2, QStringLiteral("Finish on a stage podium"),
       QStringLiteral("A top-3 place, and a new line in your palmares."), QStringLiteral("scoring"), QStringLiteral("Standings"), 0xe838},
      {QStringLiteral("ten_races"), QStringLiteral("rider"), 3, QStringLiteral("Finish ten races"),
       QStringLiteral("Ten finishes: you are an established racer."), QStringLiteral("seasons_stages"), QStringLiteral("See races"), 0xe153},
      {QStringLiteral("stage_win"), QStringLiteral("rider"), 3, QStringLiteral("Win a stage"),
       QStringLiteral("First in your division on a stage: the biggest single score."), QStringLiteral("scoring"), QStringLiteral("Standings"), 0xe838},
      {QStringLiteral("jersey_lead"), QStringLiteral("rider"), 3, QStringLiteral("Lead a jersey competition"),
       QStringLiteral("Top of yellow, green or red after a stage: you wear it for now."), QStringLiteral("jerseys"), QStringLiteral("Standings"), 0xe8e8},
      {QStringLiteral("renewal"), QStringLiteral("rider"), 3, QStringLiteral("Renew your contract"),
       QStringLiteral("Stay with your team: a renewal costs the club less than a new signing."), QStringLiteral("renewals"), QStringLiteral("Offers"), 0xe873},
      {QStringLiteral("full_season"), QStringLiteral("rider"), 3, QStringLiteral("Finish a season with a team"),
       QStringLiteral("Race a whole season for your team, start to finish."), QStringLiteral("promotion"), QStringLiteral("Career"), 0xe916},
      {QStringLiteral("higher_division"), QStringLiteral("rider"), 4, QStringLiteral("Race in a higher division"),
       QStringLiteral("Promotion, a step-up or a stronger team: racing a level up."), QStringLiteral("promotion"), QStringLiteral("Career"), 0xe8e5},
      {QStringLiteral("three_seasons"), QStringLiteral("rider"), 4, QStringLiteral("Race three seasons"),
       QStringLiteral("Three seasons in the league."), QStringLiteral("promotion"), QStringLiteral("Career"), 0xe916},
      {QStringLiteral("fifty_races"), QStringLiteral("rider"), 4, QStringLiteral("Finish 50 races"),
       QStringLiteral("Fifty finishes: a veteran of the peloton."), QStringLiteral("seasons_stages"), QStringLiteral("Career"), 0xe153},
      {QStringLiteral("jersey_win"), QStringLiteral("rider"), 4, QStringLiteral("Win a jersey"),
       QStringLiteral("Lead a jersey after the season's last stage and it is yours."), QStringLiteral("jerseys"), QStringLiteral("Career"), 0xe8e8},
      {QStringLiteral("create_team"), QStringLiteral("team"), 1, QStringLiteral("Create your team"),
       QStringLiteral("Found a team and invite riders to race for it."), QStringLiteral("team_founding"), QStringLiteral("Create a team"), 0xe32a},
      {QStringLiteral("team_look"), QStringLiteral("team"), 1, QStringLiteral("Give your team its look"),
       QStringLiteral("Colours, logo and kit make your team recognisable everywhere."), QStringLiteral("team_identity"), QStringLiteral("Edit the look"), 0xe40a},
      {QStringLiteral("first_signing"), QStringLiteral("team"), 1, QStringLiteral("Sign your first rider"),
       QStringLiteral("A team needs riders: invite founders or answer applications."), QStringLiteral("teams_joining"), QStringLiteral("Recruitment"), 0xe7fe},
      {QStringLiteral("scoring_squad"), QStringLiteral("team"), 1, QStringLiteral("Field a full scoring team"),
       QStringLiteral("A team's stage score is its best 8 riders, so fill all 8 places."), QStringLiteral("scoring"), QStringLiteral("Recruitment"), 0xe7ef},
      {QStringLiteral("answer_application"), QStringLiteral("team"), 2, QStringLiteral("Answer an application"),
       QStringLiteral("Riders apply to join; every answer lets them move on."), QStringLiteral("teams_joining"), QStringLiteral("Applications"), 0xe0be},
      {QStringLiteral("set_lineup"), QStringLiteral("team"), 2, QStringLiteral("Set a line-up"),
       QStringLiteral("Pick the riders who suit the stage."), QStringLiteral("lineups"), QStringLiteral("See stages"), 0xe896},
      {QStringLiteral("weekday_entry"), QStringLiteral("team"), 2, QStringLiteral("Enter a weekday open"),
       QStringLiteral("Enter your riders to race for prizes and qualification points."), QStringLiteral("weekday_opens"), QStringLiteral("See races"), 0xe52f},
      {QStringLiteral("team_points"), QStringLiteral("team"), 2, QStringLiteral("Score your first team points"),
       QStringLiteral("Points in the team standings, the table that decides promotion."), QStringLiteral("scoring"), QStringLiteral("Standings"), 0xe801},
      {QStringLiteral("qual_points"), QStringLiteral("team"), 2, QStringLiteral("Earn qualification points"),
       QStringLiteral("A team currency for racing above your division or a step-up."), QStringLiteral("qualification"), QStringLiteral("My Team"), 0xe8e5},
      {QStringLiteral("objective_met"), QStringLiteral("team"), 3, QStringLiteral("Meet a season objective"),
       QStringLiteral("Hit one of the three targets the league set your team."), QStringLiteral("objectives"), QStringLiteral("My Team"), 0xe55f},
      {QStringLiteral("transfer_offer"), QStringLiteral("team"), 3, QStringLiteral("Make a transfer offer"),
       QStringLiteral("Strengthen the team in the transfer window between seasons."), QStringLiteral("transfer_window"), QStringLiteral("Free agents"), 0xe8d4},
      {QStringLiteral("renew_rider"), QStringLiteral("team"), 3, QStringLiteral("Renew a rider"),
       QStringLiteral("Keep your riders: a renewal gets a 10 % loyalty discount."), QStringLiteral("renewals"), QStringLiteral("Contracts"), 0xe873},
      {QStringLiteral("team_stage_win"), QStringLiteral("team"), 3, QStringLiteral("Win a stage with your team"),
       QStringLiteral("One of your riders first in the division."), QStringLiteral("scoring"), QStringLiteral("Standings"), 0xe838},
      {QStringLiteral("team_full_season"), QStringLiteral("team"), 3, QStringLiteral("Complete a season"),
       QStringLiteral("Race a full season in a division, to the final standings."), QStringLiteral("promotion"), QStringLiteral("Standings"), 0xe916},
      {QStringLiteral("promotion"), QStringLiteral("team"), 4, QStringLiteral("Move up a division"),
       QStringLiteral("Finish in the promotion places, or take a step-up."), QStringLiteral("promotion"), QStringLiteral("My Team"), 0xe8e5},
      {QStringLiteral("division_title"), QStringLiteral("team"), 4, QStringLiteral("Win your division"),
       QStringLiteral("First in the final standings of your division."), QStringLiteral("promotion"), QStringLiteral("Standings"), 0xe838},
      {QStringLiteral("three_seasons_team"), QStringLiteral("team"), 4, QStringLiteral("Three seasons as a team"),
       QStringLiteral("Three full seasons in the league."), QStringLiteral("objectives"), QStringLiteral("Standings"), 0xe916},
  };
}

// A row is a key, a title, a number and a list of paragraphs, the list in braces of its own inside
// the row's. The paragraphs carry light markup in single or double asterisks, and each pair opens
// and closes within one paragraph. Formulas are written with × and not with an asterisk, which
// keeps them apart from the markup. The step texts above hold no such marks. Keys have to be
// unique here too, and a renamed key has to be renamed in the step rows that point to it.
QList<JourneyTopic> makeTopics() {
  // Some rules are told in more than one topic, so a changed figure has to be followed through:
  // the 48 h opening is in "seasons_stages" and "lineups", the 8 scoring riders in
  // "team_founding", "scoring" and "lineups", the release clause in "contracts" and
  // "transfer_window". Figures also have to fit together. In "weekday_opens" the first five shares
  // make 25 + 18 + 13 + 9 + 7 = 72 %, which leaves 28 % for places 6 to 20. By the formula in
  // "contracts", two seasons cost 1.5 times V and four seasons 2.5 times V.
  return {
      {QStringLiteral("qor_basics"), QStringLiteral("What Qorvane Dizuro is"), 0xe52f,
       {QStringLiteral("Qorvane Dizuro is a team racing league on Zwift, run like a pro cycling manager game: you race, your team competes, and teams are built through contracts and a transfer window."),
        QStringLiteral("There are two kinds of racing. **Weekday opens** are open to everyone, free agents included — a mixed field where teams spot new riders. **The league** is for riders under contract: stages, seasons, standings and divisions."),
        QStringLiteral("The usual path: ride weekday opens, get noticed (or apply), sign with a team, race the league.")}},
      {QStringLiteral("zwift_id"), QStringLiteral("Your Zwift ID"), 0xe157,
       {QStringLiteral("Results come from ZwiftPower and are matched to you by your Zwift ID. Without it, your races do not count for you."),
        QStringLiteral("You type it once. It must be unique; if someone already has it, contact an admin."),
        QStringLiteral("It links results uploaded *after* you add it. Older results are linked by an admin, who first checks that the ZwiftPower name matches you."),
        QStringLiteral("Once results are linked to your ID, only an admin can change it. You need it to apply to or create a team.")}},
      {QStringLiteral("teams_joining"), QStringLiteral("Joining a team"), 0xe7ef,
       {QStringLiteral("Three ways in: **apply** to a recruiting team, **accept an offer** a team owner sends you, or **create your own team**."),
        QStringLiteral("You can have one pending application at a time and withdraw it whenever you like. Applying is always allowed, even mid-season — during a season it is the main way in."),
        QStringLiteral("When a team accepts you, you are on its roster with a one-season contract. No credits move."),
        QStringLiteral("Nobody moves you without your consent: only you can accept an offer."),
        QStringLiteral("If you are released from a team or transferred away, you wait 14 days before you can apply to that same team again.")}},
      {QStringLiteral("team_founding"), QStringLiteral("Founding a team"), 0xe32a,
       {QStringLiteral("You can create a team once you have finished onboarding and linked your Zwift ID, and you neither own a team nor ride for one this season. (Payments are parked; a subscription will be added later.)"),
        QStringLiteral("Pick founders: each gets a free **founding invitation** they must accept — it ignores the transfer window."),
        QStringLiteral("Your team is entered into a division and, if the season is running, gets its season objectives."),
        QStringLiteral("Next: give it a look, fill the roster to 8 racers, and enter races.")}},
      {QStringLiteral("team_identity"), QStringLiteral("Your team's look"), 0xe40a,
       {QStringLiteral("Colours, pattern, motto, logo and kit make your team recognisable on its badge, card, team page and Discord."),
        QStringLiteral("The owner, the team's managers and deputy managers can edit it; league admins can edit or reset it. Logos are public.")}},
      {QStringLiteral("seasons_stages"), QStringLiteral("Seasons, stages and results"), 0xe916,
       {QStringLiteral("A season is a series of numbered **stages**. Each stage is raced on Zwift, and each division races it as its own ZwiftPower category."),
        QStringLiteral("A stage moves along by itself: upcoming → line-ups open (48 h before the stage's line-up deadline, which the league sets per stage) → live on race day → completed once results are in."),
        QStringLiteral("Once the race date has passed, results are scored automatically within about 10 minutes of the upload, and you get a results notification. A corrected upload is re-scored the same way."),
        QStringLiteral("Every race you finish counts toward your career totals (10 races, 50 races).")}},
      {QStringLiteral("scoring"), QStringLiteral("How points work"), 0xe801,
       {QStringLiteral("Places count **within your division**. 1st scores 50, then 45, 40, 36, 32 … down to 2 points for 20th. Every other finisher scores 1."),
        QStringLiteral("Sprint (green) and mountain (red) points from the stage are added on top. If you do not finish you get no place points, but you keep any sprint or mountain points."),
        QStringLiteral("Your **team's** stage score is the sum of its **best 8** riders. So a team needs 8 racers to score fully — and every one of them matters."),
        QStringLiteral("Team standings add up the stage scores. Ties go to more stage wins, then to the best single stage.")}},
      {QStringLiteral("jerseys"), QStringLiteral("The three jerseys"), 0xe8e8,
       {QStringLiteral("Each division has its own three jerseys, updated after every stage."),
        QStringLiteral("**Yellow**: lowest total time — but only riders who finished *every* stage so far can lead it. Miss a stage and you are listed below everyone who finished them all, marked incomplete."),
        QStringLiteral("**Green**: most sprint points. **Red**: most mountain points. For these two, ties go to more stage wins, then more stages finished, then the lower total time."),
        QStringLiteral("Lead a jersey after any stage and you wear it for now; lead it after the season's last stage and you have won it.")}},
      {QStringLiteral("divisions"), QStringLiteral("Divisions"), 0xe8e5,
       {QStringLiteral("The league has five tiers: Pro Tour, Division 2, Continental, Regional and Development. Each division races separately and has its own standings and jerseys."),
        QStringLiteral("A team races in one division per season. To enter one it must pass the division's gates: rider and team rating (ZRS) windows and a roster-size range."),
        QStringLiteral("Between seasons, league staff set the next season up: divisions are copied and every team is placed by its tier (after promotion and relegation).")}},
      {QStringLiteral("lineups"), QStringLiteral("Line-ups"), 0xe896,
       {QStringLiteral("Before each stage the team picks who races. Only the best 8 scores count, so the line-up is about picking the riders who suit the stage."),
        QStringLiteral("Line-ups open 48 h before the stage's deadline and lock at the deadline. The league sets the deadline per stage."),
        QStringLiteral("The team's staff pick the line-up on the stage page (the **Race plan** tab), also from the Race desk. When the season counts line-ups, only the starters score (a reserve stands in for a starter who did not start); otherwise the team's best riders count. Riders see on Home and on the stage page whether they are in.")}},
      {QStringLiteral("weekday_opens"), QStringLiteral("Weekday opens"), 0xe52f,
       {QStringLiteral("Open races on weekdays, for everyone. Each Zwift category (A–E) is a separate race; you enter one category per event."),
        QStringLiteral("An entry fee (set per race; 0 while payments are parked) goes into that race's prize pool — nothing is minted. Free agents pay from their own pouch. For a rider under contract the club pays, so the owner enters you — when the fee is 0 you may also enter yourself."),
        QStringLiteral("Only riders who entered get a result. The top 20 share the pool (25 %, 18 %, 13 %, 9 %, 7 %, then 4 % and 0.8 % places; scaled when fewer finish). A club rider's prize goes to the club, a free agent's to their own pouch."),
        QStringLiteral("Money moves at least 24 h after the start, so corrections can still land. No results within 7 days: the race is cancelled and every entry refunded.")}},
      {QStringLiteral("qualification"), QStringLiteral("Qualification points"), 0xe8e5,
       {QStringLiteral("A team currency earned in weekday opens. It is never bought and never turns into credits."),
        QStringLiteral("Per race only the team's best finisher counts: 1st 50, 2nd 35, 3rd 25, 4th 15, 5th 10 — and only if the race had at least 5 ranked finishers. League stages earn none (the standings already reward them)."),
        QStringLiteral("Spend them to race above your division (100 / 250 / 500 points for 1 / 2 / 3+ tiers up), or on a one-tier **step-up** into the next season's higher division (500 points, once per season; the team must pass that division's gates)."),
        QStringLiteral("Points carry over between seasons. They never protect a team from relegation.")}},
      {QStringLiteral("contracts"), QStringLiteral("Contracts and value"), 0xe873,
       {QStringLiteral("Every rider has a **value** V = (ZRS + QOR) / 10, in credits. It rises as you race well — for a rider under contract, a higher value *is* the reward (better contracts, more interest)."),
        QStringLiteral("A contract runs 1–4 seasons. The club pays a signing cost of V × (1 + 0.5 × (seasons − 1)); riders never pay to sign."),
        QStringLiteral("Negotiable: length, role and the **release clause** (set when you sign). Not negotiable: the signing cost and the transfer fee."),
        QStringLiteral("Only you can accept an offer. You can counter with a different length; the owner can accept your counter, and then the deal is done."),
        QStringLiteral("Credits are never bought with real money. Riders under contract hold no credits; a free agent's prizes go to their pouch.")}},
      {QStringLiteral("renewals"), QStringLiteral("Renewals"), 0xe873,
       {QStringLiteral("When your contract has one season or less left, the owner can offer a renewal. It costs the club 10 % less than a new signing (loyalty discount)."),
        QStringLiteral("Only you can accept it. Renewals do not need the transfer window.")}},
      {QStringLiteral("transfer_window"), QStringLiteral("The transfer window"), 0xe8d4,
       {QStringLiteral("Between seasons the league opens a **transfer window**. That is when a team that already has riders can sign free agents by offer, and when riders under contract can be bought."),
        QStringLiteral("Buying a rider under contract costs their value (the transfer fee) plus their contract's release clause, both paid to their current club. The rider still has to accept."),
        QStringLiteral("During the season the way in is applying (and founding invitations for a new team)."),
        QStringLiteral("Offers expire after 7 days.")}},
      {QStringLiteral("objectives"), QStringLiteral("Season objectives"), 0xe55f,
       {QStringLiteral("Every team gets three objectives per season: a **standing** target, a **volume** target (points, stage wins or top-N finishes) and a **star-rider** target (a jersey). They are set by division tier: higher tiers aim higher."),
        QStringLiteral("Progress is live on My Team. They are settled when the season ends."),
        QStringLiteral("For a team with a sponsor, a score of 50 or more pays the sponsor's season fee, and the score decides whether the sponsor renews.")}},
      {QStringLiteral("promotion"), QStringLiteral("Promotion and relegation"), 0xe8e5,
       {QStringLiteral("Each division has promotion and relegation places. The **final** standings decide who moves; league staff apply the moves between seasons."),
        QStringLiteral("The next season is then set up by tier, and every team starts again from 0 points."),
        QStringLiteral("The other way up is a step-up with qualification points. Nothing protects a team from relegation except its results.")}},
      {QStringLiteral("discord"), QStringLiteral("Qorvane Dizuro on Discord"), 0xe0b7,
       {QStringLiteral("League chat, team chat and race-day voice happen on one Qorvane Dizuro Discord server that the app runs automatically."),
        QStringLiteral("Link your Discord account once. Your team gets its own channels (general, staff, Team Radio), and your access follows your roster — join a team and the channels appear; leave and they go."),
        QStringLiteral("There is one channel per division and a league announcements channel. Offers and contracts stay in the app."),
        QStringLiteral("**Race day:** your team talks in **Team Radio**, push-to-talk only. Set up your keys, Steam Deck or Stream Deck under Settings → Mail & Discord → **Team Radio**.")}},
      {QStringLiteral("intervals"), QStringLiteral("Training data (") + kJourneyTrainingService + QStringLiteral(")"), 0xe922,
       {QStringLiteral("Connect ") + kJourneyTrainingService + QStringLiteral(" to bring your fitness, form and power profile into Qorvane Dizuro."),
        QStringLiteral("Only you see it at first. Sharing with your team's officers is a separate switch that starts off; league admins can also see shared data."),
        QStringLiteral("You can stop sharing or disconnect at any time.")}},
  };
}

// Maps the key of each row to its position, so that a lookup is a hash probe and not a walk
// through the list. It works for a row type with a QString member named key, which is how steps
// and topics can share it. Positions are stored, not pointers, so the map is right only as long as
// the list keeps the order it had here.
template <class T>
QHash<QString, int> indexOf(const QList<T>& list) {
  QHash<QString, int> out;
  // insert() replaces the value of a key that is already present, so of two rows with the same key
  // the last would win; the earlier one would stay in the list but could not be found by key. For
  // the steps, "onboarded" gets 0, "zwift_id" 1 and "join_team" 2.
  for (int i = 0; i < list.size(); ++i) out.insert(list[i].key, i);
  return out;
}

}  // namespace

// Gives out the list itself, not a copy. It is const and lives until static objects are destroyed
// at exit, so references to its rows stay valid between calls.
const QList<JourneyStepContent>& JourneyContent::steps() {
  // The first call builds the list and later calls reuse it; the language makes the build run once
  // even when several threads arrive together. makeSteps() must not call steps() or step(),
  // because entering this declaration again while it is still being initialised is undefined.
  static const QList<JourneyStepContent> list = makeSteps();
  return list;
}

// Order matters here as well as content, because the rules page is made up of the topics in this
// order, while topic() finds a row wherever it stands. Moving a row changes the page but no
// lookup.
const QList<JourneyTopic>& JourneyContent::topics() {
  // Built apart from the steps: asking for a step does not build the topics, and the service name
  // is joined into the topic texts just once, when this runs.
  static const QList<JourneyTopic> list = makeTopics();
  return list;
}

// Returns null for an unknown key, the empty one included, so the result has to be checked before
// use. Any other result points to a row of the shared list: it stays valid for the rest of the run
// and must not be deleted.
const JourneyStepContent* JourneyContent::step(const QString& key) {
  // Calling steps() in this initialiser completes the list before the map. Statics are destroyed
  // in reverse order, so the map goes first and does not outlive the rows it counts.
  static const QHash<QString, int> byKey = indexOf(steps());
  // On a const hash, operator[] gives a default 0 for a missing key, which is also the position of
  // "onboarded". constFind() keeps a miss apart from that first row.
  const auto it = byKey.constFind(key);
  // The list is const, so indexing does not detach it and the address is that of the shared row.
  // For "join_team" the map holds 2, which gives the third row.
  return it == byKey.constEnd() ? nullptr : &steps()[*it];
}

// The same lookup as step(), but over the topics and with a map of its own. The function called
// decides which text a shared key gives: "promotion" is "Promotion and relegation" here and "Move
// up a division" in step(). An unknown key gives null.
const JourneyTopic* JourneyContent::topic(const QString& key) {
  // Filled at the first topic lookup, from the finished list. A row added to makeTopics() is found
  // by its key without any further registration.
  static const QHash<QString, int> byKey = indexOf(topics());
  const auto it = byKey.constFind(key);
  // A step row with a mistyped topic key shows up here as a null result, not as an error when the
  // tables are built.
  return it == byKey.constEnd() ? nullptr : &topics()[*it];
}

// Looks among the steps alone. A topic key that is not also a step key takes the fallback:
// "teams_joining" becomes "Teams joining", not the topic's own title "Joining a team".
QString JourneyContent::titleFor(const QString& key) {
  if (const JourneyStepContent* c = step(key)) return c->title;
  // A copy, because the key is const. QString shares its data until the first change, so the
  // caller's string stays as it was.
  QString words = key;
  words.replace(QLatin1Char('_'), QLatin1Char(' '));
  // An empty string has no character 0 to index, so an empty key skips this and comes back empty.
  // Only the first character is raised: "new_step_here" is "new step here" by now and ends as "New
  // step here".
  if (!words.isEmpty()) words[0] = words[0].toUpper();
  return words;
}

// Counts chapters from 1, as the step rows do. The track is compared exactly: "team" gets the
// team's names, and any other text, even an empty or differently spelled one, gets the rider's.
QString JourneyContent::chapterName(const QString& track, int index) {
  // Both lists need at least kChapterCount names, because the range check below tests against that
  // constant and not against their length. Raising the constant without adding a name here and in
  // the team's list would index past the end.
  static const QStringList rider = {QStringLiteral("Getting in"), QStringLiteral("First season"),
                                    QStringLiteral("Established"), QStringLiteral("Veteran")};
  // Differs from the rider's list in the first name alone, "Founding" instead of "Getting in", so
  // a name meant for both tracks has to be changed in both lists.
  static const QStringList team = {QStringLiteral("Founding"), QStringLiteral("First season"),
                                   QStringLiteral("Established"), QStringLiteral("Veteran")};
  // Has to come before the lists are indexed, since 0 would become position -1. A number out of
  // range still gets a label: 0 gives "Chapter 0".
  if (index < 1 || index > kChapterCount) return QStringLiteral("Chapter %1").arg(index);
  // Turns the chapter number into a list position: chapter 1 of "team" is position 0, "Founding",
  // and chapter 4 of either track is position 3, "Veteran".
  return (track == u"team" ? team : rider)[index - 1];
}

}  // namespace qor
