#pragma once

#include "lib/backend/backend_errors.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace qor::backend {

// Turns an error answer of the auth server into an AuthError. The server
// answers in one of three shapes:
//   {"code":"<error_code>","message":...}            (with the API version header)
//   {"code":<int>,"error_code":...,"msg":...}         (legacy)
//   {"error":...,"error_description":...}            (OAuth style)
// The message is the first text of msg, message, error_description, error;
// the code is "code" when it is text, else error_code, else error. A
// weak_password answer carries its reasons (a JSON array of texts) as the
// error's details. A body that is not JSON becomes the message.
AuthError parseAuthErrorBody(int status, const QByteArray& body);

// The AuthError for a request that got no answer (the transport failed):
// status 0, retryable, and the original error's text form as its message, so
// that rules looking for a connection failure ("SocketException", ...) still
// find it.
AuthError authTransportError(const std::exception_ptr& error);

// The longest error code the auth client takes as one.
inline constexpr qsizetype kMaxErrorCodeLength = 64;

// Whether a text has the shape of the auth server's error codes: a
// lower-case snake_case word of at most kMaxErrorCodeLength characters.
bool hasErrorCodeShape(const QString& code);

// A failure as the auth client logs it: for an AuthError its status ("no
// answer" for none) and its error code where it has a code's shape, never
// its message (a server may echo what it was sent, a token among it, and a
// line feed would forge a line of its own); other failures by their text.
QString authFailureForLog(const std::exception_ptr& error);

// Whether an AuthError is the auth server's refusal of a refresh token: 400,
// 401 or 403 with one of its refresh refusals (refresh_token_not_found,
// refresh_token_already_used, session_not_found, session_expired, bad_jwt,
// user_banned, the older invalid_grant). Any other answer (a proxy's or a
// gateway's, JSON or not, a missing route) speaks of no session.
bool isRefreshTokenRefusal(const AuthError& error);

// Failures that the client raises itself.
AuthError authSessionMissingError();
AuthError authClientClosedError();

}  // namespace qor::backend
