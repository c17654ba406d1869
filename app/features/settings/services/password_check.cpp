/*
 * Checks a current password and sets a new one through the auth backend. The check sends its own
 * token request and reads the answer directly, while the update goes through the shared client's
 * auth object and so acts on the app's session. Both steps are reached through one shared
 * PasswordChangeApi, whose function members can be swapped.
 */
#include "app/features/settings/services/password_check.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/auth_client.h"
#include "lib/backend/auth_requests.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

#include <stdexcept>

namespace qor {

QCoro::Task<> PasswordChangeApi::liveVerify(QString email, QString password) {
  const backend::BackendConfig config = SupabaseService::client().config();
  backend::AuthRequest grant;
  grant.method = "POST";
  grant.path = QStringLiteral("/token");
  grant.query = {{QStringLiteral("grant_type"), QStringLiteral("password")}};
  grant.body = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
  const QJsonObject answer = co_await backend::sendAuthRequest(config, std::move(grant));
  const QString token = answer.value(u"access_token").toString();
  const QString provedFor = answer.value(u"user").toObject().value(u"id").toString();
  // The session is ended before the proof is judged, so one opened for another account is closed
  // too.
  if (!token.isEmpty()) {
    backend::AuthRequest end;
    end.method = "POST";
    end.path = QStringLiteral("/logout");
    end.query = {{QStringLiteral("scope"), QStringLiteral("local")}};
    // The proof's own token goes with the logout, and the local scope limits it to that session,
    // so the rider's other sessions stay signed in.
    end.bearer = token;
    try {
      co_await backend::sendAuthRequest(config, std::move(end));
    } catch (...) {
      log(u"ChangePassword", u"the check's session could not be ended: " + errorText(std::current_exception()));
    }
  }
  if (token.isEmpty() || provedFor != SupabaseService::currentUserId().value_or(QString()))
    throw std::runtime_error("the password check did not answer for the signed-in user");
}

QCoro::Task<> PasswordChangeApi::liveUpdate(QString password) {
  backend::AuthClient::UserAttributes attributes;
  attributes.password = std::move(password);
  co_await SupabaseService::client().auth().updateUser(std::move(attributes));
}

PasswordChangeApi& passwordChangeApi() {
  static PasswordChangeApi api;
  return api;
}

}  // namespace qor
