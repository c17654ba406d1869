#pragma once

#include <QJsonValue>
#include <QString>

#include <exception>

namespace qor {

// Base of every error the project throws. `kind` names the error's type the
// way its text form begins ("SocketException", "PostgrestException", ...), so
// the error-text rules can treat wrapped and unwrapped errors alike.
class Error : public std::exception {
 public:
  Error(QString kind, QString message, QString code = {}, QJsonValue details = {});
  ~Error() override;

  const QString& kind() const { return kind_; }
  const QString& message() const { return message_; }
  const QString& code() const { return code_; }
  const QJsonValue& details() const { return details_; }

  // The error's text form, as logged and as the last-resort user text.
  virtual QString toString() const;
  const char* what() const noexcept override;

 private:
  QString kind_;
  QString message_;
  QString code_;
  QJsonValue details_;
  mutable QByteArray what_;
};

// A wait that a caller bounded ran out.
class TimeoutError : public Error {
 public:
  explicit TimeoutError(QString message = QStringLiteral("Future not completed"));
};

// Text form of any exception: Error::toString() for ours, what() otherwise.
QString errorText(const std::exception_ptr& error);
QString errorText(const std::exception& error);

// Calls `fn` with the exception `error` holds when it is an `E`; `otherwise`
// when it holds none or something else. The one place that looks inside an
// exception pointer.
template <class E = std::exception, class R, class F>
R withException(const std::exception_ptr& error, F&& fn, R otherwise) {
  if (!error) return otherwise;
  try {
    std::rethrow_exception(error);
  } catch (const E& e) {
    return fn(e);
  } catch (...) {
    return otherwise;
  }
}

}  // namespace qor
