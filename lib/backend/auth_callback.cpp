#include "lib/backend/auth_callback.h"

#include "lib/backend/backend_errors.h"

#include <QByteArray>

namespace qor::backend {

namespace {

// Form-style decoding, as the server encodes these parameters: "+" is a space.
QString decodePart(QByteArray part) {
  part.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

void readPairs(const QString& encoded, QHash<QString, QString>& into) {
  const QByteArray raw = encoded.toUtf8();
  for (const QByteArray& pair : raw.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype eq = pair.indexOf('=');
    const QString key = decodePart(eq < 0 ? pair : pair.left(eq));
    const QString value = eq < 0 ? QString() : decodePart(pair.mid(eq + 1));
    if (!key.isEmpty()) into.insert(key, value);
  }
}

const QString kErrorKeys[] = {QStringLiteral("error"), QStringLiteral("error_code"),
                                    QStringLiteral("error_description")};

}  // namespace

AuthCallbackParams AuthCallbackParams::parse(const QUrl& url) {
  AuthCallbackParams p;
  QString fragment = url.fragment(QUrl::FullyEncoded);
  // Some servers put a query-like "?" in front of the fragment's parameters.
  if (fragment.startsWith(QLatin1Char('?'))) fragment.remove(0, 1);
  readPairs(fragment, p.values_);
  readPairs(url.query(QUrl::FullyEncoded), p.values_);  // the query wins
  return p;
}

bool AuthCallbackParams::hasError() const {
  for (const QString& key : kErrorKeys)
    if (values_.contains(key)) return true;
  return false;
}

bool AuthCallbackParams::isAuthCallback() const {
  return hasError() || values_.contains(QStringLiteral("access_token")) || values_.contains(QStringLiteral("code"));
}

AuthError AuthCallbackParams::error() const {
  QString message = value(QStringLiteral("error_description"));
  if (message.isEmpty()) message = QStringLiteral("Error in URL with unspecified error_description");
  const QString errorCode = value(QStringLiteral("error_code"));
  bool numeric = false;
  const int asStatus = errorCode.toInt(&numeric);
  // Older servers sent the HTTP status as error_code; newer ones a code such as otp_expired.
  const int status = numeric && asStatus >= 400 && asStatus < 600 ? asStatus : 400;
  QString code = numeric || errorCode.isEmpty() ? value(QStringLiteral("error")) : errorCode;
  // A link's error is the server's verdict on that link: trying it again changes nothing.
  return AuthError(message, status, code, false);
}

bool isAuthCallbackUrl(const QUrl& url) {
  return AuthCallbackParams::parse(url).isAuthCallback();
}

}  // namespace qor::backend
