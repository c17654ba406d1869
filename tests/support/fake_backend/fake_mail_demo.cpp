#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace qor::test {

namespace {

const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
// The league's own offers (transfers.json, renewals.json) that mails answer.
const QString kOpenRenewal = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kDeclinedRenewal = QStringLiteral("79000000-0000-4000-8000-000000000002");
const QString kToveOffer = QStringLiteral("79000000-0000-4000-8000-000000000001");
const QString kWrenCounter = QStringLiteral("79000000-0000-4000-8000-000000000002");
const QString kRidgeOffer = QStringLiteral("79000000-0000-4000-8000-000000000005");
const QString kCoastlineCounter = QStringLiteral("79000000-0000-4000-8000-000000000006");
const QString kNorthgate = QStringLiteral("30000000-0000-4000-8000-000000000004");

struct Club {
  const char* id;
  const char* name;
  const char* tag;
};
constexpr Club kClubs[] = {
    {"30000000-0000-4000-8000-000000000002", "Ridge Runners", "RDG"},
    {"30000000-0000-4000-8000-000000000003", "Coastline Velo", "CLV"},
    {"30000000-0000-4000-8000-000000000004", "Northgate Racing", "NGR"},
    {"30000000-0000-4000-8000-000000000005", "Copper Valley", "CPV"},
    {"30000000-0000-4000-8000-000000000006", "Meridian Cycling", "MRD"},
    {"30000000-0000-4000-8000-000000000007", "Stonebridge CC", "SBC"},
    {"30000000-0000-4000-8000-000000000008", "Lakeside Watts", "LKW"},
};
constexpr const char* kRiders[] = {"Lena Okafor", "Jonas Brandt", "Aiko Sato", "Pietro Galli", "Maren Voss",
                                   "Sami Haddad", "Elise Marchand", "Tomasz Wrona", "Nia Mensah", "Ruben Alves"};
constexpr const char* kStages[] = {"Innsbruckring", "Watopia Hilly", "Richmond UCI", "Yorkshire Classic",
                                   "London Loop", "Makuri Temples", "Paris Champs", "Scotland Rolling"};

QJsonObject desk(const char* id, const char* name) {
  return QJsonObject{{"kind", "desk"}, {"id", id}, {"name", name}};
}
QJsonObject club(const Club& c) {
  return QJsonObject{{"kind", "club"}, {"id", c.id}, {"name", c.name}, {"tag", c.tag}};
}
QJsonObject rider(const QString& name, int i) {
  return QJsonObject{{"kind", "rider"},
                     {"id", QStringLiteral("61000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                     {"name", name},
                     {"role", "Rider"},
                     {"club_id", kClubs[i % 7].id}};
}

QJsonObject state(const char* s, const QDateTime& expires, const QString& waitingFor = {}) {
  QJsonObject o{{"state", s}};
  if (expires.isValid()) o.insert("expires_at", expires.toString(Qt::ISODate));
  if (!waitingFor.isEmpty()) o.insert("waiting_for", waitingFor);
  return o;
}

QJsonArray history(const QDateTime& at, const QStringList& steps) {
  QJsonArray out;
  for (qsizetype i = 0; i < steps.size(); ++i)
    out.append(QJsonObject{{"title", steps[i]}, {"at", at.addSecs(3600 * 6 * (i - steps.size() + 1)).toString(Qt::ISODate)}});
  return out;
}

// One user's mailbox: `count` mails over the last 150 days, newest first.
QJsonArray mailbox(const QString& user, bool manager, int count, const QDateTime& now) {
  QRandomGenerator random(manager ? 8101 : 8102);
  QJsonArray out;
  const QStringList kinds{"offer", "counter", "renewal", "application", "release", "result", "race", "briefing",
                          "debrief", "training", "callup", "team_message", "forward", "finance", "league", "season",
                          "account", "chat"};
  for (int i = 0; i < count; ++i) {
    // Denser near now: a few a day recently, sparser back in the season.
    const qint64 minutesBack = qint64(i) * (20 + i / 2) + random.bounded(60);
    const QDateTime at = now.addSecs(-60 * minutesBack - 600);
    const QString kind = kinds[random.bounded(int(kinds.size()))];
    const QString key = (kind == u"chat" ? QStringLiteral("conversation:") : kind + u':') +
                        QStringLiteral("%1-%2").arg(manager ? "m" : "r").arg(i, 4, 10, QLatin1Char('0'));
    const bool fresh = i < 40;
    QJsonObject row = fakeMailRow(user, key, kind, at.toString(Qt::ISODate), fresh ? random.bounded(3) != 0 : random.bounded(12) == 0);
    const Club& c = kClubs[random.bounded(7)];
    const QString riderName = QString::fromLatin1(kRiders[random.bounded(10)]);
    const QString stage = QString::fromLatin1(kStages[random.bounded(8)]);
    const int stageNo = 1 + random.bounded(8);
    QString subject, preview, body;
    QJsonObject facts;
    QJsonArray actions;
    if (kind == u"offer") {
      row.insert("sender", club(c));
      subject = manager ? QStringLiteral("%1 bid for %2").arg(c.name, riderName) : QStringLiteral("%1 want you").arg(c.name);
      preview = QStringLiteral("%1 seasons, %2 credits a season.").arg(1 + i % 3).arg(400 + 25 * (i % 9));
      body = QStringLiteral("%1 would like to sign you for next season. The terms are in the card below.").arg(c.name);
      facts = QJsonObject{{"kind", "transfer_offer"}, {"status", fresh ? "pending" : "declined"}, {"seasons", 1 + i % 3},
                          {"salary", 400 + 25 * (i % 9)}, {"fee", 1200 + 100 * (i % 7)}, {"live", fresh},
                          {"from_club_name", c.name}, {"rider_name", riderName},
                          {"message", "We build the spring around your climbing. Come & ride with us."}};
      // These are the mailbox's history: the offers that can still be
      // answered are the league's own (caseMails), whose mails follow their rows.
      facts.insert("status", fresh ? "expired" : "declined");
      facts.insert("live", false);
      row.insert("state", state("closed", {}));
      row.insert("history", history(at, {"Offer sent", "Offer delivered"}));
    } else if (kind == u"counter") {
      row.insert("sender", rider(riderName, i));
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
      row.insert("sender", QJsonObject{{"kind", "club"}, {"id", kHarbour}, {"name", "Harbour Flyers"}, {"tag", "HBF"}});
      subject = manager ? QStringLiteral("Renewal offer to Tomas Reyes: one more season")
                        : QStringLiteral("Renewal offer: one more season");
      preview = manager ? QStringLiteral("Harbour Flyers offered Tomas Reyes a renewal.")
                        : QStringLiteral("Harbour Flyers offer to extend your contract.");
      body = preview;
      facts = QJsonObject{{"kind", "renewal"}, {"offer_id", kDeclinedRenewal}};
    } else if (kind == u"application") {
      row.insert("sender", rider(riderName, i));
      subject = QStringLiteral("%1 applied to join").arg(riderName);
      preview = QStringLiteral("A free agent would like a place on the team.");
      body = QStringLiteral("Hi! I ride 4.1 W/kg and love rolling courses. <b>Not bold</b> — names and notes are plain text.");
      facts = QJsonObject{{"kind", "application"}, {"rider_id", rider(riderName, i).value("id")}};
      row.insert("has_action", fresh);
      if (fresh) row.insert("action_hint", state("your_turn", at.addDays(3)));
    } else if (kind == u"release") {
      row.insert("sender", rider(riderName, i));
      subject = QStringLiteral("%1 asks to be released").arg(riderName);
      preview = QStringLiteral("A release request waits for the owner.");
      body = preview;
      row.insert("state", state("waiting", {}, "the owner"));
    } else if (kind == u"result" || kind == u"race" || kind == u"briefing") {
      row.insert("sender", desk("race", "Race desk"));
      subject = kind == u"result" ? QStringLiteral("Stage %1 results: %2").arg(stageNo).arg(stage)
                : kind == u"race"  ? QStringLiteral("Line-up open for Stage %1").arg(stageNo)
                                   : QStringLiteral("Briefing: Stage %1, %2").arg(stageNo).arg(stage);
      preview = QStringLiteral("%1, stage %2 of the season.").arg(stage).arg(stageNo);
      body = kind == u"result" ? QStringLiteral("Harbour Flyers scored %1 points on %2.").arg(40 + i % 30).arg(stage)
                               : QStringLiteral("Pick up to six starters for %1 before Wednesday 17:00.").arg(stage);
      row.insert("route", QStringLiteral("/stage/stage-%1").arg(stageNo));
      facts = QJsonObject{{"kind", "stage"}, {"stage_number", stageNo}, {"name", stage}};
    } else if (kind == u"debrief" || kind == u"training" || kind == u"callup" || kind == u"team_message" ||
               kind == u"forward") {
      row.insert("sender", manager ? rider(riderName, i) : QJsonObject{{"kind", "rider"}, {"id", kManager}, {"name", "Mara Lind"}, {"role", "Manager"}, {"club_id", kHarbour}});
      subject = kind == u"debrief"    ? QStringLiteral("Debrief: %1").arg(stage)
                : kind == u"training" ? QStringLiteral("Training block for the next two weeks")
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
      row.insert("sender", QJsonObject{{"kind", "league_office"}, {"name", "League Office"}, {"role", "Qorvane Dizuro"}});
      subject = kind == u"league" ? QStringLiteral("League Office: rule update %1").arg(1 + i % 12)
                                  : QStringLiteral("Season calendar: stage %1 moved").arg(stageNo);
      preview = QStringLiteral("News from the League Office.");
      body = QStringLiteral("The League Office has updated the race rules. Read them before the next stage.");
    } else if (kind == u"account") {
      row.insert("sender", QJsonObject{{"kind", "desk"}, {"name", "QOR"}});
      subject = QStringLiteral("Your data export is ready");
      preview = QStringLiteral("Download it within seven days.");
      body = preview;
      row.insert("route", QStringLiteral("/settings"));
    } else {
      row.insert("sender", rider(riderName, i));
      subject = QStringLiteral("%1").arg(riderName);
      preview = QStringLiteral("See you at the start line!");
    }
    row.insert("subject", subject);
    row.insert("preview", preview);
    row.insert("body", body);
    if (!facts.isEmpty()) row.insert("facts", facts);
    row.insert("actions", actions);
    if (kind != u"chat") {
      if (i % 37 == 3 && i < 300) row.insert("starred", true);
      if (i > 60 && i % 9 == 0) row.insert("archived", true);
      if (i % 23 == 5) row.insert("muted", true);
      if (i % 29 == 7) {
        row.insert("sent", true);
        row.insert("to", club(c));
        row.insert("unread", false);
      }
      QJsonArray labels;
      if (i % 11 == 2) labels.append(manager ? "label-m1" : "label-r1");
      if (i % 17 == 4) labels.append(manager ? "label-m2" : "label-r2");
      if (i % 31 == 6) labels.append(manager ? "label-m3" : "label-r3");
      row.insert("labels", labels);
    }
    out.append(row);
  }
  return out;
}

QJsonObject clubSender(const QString& id, const char* name, const char* tag) {
  return QJsonObject{{"kind", "club"}, {"id", id}, {"name", name}, {"tag", tag}};
}

// A mail of one of the league's offers; its facts, actions and state come
// from the offer's row each time it is read (fakeLiveMailCase).
QJsonObject caseMail(const QString& user, const QString& key, const char* tag, const char* factsKind,
                     const QString& offerId, const QJsonObject& sender, const QString& subject, const QString& body,
                     const QDateTime& at) {
  QJsonObject row = fakeMailRow(user, key, QString::fromLatin1(tag), at.toString(Qt::ISODate));
  row.insert("sender", sender);
  row.insert("subject", subject);
  row.insert("preview", body);
  row.insert("body", body);
  row.insert("facts", QJsonObject{{"kind", factsKind}, {"offer_id", offerId}});
  return row;
}

// The open cases of both demo accounts, near the top of their inboxes.
QJsonArray caseMails(const QDateTime& now) {
  const QJsonObject harbour = clubSender(kHarbour, "Harbour Flyers", "HBF");
  const QJsonObject ridge = clubSender(QString::fromLatin1(kClubs[0].id), "Ridge Runners", "RDG");
  const QJsonObject coastline = clubSender(QString::fromLatin1(kClubs[1].id), "Coastline Velo", "CLV");
  const QJsonObject wren{
      {"kind", "rider"}, {"id", "50000000-0000-4000-8000-000000000033"}, {"name", "Wren Rossi"}, {"role", "Rider"}};
  const QJsonObject tove{
      {"kind", "rider"}, {"id", "50000000-0000-4000-8000-000000000030"}, {"name", "Tove Berg"}, {"role", "Rider"}};
  const auto ago = [&](int minutes) { return now.addSecs(-60 * minutes); };
  return QJsonArray{
      caseMail(kRider, "renewal_offers:" + kOpenRenewal, "renewal", "renewal", kOpenRenewal, harbour,
               QStringLiteral("Renewal offer: two more seasons"),
               QStringLiteral("Harbour Flyers offer to extend your contract by two seasons."), ago(20)),
      caseMail(kManager, "renewal_offers:" + kOpenRenewal, "renewal", "renewal", kOpenRenewal, harbour,
               QStringLiteral("Renewal offer to Tomas Reyes: two more seasons"),
               QStringLiteral("Your club offered Tomas Reyes two more seasons. He answers from his inbox."), ago(20)),
      caseMail(
          kRider, "transfer_offers:" + kRidgeOffer, "offer", "transfer_offer", kRidgeOffer, ridge,
          QStringLiteral("Ridge Runners want you"),
          QStringLiteral("Ridge Runners would like to sign you for two seasons; they pay Harbour Flyers 4,200 LC."),
          ago(35)),
      caseMail(kManager, "transfer_offers:" + kRidgeOffer, "offer", "transfer_offer", kRidgeOffer, ridge,
               QStringLiteral("Ridge Runners bid for Tomas Reyes"),
               QStringLiteral("Ridge Runners made Tomas Reyes an offer. He answers it himself."), ago(35)),
      caseMail(kRider, "transfer_offers:" + kCoastlineCounter, "counter", "transfer_offer", kCoastlineCounter,
               coastline, QStringLiteral("Your counter is with Coastline Velo"),
               QStringLiteral("Coastline Velo have your counter and answer it next."), ago(50)),
      caseMail(kManager, "transfer_offers:" + kWrenCounter, "counter", "transfer_offer", kWrenCounter, wren,
               QStringLiteral("Wren Rossi countered your offer"),
               QStringLiteral("Wren Rossi asks for other terms. Accept them, decline them, or withdraw the offer."),
               ago(40)),
      caseMail(kManager, "transfer_offers:" + kToveOffer, "offer", "transfer_offer", kToveOffer, tove,
               QStringLiteral("Your offer to Tove Berg"),
               QStringLiteral("Tove Berg has your offer and answers it herself."), ago(55)),
  };
}

}  // namespace

void seedFakeDemoMail(FakeBackend& backend) {
  if (!backend.table(QStringLiteral("mail_items")).isEmpty()) return;
  bool demo = false;
  for (const QJsonValue& t : backend.table(QStringLiteral("teams")))
    if (t.toObject().value(QStringLiteral("id")).toString() == kHarbour) demo = true;
  if (!demo) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QJsonArray rows = mailbox(kManager, true, 420, now);
  for (const QJsonValue& v : mailbox(kRider, false, 320, now)) rows.append(v);
  // One mail of every card kind near the top of both inboxes.
  const QStringList cards = fakeMailCardKinds();
  for (qsizetype i = 0; i < cards.size(); ++i)
    for (const QString& user : {kManager, kRider})
      rows.append(fakeCardMailRow(user, cards[i], int(i), now.addSecs(-300 - 420 * i).toString(Qt::ISODate)));
  for (const QJsonValue& v : caseMails(now)) rows.append(v);
  backend.setTable(QStringLiteral("mail_items"), rows);
  backend.setTable(QStringLiteral("mail_labels"),
                   QJsonArray{QJsonObject{{"id", "label-m1"}, {"rider_id", kManager}, {"name", "Scouting"}},
                              QJsonObject{{"id", "label-m2"}, {"rider_id", kManager}, {"name", "Sponsors"}},
                              QJsonObject{{"id", "label-m3"}, {"rider_id", kManager}, {"name", "Keep & follow"}},
                              QJsonObject{{"id", "label-r1"}, {"rider_id", kRider}, {"name", "Offers"}},
                              QJsonObject{{"id", "label-r2"}, {"rider_id", kRider}, {"name", "Race notes"}},
                              QJsonObject{{"id", "label-r3"}, {"rider_id", kRider}, {"name", "Keep"}}});
}

void addFakeDemoOfferArrival(FakeBackend& backend) {
  const QDateTime now = clock().nowDateTime();
  const QString offerId = QStringLiteral("79000000-0000-4000-8000-0000000000%1")
                              .arg(50 + backend.table(QStringLiteral("transfer_offers")).size());
  QJsonArray offers = backend.table(QStringLiteral("transfer_offers"));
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
                            {"message", "Northgate race the cobbles: we want your sprint on them."},
                            {"counter_message", QJsonValue()},
                            {"counter_count", 0},
                            {"is_founding", false},
                            {"expires_at", now.addDays(3).toString(Qt::ISODateWithMs)},
                            {"created_at", now.toString(Qt::ISODateWithMs)},
                            {"responded_at", QJsonValue()}});
  backend.setTable(QStringLiteral("transfer_offers"), offers);
  const QJsonObject northgate = clubSender(kNorthgate, "Northgate Racing", "NGR");
  addFakeMail(
      backend,
      caseMail(
          kRider, "transfer_offers:" + offerId, "offer", "transfer_offer", offerId, northgate,
          QStringLiteral("Northgate Racing want you"),
          QStringLiteral("Northgate Racing would like to sign you for two seasons; they pay Harbour Flyers 1,500 LC."),
          now));
  addFakeMail(backend,
              caseMail(kManager, "transfer_offers:" + offerId, "offer", "transfer_offer", offerId, northgate,
                       QStringLiteral("Northgate Racing bid for Tomas Reyes"),
                       QStringLiteral("Northgate Racing made Tomas Reyes an offer. He answers it himself."), now));
}

void scheduleFakeDemoMailArrival(FakeBackend& backend, int afterMs) {
  QPointer<QObject> guard(&backend.realtime());
  FakeBackend* b = &backend;
  QTimer::singleShot(afterMs, &backend.realtime(), [b, guard] {
    if (guard) addFakeDemoOfferArrival(*b);
  });
}

}  // namespace qor::test
