// The fake backend's auth side, on virtual time.
#include "lib/backend/header_layer_client.h"
#include "tests/lib/backend/fake_backend_test_client.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

class FakeBackendAuthTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ASSERT_TRUE(backend.listen());
    annId = backend.addUser("ann@example.com", "secret-1", QJsonObject{{"display_name", "Ann"}});
  }

  RawResponse post(const QByteArray& target, const QJsonObject& body, FakeHeaderList headers = {}) {
    headers.emplaceBack("X-Supabase-Api-Version", "2024-01-01");
    return client.json("POST", target, body, headers).value_or(RawResponse{});
  }
  RawResponse signIn(const QString& email, const QString& password) {
    return post("/auth/v1/token?grant_type=password", QJsonObject{{"email", email}, {"password", password}});
  }
  static FakeHeaderList bearer(const QJsonValue& session) {
    return {{"Authorization", "Bearer " + session["access_token"].toString().toUtf8()}};
  }
  RawResponse getUser(const QJsonValue& session) {
    return client.request("GET", "/auth/v1/user", {}, bearer(session)).value_or(RawResponse{});
  }

  FakeBackend backend;
  RawHttpClient client{backend};
  QString annId;
};

qint64 nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(qor::now().time_since_epoch()).count();
}

TEST_F(FakeBackendAuthTest, PasswordSignInGivesASessionOnVirtualTime) {
  backend.setTokenLifetime(600);
  const RawResponse reply = signIn("ANN@example.com", "secret-1");
  ASSERT_EQ(reply.status, 200);
  const QJsonObject session = reply.json().toObject();
  EXPECT_EQ(session["token_type"].toString(), "bearer");
  EXPECT_EQ(session["expires_in"].toInt(), 600);
  EXPECT_EQ(session["expires_at"].toInteger(), nowSeconds() + 600);
  EXPECT_FALSE(session["refresh_token"].toString().isEmpty());
  EXPECT_EQ(session["user"]["id"].toString(), annId);
  EXPECT_EQ(session["user"]["email"].toString(), "ann@example.com");
  EXPECT_EQ(session["user"]["user_metadata"]["display_name"].toString(), "Ann");
  EXPECT_EQ(getUser(session).json()["id"].toString(), annId);
}

TEST_F(FakeBackendAuthTest, SignInFailuresUseGoTrueCodes) {
  const RawResponse wrong = signIn("ann@example.com", "nope");
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.json(),
            QJsonValue(QJsonObject{{"code", "invalid_credentials"}, {"message", "Invalid login credentials"}}));
  EXPECT_EQ(wrong.header("X-Supabase-Api-Version"), "2024-01-01");
  EXPECT_EQ(signIn("nobody@example.com", "secret-1").json()["code"].toString(), "invalid_credentials");

  backend.auth().setConfirmed(annId, false);
  EXPECT_EQ(signIn("ann@example.com", "secret-1").json()["code"].toString(), "email_not_confirmed");
}

