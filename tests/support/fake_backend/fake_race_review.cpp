/*
 * Answers two race review procedures from rows of one fake table, where each row holds its own
 * lists of who may read and who may write. Reading picks one row the caller is listed in and
 * builds the answer for that caller. Saving finds the row by team and stage, checks the caller and
 * then the input, and writes the table back only when all of it passed. Mails go out after that
 * write, and only when the caller asks for sending. Both handlers keep no state of their own, so a
 * read after a save sees the new debrief through the table.
 */
#include "tests/support/fake_backend/fake_race_review.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor::test {

namespace {

const QString kTable = QStringLiteral("race_reviews");

// A row without this list, or with something other than an array there, counts as an empty list,
// so nobody is listed.
bool listed(const QJsonObject& row, const char* key, const QString& userId) {
  return row.value(QLatin1String(key)).toArray().contains(QJsonValue(userId));
}

// Staff may read without being repeated in "member_ids".
bool isMember(const QJsonObject& row, const QString& userId) {
  return listed(row, "member_ids", userId) || listed(row, "staff_ids", userId);
}

// Only a missing review maps to HTTP 404; the other codes, "42501" included, go out as 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"P0002" ? 404 : 400, code, message);
}

// Looks up riders' names for the mailed notes too. "Staff" is the answer both for an id without a
// row and for a row whose "display_name" is not a string.
QString writerName(FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject rider = v.toObject();
    if (rider.value(QStringLiteral("id")).toString() == userId)
      return rider.value(QStringLiteral("display_name")).toString(QStringLiteral("Staff"));
  }
  return QStringLiteral("Staff");
}

// Qt's JSON objects are values, so the nested stage is taken out, changed and inserted again. The
// ids come from the row and replace whatever the stored review says. Inserting an undefined value
// leaves no key, so a row without "debrief" gives an answer without one, while a stored null stays
// null.
QJsonObject answerOf(const QJsonObject& row, const QString& userId) {
  QJsonObject review = row.value(QStringLiteral("review")).toObject();
  review.insert(QStringLiteral("team_id"), row.value(QStringLiteral("team_id")));
  QJsonObject stage = review.value(QStringLiteral("stage")).toObject();
  stage.insert(QStringLiteral("stage_id"), row.value(QStringLiteral("stage_id")));
  review.insert(QStringLiteral("stage"), stage);
  review.insert(QStringLiteral("caps"), QJsonObject{{QStringLiteral("debrief_edit"), listed(row, "staff_ids", userId)}});
  review.insert(QStringLiteral("debrief"), row.value(QStringLiteral("debrief")));
  return review;
}

FakeReply teamRaceReview(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QJsonValue team = args.value(QStringLiteral("p_team"));
  const QJsonValue stage = args.value(QStringLiteral("p_stage"));
  // Race dates are compared as text, which orders them rightly only in a fixed-width form such as
  // "2024-04-30" before "2024-05-02". On equal dates the earlier row in the table stays.
  std::optional<QJsonObject> best;
  bool teamKnown = false;
  for (const QJsonValue& v : backend.table(kTable)) {
    const QJsonObject row = v.toObject();
    if (team.isString() && row.value(QStringLiteral("team_id")) != team) continue;
    if (!isMember(row, request.userId)) continue;
    // Set before the stage is compared, so a member asking for a stage without a review gets null
    // and not a refusal.
    teamKnown = true;
    if (stage.isString() && row.value(QStringLiteral("stage_id")) != stage) continue;
    // Only the team: its latest raced stage.
    if (!best || row.value(QStringLiteral("race_date")).toString() > best->value(QStringLiteral("race_date")).toString())
      best = row;
  }
  // Membership is read from the review rows alone, so a team without any row is refused as well.
  // When no team is named there is no refusal, just null if nothing matches.
  if (team.isString() && !teamKnown)
    return refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  return FakeReply::json(best ? QJsonValue(answerOf(*best, request.userId)) : QJsonValue(QJsonValue::Null));
}

// A sent debrief reaches every member of the team as a mail whose facts
// carry the verdict, the note and the riders' marks and lines.
qsizetype mailDebrief(FakeBackend& backend, const QJsonObject& row, const QJsonObject& debrief, const QJsonObject& args,
                      const QString& writerId) {
  const QJsonObject review = row.value(QStringLiteral("review")).toObject();
  const QJsonObject stage = review.value(QStringLiteral("stage")).toObject();
  QJsonArray notes;
  for (const QJsonValue& v : args.value(QStringLiteral("p_rider_notes")).toArray()) {
    QJsonObject n = v.toObject();
    // Mark and line pass through unchanged; only the name is added, once for all the mails.
    n.insert(QStringLiteral("rider_name"), writerName(backend, n.value(QStringLiteral("rider_id")).toString()));
    notes.append(n);
  }
  const QString stageId = row.value(QStringLiteral("stage_id")).toString();
  const QString teamId = row.value(QStringLiteral("team_id")).toString();
  const QString now = clock().nowDateTime().toUTC().toString(Qt::ISODate);
  const QString name = stage.value(QStringLiteral("name")).toString(QStringLiteral("the stage"));
  const QJsonArray members = row.value(QStringLiteral("member_ids")).toArray();
  for (const QJsonValue& member : members) {
    // The same text for every member and for every later send of this stage and team; only the
    // recipient differs.
    QJsonObject mail = fakeMailRow(member.toString(), QStringLiteral("debrief:%1:%2").arg(stageId, teamId),
                                   QStringLiteral("debrief"), now);
    mail.insert(QStringLiteral("subject"), QString(QStringLiteral("Debrief: ") + name));
    mail.insert(QStringLiteral("preview"), QStringLiteral("Notes from the team."));
    mail.insert(QStringLiteral("body"), QJsonValue());
    mail.insert(QStringLiteral("sender"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("rider")},
                                                      {QStringLiteral("id"), writerId},
                                                      {QStringLiteral("name"), writerName(backend, writerId)},
                                                      {QStringLiteral("club_id"), teamId}});
    mail.insert(QStringLiteral("facts"),
                QJsonObject{{QStringLiteral("kind"), QStringLiteral("debrief")},
                            {QStringLiteral("stage_id"), stageId},
                            {QStringLiteral("stage_number"), stage.value(QStringLiteral("stage_number"))},
                            {QStringLiteral("team_name"), review.value(QStringLiteral("team_name"))},
                            {QStringLiteral("objective"), review.value(QStringLiteral("objective"))},
                            {QStringLiteral("objective_met"), debrief.value(QStringLiteral("objective_met"))},
                            {QStringLiteral("note"), debrief.value(QStringLiteral("note"))},
                            {QStringLiteral("written_by_name"), debrief.value(QStringLiteral("written_by_name"))},
                            {QStringLiteral("rider_notes"), notes}});
    addFakeMail(backend, mail);
  }
  // Counts "member_ids" alone: someone listed only as staff gets no mail and is not counted.
  return members.size();
}

