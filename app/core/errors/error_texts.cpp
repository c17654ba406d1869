#include "app/core/errors/error_texts.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/net/net_errors.h"

#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

#include <array>

namespace qor {

namespace {
// Also the server-text table's line for "JWT expired".
constexpr char16_t kSessionExpired[] = u"Your session has expired. Sign in again, then try once more.";
}  // namespace

namespace errortext {
QString generic() {
  return QStringLiteral("Something went wrong. Try again in a moment.");
}
QString lostConnection() {
  return QStringLiteral("The connection was lost. Check your internet, then try again.");
}
QString timedOut() {
  return QStringLiteral("The server took too long to answer. Try again in a moment.");
}
QString waiting() {
  return QStringLiteral("Waiting for connection\u2026");
}
QString sessionExpired() {
  return QString::fromUtf16(kSessionExpired);
}
}  // namespace errortext

namespace {

struct ServerErrorText {
  const char16_t* pattern;
  const char16_t* text;
};

constexpr ServerErrorText kServerErrorTexts[] = {
#include "app/core/errors/server_error_rows.inc"
};

struct CompiledEntry {
  QRegularExpression expression;
  QString text;
};

// Compiled once, on first use, in table order: each pattern matches a whole
// message, case-insensitively, and its n-th "%" becomes capture group n.
const QList<CompiledEntry>& compiledTable() {
  static const QList<CompiledEntry> table = [] {
    QList<CompiledEntry> out;
    out.reserve(std::size(kServerErrorTexts));
    for (const auto& row : kServerErrorTexts) {
      const QStringList pieces = QString::fromUtf16(row.pattern).split(QLatin1Char('%'));
      QStringList escaped;
      escaped.reserve(pieces.size());
      for (const auto& p : pieces) escaped << QRegularExpression::escape(p);
      QRegularExpression re(QRegularExpression::anchoredPattern(escaped.join(QStringLiteral("(.*?)"))),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
      out.append({std::move(re), QString::fromUtf16(row.text)});
    }
    return out;
  }();
  return table;
}

const QRegularExpression& functionPrefix() {
  static const QRegularExpression re(QStringLiteral("^[a-z][a-z0-9]*(?:_[a-z0-9]+)+:\\s*"));
  return re;
}

const QRegularExpression& wrapper() {
  static const QRegularExpression re(
      QStringLiteral("^(Exception|Bad state|Invalid argument\\(s\\)|FormatException):\\s*"));
  return re;
}

const QRegularExpression& uuid() {
  static const QRegularExpression re(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& technical() {
  static const QRegularExpression re(
      QStringLiteral("(Exception|Error)\\b|Instance of|Null check|#\\d+\\s|https?://|uri=|^[a-z]+[A-Z]\\w*:|"
                     "\\b[A-Za-z]+_[a-z0-9_]+\\b|\\b[A-Z][a-z]+[A-Z]\\w*\\(|\\w=\\w|unexpected response"));
  return re;
}

const QRegularExpression& placeholder() {
  static const QRegularExpression re(QStringLiteral("\\{(\\d)\\}"));
  return re;
}

QString cleanText(const QString& raw, RawWords words = nullptr) {
  QString text = raw.trimmed();
  text.remove(wrapper());  // the pattern is anchored: at most one leading wrapper goes
  if (auto friendly = friendlyServerText(text)) return *friendly;
  if (words) {
    // Before the sentence gets its capital, or a lower-case code would keep it.
    const QString sentence = words(text);
    if (sentence != text) return cleanText(sentence);
  }
  const QString plain = plainServerMessage(text);
  if (plain.isEmpty() || plain.contains(uuid()) || plain.contains(technical())) return errortext::generic();
  return plain;
}

QString functionErrorText(const backend::FunctionError& e, RawWords words) {
  QJsonValue details = e.details();
  if (details.isObject()) {
    const QJsonObject o = details.toObject();
    details =
        o.contains(QStringLiteral("error")) ? o.value(QStringLiteral("error")) : o.value(QStringLiteral("message"));
  }
  if (details.isString()) return cleanText(details.toString(), words);
  return errortext::generic();
}

bool hasDroppedFragment(const QString& message) {
  static const std::array<QString, 17> fragments = {QStringLiteral("connection abort"),
                                                              QStringLiteral("was aborted"),
                                                              QStringLiteral("connection reset"),
                                                              QStringLiteral("forcibly closed"),
                                                              QStringLiteral("connection closed"),
                                                              QStringLiteral("socket closed"),
                                                              QStringLiteral("broken pipe"),
                                                              QStringLiteral("handshake"),
                                                              QStringLiteral("connection terminated"),
                                                              QStringLiteral("not connected"),
                                                              QStringLiteral("timed out"),
                                                              QStringLiteral("failed to respond"),
                                                              QStringLiteral("network is unreachable"),
                                                              QStringLiteral("network is down"),
                                                              QStringLiteral("no route to host"),
                                                              QStringLiteral("read failed"),
                                                              QStringLiteral("write failed")};
  const QString lower = message.toLower();
  for (const auto& f : fragments)
    if (lower.contains(f)) return true;
  return false;
}

}  // namespace

const QList<ServerErrorEntry>& serverErrorTable() {
  static const QList<ServerErrorEntry> table = [] {
    QList<ServerErrorEntry> out;
    for (const auto& row : kServerErrorTexts)
      out.append({QString::fromUtf16(row.pattern), QString::fromUtf16(row.text)});
    return out;
  }();
  return table;
}

QString plainServerMessage(const QString& text) {
  const QString trimmed = text.trimmed();
  QString rest = trimmed;
  rest.remove(functionPrefix());
  if (rest.isEmpty()) return trimmed;
  return rest.at(0).toUpper() + rest.mid(1);
}

std::optional<QString> friendlyServerText(const QString& message) {
  QString text = plainServerMessage(message);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  for (const auto& entry : compiledTable()) {
    const QRegularExpressionMatch m = entry.expression.match(text);
    if (!m.hasMatch()) continue;
    QString out = entry.text;
    QRegularExpressionMatchIterator it = placeholder().globalMatch(entry.text);
    // Replace from the end so earlier offsets stay valid.
    QList<QRegularExpressionMatch> holes;
    while (it.hasNext()) holes.prepend(it.next());
    for (const auto& hole : holes) {
      const int group = hole.captured(1).toInt();
      const QString value = group <= m.lastCapturedIndex() ? m.captured(group).trimmed() : QString();
      out.replace(hole.capturedStart(), hole.capturedLength(), value);
    }
    return out.trimmed();
  }
  return std::nullopt;
}

namespace {

QString serverMessageText(const QString& message, RawWords words) {
  if (auto friendly = friendlyServerText(message)) return *friendly;
  if (words) {
    const QString trimmed = message.trimmed();
    const QString sentence = words(trimmed);
    if (sentence != trimmed) return serverMessageText(sentence, nullptr);
  }
  const QString plain = plainServerMessage(message);
  if (!plain.isEmpty() && !plain.contains(uuid())) return plain;
  return errortext::generic();
}

QString friendlyText(const std::exception& error, RawWords words) {
  if (const auto* rest = dynamic_cast<const backend::RestError*>(&error))
    return serverMessageText(rest->message(), words);
  if (isConnectionError(error)) return errortext::lostConnection();
  if (const auto* storage = dynamic_cast<const backend::StorageError*>(&error))
    return cleanText(storage->message(), words);
  if (const auto* auth = dynamic_cast<const backend::AuthError*>(&error)) return cleanText(auth->message(), words);
  if (const auto* fn = dynamic_cast<const backend::FunctionError*>(&error)) return functionErrorText(*fn, words);
  if (dynamic_cast<const TimeoutError*>(&error)) return errortext::timedOut();
  return cleanText(errorText(error), words);
}

}  // namespace

QString friendlyServerMessage(const QString& message) {
  return serverMessageText(message, nullptr);
}

bool isDroppedConnection(const std::exception& error) {
  if (dynamic_cast<const net::AbortedError*>(&error)) return false;
  if (dynamic_cast<const net::SocketError*>(&error)) return true;
  if (const auto* tls = dynamic_cast<const net::TlsError*>(&error))
    return tls->stage() != net::TlsError::Stage::Certificate;
  if (const auto* client = dynamic_cast<const net::ClientError*>(&error)) return hasDroppedFragment(client->message());
  if (const auto* http = dynamic_cast<const net::HttpProtocolError*>(&error))
    return hasDroppedFragment(http->message());
  return false;
}

bool isConnectionError(const std::exception& error) {
  if (dynamic_cast<const net::AbortedError*>(&error)) return false;
  if (dynamic_cast<const net::ClientError*>(&error) || dynamic_cast<const net::HttpProtocolError*>(&error) ||
      dynamic_cast<const net::TlsError*>(&error))
    return true;
  const QString text = errorText(error);
  for (const char* marker : {"ClientException", "SocketException", "HandshakeException", "HttpException"})
    if (text.contains(QLatin1StringView(marker))) return true;
  return isDroppedConnection(error);
}

bool isConnectionError(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return isConnectionError(e); }, false);
}

bool isDroppedConnection(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return isDroppedConnection(e); }, false);
}

