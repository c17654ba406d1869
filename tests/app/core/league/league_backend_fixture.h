#pragma once

#include "app/core/league/league_data_service.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {

// The app's backend facade over the scripted transport, with answers per
// table or procedure, a way to sign in, and a league data service whose
// shared sources (rider -> team map, results season, salaries) the test sets.
class LeagueBackendTest : public ScriptedBackendTest {
 protected:
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    http->setHandler([this](const net::HttpRequest& r) { return answer(r); });
    SupabaseLeagueDataService::Sources sources;
    sources.currentTeams = [this] { return ready(riderTeams); };
    sources.resultsSeason = [this] { return ready(resultsSeason); };
    sources.rosterSalaries = [this](QString) { return ready(salaries); };
    service = std::make_unique<SupabaseLeagueDataService>(std::move(sources));
  }

  template <class T>
  static QCoro::Task<T> ready(T value) {
    co_return value;
  }

  // "/rest/v1/<table>" or "/rest/v1/rpc/<procedure>" -> the reply.
  ScriptedReply answer(const net::HttpRequest& r) {
    const QString path = r.url.path();
    if (path.endsWith(QStringLiteral("/auth/v1/token"))) return ScriptedReply::json(200, session);
    const QString key = path.section(QLatin1Char('/'), -1);
    const bool rpc = path.contains(QStringLiteral("/rpc/"));
    if (auto it = replies.find(key); it != replies.end()) {
      ScriptedReply reply = it->front();
      if (it->size() > 1) it->pop_front();
      return reply;
    }
    return ScriptedReply::json(200, rpc ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray{}));
  }

  // Answers requests to the table or procedure in turn, the last one given
  // repeating. Table reads answer rows (a list), also for at-most-one reads.
  void reply(const QString& tableOrProcedure, const QJsonValue& body) {
    replies[tableOrProcedure].push_back(ScriptedReply::json(200, body));
  }
  void reply(const QString& tableOrProcedure, ScriptedReply r) { replies[tableOrProcedure].push_back(std::move(r)); }

  void signIn(const QString& userId = QStringLiteral("rider-1")) {
    session = QJsonObject{
        {"access_token", "access-1"},
        {"token_type", "bearer"},
        {"expires_in", 3600},
        {"refresh_token", "refresh-1"},
        {"user",
         QJsonObject{
             {"id", userId}, {"aud", "authenticated"}, {"role", "authenticated"}, {"email", "rider@example.com"}}}};
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"), QStringLiteral("pw")),
        &clock);
  }

  // Requests to one table or procedure.
  QList<net::HttpRequest> to(const QString& tableOrProcedure) const {
    return requestsTo(QStringLiteral("/") + tableOrProcedure);
  }

  // The decoded query of a request, "key=value" joined by "&": what the server reads.
  static QString query(const net::HttpRequest& r) {
    QStringList parts;
    for (const auto& [k, v] : QUrlQuery(r.url).queryItems(QUrl::FullyDecoded)) parts.append(k + u'=' + v);
    return parts.join(u'&');
  }

  static QJsonObject body(const net::HttpRequest& r) { return ScriptedHttpClient::jsonBody(r).toObject(); }

  template <class T>
  T await(QCoro::Task<T> task) {
    return run(std::move(task), &clock);
  }

  std::unique_ptr<SupabaseLeagueDataService> service;
  RiderTeamMap riderTeams;
  std::optional<LeagueSeason> resultsSeason;
  QHash<QString, qint64> salaries;
  QHash<QString, std::deque<ScriptedReply>> replies;
  QJsonObject session;
};

}  // namespace qor::test
