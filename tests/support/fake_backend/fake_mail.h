#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor::test {

class FakeBackend;

// The mail procedures as the hosted backend runs them, over the fake's
// "mail_items" table (one row a mail of a rider: the mail item format plus
// "rider_id", "unread", "hidden", "has_action", "action_hint", "preview",
// "kind", "mail_category") and "mail_labels" (id, rider_id, name), for the
// caller of a valid token; nobody sees another rider's mail:
// - "fn_mail_list": folder, category, query, filters and the (event_at,
//   case_key) cursor, newest first; rows in the list format.
// - "fn_mail_items" / "fn_mail_item": opened mails; opening one marks it read.
// - "fn_mail_counts", "fn_mail_labels", "fn_mail_label_save", "fn_mail_label_set",
//   "fn_mail_set" (answers the number of rows changed), "fn_mail_mark_conversation_read".
// A new mail comes with the notice the backend writes of it (a row of
// "notifications" with the rider's "rider_id", the mail's subject as its
// title and its first line as its body), whose insert the live channel
// "mail:<rider id>" receives; a reader's own changes of flags and labels
// write no notice. Each row has an "id" of its own, so the two sides of one
// case are two rows under one "case_key".
// A procedure the backend already has is left alone.
void installFakeMail(FakeBackend& backend);

// A stored mail of an offer or a renewal (facts "offer_id" naming a row of
// "transfer_offers" or "renewal_offers") as its reader sees it now: the
// facts, actions and case state follow the offer's row, so an answer given
// anywhere shows in the mail. Every other mail comes back as stored.
QJsonObject fakeLiveMailCase(const FakeBackend& backend, const QJsonObject& row);

// Adds one mail row for a rider and writes its notice.
void addFakeMail(FakeBackend& backend, const QJsonObject& row);

// A mail row of the fake's table with the given kind tag and time, worded as
// a desk words a mail of that kind until the maker gives its own words.
QJsonObject fakeMailRow(const QString& riderId, const QString& caseKey, const QString& kindTag, const QString& eventAt,
                        bool unread = true);

// What the demo's mails quote of the league, read from the loaded seed's
// tables (stages, teams, riders, line-up boards, seasons, renewals, release
// requests, applications), so a mail says what the league's pages say.
// Empty for a backend without the demo league: card rows then quote
// placeholder facts of their own.
struct FakeMailStory {
  struct Stage {
    QString id;
    int number = 0;
    QString name, world, routeName, raceDate;
    bool raced = false;
    int starters = 0;  // the demo team's line-up limit, 0 without a board
    QString deadline;  // that board's deadline, empty without one
    // A raced stage's result as its rows hold it (the demo team's division):
    // "podium", "jersey_leaders" after it, the team's riders ("team_riders")
    // and its "best_rider"; empty when no row tells it.
    QJsonObject results;
  };
  struct Person {
    QString id, name, clubId;
  };
  struct Club {
    QString id, name, tag;
  };
  QList<Stage> stages;              // the running season's, in racing order
  Club team;                        // the demo team
  QList<Club> rivals;               // every other team
  Person manager;                   // the demo team's manager
  QList<Person> riders;             // the demo team's other riders
  QList<Person> everyone;           // every rider on a team
  QHash<QString, QString> names;    // every rider's name by id
  QString divisionName;             // the demo team's division
  QJsonObject lastSeason;           // the last completed season's row
  QJsonObject renewal;              // the open renewal offer's row, with "rider_name" and "salary"
  QList<QJsonObject> releases;      // the pending release requests' rows, with "rider_name"
  QList<QJsonObject> applications;  // the pending applications to the demo team, with "rider_name" and "zrs"

  bool empty() const { return stages.isEmpty(); }
  QString riderName(const QString& id) const;
  // The first stage still to race; the last one raced (the first stage when
  // none has been raced yet).
  const Stage* nextStage() const;
  const Stage* lastRaced() const;
};
FakeMailStory fakeMailStory(const FakeBackend& backend);

// A mail whose facts give the body card of `cardKind` (one of
// fakeMailCardKinds: stage, result, debrief, briefing, finance, season,
// callup, training, league_post, forward, data_export, renewal, application,
// release_request), with the case actions such a mail carries; with a
// story its stages, riders, teams and cases are the league's.
QStringList fakeMailCardKinds();
QJsonObject fakeCardMailRow(const QString& riderId, const QString& cardKind, int index, const QString& eventAt,
                            const FakeMailStory& story = {});

// Several hundred mails of every kind for the demo league's manager and
// rider (across folders, with labels, pinned and unread ones), when the
// demo league is loaded and no mail is stored yet.
void seedFakeDemoMail(FakeBackend& backend);

// A new offer of Northgate Racing to the demo rider: the offer's row and its
// mails to him (his to answer) and to his club's owner.
void addFakeDemoOfferArrival(FakeBackend& backend);

// The local server: a new offer reaches the demo rider's inbox a while
// after start, so the badge pops while the app runs.
void scheduleFakeDemoMailArrival(FakeBackend& backend, int afterMs);

}  // namespace qor::test