TEST_F(FakeBackendAuthTest, RefreshTokensRotateAndRefuseReuse) {
  const QJsonObject first = signIn("ann@example.com", "secret-1").json().toObject();
  const QString oldToken = first["refresh_token"].toString();
  const RawResponse refreshed =
      post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", oldToken}});
  ASSERT_EQ(refreshed.status, 200);
  const QString newToken = refreshed.json()["refresh_token"].toString();
  EXPECT_NE(newToken, oldToken);

  const RawResponse reused = post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", oldToken}});
  EXPECT_EQ(reused.status, 400);
  EXPECT_EQ(reused.json()["code"].toString(), "refresh_token_already_used");
  // The current token still works after a rejected reuse.
  EXPECT_EQ(post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", newToken}}).status, 200);
  EXPECT_EQ(post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", "made-up"}})
                .json()["code"]
                .toString(),
            "refresh_token_not_found");
}

TEST_F(FakeBackendAuthTest, AccessTokensExpireOnVirtualTime) {
  backend.setTokenLifetime(60);
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", 1}}});
  const QJsonObject session = signIn("ann@example.com", "secret-1").json().toObject();
  EXPECT_EQ(client.request("GET", "/rest/v1/riders", {}, bearer(session))->status, 200);
  EXPECT_EQ(backend.lastRequest().userId, annId);

  clock.advance(61s);
  const RawResponse user = getUser(session);
  EXPECT_EQ(user.status, 403);
  EXPECT_EQ(user.json()["code"].toString(), "bad_jwt");
  const RawResponse rest = client.request("GET", "/rest/v1/riders", {}, bearer(session)).value_or(RawResponse{});
  EXPECT_EQ(rest.status, 401);
  EXPECT_EQ(rest.json()["code"].toString(), "PGRST303");

  const RawResponse renewed =
      post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", session["refresh_token"]}});
  ASSERT_EQ(renewed.status, 200);
  EXPECT_EQ(getUser(renewed.json()).status, 200);
}

// A new local backend knows neither the key the old session was signed with
// nor its refresh token, and answers as the hosted one does to both.
TEST_F(FakeBackendAuthTest, ARestartedBackendRefusesTheSessionOfBefore) {
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", 1}}});
  const QJsonObject session = signIn("ann@example.com", "secret-1").json().toObject();
  backend.restartAuth();

  const RawResponse rest = client.request("GET", "/rest/v1/riders", {}, bearer(session)).value_or(RawResponse{});
  EXPECT_EQ(rest.status, 401);
  EXPECT_EQ(rest.json()["code"].toString(), "PGRST301");
  EXPECT_EQ(backend.lastRequest().userId, QString()) << "nobody is identified by a foreign token";
  const RawResponse refreshed =
      post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", session["refresh_token"]}});
  EXPECT_EQ(refreshed.status, 400);
  EXPECT_EQ(refreshed.json()["code"].toString(), "refresh_token_not_found");

  // The account is still there: signing in again gives a session the new backend accepts.
  const QJsonObject again = signIn("ann@example.com", "secret-1").json().toObject();
  EXPECT_EQ(client.request("GET", "/rest/v1/riders", {}, bearer(again))->status, 200);
  EXPECT_EQ(backend.lastRequest().userId, annId);
}

// The local backend refuses a token it did not sign, or one that has
// expired, in the gateway's own shapes for REST, storage and functions, so
// the client sends such a request once more after a refresh; a function's
// own 401 keeps the shape the function gave it.
TEST_F(FakeBackendAuthTest, TokenRefusalsHaveTheGatewaysShapes) {
  backend.setTokenLifetime(60);
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", 1}}});
  backend.storage().addBucket("kits", false);
  backend.onFunction("admin-auth-mail", [](const FakeRequest&) {
    return FakeReply::json(QJsonObject{{"error", "not allowed for this team"}}, 401);
  });
  const QList<QPair<QByteArray, QByteArray>> calls = {{"GET", "/rest/v1/riders"},
                                                      {"POST", "/rest/v1/rpc/fn_anything"},
                                                      {"POST", "/storage/v1/object/kits/a.png"},
                                                      {"POST", "/functions/v1/admin-auth-mail"}};
  auto refused = [this](const QByteArray& method, const QByteArray& target, const QJsonValue& session) {
    const RawResponse r = client.request(method, target, "{}", bearer(session)).value_or(RawResponse{});
    return backend::isGatewayTokenRefusal(method, QUrl(QStringLiteral("http://127.0.0.1") + QString::fromUtf8(target)),
                                          r.status, r.body);
  };

  const QJsonObject session = signIn("ann@example.com", "secret-1").json().toObject();
  EXPECT_FALSE(refused("POST", "/functions/v1/admin-auth-mail", session)) << "the function's own 401";
  clock.advance(61s);
  for (const auto& [method, target] : calls)
    EXPECT_TRUE(refused(method, target, session)) << "expired: " << target.data();

  const QJsonObject again = signIn("ann@example.com", "secret-1").json().toObject();
  backend.rotateSigningKey();
  for (const auto& [method, target] : calls)
    EXPECT_TRUE(refused(method, target, again)) << "foreign: " << target.data();
}

TEST_F(FakeBackendAuthTest, SignUpWithConfirmationThenVerify) {
  EXPECT_FALSE(post("/auth/v1/signup", QJsonObject{{"email", "dan@example.com"}, {"password", "long-enough"}})
                   .json()["access_token"]
                   .toString()
                   .isEmpty());

  backend.auth().setAutoConfirm(false);
  const RawResponse pending = post(
      "/auth/v1/signup?redirect_to=qor%3A%2F%2Fcallback",
      QJsonObject{
          {"email", "eve@example.com"}, {"password", "long-enough"}, {"data", QJsonObject{{"display_name", "Eve"}}}});
  ASSERT_EQ(pending.status, 200);
  EXPECT_FALSE(pending.json().toObject().contains("access_token"));
  EXPECT_TRUE(pending.json()["email_confirmed_at"].isNull());
  ASSERT_EQ(backend.auth().sentEmails().size(), 1);
  const FakeEmail email = backend.auth().sentEmails().first();
  EXPECT_EQ(email.type, "signup");
  EXPECT_EQ(email.redirectTo, "qor://callback");

  EXPECT_EQ(post("/auth/v1/verify", QJsonObject{{"type", "signup"}, {"email", "eve@example.com"}, {"token", "000000x"}})
                .json()["code"]
                .toString(),
            "otp_expired");
  const RawResponse verified =
      post("/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", "eve@example.com"}, {"token", email.token}});
  ASSERT_EQ(verified.status, 200);
  EXPECT_EQ(verified.json()["user"]["user_metadata"]["display_name"].toString(), "Eve");

  // An existing address comes back without identities; a short password is weak.
  EXPECT_TRUE(post("/auth/v1/signup", QJsonObject{{"email", "ann@example.com"}, {"password", "whatever"}})
                  .json()["identities"]
                  .toArray()
                  .isEmpty());
  const RawResponse weak = post("/auth/v1/signup", QJsonObject{{"email", "x@example.com"}, {"password", "123"}});
  EXPECT_EQ(weak.status, 422);
  EXPECT_EQ(weak.json()["weak_password"]["reasons"].toArray().first().toString(), "length");
}