QString friendlyErrorText(const std::exception& error) {
  return friendlyText(error, nullptr);
}

QString friendlyErrorText(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return friendlyErrorText(e); }, errortext::generic());
}

QString friendlyErrorText(const std::exception& error, RawWords words) {
  return friendlyText(error, words);
}

QString friendlyErrorText(const std::exception_ptr& error, RawWords words) {
  return withException(
      error, [words](const std::exception& e) { return friendlyText(e, words); }, errortext::generic());
}

bool isRefusal(const std::exception& error) {
  const auto clientStatus = [](int status) { return status >= 400 && status < 500; };
  if (const auto* rest = dynamic_cast<const backend::RestError*>(&error)) return clientStatus(rest->status());
  if (const auto* fn = dynamic_cast<const backend::FunctionError*>(&error))
    return fn->failureKind() == backend::FunctionError::Kind::Http && clientStatus(fn->status());
  if (const auto* auth = dynamic_cast<const backend::AuthError*>(&error)) return clientStatus(auth->status());
  if (const auto* storage = dynamic_cast<const backend::StorageError*>(&error)) {
    // The storage server answers most refusals with HTTP 400 and the real status in its body.
    bool ok = false;
    const int status = storage->statusCode().toInt(&ok);
    return clientStatus(ok ? status : storage->httpStatus());
  }
  return false;
}

bool isRefusal(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return isRefusal(e); }, false);
}

QString failureText(const std::exception_ptr& error, const QString& fallback) {
  return isRefusal(error) ? friendlyErrorText(error) : fallback;
}

QString loadErrorText(const std::exception_ptr& error, const QString& fallback) {
  return isConnectionError(error) ? errortext::waiting() : fallback;
}

}  // namespace qor
