/*
 * Reads the parts of a REST answer that need interpreting: a Content-Range header becomes optional
 * bounds and a total, and a failed answer's body becomes a RestError. The header is read strictly,
 * so one malformed part discards all of it, while an error body is read leniently and keeps its
 * raw text when the expected fields are missing. Two further functions build results locally,
 * without a server answer.
 */
#include "lib/backend/rest_result.h"

#include "lib/backend/backend_wire.h"
#include "lib/backend/rest_value.h"

namespace qor::backend {

namespace {

std::optional<qint64> number(const QByteArray& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n < 0) return std::nullopt;
  return n;
}

// An error code may arrive as text or as a number, so 404 and "404" both give "404"; other types
// give an empty string.
QString textOf(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return RestValue(v).text();
  return {};
}

// A missing key reads as Undefined, which is folded into Null so that callers test for one case
// only.
QJsonValue orNull(const QJsonValue& v) {
  return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

}  // namespace

std::optional<ContentRange> parseContentRange(const QByteArray& header) {
  QByteArray h = header.trimmed();
  // "items 0-24/100" is the RFC form; PostgREST leaves the unit out.
  if (h.startsWith("items ")) h = h.mid(6).trimmed();
  const qsizetype slash = h.indexOf('/');
  if (slash < 0) return std::nullopt;
  const QByteArray range = h.left(slash).trimmed();
  const QByteArray total = h.mid(slash + 1).trimmed();
  ContentRange out;
  if (total != "*") {
    out.total = number(total);
    if (!out.total) return std::nullopt;
  }
  if (range != "*") {
    const qsizetype dash = range.indexOf('-');
    if (dash < 0) return std::nullopt;
    out.first = number(range.left(dash));
    out.last = number(range.mid(dash + 1));
    if (!out.first || !out.last || *out.last < *out.first) return std::nullopt;
  }
  return out;
}

RestError restErrorFromResponse(int status, const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  const auto parsed = wire::parseJson(body);
  if (!parsed || !parsed->isObject()) return RestError(text, {}, QJsonValue::Null, QJsonValue::Null, status);
  const QJsonObject o = parsed->toObject();
  const QJsonValue message = o.value(QStringLiteral("message"));
  return RestError(message.isString() ? message.toString() : text, textOf(o.value(QStringLiteral("code"))),
                   orNull(o.value(QStringLiteral("details"))), orNull(o.value(QStringLiteral("hint"))), status);
}

RestError multipleRowsError(qsizetype rows) {
  return RestError(
      QStringLiteral("JSON object requested, multiple (or no) rows returned"), QStringLiteral("PGRST116"),
      QStringLiteral("Results contain %1 rows, application/vnd.pgrst.object+json requires 1 row").arg(rows),
      QJsonValue::Null, 406);
}

QCoro::Task<RestResult> noRowsResult() {
  co_return RestResult{QJsonArray{}, std::nullopt, 200};
}

}  // namespace qor::backend