FakeReply saveStageDebrief(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  // This is a copy, so a refusal further down leaves the stored table as it was.
  QJsonArray rows = backend.table(kTable);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (row.value(QStringLiteral("team_id")) != args.value(QStringLiteral("p_team")) ||
        row.value(QStringLiteral("stage_id")) != args.value(QStringLiteral("p_stage")))
      continue;
    // Checked once the row is found, so a team and stage without a review answer "P0002" to any
    // signed-in caller.
    if (!listed(row, "staff_ids", request.userId))
      return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff write the debrief"));
    const QString note = args.value(QStringLiteral("p_note")).toString();
    // Counts code points, not UTF-16 units: an emoji that takes two units in a QString counts as
    // one. Exactly 1000 passes, 1001 is refused.
    if (note.toUcs4().size() > 1000)
      return refuse(QStringLiteral("22001"), QStringLiteral("the debrief is longer than 1000 characters"));
    const QJsonValue metValue = args.value(QStringLiteral("p_objective_met"));
    const QString met = metValue.toString();
    // The type is checked too because toString() turns null or a missing argument into "", which
    // would otherwise pass as no verdict.
    if (!metValue.isString() || !(met.isEmpty() || met == u"yes" || met == u"partly" || met == u"no"))
      return refuse(QStringLiteral("22023"), QStringLiteral("unknown verdict"));
    // The riders' notes as the backend takes them: a rider id, a mark of 1 to 5 or null, a line or null.
    for (const QJsonValue& v : args.value(QStringLiteral("p_rider_notes")).toArray()) {
      const QJsonObject n = v.toObject();
      const QJsonValue mark = n.value(QStringLiteral("mark"));
      const QJsonValue line = n.value(QStringLiteral("note"));
      // A missing mark is undefined, not null, and is refused. 3 passes; 0 and 6 fall outside the
      // range, and 3.5 fails because its truncated value is 3.
      const bool markOk = mark.isNull() || (mark.isDouble() && mark.toDouble() >= 1 && mark.toDouble() <= 5 &&
                                            mark.toDouble() == std::trunc(mark.toDouble()));
      if (!v.isObject() || !n.value(QStringLiteral("rider_id")).isString() || !markOk ||
          !(line.isNull() || line.isString()))
        return refuse(QStringLiteral("22023"), QStringLiteral("invalid rider note"));
    }
    // The rider notes are not part of the stored debrief; they travel only in the mails, though
    // they are checked even when nothing is sent. An empty verdict is stored as null.
    const QJsonObject debrief{
        {QStringLiteral("note"), note},
        {QStringLiteral("objective_met"), met.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(met)},
        {QStringLiteral("written_by_name"), writerName(backend, request.userId)},
        {QStringLiteral("updated_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)},
    };
    row.insert(QStringLiteral("debrief"), debrief);
    rows[i] = row;
    backend.setTable(kTable, rows);
    // A missing or non-boolean "p_send" means store only, and the answer is then the bare debrief
    // without the "sent" wrapper.
    if (args.value(QStringLiteral("p_send")).toBool(false)) {
      const qsizetype sent = mailDebrief(backend, row, debrief, args, request.userId);
      return FakeReply::json(QJsonObject{{QStringLiteral("sent"), sent}, {QStringLiteral("debrief"), debrief}});
    }
    return FakeReply::json(debrief);
  }
  return refuse(QStringLiteral("P0002"), QStringLiteral("no review for this team and stage"));
}

}  // namespace

// Each name is checked on its own, so a test can program one procedure beforehand and still get
// the other from here. The handlers hold the backend by reference and read its tables at call
// time, so rows seeded after this call count too.
void installFakeRaceReview(FakeBackend& backend) {
  if (!backend.rpc().has(QStringLiteral("fn_team_race_review")))
    backend.onRpc(QStringLiteral("fn_team_race_review"), [&backend](const QJsonObject& args, const FakeRequest& r) {
      return teamRaceReview(backend, args, r);
    });
  if (!backend.rpc().has(QStringLiteral("fn_save_stage_debrief")))
    backend.onRpc(QStringLiteral("fn_save_stage_debrief"), [&backend](const QJsonObject& args, const FakeRequest& r) {
      return saveStageDebrief(backend, args, r);
    });
}

}  // namespace qor::test
