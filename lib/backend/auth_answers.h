#pragma once

#include "lib/backend/auth_session.h"

#include <QJsonObject>

namespace qor::backend {

// Reads the session of an answer that must carry one (sign-in, refresh, code
// exchange); throws an AuthError when it carries no usable session (no
// tokens, no expiry or no user). Its expiry is judged on the local clock.
Session sessionFromAnswer(const QJsonObject& answer);

// Reads a refresh's answer for the session of `userId`: a session of another
// user (or of none) is no renewal of it and throws as an answer without a
// session does, which keeps the session and tries again later.
Session renewalFromAnswer(const QJsonObject& answer, const QString& userId);

// Reads an answer that carries a session or only a user (sign-up,
// verification): a session when the answer has tokens, else the bare user.
AuthResponse authResponseFromAnswer(const QJsonObject& answer);

// The "gotrue_meta_security" object: {"captcha_token"} or {} without a token.
QJsonObject captchaSecurity(const QString& captchaToken);

}  // namespace qor::backend
