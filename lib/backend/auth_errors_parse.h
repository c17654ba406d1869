#pragma once

#include "lib/backend/backend_errors.h"

#include <QByteArray>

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

// A failure as the auth client logs it: for an AuthError its status ("no
// answer" for none) and its error code, never its message (a server may echo
// what it was sent, a token among it); other failures by their text.
QString authFailureForLog(const std::exception_ptr& error);

// Whether an AuthError is the auth server's own refusal: an answer in 4xx
// (408 and 429 aside) whose error body names an error code. A proxy's page,
// a gateway's answer or a missing route has no such code, and speaks of no
// session.
bool isAuthServerRefusal(const AuthError& error);

// Failures that the client raises itself.
AuthError authSessionMissingError();
AuthError authClientClosedError();

}  // namespace qor::backend
