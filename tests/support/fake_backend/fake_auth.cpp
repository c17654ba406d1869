/*
 * Plays the sign-in service in memory: accounts, sessions, emailed one-time codes and signed
 * access tokens. Requests enter through handle, which picks a handler by path and method;
 * successful sign-ins end in createSession, which stores a session and returns its tokens. Mail
 * goes through sendEmail, which records a code that verify later uses up and, when the client sent
 * a challenge, an auth code for pkceGrant. Calls that need a signed-in user go through authorize,
 * which checks the token and also its stored session, so revoking a session cuts off tokens that
 * have not yet expired.
 */
#include "tests/support/fake_backend/fake_auth.h"

#include "lib/base/clock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QUuid>

namespace qor::test {

namespace {

// Shared by signup and putUser, and written into the weak-password message, so the rule and its
// wording change together.
constexpr int kMinimumPasswordLength = 6;
// Five minutes for an emailed auth code. The comparison in pkceGrant is strict, so a code exactly
// 300 seconds old still works.
constexpr qint64 kFlowStateLifetimeSeconds = 300;
// One hour for the codes that verify accepts, with the same strict comparison.
constexpr qint64 kOneTimeCodeLifetimeSeconds = 3600;

// Times come from the application's clock rather than straight from the system, so code ages and
// session ends follow the same time as the rest of the program.
QDateTime nowUtc() {
  return qor::clock().nowDateTime();
}

QString isoTime(const QDateTime& t) {
  return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString();
}

// Used for times that may not have happened yet, such as a first sign-in. They must read as null,
// where isoTime alone would give an empty string.
QJsonValue timeOrNull(const QDateTime& t) {
  return t.isValid() ? QJsonValue(isoTime(t)) : QJsonValue(QJsonValue::Null);
}

// Equal passwords give equal digests, which both the sign-in check and the "same password" check
// in putUser depend on.
QByteArray hashPassword(const QString& password) {
  return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString randomToken(int length) {
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString out;
  // The bound 62 is 26 + 26 letters and 10 digits, so the terminating zero of the array is not
  // picked. It must change together with the alphabet.
  for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
  return out;
}

QString uuid() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

FakeReply validationFailed(const QString& message) {
  return FakeReply::authError(400, "validation_failed", message);
}

// The generic error body has no place for the list of reasons, so the body is parsed, extended and
// serialised again.
FakeReply weakPassword() {
  FakeReply reply = FakeReply::authError(
      422, "weak_password", QStringLiteral("Password should be at least %1 characters.").arg(kMinimumPasswordLength));
  QJsonObject body = fakeParseJson(reply.body).toObject();
  body.insert("weak_password", QJsonObject{{"reasons", QJsonArray{"length"}}});
  reply.body = fakeJsonText(body);
  return reply;
}

FakeReply authJson(const QJsonValue& value, int status = 200) {
  FakeReply reply = FakeReply::json(value, status);
  reply.setHeader("X-Supabase-Api-Version", "2024-01-01");
  return reply;
}

// Turns the client's verifier into the form of the challenge it sent earlier, as the S256 method
// of PKCE defines it. The URL alphabet and the missing padding matter: a 32-byte digest gives 43
// characters, and one with a trailing "=" would not compare equal.
QString challengeOf(const QString& verifier) {
  return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

// Does not look for an existing account with the address; signup does that before calling. Passing
// an id that is already present replaces that user.
QString FakeAuth::addUser(const QString& email, const QString& password, const QJsonObject& userMetadata,
                          const QString& id) {
  FakeUser user;
  user.id = id.isEmpty() ? uuid() : id;
  // Addresses are stored trimmed and in lower case. The lookups below normalise only the wanted
  // address, so storing one in another form would make the account unfindable.
  user.email = email.trimmed().toLower();
  user.passwordHash = hashPassword(password);
  user.userMetadata = userMetadata;
  user.appMetadata = QJsonObject{{"provider", "email"}, {"providers", QJsonArray{"email"}}};
  user.createdAt = user.updatedAt = user.confirmedAt = nowUtc();
  users_.insert(user.id, user);
  return user.id;
}

// Hands out a copy, so changing it does not alter the stored account.
std::optional<FakeUser> FakeAuth::user(const QString& id) const {
  const auto it = users_.constFind(id);
  if (it == users_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<FakeUser> FakeAuth::userByEmail(const QString& email) const {
  const QString wanted = email.trimmed().toLower();
  for (const FakeUser& u : users_) {
    if (u.email == wanted) return u;
  }
  return std::nullopt;
}

// Points into users_, so writes reach the stored account. Do not hold the pointer across adding a
// user, since the container may move its entries.
FakeUser* FakeAuth::findByEmail(const QString& email) {
  const QString wanted = email.trimmed().toLower();
  for (FakeUser& u : users_) {
    if (u.email == wanted) return &u;
  }
  return nullptr;
}

void FakeAuth::setConfirmed(const QString& userId, bool confirmed) {
  const auto it = users_.find(userId);
  if (it == users_.end()) return;
  it->confirmed = confirmed;
  // The time follows the flag: clearing it makes userJson report both confirmation times as null.
  it->confirmedAt = confirmed ? nowUtc() : QDateTime();
}

// Gives an empty object for an unknown id. The same shape serves the user endpoint, sign-up
// replies and the "user" part of a session.
QJsonObject FakeAuth::userJson(const QString& userId) const {
  const auto it = users_.constFind(userId);
  if (it == users_.constEnd()) return {};
  const FakeUser& u = *it;
  const QJsonObject identity{
      {"identity_id", QString::fromLatin1(QCryptographicHash::hash(u.id.toUtf8(), QCryptographicHash::Md5).toHex())},
      {"id", u.id},
      {"user_id", u.id},
      {"identity_data", QJsonObject{{"email", u.email}, {"email_verified", u.confirmed}, {"sub", u.id}}},
      {"provider", "email"},
      {"last_sign_in_at", timeOrNull(u.lastSignInAt)},
      {"created_at", isoTime(u.createdAt)},
      {"updated_at", isoTime(u.updatedAt)},
      {"email", u.email}};
  QJsonObject json{{"id", u.id},
                   {"aud", "authenticated"},
                   {"role", "authenticated"},
                   {"email", u.email},
                   {"phone", ""},
                   {"email_confirmed_at", timeOrNull(u.confirmedAt)},
                   {"confirmed_at", timeOrNull(u.confirmedAt)},
                   {"last_sign_in_at", timeOrNull(u.lastSignInAt)},
                   {"app_metadata", u.appMetadata},
                   {"user_metadata", u.userMetadata},
                   {"identities", QJsonArray{identity}},
                   {"created_at", isoTime(u.createdAt)},
                   {"updated_at", isoTime(u.updatedAt)},
                   {"is_anonymous", false}};
  // Present only while an address change waits for its code; verify clears newEmail when the
  // change takes effect.
  if (!u.newEmail.isEmpty()) json.insert("new_email", u.newEmail);
  return json;
}

// Replaces the session's token and moves the old one to the used list, which lets refreshGrant
// tell a replayed token from an unknown one. On a new session there is no old token to retire.
QString FakeAuth::newRefreshToken(Session& session) {
  if (!session.refreshToken.isEmpty()) {
    refreshTokens_.remove(session.refreshToken);
    usedRefreshTokens_.insert(session.refreshToken, session.id);
  }
  session.refreshToken = randomToken(12);
  refreshTokens_.insert(session.refreshToken, session.id);
  return session.refreshToken;
}

// Signs a new access token but leaves the refresh token as it is, so callers rotate it first. The
// user must exist, because operator[] would otherwise create a blank account.
QJsonObject FakeAuth::sessionJson(Session& session) {
  FakeUser& u = users_[session.userId];
  const qint64 now = std::chrono::duration_cast<std::chrono::seconds>(qor::now().time_since_epoch()).count();
  // The claim and the reply share this value: at 1000 with a lifetime of 3600, both say 4600.
  const qint64 expiresAt = now + tokenLifetime_;
  const QJsonObject claims{{"aud", "authenticated"},
                           {"exp", expiresAt},
                           {"iat", now},
                           {"sub", u.id},
                           {"email", u.email},
                           {"phone", ""},
                           {"app_metadata", u.appMetadata},
                           {"user_metadata", u.userMetadata},
                           {"role", "authenticated"},
                           {"aal", "aal1"},
                           {"session_id", session.id},
                           {"is_anonymous", false}};
  return QJsonObject{{"access_token", QString::fromLatin1(jwt_.sign(claims))},
                     {"token_type", "bearer"},
                     {"expires_in", tokenLifetime_},
                     {"expires_at", expiresAt},
                     {"refresh_token", session.refreshToken},
                     {"user", userJson(u.id)}};
}

QJsonObject FakeAuth::createSession(const QString& userId) {
  if (!users_.contains(userId)) return {};
  // Set before the reply is built, so the user object in it already shows this sign-in.
  users_[userId].lastSignInAt = nowUtc();
  Session session;
  session.id = uuid();
  session.userId = userId;
  // Has to come before the insert, which stores a copy: a token made afterwards on the local
  // object would be missing from the stored session.
  newRefreshToken(session);
  sessions_.insert(session.id, session);
  return sessionJson(sessions_[session.id]);
}

void FakeAuth::revokeSessions(const QString& userId) {
  for (Session& s : sessions_) {
    // Sessions that have already ended keep their first end time, which demoPlaysSince reports.
    if (s.userId == userId && !s.revoked) {
      s.revoked = true;
      s.endedAt = nowUtc();
    }
  }
}

// Accounts and emailed codes stay. Access tokens issued earlier then fail with session_not_found,
// and old refresh tokens are reported as not found rather than already used, because the used list
// is cleared too.
void FakeAuth::forgetSessions() {
  sessions_.clear();
  refreshTokens_.clear();
  usedRefreshTokens_.clear();
  flowStates_.clear();
}

// Open means not revoked; an access token that has run out does not close its session, since it
// can still be refreshed.
bool FakeAuth::hasOpenSession(const QString& userId) const {
  for (const Session& s : sessions_)
    if (s.userId == userId && !s.revoked) return true;
  return false;
}

// Gives nothing while the user has an open session, otherwise the latest end: sessions ended at
// 10:00 and 12:00 give 12:00. A user with no sessions at all gets an invalid time inside the
// optional, so callers must check isValid as well.
std::optional<QDateTime> FakeAuth::demoPlaysSince(const QString& userId) const {
  QDateTime since;
  for (const Session& s : sessions_) {
    if (s.userId != userId) continue;
    if (!s.revoked) return std::nullopt;
    if (!since.isValid() || s.endedAt > since) since = s.endedAt;
  }
  return since;
}

// Stores the challenge beside the code, so that only a client holding the matching verifier can
// exchange it in pkceGrant.
QString FakeAuth::issueAuthCode(const QString& userId, const QString& codeChallenge, bool recovery) {
  const QString code = uuid();
  flowStates_.insert(code, FlowState{userId, codeChallenge, recovery, nowUtc()});
  return code;
}

// Records one mail with two ways to finish: the code or its hash through verify, and, if a
// challenge was given, an auth code through pkceGrant. Earlier codes for the user remain usable.
void FakeAuth::sendEmail(const QString& type, const FakeUser& user, const QString& challenge, bool recovery,
                         const QString& redirectTo) {
  OneTimeCode code;
  code.type = type;
  code.userId = user.id;
  // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits without a
  // leading zero.
  code.token = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
  code.tokenHash = QString::fromLatin1(
      QCryptographicHash::hash((user.email + code.token).toUtf8(), QCryptographicHash::Sha224).toHex());
  code.createdAt = nowUtc();
  codes_.append(code);
  // A change of address is mailed to the new address, since the code has to prove access to that
  // one.
  FakeEmail email{type,      type == u"email_change" ? user.newEmail : user.email, code.token, code.tokenHash, {},
                  redirectTo};
  if (!challenge.isEmpty()) email.authCode = issueAuthCode(user.id, challenge, recovery);
  emails_.append(email);
  // Called last, so an observer finds the mail and its code already recorded.
  if (emailObserver_) emailObserver_(email);
}

bool FakeAuth::sendEmailTo(const QString& type, const QString& userId) {
  const auto it = users_.constFind(userId);
  if (it == users_.constEnd()) return false;
  // Without a challenge no auth code is made, so such a mail can be completed only through verify.
  sendEmail(type, *it, {}, type == u"recovery", {});
  return true;
}

// A known path with the wrong method falls through to the same 404 as an unknown path.
FakeReply FakeAuth::handle(const FakeRequest& request, const QString& subpath) {
  const QJsonObject body = request.json().toObject();
  const QByteArray& method = request.method;
  if (subpath == u"token" && method == "POST") {
    const QString grant = request.queryValue(u"grant_type");
    if (grant == u"password") return passwordGrant(body);
    if (grant == u"refresh_token") return refreshGrant(body);
    if (grant == u"pkce") return pkceGrant(body);
    return validationFailed(QStringLiteral("unsupported_grant_type"));
  }
  if (subpath == u"signup" && method == "POST") return signup(request, body);
  if (subpath == u"verify" && method == "POST") return verify(body);
  if (subpath == u"resend" && method == "POST") return resend(request, body);
  if (subpath == u"recover" && method == "POST") return recover(request, body);
  if (subpath == u"user" && method == "GET") return getUser(request);
  if (subpath == u"user" && method == "PUT") return putUser(request, body);
  if (subpath == u"logout" && method == "POST") return logout(request);
  return FakeReply::authError(404, "not_found", QStringLiteral("Not found"));
}

FakeReply FakeAuth::passwordGrant(const QJsonObject& body) {
  const QString email = body.value("email").toString();
  const QString password = body.value("password").toString();
  if (email.isEmpty() && body.value("phone").toString().isEmpty()) {
    return validationFailed(QStringLiteral("missing email or phone"));
  }
  FakeUser* u = findByEmail(email);
  // An unknown address and a wrong password give the same answer, so the reply does not tell which
  // accounts exist.
  if (!u || u->passwordHash != hashPassword(password)) {
    return FakeReply::authError(400, "invalid_credentials", QStringLiteral("Invalid login credentials"));
  }
  // Comes after the password check, so only someone who knows the password learns that the address
  // is unconfirmed.
  if (!u->confirmed) return FakeReply::authError(400, "email_not_confirmed", QStringLiteral("Email not confirmed"));
  return authJson(createSession(u->id));
}

FakeReply FakeAuth::refreshGrant(const QJsonObject& body) {
  const QString token = body.value("refresh_token").toString();
  // Looked up first because a rotated token is gone from refreshTokens_ and would otherwise be
  // reported as not found.
  if (usedRefreshTokens_.contains(token)) {
    return FakeReply::authError(400, "refresh_token_already_used",
                                QStringLiteral("Invalid Refresh Token: Already Used"));
  }
  const auto it = refreshTokens_.constFind(token);
  // The tests run from left to right: the later ones index sessions_ by the found id, and
  // operator[] would add a blank session if contains had not been asked first.
  if (token.isEmpty() || it == refreshTokens_.constEnd() || !sessions_.contains(*it) || sessions_[*it].revoked ||
      !users_.contains(sessions_[*it].userId)) {
    return FakeReply::authError(400, "refresh_token_not_found",
                                QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
  }
  // Take the session before rotating: newRefreshToken removes the entry that the iterator points
  // to, so it must not be used after that call.
  Session& session = sessions_[*it];
  newRefreshToken(session);
  return authJson(sessionJson(session));
}

FakeReply FakeAuth::pkceGrant(const QJsonObject& body) {
  const QString code = body.value("auth_code").toString();
  const QString verifier = body.value("code_verifier").toString();
  if (code.isEmpty() || verifier.isEmpty()) {
    return validationFailed(QStringLiteral("invalid request: both auth code and code verifier should be non-empty"));
  }
  const auto it = flowStates_.constFind(code);
  if (it == flowStates_.constEnd()) {
    return FakeReply::authError(404, "flow_state_not_found",
                                QStringLiteral("invalid flow state, no valid flow state found"));
  }
  // Copied because the entry is removed below while its fields are still needed.
  const FlowState flow = *it;
  if (flow.createdAt.secsTo(nowUtc()) > kFlowStateLifetimeSeconds) {
    flowStates_.remove(code);
    return FakeReply::authError(422, "flow_state_expired",
                                QStringLiteral("invalid flow state, flow state has expired"));
  }
  // A mismatch leaves the stored code in place, while a match uses it up just below, so one code
  // opens one session.
  if (challengeOf(verifier) != flow.challenge) {
    return FakeReply::authError(400, "bad_code_verifier",
                                QStringLiteral("code challenge does not match previously saved code verifier"));
  }
  flowStates_.remove(code);
  if (!users_.contains(flow.userId)) {
    return FakeReply::authError(404, "user_not_found", QStringLiteral("User not found"));
  }
  // The auth code was sent by mail, so exchanging it shows that the user can read that address.
  setConfirmed(flow.userId, true);
  return authJson(createSession(flow.userId));
}

FakeReply FakeAuth::signup(const FakeRequest& request, const QJsonObject& body) {
  if (!signupEnabled_)
    return FakeReply::authError(422, "signup_disabled", QStringLiteral("Signups not allowed for this instance"));
  const QString email = body.value("email").toString().trimmed();
  const QString password = body.value("password").toString();
  // Checks only that an "@" is present and neither first nor last: "a@b" passes, "@b" and "a@" do
  // not.
  if (!email.contains(u'@') || email.startsWith(u'@') || email.endsWith(u'@')) {
    return validationFailed(QStringLiteral("Unable to validate email address: invalid format"));
  }
  if (password.isEmpty()) return validationFailed(QStringLiteral("Signup requires a valid password"));
  if (password.size() < kMinimumPasswordLength) return weakPassword();
  const QString challenge = body.value("code_challenge").toString();
  if (FakeUser* existing = findByEmail(email)) {
    // With automatic confirmation the clash is reported openly. Otherwise the reply imitates a new
    // sign-up, and the confirmation mail is sent again only if the account still needs it.
    if (autoConfirm_)
      return FakeReply::authError(422, "user_already_exists", QStringLiteral("User already registered"));
    if (!existing->confirmed) {
      sendEmail(QStringLiteral("signup"), *existing, challenge, false, request.queryValue(u"redirect_to"));
    }
    // With confirmations on, an existing address looks like a new sign-up without identities.
    QJsonObject shown = userJson(existing->id);
    shown.insert("identities", QJsonArray());
    return authJson(shown);
  }
  // Nothing is stored until the checks above have passed, so a refused sign-up leaves no account
  // behind.
  const QString id = addUser(email, password, body.value("data").toObject());
  if (autoConfirm_) return authJson(createSession(id));
  FakeUser& u = users_[id];
  // addUser has just stamped a confirmation time, so both the flag and the time are reset here;
  // passwordGrant then refuses until the mailed code or link is used.
  u.confirmed = false;
  u.confirmedAt = QDateTime();
  sendEmail(QStringLiteral("signup"), u, challenge, false, request.queryValue(u"redirect_to"));
  return authJson(userJson(id));
}

// Searches the outstanding codes in the order they were sent and turns the first match into a
// session. A mismatch, an unknown code and an expired one share a single answer.
FakeReply FakeAuth::verify(const QJsonObject& body) {
  const QString type = body.value("type").toString();
  const QString token = body.value("token").toString();
  const QString tokenHash = body.value("token_hash").toString();
  const QString email = body.value("email").toString().trimmed().toLower();
  auto typeMatches = [&type](const QString& stored) {
    // The client's "email" type covers several stored types, so a sign-up code can be sent as
    // either "signup" or "email". Recovery and address-change codes need their exact type.
    if (type == u"email") return stored == u"signup" || stored == u"magiclink" || stored == u"email";
    return stored == type;
  };
  for (qsizetype i = 0; i < codes_.size(); ++i) {
    // A copy, since the entry is removed from the list before its fields are last read.
    const OneTimeCode code = codes_[i];
    if (!typeMatches(code.type) || !users_.contains(code.userId)) continue;
    const FakeUser& u = users_[code.userId];
    const bool byHash = !tokenHash.isEmpty() && code.tokenHash == tokenHash;
    // Six digits may repeat between users, so the code counts only together with the address.
    // During an address change either the old or the new address will do.
    const bool byCode = !token.isEmpty() && code.token == token &&
                        (u.email == email || (code.type == u"email_change" && u.newEmail == email));
    if (!byHash && !byCode) continue;
    // Removed before its age is checked, so an expired code is spent by the attempt. The break
    // then leads to the common 403 below.
    codes_.removeAt(i);
    if (code.createdAt.secsTo(nowUtc()) > kOneTimeCodeLifetimeSeconds) break;
    FakeUser& user = users_[code.userId];
    // This is where a new address takes effect; until then putUser has only noted it, and sign-in
    // goes on using the old one.
    if (code.type == u"email_change" && !user.newEmail.isEmpty()) {
      user.email = user.newEmail;
      user.newEmail.clear();
      user.updatedAt = nowUtc();
    }
    if (!user.confirmed) setConfirmed(user.id, true);
    return authJson(createSession(user.id));
  }
  return FakeReply::authError(403, "otp_expired", QStringLiteral("Token has expired or is invalid"));
}

FakeReply FakeAuth::resend(const FakeRequest& request, const QJsonObject& body) {
  const QString type = body.value("type").toString();
  if (type != u"signup" && type != u"email_change")
    return validationFailed(QStringLiteral("Missing one of these types: signup, email_change"));
  FakeUser* u = findByEmail(body.value("email").toString());
  // Sends only when something is still waiting: an unconfirmed sign-up or a pending address
  // change. The account is found by its current address, not the new one, and the reply is the
  // same empty object whether or not a mail went out.
  if (u && ((type == u"signup" && !u->confirmed) || (type == u"email_change" && !u->newEmail.isEmpty()))) {
    sendEmail(type, *u, body.value("code_challenge").toString(), false, request.queryValue(u"redirect_to"));
  }
  return authJson(QJsonObject{});
}

FakeReply FakeAuth::recover(const FakeRequest& request, const QJsonObject& body) {
  const QString email = body.value("email").toString();
  if (!email.contains(u'@'))
    return validationFailed(QStringLiteral("Unable to validate email address: invalid format"));
  // Unknown addresses get the same answer, so the call reveals no accounts.
  if (FakeUser* u = findByEmail(email)) {
    sendEmail(QStringLiteral("recovery"), *u, body.value("code_challenge").toString(), true,
              request.queryValue(u"redirect_to"));
  }
  return authJson(QJsonObject{});
}

// Gives either the caller's stored session or the error to send back. Signature and expiry come
// first, because the claims used by the later checks mean nothing before that.
std::variant<FakeAuth::Session*, FakeReply> FakeAuth::authorize(const FakeRequest& request) {
  const QByteArray token = FakeJwt::bearer(request.header("Authorization"));
  if (token.isEmpty())
    return FakeReply::authError(401, "no_authorization", QStringLiteral("This endpoint requires a Bearer token"));
  QJsonObject claims;
  switch (jwt_.check(token, &claims)) {
    case FakeJwt::Check::Valid:
      break;
    case FakeJwt::Check::Expired:
      return FakeReply::authError(
          403, "bad_jwt",
          QStringLiteral(
              "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
    default:
      return FakeReply::authError(
          403, "bad_jwt", QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed"));
  }
  if (!users_.contains(claims.value("sub").toString())) {
    return FakeReply::authError(403, "user_not_found", QStringLiteral("User from sub claim in JWT does not exist"));
  }
  const auto it = sessions_.find(claims.value("session_id").toString());
  // A correctly signed token is still refused when its session was revoked or forgotten, which is
  // how logout takes effect before the token expires.
  if (it == sessions_.end() || it->revoked) {
    return FakeReply::authError(403, "session_not_found",
                                QStringLiteral("Session from session_id claim in JWT does not exist"));
  }
  return &*it;
}

FakeReply FakeAuth::getUser(const FakeRequest& request) {
  auto auth = authorize(request);
  if (auto* error = std::get_if<FakeReply>(&auth)) return *error;
  return authJson(userJson(std::get<Session*>(auth)->userId));
}

// Password and address are both checked before either is changed, so a request with a good
// password and an address already taken changes nothing.
FakeReply FakeAuth::putUser(const FakeRequest& request, const QJsonObject& body) {
  auto auth = authorize(request);
  if (auto* error = std::get_if<FakeReply>(&auth)) return *error;
  FakeUser& u = users_[std::get<Session*>(auth)->userId];
  if (body.contains("password")) {
    const QString password = body.value("password").toString();
    if (password.size() < kMinimumPasswordLength) return weakPassword();
    if (hashPassword(password) == u.passwordHash) {
      return FakeReply::authError(422, "same_password",
                                  QStringLiteral("New password should be different from the old password."));
    }
  }
  const QString email = body.value("email").toString().trimmed().toLower();
  if (!email.isEmpty() && email != u.email) {
    if (!email.contains(u'@'))
      return validationFailed(QStringLiteral("Unable to validate email address: invalid format"));
    if (findByEmail(email)) {
      return FakeReply::authError(422, "email_exists",
                                  QStringLiteral("A user with this email address has already been registered"));
    }
  }
  if (body.contains("password")) u.passwordHash = hashPassword(body.value("password").toString());
  const QJsonObject data = body.value("data").toObject();
  // Merges key by key: stored {"a":1,"b":2} with {"b":3} sent becomes {"a":1,"b":3}. Keys left out
  // of the request stay as they were.
  for (auto it = data.constBegin(); it != data.constEnd(); ++it) u.userMetadata.insert(it.key(), it.value());
  u.updatedAt = nowUtc();
  if (!email.isEmpty() && email != u.email) {
    // Only noted here. The current address remains valid until the code sent to the new one is
    // verified.
    u.newEmail = email;
    sendEmail(QStringLiteral("email_change"), u, body.value("code_challenge").toString(), false,
              request.queryValue(u"redirect_to"));
  }
  return authJson(userJson(u.id));
}

FakeReply FakeAuth::logout(const FakeRequest& request) {
  auto auth = authorize(request);
  if (auto* error = std::get_if<FakeReply>(&auth)) return *error;
  Session* current = std::get<Session*>(auth);
  // Without a scope the user is signed out everywhere; "local" ends just the session of this token
  // and "others" ends all but that one.
  const QString scope = request.hasQueryItem(u"scope") ? request.queryValue(u"scope") : QStringLiteral("global");
  for (Session& s : sessions_) {
    if (s.userId != current->userId) continue;
    if (scope == u"global" || (scope == u"local" && s.id == current->id) ||
        (scope == u"others" && s.id != current->id)) {
      // Must run before the flag is set, since the flag tells whether the session was still open;
      // an earlier end time is kept.
      if (!s.revoked) s.endedAt = nowUtc();
      s.revoked = true;
    }
  }
  FakeReply reply = FakeReply::empty(204);
  reply.setHeader("X-Supabase-Api-Version", "2024-01-01");
  return reply;
}

}  // namespace qor::test
