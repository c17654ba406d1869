#pragma once

#include "lib/backend/auth_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <memory>

namespace qor::backend::test {

using namespace std::chrono_literals;

inline const QString kKey = QStringLiteral("sb_publishable_Tq3mX9vLr2Wk8bNz4Hc7Yd1Fg5Js0Pa6");
inline const QString kSessionKey = QStringLiteral("sb-abc-auth-token");
inline const QString kVerifierKey = QStringLiteral("sb-abc-auth-token-code-verifier");

inline qint64 unixNow() {
  return std::chrono::floor<std::chrono::seconds>(qor::now()).time_since_epoch().count();
}

inline QJsonObject userJson(const QString& id = QStringLiteral("user-1")) {
  return QJsonObject{{"id", id},
                     {"aud", "authenticated"},
                     {"role", "authenticated"},
                     {"email", "rider@example.com"},
                     {"email_confirmed_at", "2025-12-01T10:00:00.123456Z"},
                     {"app_metadata", QJsonObject{{"provider", "email"}}},
                     {"user_metadata", QJsonObject{}},
                     {"identities", QJsonArray{}},
                     {"created_at", "2025-11-30T09:00:00Z"},
                     {"updated_at", "2025-12-01T10:00:00Z"}};
}

// A session answer as the server sends it (no expires_at unless told).
inline QJsonObject sessionJson(const QString& access, const QString& refresh, qint64 expiresIn = 3600,
                               std::optional<qint64> expiresAt = std::nullopt,
                               const QString& userId = QStringLiteral("user-1")) {
  QJsonObject o{{"access_token", access},
                {"token_type", "bearer"},
                {"expires_in", expiresIn},
                {"refresh_token", refresh},
                {"user", userJson(userId)}};
  if (expiresAt) o.insert("expires_at", *expiresAt);
  return o;
}

inline qor::test::ScriptedReply sessionReply(const QString& access, const QString& refresh, qint64 expiresIn = 3600) {
  return qor::test::ScriptedReply::json(200, sessionJson(access, refresh, expiresIn));
}

inline qor::test::ScriptedReply errorReply(int status, const QString& code, const QString& message) {
  return qor::test::ScriptedReply::json(status, QJsonObject{{"code", code}, {"message", message}});
}

// Records every announcement of a client.
struct EventLog {
  QList<AuthChange> changes;
  QList<AuthEvent> events() const {
    QList<AuthEvent> out;
    for (const auto& c : changes) out.append(c.event);
    return out;
  }
};

class AuthTest : public qor::test::VirtualTimeTest {
 protected:
  BackendConfig config() {
    BackendConfig c;
    c.projectUrl = QUrl(QStringLiteral("https://abc.example.co"));
    c.publishableKey = kKey;
    c.http = &http;
    return c;
  }

  std::unique_ptr<AuthClient> makeClient() {
    auto client = std::make_unique<AuthClient>(config(), &store);
    client->subscribe(&context, [this](AuthChange c) { log.changes.append(std::move(c)); });
    return client;
  }

  // A saved session that expires `expiresIn` from now.
  void saveSession(const QString& access, const QString& refresh, std::chrono::seconds expiresIn) {
    const QJsonObject s = sessionJson(access, refresh, expiresIn.count(), unixNow() + expiresIn.count());
    qor::test::run(store.write(kSessionKey, QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact))));
  }

  std::optional<QJsonObject> storedSession() {
    if (!store.contents().contains(kSessionKey)) return std::nullopt;
    return QJsonDocument::fromJson(store.contents().value(kSessionKey).toUtf8()).object();
  }

  template <class T>
  T run(QCoro::Task<T> task) {
    return qor::test::run(std::move(task), &clock);
  }

  int requestsTo(const QString& pathAndQuery) const {
    int n = 0;
    for (const auto& r : http.requests())
      if (r.url.toString(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority).endsWith(pathAndQuery)) ++n;
    return n;
  }

  qor::test::ScriptedHttpClient http;
  MemorySecretStore store;
  QObject context;
  EventLog log;
};

}  // namespace qor::backend::test
