/*
 * Fills the inboxes of two demo accounts. seedFakeDemoMail works on an empty mail table: it reads
 * the story from the backend, collects card mails, a generated history, stage results and open
 * cases, then stores them in one go. Case mails hold little more than an offer's id and kind in
 * their facts, and fakeLiveMailCase adds the terms when they are read. A set of told events links
 * the steps, so the history does not repeat what a card has said. addFakeDemoOfferArrival,
 * directly or by timer, later adds a new offer and its two mails.
 */
#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <iterator>

namespace qor::test {

namespace {

// These ids have to match the backend's rows: seedFakeDemoMail does nothing without the kHarbour
// team, and the mails and labels of each inbox belong to one of the two rider ids.
const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
// The league's own offers (transfers.json, renewals.json) that mails answer.
const QString kOpenRenewal = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kDeclinedRenewal = QStringLiteral("79000000-0000-4000-8000-000000000002");
// Has the same id as kOpenRenewal. The two do not clash because each lookup names its table,
// transfer_offers or renewal_offers, and the keys of the case mails start with the table's name.
const QString kToveOffer = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kWrenCounter = QStringLiteral("79000000-0000-4000-8000-000000000002");
const QString kRidgeOffer = QStringLiteral("79000000-0000-4000-8000-000000000005");
const QString kCoastlineCounter = QStringLiteral("79000000-0000-4000-8000-000000000006");
const QString kWithdrawnOffer = QStringLiteral("79000000-0000-4000-8000-000000000004");
const QString kNorthgate = QStringLiteral("30000000-0000-4000-8000-000000000004");

QJsonObject desk(const char* id, const char* name) {
  return QJsonObject{{"kind", "desk"}, {"id", id}, {"name", name}};
}
QJsonObject club(const FakeMailStory::Club& c) {
  return QJsonObject{{"kind", "club"}, {"id", c.id}, {"name", c.name}, {"tag", c.tag}};
}
QJsonObject rider(const FakeMailStory::Person& p) {
  return QJsonObject{{"kind", "rider"}, {"id", p.id}, {"name", p.name}, {"role", "Rider"}, {"club_id", p.clubId}};
}

QDateTime when(const QString& text) {
  return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// The stage a mail of `at` speaks of: the last one raced by then, or the next
// one still to race; nothing before the season's first or after its last.
const FakeMailStory::Stage* stageAround(const FakeMailStory& story, const QDateTime& at, bool raced) {
  // Relies on the stages being in date order: the raced search goes on and ends with the last
  // match, the other returns at the first. With stages on days 1, 8 and 15, the first two raced, a
  // mail of day 10 gets day 8 or day 15. The result points into the story's list, so it is valid
  // only while that list lives unchanged.
  const FakeMailStory::Stage* out = nullptr;
  for (const FakeMailStory::Stage& s : story.stages) {
    const QDateTime start = when(s.raceDate);
    if (raced && s.raced && start < at) out = &s;
    if (!raced && start > at) return &s;
  }
  return out;
}

// An invalid date or an empty name leaves its key out, so a closed state made with an empty date
// holds nothing but the state.
QJsonObject state(const char* s, const QDateTime& expires, const QString& waitingFor = {}) {
  QJsonObject o{{"state", s}};
  if (expires.isValid()) o.insert("expires_at", expires.toString(Qt::ISODate));
  if (!waitingFor.isEmpty()) o.insert("waiting_for", waitingFor);
  return o;
}

QJsonArray history(const QDateTime& at, const QStringList& steps) {
  QJsonArray out;
  // The last step falls on `at` and each earlier one six hours before the next: three steps lie at
  // -12, -6 and 0 hours.
  for (qsizetype i = 0; i < steps.size(); ++i)
    out.append(
        QJsonObject{{"title", steps[i]}, {"at", at.addSecs(3600 * 6 * (i - steps.size() + 1)).toString(Qt::ISODate)}});
  return out;
}

// The English locale is fixed, so the grouping does not follow the machine's settings: 1500 gives
// "1,500 LC".
QString credits(int amount) {
  return QLocale(QLocale::English).toString(amount) + QStringLiteral(" LC");
}

QString moreSeasons(int seasons) {
  return seasons == 1   ? QStringLiteral("one more season")
         : seasons == 2 ? QStringLiteral("two more seasons")
                        : QStringLiteral("%1 more seasons").arg(seasons);
}

QString forSeasons(int seasons) {
  return seasons == 1   ? QStringLiteral("one season")
         : seasons == 2 ? QStringLiteral("two seasons")
                        : QStringLiteral("%1 seasons").arg(seasons);
}

// A missing row gives an empty object, whose fields read as empty strings or as the default the
// caller passes.
QJsonObject rowOf(const FakeBackend& backend, const char* table, const QString& id) {
  for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
    if (v.toObject().value(QStringLiteral("id")).toString() == id) return v.toObject();
  return {};
}

// What one mail tells, so that each is told once in a mailbox: a stage's
// line-up, briefing, call-up, debrief or team talk; the declined renewal;
// the season calendar; a week's statement or training block; the data export.
QString eventOf(const QString& kind, const FakeMailStory::Stage* stage, const QDateTime& at) {
  // The key joins kind and stage, so a briefing and a call-up for the same stage are two events.
  if (stage) return kind + u'|' + stage->id;
  if (kind == u"renewal" || kind == u"season" || kind == u"account") return kind;
  // Statements and training blocks are keyed by year and week number, so a second one drawn for
  // the same week counts as told.
  if (kind == u"finance" || kind == u"training")
    return kind + u'|' + QString::number(at.date().year()) + u'-' + QString::number(at.date().weekNumber());
  // Offers, counters, office notices and chats have no key, so the check for told events never
  // replaces them.
  return {};
}

// What the League Office told the riders over the season, each once.
struct OfficeNotice {
  QString subject;
  QString body;
};
// mailbox goes through these in order while it walks back in time, so the first entry lands on the
// newest notice mail.
const OfficeNotice kOfficeNotices[] = {
    {QStringLiteral("League Office: race rules updated"),
     QStringLiteral("The League Office has updated the race rules. Read them before the next stage.")},
    {QStringLiteral("League Office: Zwift IDs before the start"),
     QStringLiteral("A rider races the League with a confirmed Zwift ID. Check yours in your profile.")},
    {QStringLiteral("League Office: line-ups lock before the start"),
     QStringLiteral("Each stage's line-up locks at its deadline before the start. Check yours on the stage's page.")},
    {QStringLiteral("League Office: fair play"),
     QStringLiteral("Race on a calibrated trainer or power meter and keep your weight up to date.")},
    {QStringLiteral("League Office: transfers between seasons"),
     QStringLiteral("Transfers are signed while the transfer window is open; the season page shows when it is.")},
};

// One user's mailbox: up to `count` mails over the last 150 days, newest
// first. `told` holds the events other mails of the user tell already; a
// draw of one told before is a closed bid of the market instead, and the
// League Office tells each of its notices once.
QJsonArray mailbox(const FakeBackend& backend, const FakeMailStory& story, const QString& user, bool manager, int count,
                   const QDateTime& now, QSet<QString> told) {
  qsizetype ruleUpdates = 0;
  QSet<QString> pinned;
  // Falls back to one season if the declined offer has no row or no number of seasons.
  const int declinedSeasons = rowOf(backend, "renewal_offers", kDeclinedRenewal).value("seasons").toInt(1);
  // The fixed seeds give the same inbox again for the same story and clock. All draws share one
  // sequence, so adding, removing or moving a random call, or changing the list of kinds, alters
  // the mails after it.
  QRandomGenerator random(manager ? 8101 : 8102);
  QJsonArray out;
  // Applications and release requests are the league's own (caseMails).
  const QStringList kinds{"offer",  "counter",      "renewal", "result",  "race",   "briefing", "debrief", "training",
                          "callup", "team_message", "forward", "finance", "league", "season",   "account", "chat"};
  for (int i = 0; i < count; ++i) {
    // Denser near now: a few a day recently, sparser back in the season.
    const qint64 minutesBack = qint64(i) * (20 + i / 2) + random.bounded(60);
    // The distance grows with i: mail 10 lies 10 * 25 = 250 minutes back and mail 100 lies 100 *
    // 70 = 7000, each plus up to 59 random minutes. The further 600 seconds keep the whole history
    // at least ten minutes before now.
    const QDateTime at = now.addSecs(-60 * minutesBack - 600);
    QString kind = kinds[random.bounded(int(kinds.size()))];
    // A stage's result reaches the inbox once, with the stage's own result
    // (stageResultMails); the history's draw of one is League Office news.
    if (kind == u"result") kind = QStringLiteral("league");
    // A stage's mail speaks of the stage raced last or raced next at its time;
    // before the season (or after its last stage) it is League Office news.
    const bool aboutRaced = kind == u"result" || kind == u"debrief";
    const bool aboutNext =
        kind == u"race" || kind == u"briefing" || kind == u"callup" || kind == u"forward" || kind == u"team_message";
    const FakeMailStory::Stage* aboutStage = aboutRaced || aboutNext ? stageAround(story, at, aboutRaced) : nullptr;
    // After this line a race, briefing, debrief, call-up, forward or team talk is sure to have a
    // stage, which the branches below rely on when they read aboutStage.
    if ((aboutRaced || aboutNext) && !aboutStage) kind = QStringLiteral("league");
    if (const QString event = eventOf(kind, aboutStage, at); !event.isEmpty()) {
      if (told.contains(event)) {
        // Told already: the draw is a bid of the season's market instead,
        // long closed.
        kind = QStringLiteral("offer");
        // Cleared so that the offer does not carry the stage of the mail it replaces.
        aboutStage = nullptr;
      } else {
        told.insert(event);
      }
    }

    // Uses the kind as it stands after the changes above. The number keeps the keys within one
    // inbox apart and the letter those of the two inboxes: mail 12 of the manager, if it is a
    // statement, gets "finance:m-0012".
    const QString key = (kind == u"chat" ? QStringLiteral("conversation:") : kind + u':') +
                        QStringLiteral("%1-%2").arg(manager ? "m" : "r").arg(i, 4, 10, QLatin1Char('0'));
    const bool fresh = i < 40;
    // The last argument is true for about two in three of the first forty mails and about one in
    // twelve of the older ones.
    QJsonObject row = fakeMailRow(user, key, kind, at.toString(Qt::ISODate),
                                  fresh ? random.bounded(3) != 0 : random.bounded(12) == 0);
    // Club and person are drawn for each mail, whether its kind uses them or not. Both lists must
    // have entries; seedFakeDemoMail checks that before it calls.
    const FakeMailStory::Club& c = story.rivals[random.bounded(int(story.rivals.size()))];
    const FakeMailStory::Person& someone = story.everyone[random.bounded(int(story.everyone.size()))];
    const QString riderName = someone.name;
    const QString stage = aboutStage ? aboutStage->name : QString();
    const int stageNo = aboutStage ? aboutStage->number : 0;
    QString subject, preview, body;
    bool noticesSpent = false;
    QJsonObject facts;
    QJsonArray actions;
    if (kind == u"offer") {
      row.insert("sender", club(c));
      subject =
          manager ? QStringLiteral("%1 bid for %2").arg(c.name, riderName) : QStringLiteral("%1 want you").arg(c.name);
      // The terms depend on i alone and are worked out the same way in the facts below: i = 10
      // gives 1 + 1 = 2 seasons, 400 + 25 = 425 credits and a fee of 1200 + 300 = 1500.
      preview = QStringLiteral("%1 seasons, %2 credits a season.").arg(1 + i % 3).arg(400 + 25 * (i % 9));
      body = QStringLiteral("%1 would like to sign you for next season. The terms are in the card below.").arg(c.name);
      facts = QJsonObject{{"kind", "transfer_offer"},
                          {"status", fresh ? "pending" : "declined"},
                          {"seasons", 1 + i % 3},
                          {"salary", 400 + 25 * (i % 9)},
                          {"fee", 1200 + 100 * (i % 7)},
                          {"live", fresh},
                          {"from_club_name", c.name},
                          {"rider_name", riderName},
                          {"message", "We build the spring around your climbing. Come & ride with us."}};
      // These are the mailbox's history: the offers that can still be
      // answered are the league's own (caseMails), whose mails follow their rows.
      facts.insert("status", fresh ? "expired" : "declined");
      // These facts have no offer_id, so fakeLiveMailCase returns the mail as stored and it stays
      // closed.
      facts.insert("live", false);
      row.insert("state", state("closed", {}));
      row.insert("history", history(at, {"Offer sent", "Offer delivered"}));
    } else if (kind == u"counter") {
      row.insert("sender", rider(someone));
      subject = QStringLiteral("%1 countered your offer").arg(riderName);
      preview = QStringLiteral("Asks for one more season at the same salary.");
      body = preview;
      row.insert("state", state("closed", {}));
      row.insert("history", history(at, {"Offer sent", "Counter received", "Offer expired"}));
      facts = QJsonObject{{"kind", "transfer_offer"},
                          {"status", "expired"},
                          {"live", false},
                          {"counter_message", "One more season and I sign."}};
    } else if (kind == u"renewal") {
      // The renewal Tomas declined earlier in the season: its mail follows that offer's row.
      const QString terms = moreSeasons(declinedSeasons);
      const QString tomas = story.riderName(kRider);
      row.insert("sender", club(story.team));
      subject = manager ? QStringLiteral("Renewal offer to %1: %2").arg(tomas, terms)
                        : QStringLiteral("Renewal offer: ") + terms;
      preview = manager ? QStringLiteral("%1 offered %2 a renewal.").arg(story.team.name, tomas)
                        : QStringLiteral("%1 offer to extend your contract.").arg(story.team.name);
      body = preview;
      // Two keys are enough: with the offer_id, fakeLiveMailCase takes status, seasons and cost
      // from the offer's row at each read.
      facts = QJsonObject{{"kind", "renewal"}, {"offer_id", kDeclinedRenewal}};
    } else if (kind == u"result" || kind == u"race" || kind == u"briefing") {
      row.insert("sender", desk("race", "Race desk"));
      subject = kind == u"result" ? QStringLiteral("Stage %1 results: %2").arg(stageNo).arg(stage)
                : kind == u"race" ? QStringLiteral("Line-up open for Stage %1").arg(stageNo)
                                  : QStringLiteral("Briefing: Stage %1, %2").arg(stageNo).arg(stage);
      preview = QStringLiteral("%1, stage %2 of the season.").arg(stage).arg(stageNo);
      // The figures are the stage's pages': a mail names them, it does not repeat them.
      body = kind == u"result" ? QStringLiteral("%1's results on %2 are in.").arg(story.team.name, stage)
             : aboutStage->starters > 0
                 ? QStringLiteral("Pick up to %1 starters for %2 before the line-up closes.")
                       .arg(aboutStage->starters)
                       .arg(stage)
                 : QStringLiteral("Pick your starters for %1 before the line-up closes.").arg(stage);
      row.insert("route", QString(QStringLiteral("/stage/") + aboutStage->id));
      facts = QJsonObject{{"kind", "stage"}, {"stage_id", aboutStage->id}, {"stage_number", stageNo}, {"name", stage}};
    } else if (kind == u"debrief" || kind == u"training" || kind == u"callup" || kind == u"team_message" ||
               kind == u"forward") {
      // The manager hears from the team's riders, the riders from their manager.
      const FakeMailStory::Person& teammate = story.riders[random.bounded(int(story.riders.size()))];
      row.insert("sender", manager ? rider(teammate)
                                   : QJsonObject{{"kind", "rider"},
                                                 {"id", story.manager.id},
                                                 {"name", story.manager.name},
                                                 {"role", "Manager"},
                                                 {"club_id", story.team.id}});
      // Training is the one kind in this branch without a stage, so its subject names the mail's
      // own date.
      subject = kind == u"debrief"    ? QStringLiteral("Debrief: %1").arg(stage)
                : kind == u"training" ? QStringLiteral("Training block from ") +
                                              QLocale(QLocale::English).toString(at.date(), QStringLiteral("d MMM"))
                : kind == u"callup"   ? QStringLiteral("Call-up for Stage %1").arg(stageNo)
                : kind == u"forward"  ? QStringLiteral("Fwd: course notes for %1").arg(stage)
                                      : QStringLiteral("Team talk before %1").arg(stage);
      preview = QStringLiteral("Notes from the team.");
      body = QStringLiteral("Good ride & thanks everyone. Keep the second group together on the climb.");
    } else if (kind == u"finance") {
      row.insert("sender", desk("finance", "Finance desk"));
      // No figure of its own: the club's money is the ledger's, shown in Finances.
      subject = QStringLiteral("Your weekly statement is ready");
      preview = QStringLiteral("Salaries and sponsor income of the week are in Finances.");
      body = preview;
      row.insert("route", QStringLiteral("/finances"));
    } else if (kind == u"league" || kind == u"season") {
      row.insert("sender",
                 QJsonObject{{"kind", "league_office"}, {"name", "League Office"}, {"role", "Qorvane Dizuro"}});
      // The League Office tells each of its notices once; a draw past the
      // last of them is no mail.
      noticesSpent = kind == u"league" && ruleUpdates >= qsizetype(std::size(kOfficeNotices));
      // noticesSpent is settled before the counter moves, which keeps the index inside the array:
      // after five notices the next league draw finds ruleUpdates at 5, takes an empty notice and
      // is dropped below. A season mail leaves the counter alone.
      const OfficeNotice notice = kind != u"league" || noticesSpent ? OfficeNotice{} : kOfficeNotices[ruleUpdates++];
      subject = kind == u"league" ? notice.subject : QStringLiteral("Season calendar updated");
      preview = QStringLiteral("News from the League Office.");
      body = kind == u"league"
                 ? notice.body
                 : QStringLiteral("The League Office has moved dates in the season calendar. The calendar shows them.");
    } else if (kind == u"account") {
      row.insert("sender", QJsonObject{{"kind", "desk"}, {"name", "QOR"}});
      subject = QStringLiteral("Your data export is ready");
      preview = QStringLiteral("Download it within seven days.");
      body = preview;
      row.insert("route", QStringLiteral("/settings"));
    } else {
      row.insert("sender", rider(someone));
      subject = riderName;
      preview = QStringLiteral("See you at the start line!");
    }
    // Direct messages are the league's own conversations (fakeConversationMailRows).
    if (kind == u"chat" || noticesSpent) continue;
    // The user's own mail: what the manager told the team, the counters the rider sent.
    const bool sentByUser = i % 29 == 7;
    // Mails 7, 36, 65 and so on become the user's own. The branch above has already filled the
    // row, so its facts are emptied and its state and route removed; otherwise the sent mail would
    // show the card or link of the mail it replaces.
    if (sentByUser) {
      const QString tag = manager ? QStringLiteral("team_message") : QStringLiteral("counter");
      row.insert("category", tag);
      row.insert("kind_tag", tag);
      row.insert("mail_category", manager ? "team" : "contracts");
      row.insert("sender", QJsonObject{{"kind", "rider"},
                                       {"id", user},
                                       {"name", story.riderName(user)},
                                       {"role", manager ? "Manager" : "Rider"},
                                       {"club_id", story.team.id}});
      // The manager writes to the whole team, the rider to the club drawn for this mail.
      row.insert("to", manager ? club(story.team) : club(c));
      subject = manager ? QStringLiteral("Team talk: the week ahead") : QStringLiteral("Your counter to %1").arg(c.name);
      preview = manager ? QStringLiteral("Rest on Monday, intervals on Wednesday, recon on Friday.")
                        : QStringLiteral("One more season at the same salary and I sign.");
      body = preview;
      facts = QJsonObject();
      row.remove("state");
      row.insert("history", QJsonArray());
      row.remove("route");
    }
    row.insert("subject", subject);
    row.insert("preview", preview);
    row.insert("body", body);
    if (!facts.isEmpty()) row.insert("facts", facts);
    // The list is empty for each mail of the history; actions come from setCase when an open case
    // is read.
    row.insert("actions", actions);
    {
      // One pin a subject: a second bid of the same club stays unpinned.
      if (i % 37 == 3 && i < 300 && !pinned.contains(subject)) {
        // Candidates are every 37th mail from 3 to 299, so an inbox gets at most nine pins here.
        row.insert("starred", true);
        pinned.insert(subject);
      }
      // The first mail this can archive is number 63, so the newest ones stay in the inbox.
      if (i > 60 && i % 9 == 0) row.insert("archived", true);
      if (i % 23 == 5) row.insert("muted", true);
      if (sentByUser) {
        row.insert("sent", true);
        // Overrides the value drawn for the row above: a mail the user sent does not count as
        // unread.
        row.insert("unread", false);
      }
      QJsonArray labels;
      // The three tests are independent, so labels can add up: mail 123 gets the first two, since
      // 123 = 11 * 11 + 2 = 17 * 7 + 4. The ids have to exist in the mail_labels table that
      // seedFakeDemoMail writes.
      if (i % 11 == 2) labels.append(manager ? "label-m1" : "label-r1");
      if (i % 17 == 4) labels.append(manager ? "label-m2" : "label-r2");
      if (i % 31 == 6) labels.append(manager ? "label-m3" : "label-r3");
      row.insert("labels", labels);
    }
    out.append(row);
  }
  return out;
}

// Builds the same sender as club() for a club that is given by constants and not taken from the
// story.
QJsonObject clubSender(const QString& id, const char* name, const char* tag) {
  return QJsonObject{{"kind", "club"}, {"id", id}, {"name", name}, {"tag", tag}};
}

// A mail of one of the league's offers; its facts, actions and state come
// from the offer's row each time it is read (fakeLiveMailCase).
QJsonObject caseMail(const QString& user, const QString& key, const char* tag, const char* factsKind,
                     const QString& offerId, const QJsonObject& sender, const QString& subject, const QString& body,
                     const QDateTime& at) {
  // tag is the mail's kind, while factsKind decides which offers table is searched when the mail
  // is read. The two can differ: a mail tagged counter still needs transfer_offer as its
  // factsKind.
  QJsonObject row = fakeMailRow(user, key, QString::fromLatin1(tag), at.toString(Qt::ISODate));
  row.insert("sender", sender);
  row.insert("subject", subject);
  row.insert("preview", body);
  row.insert("body", body);
  row.insert("facts", QJsonObject{{"kind", factsKind}, {"offer_id", offerId}});
  return row;
}

// The open cases of both demo accounts, near the top of their inboxes; the
// terms they quote are their rows'.
QJsonArray caseMails(const FakeBackend& backend, const FakeMailStory& story, const QDateTime& now) {
  // An id that is not among the rivals, such as the empty one read from a missing offer, falls
  // back to the story's own team.
  const auto clubOf = [&](const QString& id) {
    for (const FakeMailStory::Club& c : story.rivals)
      if (c.id == id) return club(c);
    return club(story.team);
  };
  const QJsonObject harbour = club(story.team);
  const QJsonObject renewal = rowOf(backend, "renewal_offers", kOpenRenewal);
  const QJsonObject ridgeOffer = rowOf(backend, "transfer_offers", kRidgeOffer);
  const QJsonObject coastlineOffer = rowOf(backend, "transfer_offers", kCoastlineCounter);
  const QJsonObject wrenOffer = rowOf(backend, "transfer_offers", kWrenCounter);
  const QJsonObject toveOffer = rowOf(backend, "transfer_offers", kToveOffer);
  const QJsonObject ridge = clubOf(ridgeOffer.value("from_club_id").toString());
  const QJsonObject coastline = clubOf(coastlineOffer.value("from_club_id").toString());
  const QString rider = story.riderName(kRider);
  const QString wrenName = story.riderName(wrenOffer.value("rider_id").toString());
  const QString toveName = story.riderName(toveOffer.value("rider_id").toString());
  const QJsonObject wren{{"kind", "rider"}, {"id", wrenOffer.value("rider_id")}, {"name", wrenName}, {"role", "Rider"}};
  const QJsonObject tove{{"kind", "rider"}, {"id", toveOffer.value("rider_id")}, {"name", toveName}, {"role", "Rider"}};
  const QJsonObject withdrawnOffer = rowOf(backend, "transfer_offers", kWithdrawnOffer);
  const QString withdrawnName = story.riderName(withdrawnOffer.value("rider_id").toString());
  const QJsonObject withdrawnRider{
      {"kind", "rider"}, {"id", withdrawnOffer.value("rider_id")}, {"name", withdrawnName}, {"role", "Rider"}};
  // The subjects and texts are fixed here from the rows as they are now. Later changes to an offer
  // show in the facts, actions and state, not in these sentences.
  const QString renewalTerms = moreSeasons(renewal.value("seasons").toInt());
  const auto ago = [&](int minutes) { return now.addSecs(-60 * minutes); };
  // Where an offer concerns both accounts, each gets a mail with the same key and time but its own
  // user and wording. The entries are not in order of time, and the table they are added to is not
  // sorted here either.
  QJsonArray out{
      caseMail(kRider, "renewal_offers:" + kOpenRenewal, "renewal", "renewal", kOpenRenewal, harbour,
               QStringLiteral("Renewal offer: ") + renewalTerms,
               QStringLiteral("%1 offer to extend your contract by %2.")
                   .arg(story.team.name, forSeasons(renewal.value("seasons").toInt())),
               ago(20)),
      caseMail(kManager, "renewal_offers:" + kOpenRenewal, "renewal", "renewal", kOpenRenewal, harbour,
               QStringLiteral("Renewal offer to %1: %2").arg(rider, renewalTerms),
               QStringLiteral("Your club offered %1 %2. He answers from his inbox.").arg(rider, renewalTerms), ago(20)),
      caseMail(kRider, "transfer_offers:" + kRidgeOffer, "offer", "transfer_offer", kRidgeOffer, ridge,
               QStringLiteral("%1 want you").arg(ridge.value("name").toString()),
               QStringLiteral("%1 would like to sign you for %2; they pay %3 %4.")
                   .arg(ridge.value("name").toString(), forSeasons(ridgeOffer.value("seasons").toInt()),
                        story.team.name, credits(ridgeOffer.value("offered_fee").toInt())),
               ago(35)),
      caseMail(kManager, "transfer_offers:" + kRidgeOffer, "offer", "transfer_offer", kRidgeOffer, ridge,
               QStringLiteral("%1 bid for %2").arg(ridge.value("name").toString(), rider),
               QStringLiteral("%1 made %2 an offer. He answers it himself.").arg(ridge.value("name").toString(), rider),
               ago(35)),
      caseMail(kRider, "transfer_offers:" + kCoastlineCounter, "counter", "transfer_offer", kCoastlineCounter,
               coastline, QStringLiteral("Your counter is with %1").arg(coastline.value("name").toString()),
               QStringLiteral("%1 have your counter and answer it next.").arg(coastline.value("name").toString()),
               ago(50)),
      caseMail(
          kManager, "transfer_offers:" + kWrenCounter, "counter", "transfer_offer", kWrenCounter, wren,
          QStringLiteral("%1 countered your offer").arg(wrenName),
          QStringLiteral("%1 asks for other terms. Accept them, decline them, or withdraw the offer.").arg(wrenName),
          ago(40)),
      caseMail(kManager, "transfer_offers:" + kToveOffer, "offer", "transfer_offer", kToveOffer, tove,
               QStringLiteral("Your offer to %1").arg(toveName),
               QStringLiteral("%1 has your offer and answers it herself.").arg(toveName), ago(55)),
      caseMail(kManager, "transfer_offers:" + kWithdrawnOffer, "offer", "transfer_offer", kWithdrawnOffer,
               withdrawnRider, QStringLiteral("You withdrew your offer to %1").arg(withdrawnName),
               QStringLiteral("%1 no longer has your offer. You can make a new one.").arg(withdrawnName), ago(600)),
  };
  // Every pending release request and application reaches the manager when it was made.
  for (qsizetype k = 1; k < story.releases.size(); ++k) {
    // The loop leaves out index 0, which is the index the card loop in seedFakeDemoMail passes to
    // fakeCardMailRow. With one request or none it adds nothing.
    QJsonObject row = fakeCardMailRow(kManager, QStringLiteral("release_request"), int(k),
                                      story.releases[k].value("created_at").toString(), story);
    out.append(row);
  }
  // Index 0 is left out here as well, and each mail is dated by the application's own created_at.
  for (qsizetype k = 1; k < story.applications.size(); ++k)
    out.append(fakeCardMailRow(kManager, QStringLiteral("application"), int(k),
                               story.applications[k].value("created_at").toString(), story));
  return out;
}

// One result mail a raced stage for `user`, as its results were recorded
// (90 minutes after the start), with the stage's result from its rows.
QJsonArray stageResultMails(const FakeMailStory& story, const QString& user, const QDateTime& now) {
  QJsonArray out;
  for (qsizetype k = 0; k < story.stages.size(); ++k) {
    const FakeMailStory::Stage& s = story.stages[k];
    const QDateTime at = when(s.raceDate).addSecs(90 * 60);
    // A stage is passed over if it has no results, its date cannot be read or the 90 minutes are
    // not over. For a start at 18:00, a seeding at 19:00 adds no mail and one at 20:00 adds a mail
    // dated 19:30.
    if (!s.raced || s.results.isEmpty() || !at.isValid() || at > now) continue;
    // The story as it stood then: this stage is the last one raced.
    FakeMailStory then = story;
    // Keeps the stages up to and including this one: for k = 2 the first three. Only the copy is
    // cut, so s and the loop still use the full story.
    then.stages = story.stages.mid(0, k + 1);
    out.append(fakeCardMailRow(user, QStringLiteral("result"), s.number, at.toString(Qt::ISODate), then));
  }
  return out;
}

}  // namespace

void seedFakeDemoMail(FakeBackend& backend) {
  // A table that holds any mail is left as it is, so calling this again after a seeding changes
  // nothing.
  if (!backend.table(QStringLiteral("mail_items")).isEmpty()) return;
  bool demo = false;
  for (const QJsonValue& t : backend.table(QStringLiteral("teams")))
    if (t.toObject().value(QStringLiteral("id")).toString() == kHarbour) demo = true;
  if (!demo) return;
  const FakeMailStory story = fakeMailStory(backend);
  // mailbox picks from these lists by a random index below their size, so each needs at least one
  // entry.
  if (story.empty() || story.rivals.isEmpty() || story.riders.isEmpty() || story.everyone.isEmpty()) return;
  // The seed's times were read as of the clock's now: the mails are dated from the same moment.
  const QDateTime now = clock().nowDateTime().toUTC();
  // One mail of every card kind near the top of both inboxes; the history
  // below does not tell their events again.
  // A result mail is the stage's own, one a raced stage (stageResultMails);
  // the open renewal's mail is its case's (caseMails).
  QJsonArray rows;
  const QStringList cards = fakeMailCardKinds();
  // Card i is dated 300 + 420 * i seconds back: the first is 5 minutes old, the second 12, the
  // third 19. Both accounts get the same card at the same time.
  for (qsizetype i = 0; i < cards.size(); ++i)
    for (const QString& user : {kManager, kRider})
      if (cards[i] != u"result" && !(cards[i] == u"renewal" && !story.renewal.isEmpty()))
        rows.append(fakeCardMailRow(user, cards[i], 0, now.addSecs(-300 - 420 * i).toString(Qt::ISODate), story));
  // Collects the events the cards above stand for, under the keys mailbox will look up. A draw
  // that hits one of them becomes a closed bid.
  QSet<QString> told;
  if (const FakeMailStory::Stage* next = story.nextStage())
    for (const char* kind : {"race", "briefing", "callup"}) told.insert(eventOf(QLatin1String(kind), next, now));
  // Spells out the form eventOf gives a stage's debrief. The two have to stay alike, or the
  // history could tell this debrief a second time.
  if (const FakeMailStory::Stage* raced = story.lastRaced()) told.insert(QStringLiteral("debrief|") + raced->id);
  // The time is worked out as in the card loop, because statements and training blocks are keyed
  // by week and another time could fall into a different one. The account key has no date in it,
  // so its time does not matter.
  for (const char* kind : {"account", "finance", "training"})
    told.insert(eventOf(QLatin1String(kind), nullptr, now.addSecs(-300 - 420 * cards.indexOf(QLatin1String(kind)))));
  // mailbox takes told by value, so both calls start from the same events, and one told to the
  // manager can still reach the rider.
  for (const QJsonValue& v : mailbox(backend, story, kManager, true, 420, now, told)) rows.append(v);
  for (const QJsonValue& v : mailbox(backend, story, kRider, false, 320, now, told)) rows.append(v);
  for (const QString& user : {kManager, kRider})
    for (const QJsonValue& v : stageResultMails(story, user, now)) rows.append(v);
  for (const QJsonValue& v : caseMails(backend, story, now)) rows.append(v);
  // mail_items is not set before this point, so the early return at the top does not trigger on a
  // half-built inbox.
  backend.setTable(QStringLiteral("mail_items"), rows);
  // These ids are the ones mailbox writes into a row's labels, so a change has to be made in both
  // places. The m labels belong to the manager, the r labels to the rider.
  backend.setTable(QStringLiteral("mail_labels"),
                   QJsonArray{QJsonObject{{"id", "label-m1"}, {"rider_id", kManager}, {"name", "Scouting"}},
                              QJsonObject{{"id", "label-m2"}, {"rider_id", kManager}, {"name", "Sponsors"}},
                              QJsonObject{{"id", "label-m3"}, {"rider_id", kManager}, {"name", "Keep & follow"}},
                              QJsonObject{{"id", "label-r1"}, {"rider_id", kRider}, {"name", "Offers"}},
                              QJsonObject{{"id", "label-r2"}, {"rider_id", kRider}, {"name", "Race notes"}},
                              QJsonObject{{"id", "label-r3"}, {"rider_id", kRider}, {"name", "Keep"}}});
}

// Puts a new offer before both demo accounts. The offer's row is stored before the mails are
// added, so a read of either mail finds it; without the row, fakeLiveMailCase would return the
// mail with only kind and offer_id in its facts.
void addFakeDemoOfferArrival(FakeBackend& backend) {
  const QDateTime now = clock().nowDateTime();
  // The id follows the size of the table: with 7 offers it ends in 57, and the next call, with 8,
  // makes one ending in 58. The pattern leaves room for two digits, which is enough for up to 49
  // offers.
  const QString offerId = QStringLiteral("79000000-0000-4000-8000-0000000000%1")
                              .arg(50 + backend.table(QStringLiteral("transfer_offers")).size());
  QJsonArray offers = backend.table(QStringLiteral("transfer_offers"));
  // In transferCase this row is pending, not founding and has a counter_count of 0, so the rider
  // may reject, counter or accept for three days. The null counter fields leave the standing terms
  // at 1500 and two seasons, and the to_club_id means the rider is not shown as a free agent.
  offers.append(QJsonObject{{"id", offerId},
                            {"from_club_id", kNorthgate},
                            {"to_club_id", kHarbour},
                            {"rider_id", kRider},
                            {"offered_fee", 1500},
                            {"counter_fee", QJsonValue()},
                            {"seasons", 2},
                            {"counter_seasons", QJsonValue()},
                            {"status", "pending"},
                            {"offered_by", "61000000-0000-4000-8000-000000000004"},
                            {"responded_by", QJsonValue()},
                            {"message", "Northgate race the mountain stages: we want your climbing on them."},
                            {"counter_message", QJsonValue()},
                            {"counter_count", 0},
                            {"is_founding", false},
                            {"expires_at", now.addDays(3).toString(Qt::ISODateWithMs)},
                            {"created_at", now.toString(Qt::ISODateWithMs)},
                            {"responded_at", QJsonValue()}});
  backend.setTable(QStringLiteral("transfer_offers"), offers);
  const QJsonObject northgate = clubSender(kNorthgate, "Northgate Racing", "NGR");
  // Fee, seasons and club names are written out in these texts, so they have to be changed
  // together with the row above.
  addFakeMail(
      backend,
      caseMail(
          kRider, "transfer_offers:" + offerId, "offer", "transfer_offer", offerId, northgate,
          QStringLiteral("Northgate Racing want you"),
          QStringLiteral("Northgate Racing would like to sign you for two seasons; they pay Harbour Flyers 1,500 LC."),
          now));
  // This mail only informs: unless the manager owns the bidding club, transferCase gives no
  // actions and names the rider as the one being waited for.
  addFakeMail(backend,
              caseMail(kManager, "transfer_offers:" + offerId, "offer", "transfer_offer", offerId, northgate,
                       QStringLiteral("Northgate Racing bid for Tomas Reyes"),
                       QStringLiteral("Northgate Racing made Tomas Reyes an offer. He answers it himself."), now));
}

// Returns at once. The offer arrives from the event loop after afterMs milliseconds, so the caller
// has to keep that loop running.
void scheduleFakeDemoMailArrival(FakeBackend& backend, int afterMs) {
  // The realtime object is also the timer's context, so Qt drops the call if that object is
  // destroyed first, and the guard tests the same object again. The plain backend pointer depends
  // on this: it holds only as long as realtime() does not outlive the backend.
  QPointer<QObject> guard(&backend.realtime());
  FakeBackend* b = &backend;
  QTimer::singleShot(afterMs, &backend.realtime(), [b, guard] {
    if (guard) addFakeDemoOfferArrival(*b);
  });
}

}  // namespace qor::test
