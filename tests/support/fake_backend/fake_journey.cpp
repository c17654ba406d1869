#include "tests/support/fake_backend/fake_journey.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kTable = QStringLiteral("journeys");

FakeReply notSignedIn(const char* name) {
  return FakeReply::restError(403, QStringLiteral("42501"),
                              QStringLiteral("permission denied for function %1").arg(QLatin1String(name)));
}

int rowOf(const QJsonArray& rows, const QString& user) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].toObject().value(QStringLiteral("user_id")).toString() == user) return i;
  return -1;
}

FakeReply myJourney(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!args.isEmpty()) return fakeUnknownFunction(QStringLiteral("fn_my_journey"), args);
  if (request.userId.isEmpty()) return notSignedIn("fn_my_journey");
  const QJsonArray rows = backend.table(kTable);
  const int at = rowOf(rows, request.userId);
  QJsonObject answer{{QStringLiteral("version"), 1}, {QStringLiteral("milestones_added"), 0},
                     {QStringLiteral("primary_track"), QStringLiteral("rider")}, {QStringLiteral("intro_seen"), true},
                     {QStringLiteral("banned"), false}, {QStringLiteral("card_hidden"), false},
                     {QStringLiteral("tracks"), QJsonArray{}}};
  if (at >= 0) {
    const QJsonObject row = rows[at].toObject();
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key() != u"user_id") answer.insert(it.key(), it.value());
  }
  return FakeReply::json(answer);
}

FakeReply journeySet(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (it.key() != u"p_action" && it.key() != u"p_value") return fakeUnknownFunction(QStringLiteral("fn_journey_set"), args);
  if (request.userId.isEmpty()) return notSignedIn("fn_journey_set");
  const QString action = args.value(QStringLiteral("p_action")).toString();
  const QJsonValue value = args.value(QStringLiteral("p_value"));
  QJsonArray rows = backend.table(kTable);
  int at = rowOf(rows, request.userId);
  if (at < 0) {
    rows.append(QJsonObject{{QStringLiteral("user_id"), request.userId}, {QStringLiteral("tracks"), QJsonArray{}}});
    at = int(rows.size()) - 1;
  }
  QJsonObject row = rows[at].toObject();
  if (action == u"intro_seen") {
    row.insert(QStringLiteral("intro_seen"), true);
  } else if (action == u"skip" || action == u"unskip") {
    if (!value.isString()) return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("p_value must name a step"));
    bool moved = false;
    QJsonArray tracks = row.value(QStringLiteral("tracks")).toArray();
    for (int t = 0; t < tracks.size(); ++t) {
      QJsonObject track = tracks[t].toObject();
      QJsonArray steps = track.value(QStringLiteral("steps")).toArray();
      for (int s = 0; s < steps.size(); ++s) {
        QJsonObject step = steps[s].toObject();
        if (step.value(QStringLiteral("key")).toString() != value.toString()) continue;
        const QString status = step.value(QStringLiteral("status")).toString();
        const bool optional = step.value(QStringLiteral("optional")) == QJsonValue(true);
        if (action == u"skip" && optional && (status == u"next" || status == u"open")) {
          step.insert(QStringLiteral("status"), QStringLiteral("skipped"));
          moved = true;
        } else if (action == u"unskip" && status == u"skipped") {
          step.insert(QStringLiteral("status"), QStringLiteral("open"));
          moved = true;
        }
        steps[s] = step;
      }
      track.insert(QStringLiteral("steps"), steps);
      tracks[t] = track;
    }
    if (!moved)
      return FakeReply::restError(400, QStringLiteral("P0001"),
                                  QStringLiteral("step %1 cannot be %2ped").arg(value.toString(), action));
    row.insert(QStringLiteral("tracks"), tracks);
  } else {
    return FakeReply::restError(400, QStringLiteral("22023"), QStringLiteral("unknown journey action %1").arg(action));
  }
  rows[at] = row;
  backend.setTable(kTable, rows);
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

}  // namespace

void installFakeJourney(FakeBackend& backend) {
  backend.rest().closeToClients(kTable);
  backend.installProcedure("fn_my_journey", &myJourney);
  backend.installProcedure("fn_journey_set", &journeySet);
}

}  // namespace qor::test
