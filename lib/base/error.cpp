#include "lib/base/error.h"

namespace qor {

Error::Error(QString kind, QString message, QString code, QJsonValue details)
    : kind_(std::move(kind)), message_(std::move(message)), code_(std::move(code)), details_(std::move(details)) {}

Error::~Error() = default;

QString Error::toString() const {
  if (message_.isEmpty()) return kind_;
  return kind_ + QStringLiteral(": ") + message_;
}

const char* Error::what() const noexcept {
  if (what_.isEmpty()) what_ = toString().toUtf8();
  return what_.constData();
}

TimeoutError::TimeoutError(QString message) : Error(QStringLiteral("TimeoutException"), std::move(message)) {}

QString errorText(const std::exception& error) {
  if (const auto* ours = dynamic_cast<const Error*>(&error)) return ours->toString();
  return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr& error) {
  if (!error) return {};
  return withException(error, [](const std::exception& e) { return errorText(e); }, QStringLiteral("Unknown error"));
}

}  // namespace qor
