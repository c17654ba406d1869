#pragma once

#include "lib/backend/auth_session.h"

#include <QJsonObject>

namespace qor::backend {

// Reads the session of an answer that must carry one (sign-in, refresh, code
// exchange); throws an AuthError when it carries no usable session.
Session sessionFromAnswer(const QJsonObject& answer);

// Reads an answer that carries a session or only a user (sign-up,
// verification): a session when the answer has tokens, else the bare user.
AuthResponse authResponseFromAnswer(const QJsonObject& answer);

// The "gotrue_meta_security" object: {"captcha_token"} or {} without a token.
QJsonObject captchaSecurity(const QString& captchaToken);

}  // namespace qor::backend
