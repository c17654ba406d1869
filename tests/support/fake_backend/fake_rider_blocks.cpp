/*
 * Answers four read procedures from the fake backend's tables. A handler first asks refused()
 * whether the call may go on, then filters a table through rowsOf() by the id it was given, shapes
 * the rows and replies with a JSON array, also when nothing matched. attributeProfile() joins
 * three tables instead and averages what it finds. installFakeRiderBlocks() sets the keys, closes
 * the tables meant for the procedures alone and registers the handlers.
 */
#include "tests/support/fake_backend/fake_rider_blocks.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor::test {

namespace {

// These strings serve both as columns read from "rider_attributes" and as keys of the answer, so
// an entry here has to match the stored column name exactly; one that matches nothing averages to
// 0.
const QStringList kRatings{QStringLiteral("sprint"),       QStringLiteral("climbing"),
                           QStringLiteral("time_trial"),   QStringLiteral("endurance"),
                           QStringLiteral("acceleration"), QStringLiteral("recovery"),
                           QStringLiteral("technical_descent"), QStringLiteral("long_tt_ability"),
                           QStringLiteral("resistance")};

std::optional<FakeReply> refused(const char* name, const QJsonObject& args, const FakeRequest& request,
                                 const char* parameter) {
  // The parameters are checked before the caller, so a wrong call from someone not signed in gets
  // the signature error, not the 401. An empty optional means the handler may go on.
  if (auto wrong = fakeUnlessCalledWith(QString::fromLatin1(name), args, {QString::fromLatin1(parameter)})) return wrong;
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("permission denied for function ") +
                                                                   QString::fromLatin1(name));
  return std::nullopt;
}

// JSON values compare by type as well as content: the number 7 does not match the text "7".
// Matches keep their stored order.
QJsonArray rowsOf(FakeBackend& backend, const QString& table, const QString& key, const QJsonValue& id) {
  QJsonArray out;
  for (const QJsonValue& v : backend.table(table))
    if (v.toObject().value(key) == id) out.append(v);
  return out;
}

FakeReply availability(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_rider_availability", args, request, "p_rider_id")) return *no;
  QJsonArray out;
  for (const QJsonValue& v : rowsOf(backend, QStringLiteral("rider_availability"), QStringLiteral("rider_id"),
                                    args.value(QStringLiteral("p_rider_id")))) {
    const QJsonObject row = v.toObject();
    out.append(QJsonObject{{QStringLiteral("availability"), row.value(QStringLiteral("availability"))},
                           {QStringLiteral("notes"), row.value(QStringLiteral("notes"))}});
    break;
  }
  return FakeReply::json(out);
}

FakeReply activityFeed(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_rider_activity_feed", args, request, "p_rider_id")) return *no;
  QList<QJsonObject> rows;
  for (const QJsonValue& v :
       rowsOf(backend, QStringLiteral("rider_activity"), QStringLiteral("rider_id"), args.value(QStringLiteral("p_rider_id")))) {
    QJsonObject row = v.toObject();
    row.remove(QStringLiteral("rider_id"));
    rows.append(row);
  }
  // The times compare as text, which gives time order only while they share one format and offset.
  // Rows with equal times keep their stored order, and a row without "at" reads as empty and goes
  // last.
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("at")).toString() > b.value(QStringLiteral("at")).toString();
  });
  QJsonArray out;
  for (const QJsonObject& row : rows) out.append(row);
  return FakeReply::json(out);
}

FakeReply attributeProfile(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_team_attribute_profile", args, request, "p_team_id")) return *no;
  const QJsonValue team = args.value(QStringLiteral("p_team_id"));
  QSet<QString> active;
  for (const QJsonValue& v : backend.table(QStringLiteral("seasons")))
    if (v.toObject().value(QStringLiteral("status")).toString() == u"active")
      active.insert(v.toObject().value(QStringLiteral("id")).toString());
  // A set, so a rider with two matching roster rows has his ratings counted once.
  QSet<QString> riders;
  for (const QJsonValue& v : rowsOf(backend, QStringLiteral("team_riders"), QStringLiteral("team_id"), team)) {
    const QJsonObject r = v.toObject();
    if (r.value(QStringLiteral("status")).toString() == u"active" &&
        active.contains(r.value(QStringLiteral("season_id")).toString()))
      riders.insert(r.value(QStringLiteral("rider_id")).toString());
  }
  QHash<QString, double> sums;
  int count = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_attributes"))) {
    const QJsonObject r = v.toObject();
    if (!riders.contains(r.value(QStringLiteral("rider_id")).toString())) continue;
    // Counts rating rows, so a rostered rider without one does not lower the averages. A row that
    // lacks a single rating still counts and adds 0 to it: 80 and a missing value average 40.
    ++count;
    for (const QString& k : kRatings) sums[k] += r.value(k).toDouble();
  }
  QJsonObject row{{QStringLiteral("rider_count"), count}};
  // Without the guard an empty team would divide by zero. Rounding to one decimal: ratings 70, 75
  // and 75 sum to 220, 220 / 3 * 10 is 733.3, which rounds to 733 and gives 73.3.
  if (count > 0)
    for (const QString& k : kRatings) row.insert(k, std::round(sums.value(k) / count * 10) / 10);
  return FakeReply::json(QJsonArray{row});
}

FakeReply seasonHistory(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_team_season_history", args, request, "p_team_id")) return *no;
  QJsonArray out;
  for (const QJsonValue& v :
       rowsOf(backend, QStringLiteral("team_season_history"), QStringLiteral("team_id"), args.value(QStringLiteral("p_team_id")))) {
    QJsonObject row = v.toObject();
    row.remove(QStringLiteral("team_id"));
    out.append(row);
  }
  return FakeReply::json(out);
}

}  // namespace

void installFakeRiderBlocks(FakeBackend& backend) {
  backend.rest().setPrimaryKey(QStringLiteral("rider_attributes"), {QStringLiteral("rider_id")});
  backend.rest().setPrimaryKey(QStringLiteral("rider_availability"), {QStringLiteral("rider_id")});
  // Only the procedures read these.
  backend.rest().closeToClients(QStringLiteral("rider_availability"));
  backend.rest().closeToClients(QStringLiteral("rider_activity"));
  backend.rest().closeToClients(QStringLiteral("team_season_history"));
  backend.installProcedure("fn_rider_availability", &availability);
  backend.installProcedure("fn_rider_activity_feed", &activityFeed);
  backend.installProcedure("fn_team_attribute_profile", &attributeProfile);
  backend.installProcedure("fn_team_season_history", &seasonHistory);
}

}  // namespace qor::test
