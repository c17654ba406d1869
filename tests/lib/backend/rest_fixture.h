#pragma once

#include "lib/backend/backend_config.h"
#include "lib/backend/header_layer_client.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace qor::backend::testing {

inline BackendConfig testConfig() {
  BackendConfig c;
  c.projectUrl = QUrl(QStringLiteral("https://abc.example.co"));
  c.publishableKey = QStringLiteral("sb_publishable_0123456789abcdefghijklmnopqrstu");
  c.clientInfo = "qor-backend/1.0";
  return c;
}

// A recording transport under the real header layer, signed in as "user-jwt"
// unless a test changes the token.
class BackendFixture : public ::testing::Test {
 protected:
  BackendFixture() {
    layer.setAccessTokenProvider([this]() -> QCoro::Task<QString> { return tokenNow(token); });
  }

  static QCoro::Task<QString> tokenNow(QString token) { co_return token; }

  const net::HttpRequest& sent() const { return http.last(); }
  QByteArray header(QByteArrayView name) const { return sent().headers.valueOr(name, "<absent>"); }
  QString path() const { return sent().url.path(QUrl::FullyEncoded); }
  QString query() const { return sent().url.query(QUrl::FullyEncoded); }
  // One query parameter, decoded: what the server reads.
  QString param(const QString& key) const { return QUrlQuery(sent().url).queryItemValue(key, QUrl::FullyDecoded); }

  BackendConfig config = testConfig();
  QString token = QStringLiteral("user-jwt");
  test::ScriptedHttpClient http;
  HeaderLayerClient layer{config, &http};
};

// The error a task fails with, or nothing (and a test failure) when it does not fail that way.
template <class E, class T>
std::optional<E> failure(QCoro::Task<T> task) {
  try {
    test::run(std::move(task));
  } catch (const E& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "failed with another error: " << e.what();
    return std::nullopt;
  }
  ADD_FAILURE() << "did not fail";
  return std::nullopt;
}

}  // namespace qor::backend::testing
