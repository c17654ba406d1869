#include "tests/support/fake_backend/fake_mail.h"

#include <QDateTime>
#include <QJsonArray>

namespace qor::test {

namespace {

struct Team {
  const char* id;
  const char* name;
  const char* tag;
};
constexpr Team kTeams[] = {
    {"30000000-0000-4000-8000-000000000001", "Harbour Flyers", "HBF"},
    {"30000000-0000-4000-8000-000000000002", "Ridge Runners", "RDG"},
    {"30000000-0000-4000-8000-000000000003", "Coastline Velo", "CLV"},
    {"30000000-0000-4000-8000-000000000004", "Northgate Racing", "NGR"},
};
constexpr const char* kNames[] = {"Lena Okafor", "Jonas Brandt", "Aiko Sato", "Pietro Galli", "Maren Voss", "Sami Haddad"};

QJsonObject teamSender(const Team& t) {
  return QJsonObject{{"kind", "club"}, {"id", t.id}, {"name", t.name}, {"tag", t.tag}};
}

QJsonObject podium(int place, const char* name, const Team& t) {
  return QJsonObject{{"place", place}, {"name", name}, {"team_id", t.id}, {"team_name", t.name}, {"team_tag", t.tag}};
}

QJsonObject teamRider(int place, const char* name, const char* type, bool counted, int points) {
  return QJsonObject{{"place", place}, {"name", name}, {"rider_type", type}, {"counted", counted}, {"points", points}};
}

QJsonObject riderNote(int i, int place, int mark, const char* type, const char* note) {
  return QJsonObject{{"rider_id", QStringLiteral("61000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                     {"name", kNames[i % 6]},
                     {"place", place},
                     {"mark", mark},
                     {"rider_type", type},
                     {"note", note}};
}

}  // namespace

QStringList fakeMailCardKinds() {
  return {"stage", "result", "debrief", "briefing", "finance", "season", "callup", "training", "league_post",
          "forward", "data_export", "renewal", "application", "release_request"};
}

QJsonObject fakeCardMailRow(const QString& riderId, const QString& cardKind, int index, const QString& eventAt) {
  const QDateTime at = QDateTime::fromString(eventAt, Qt::ISODate);
  const QString stageId = QStringLiteral("stage-%1").arg(1 + index % 8);
  const int stageNo = 1 + index % 8;
  QString tag = cardKind;
  QJsonObject facts;
  QJsonArray actions;
  QJsonObject sender{{"kind", "desk"}, {"id", "race"}, {"name", "Race desk"}};
  QString subject;
  QString body;
  if (cardKind == u"stage" || cardKind == u"result") {
    tag = cardKind == u"stage" ? QStringLiteral("race") : QStringLiteral("result");
    facts = QJsonObject{{"kind", "stage"},       {"stage_id", stageId},     {"stage_number", stageNo},
                        {"name", "Watopia Hilly"}, {"race_date", at.addDays(cardKind == u"stage" ? 2 : -1).toString(Qt::ISODate)},
                        {"world", "Watopia"},     {"route_name", "Hilly Route"}, {"team_name", "Harbour Flyers"}};
    if (cardKind == u"stage") {
      facts.insert("lineup_deadline", at.addDays(1).toString(Qt::ISODate));
      facts.insert("status", "lineup_open");
      actions = QJsonArray{"read_briefing", "set_availability", "set_lineup"};
      subject = QStringLiteral("Line-up open for Stage %1").arg(stageNo);
    } else {
      facts.insert("results",
                   QJsonObject{{"stage_rank", 3},
                               {"teams_ranked", 12},
                               {"team_score", 184},
                               {"counted", 4},
                               {"position", 2},
                               {"position_change", 1},
                               {"total_points", 1240},
                               {"jerseys", QJsonObject{{"yellow", "gained"}, {"green", "kept"}, {"red", "lost"}}},
                               {"best_rider", QJsonObject{{"name", "Lena Okafor"}, {"position", 4}}},
                               {"podium", QJsonArray{podium(1, "Jonas Brandt", kTeams[1]), podium(2, "Aiko Sato", kTeams[2]),
                                                     podium(3, "Lena Okafor", kTeams[0])}},
                               {"jersey_leaders", QJsonObject{{"yellow", QJsonObject{{"name", "Jonas Brandt"}}},
                                                              {"green", QJsonObject{{"name", "Maren Voss"}}},
                                                              {"red", QJsonObject{{"name", "Aiko Sato"}}}}},
                               {"team_riders", QJsonArray{teamRider(3, "Lena Okafor", "climber", true, 62),
                                                          teamRider(8, "Pietro Galli", "sprinter", true, 48),
                                                          teamRider(15, "Maren Voss", "all_rounder", true, 40),
                                                          teamRider(21, "Sami Haddad", "tt_specialist", true, 34),
                                                          teamRider(40, "Nia Mensah", "domestique", false, 0)}}});
      actions = QJsonArray{"open_results"};
      subject = QStringLiteral("Stage %1 results: Watopia Hilly").arg(stageNo);
    }
  } else if (cardKind == u"debrief") {
    sender = QJsonObject{{"kind", "rider"}, {"id", "ds-1"}, {"name", "Mara Lind"}, {"role", "Directeur sportif"}};
    facts = QJsonObject{{"kind", "debrief"},
                        {"stage_id", stageId},
                        {"objective_met", "partly"},
                        {"objective", QJsonObject{{"objective", "Top five on the stage"}, {"target", "Top 5"}, {"best_position", 4}}},
                        {"rider_notes", QJsonArray{riderNote(0, 4, 5, "climber", "Strong on the KOM & patient."),
                                                   riderNote(1, 9, 4, "sprinter", "Good lead-out."),
                                                   riderNote(2, 15, 3, "all_rounder", "Held the group."),
                                                   riderNote(3, 22, 2, "domestique", "Dropped early.")}},
                        {"note", "We rode well as a team. <b>Keep</b> the second group together next time."},
                        {"written_by_name", "Mara Lind"},
                        {"next_stage", QJsonObject{{"stage_number", stageNo + 1}, {"name", "Richmond UCI"},
                                                   {"race_date", at.addDays(6).toString(Qt::ISODate)}}}};
    actions = QJsonArray{"race_review"};
    subject = QStringLiteral("Debrief: Watopia Hilly");
  } else if (cardKind == u"briefing") {
    facts = QJsonObject{{"kind", "briefing"}, {"stage_id", stageId}, {"stage_name", "Makuri Temples"}, {"status", "published"}};
    actions = QJsonArray{"read_briefing"};
    subject = QStringLiteral("Briefing: Stage %1").arg(stageNo);
  } else if (cardKind == u"finance") {
    sender = QJsonObject{{"kind", "desk"}, {"id", "finance"}, {"name", "Finance desk"}};
    facts = QJsonObject{{"kind", "finance"}, {"team_name", "Harbour Flyers"}};
    actions = QJsonArray{"open_finances"};
    subject = QStringLiteral("Weekly statement");
  } else if (cardKind == u"season") {
    tag = QStringLiteral("season");
    sender = QJsonObject{{"kind", "league_office"}, {"name", "League Office"}};
    facts = QJsonObject{{"kind", "season"}, {"season_id", "season-3"}, {"season_name", "Season 3"}, {"status", "completed"},
                        {"team_id", kTeams[0].id}, {"team_name", "Harbour Flyers"}};
    actions = QJsonArray{"read_report"};
    subject = QStringLiteral("Season 3 is over");
  } else if (cardKind == u"callup" || cardKind == u"training") {
    sender = QJsonObject{{"kind", "rider"}, {"id", "coach-1"}, {"name", "Ines Faro"}, {"role", "Coach"}};
    facts = QJsonObject{{"kind", "staff_note"}, {"note_kind", cardKind == u"callup" ? "callup" : "training"},
                        {"team_name", "Harbour Flyers"}, {"stage_number", stageNo},
                        {"text", "Easy spin on Monday, then two threshold blocks. Rest & eat well."}};
    subject = cardKind == u"callup" ? QStringLiteral("Call-up for Stage %1").arg(stageNo) : QStringLiteral("Training block");
  } else if (cardKind == u"league_post") {
    tag = QStringLiteral("league");
    sender = QJsonObject{{"kind", "league_office"}, {"name", "League Office"}};
    facts = QJsonObject{{"kind", "league_post"}, {"audience", "division"}, {"division_name", "Division 2"},
                        {"text", "The transfer window closes on Sunday at 20:00."}};
    subject = QStringLiteral("League Office: transfer window");
  } else if (cardKind == u"forward") {
    sender = QJsonObject{{"kind", "rider"}, {"id", "rider-7"}, {"name", "Tomasz Wrona"}, {"role", "Rider"}};
    facts = QJsonObject{{"kind", "forward"}, {"forwarded_by", "Tomasz Wrona"}, {"original_subject", "Course notes"},
                        {"note", "Worth a read before Sunday."}, {"original_body", "The last climb is 1.2 km at 7 %."}};
    subject = QStringLiteral("Fwd: course notes");
  } else if (cardKind == u"data_export") {
    tag = QStringLiteral("account");
    sender = QJsonObject{{"kind", "desk"}, {"id", "account"}, {"name", "QOR"}};
    facts = QJsonObject{{"kind", "data_export"}, {"status", "ready"}, {"expires_at", at.addDays(7).toString(Qt::ISODate)}};
    actions = QJsonArray{"open_privacy"};
    subject = QStringLiteral("Your data export is ready");
  } else if (cardKind == u"renewal") {
    sender = teamSender(kTeams[0]);
    facts = QJsonObject{{"kind", "renewal"},      {"offer_id", QStringLiteral("renewal-%1").arg(index)},
                        {"club_id", kTeams[0].id}, {"club_name", kTeams[0].name}, {"club_tag", kTeams[0].tag},
                        {"rider_name", "Lena Okafor"}, {"status", "countered"}, {"seasons", 2}, {"cost", 1800},
                        {"salary", 1200},          {"offered_salary", 1000},   {"counter_salary", 1200},
                        {"expires_at", at.addDays(3).toString(Qt::ISODate)}, {"live", true}};
    actions = QJsonArray{"decline", "accept"};
    subject = QStringLiteral("Renewal offer: two more seasons");
  } else if (cardKind == u"application") {
    sender = QJsonObject{{"kind", "rider"}, {"id", "rider-3"}, {"name", "Aiko Sato"}, {"role", "Rider"}};
    facts = QJsonObject{{"kind", "application"}, {"application_id", QStringLiteral("app-%1").arg(index)},
                        {"rider_id", "rider-3"}, {"rider_name", "Aiko Sato"}, {"team_name", "Harbour Flyers"},
                        {"status", "pending"}, {"zrs", 412.6}, {"applied_at", at.toString(Qt::ISODate)},
                        {"cover_note", "I climb & I never give up."}, {"live", true}};
    actions = QJsonArray{"accept_application", "decline_application"};
    subject = QStringLiteral("Aiko Sato applied to join");
  } else if (cardKind == u"release_request") {
    tag = QStringLiteral("release");
    sender = QJsonObject{{"kind", "rider"}, {"id", "rider-4"}, {"name", "Pietro Galli"}, {"role", "Rider"}};
    facts = QJsonObject{{"kind", "release_request"}, {"request_id", QStringLiteral("release-%1").arg(index)},
                        {"rider_id", "rider-4"}, {"rider_name", "Pietro Galli"}, {"team_name", "Harbour Flyers"},
                        {"status", "pending"}, {"reason", "I'm moving abroad for work."},
                        {"requested_at", at.addDays(-1).toString(Qt::ISODate)}, {"live", true}};
    actions = QJsonArray{"decline_release", "release_rider"};
    subject = QStringLiteral("Pietro Galli asks to be released");
  }
  QJsonObject row = fakeMailRow(riderId, tag + QStringLiteral(":card-") + cardKind + u'-' + QString::number(index), tag, eventAt);
  row.insert("sender", sender);
  row.insert("subject", subject);
  if (!body.isEmpty()) row.insert("body", body);
  row.insert("facts", facts);
  row.insert("actions", actions);
  return row;
}

}  // namespace qor::test
