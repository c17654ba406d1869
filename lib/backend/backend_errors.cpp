#include "lib/backend/backend_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::backend {

namespace {
QString jsonText(const QJsonValue& v) {
  if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
  if (v.isString()) return v.toString();
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::number(v.toDouble());
}
}  // namespace

RestError::RestError(QString message, QString code, QJsonValue details, QJsonValue hint, int status)
    : Error(QStringLiteral("PostgrestException"), std::move(message), std::move(code), std::move(details)),
      hint_(std::move(hint)),
      status_(status) {}

QString RestError::toString() const {
  return QStringLiteral("PostgrestException(message: %1, code: %2, details: %3, hint: %4)")
      .arg(message(), code().isEmpty() ? QStringLiteral("null") : code(), jsonText(details()), jsonText(hint_));
}

AuthError::AuthError(QString message, int status, QString code, bool retryable, QJsonValue details)
    : Error(retryable ? QStringLiteral("AuthRetryableFetchException") : QStringLiteral("AuthException"),
            std::move(message), std::move(code), std::move(details)),
      status_(status),
      retryable_(retryable) {}

bool AuthError::isRetryableStatus(int status) {
  return status == 0 || (status >= 500 && status <= 504) || (status >= 520 && status <= 530);
}

QString AuthError::toString() const {
  return QStringLiteral("%1(message: %2, statusCode: %3, code: %4)")
      .arg(kind(), message(), QString::number(status_), code().isEmpty() ? QStringLiteral("null") : code());
}

StorageError::StorageError(QString message, QString statusCode, QString code, int httpStatus)
    : Error(QStringLiteral("StorageException"), std::move(message), std::move(code)),
      statusCode_(std::move(statusCode)),
      httpStatus_(httpStatus) {}

QString StorageError::toString() const {
  return QStringLiteral("StorageException(message: %1, statusCode: %2, error: %3)")
      .arg(message(), statusCode_.isEmpty() ? QStringLiteral("null") : statusCode_,
           code().isEmpty() ? QStringLiteral("null") : code());
}

FunctionError::FunctionError(Kind kind, int status, QJsonValue details, QString reasonPhrase)
    : Error(QStringLiteral("FunctionException"), reasonPhrase, {}, std::move(details)),
      kind_(kind),
      status_(status),
      reasonPhrase_(std::move(reasonPhrase)) {}

QString FunctionError::toString() const {
  return QStringLiteral("FunctionException(status: %1, details: %2, reasonPhrase: %3)")
      .arg(QString::number(status_), jsonText(details()),
           reasonPhrase_.isEmpty() ? QStringLiteral("null") : reasonPhrase_);
}

}  // namespace qor::backend
