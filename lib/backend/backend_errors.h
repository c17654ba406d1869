#pragma once

#include "lib/base/error.h"

#include <optional>

namespace qor::backend {

// An error answer of the REST interface (tables and procedures):
// {"code","message","details","hint"} with the HTTP status.
class RestError : public Error {
 public:
  RestError(QString message, QString code, QJsonValue details, QJsonValue hint, int status);
  const QJsonValue& hint() const { return hint_; }
  int status() const { return status_; }
  QString toString() const override;

 private:
  QJsonValue hint_;
  int status_;
};

// An auth failure. Retryable ones (5xx, 520-530, or nothing answered: status 0)
// keep a session on refresh; the others do not.
class AuthError : public Error {
 public:
  AuthError(QString message, int status, QString code = {}, bool retryable = false, QJsonValue details = {});
  int status() const { return status_; }
  bool isRetryable() const { return retryable_; }
  QString toString() const override;

  // Whether a status counts as retryable for auth calls.
  static bool isRetryableStatus(int status);

 private:
  int status_;
  bool retryable_;
};

// A storage failure: status and code read from the body ({"statusCode","code","error","message"}).
class StorageError : public Error {
 public:
  StorageError(QString message, QString statusCode, QString code, int httpStatus = 0);
  const QString& statusCode() const { return statusCode_; }
  int httpStatus() const { return httpStatus_; }
  QString toString() const override;

 private:
  QString statusCode_;
  int httpStatus_;
};

// A failed edge-function call.
class FunctionError : public Error {
 public:
  enum class Kind { Fetch, Relay, Http };
  // details: the body as JSON when it parses, else as text.
  FunctionError(Kind kind, int status, QJsonValue details, QString reasonPhrase = {});
  Kind failureKind() const { return kind_; }
  int status() const { return status_; }
  QString toString() const override;

 private:
  Kind kind_;
  int status_;
  QString reasonPhrase_;
};

}  // namespace qor::backend