TEST_F(FakeBackendAuthTest, RecoveryLinksExchangeByPkce) {
  const QString verifier = QStringLiteral("v").repeated(50);
  const QString challenge =
      QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  EXPECT_EQ(post("/auth/v1/recover", QJsonObject{{"email", "nobody@example.com"}}).json(), QJsonValue(QJsonObject{}));
  EXPECT_TRUE(backend.auth().sentEmails().isEmpty());
  post("/auth/v1/recover",
       QJsonObject{{"email", "ann@example.com"}, {"code_challenge", challenge}, {"code_challenge_method", "s256"}});
  ASSERT_EQ(backend.auth().sentEmails().size(), 1);
  const QString code = backend.auth().sentEmails().first().authCode;

  EXPECT_EQ(post("/auth/v1/token?grant_type=pkce",
                 QJsonObject{{"auth_code", code}, {"code_verifier", QString("w" + verifier)}})
                .json()["code"]
                .toString(),
            "bad_code_verifier");
  const RawResponse session =
      post("/auth/v1/token?grant_type=pkce", QJsonObject{{"auth_code", code}, {"code_verifier", verifier}});
  ASSERT_EQ(session.status, 200);
  EXPECT_EQ(session.json()["user"]["id"].toString(), annId);
  EXPECT_EQ(
      post("/auth/v1/token?grant_type=pkce", QJsonObject{{"auth_code", code}, {"code_verifier", verifier}}).status,
      404);

  const QString late = backend.auth().issueAuthCode(annId, challenge);
  clock.advance(10min);
  EXPECT_EQ(post("/auth/v1/token?grant_type=pkce", QJsonObject{{"auth_code", late}, {"code_verifier", verifier}})
                .json()["code"]
                .toString(),
            "flow_state_expired");
}

TEST_F(FakeBackendAuthTest, UpdatesTheUserAndSignsOut) {
  const QJsonObject session = signIn("ann@example.com", "secret-1").json().toObject();
  auto put = [&](const QJsonObject& body) {
    return client.json("PUT", "/auth/v1/user", body, bearer(session)).value_or(RawResponse{});
  };
  EXPECT_EQ(put(QJsonObject{{"password", "secret-1"}}).json()["code"].toString(), "same_password");
  const RawResponse updated = put(QJsonObject{{"data", QJsonObject{{"team", "Flyers"}}}});
  EXPECT_EQ(updated.json()["user_metadata"], QJsonValue(QJsonObject{{"display_name", "Ann"}, {"team", "Flyers"}}));
  EXPECT_EQ(put(QJsonObject{{"password", "secret-2"}}).status, 200);
  EXPECT_EQ(signIn("ann@example.com", "secret-2").status, 200);

  const RawResponse out = post("/auth/v1/logout?scope=local", QJsonObject{}, bearer(session));
  EXPECT_EQ(out.status, 204);
  EXPECT_EQ(getUser(session).json()["code"].toString(), "session_not_found");
  EXPECT_EQ(post("/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", session["refresh_token"]}})
                .json()["code"]
                .toString(),
            "refresh_token_not_found");
  EXPECT_EQ(client.request("GET", "/auth/v1/user")->json()["code"].toString(), "no_authorization");
}

}  // namespace
}  // namespace qor::test
