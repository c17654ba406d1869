// The auth server's answers and what the client keeps of them: a session
// answer (sign-in, refresh, code exchange), an answer with a session or a bare
// user (sign-up, verification), the stored session read back at start, an
// error body, and the tokens of an implicit-flow link.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "lib/backend/auth_answers.h"
#include "lib/backend/auth_callback.h"
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/auth_session.h"
#include "lib/backend/backend_errors.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

using namespace qor::backend;
using namespace std::chrono_literals;

// Every check of a session, and its stored form read back the same.
void useSession(const Session& s) {
  (void)s.isUsable();
  (void)s.isExpired();
  (void)s.expiresWithin(30s);
  (void)s.timeLeft();
  (void)s.user.isEmailConfirmed();
  const Session back = Session::fromJson(s.toJson());
  QOR_FUZZ_CHECK(back.expiresIn == s.expiresIn);
  if (s.expiresAt > 0) QOR_FUZZ_CHECK(back.expiresAt == s.expiresAt);
  QOR_FUZZ_CHECK(back.accessToken == s.accessToken && back.refreshToken == s.refreshToken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  const QByteArray body = qor::fuzz::bytes(data, size);
  const QJsonObject answer = QJsonDocument::fromJson(body).object();

  useSession(Session::fromJson(answer));
  try {
    useSession(sessionFromAnswer(answer));
  } catch (const AuthError& e) {
    (void)e.toString();
  }
  try {
    const AuthResponse r = authResponseFromAnswer(answer);
    if (r.session) useSession(*r.session);
    if (r.user) (void)User::fromJson(r.user->toJson());
  } catch (const AuthError& e) {
    (void)e.toString();
  }
  for (const int status : {400, 422, 500, 0}) (void)parseAuthErrorBody(status, body).toString();

  // The tokens of "qor://auth/callback#access_token=...&expires_in=...".
  const QUrl link(QStringLiteral("qor://auth/callback#") + QString::fromUtf8(body), QUrl::TolerantMode);
  const AuthCallbackParams params = AuthCallbackParams::parse(link);
  if (params.hasError()) (void)params.error().toString();
  QJsonObject tokens;
  for (auto it = params.values().cbegin(); it != params.values().cend(); ++it) tokens.insert(it.key(), it.value());
  useSession(Session::fromJson(tokens));
  return 0;
}
