#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace qor::test {

using FakeHeaderList = QList<QPair<QByteArray, QByteArray>>;

// The first value of a header in `headers` (names compare case-insensitively); empty when absent.
QByteArray fakeHeader(const FakeHeaderList& headers, QByteArrayView name);
bool fakeHasHeader(const FakeHeaderList& headers, QByteArrayView name);

// One request as the fake backend received it.
struct FakeRequest {
  QByteArray method;
  QString path;         // percent-decoded, without the query
  QByteArray rawPath;   // as sent
  QByteArray rawQuery;  // as sent, without the '?'
  // Decoded query pairs in the order sent ('+' counts as a space, as the backend reads it).
  QList<QPair<QString, QString>> queryItems;
  QUrlQuery query;         // the same pairs as a QUrlQuery
  FakeHeaderList headers;  // in order, names as sent
  QByteArray body;         // de-chunked
  QByteArray httpVersion;  // "HTTP/1.1"
  int connectionId = 0;    // which accepted TCP connection carried it (1, 2, ...)
  QString userId;          // the signed-in user of a valid bearer token; empty when anonymous

  QByteArray header(QByteArrayView name) const { return fakeHeader(headers, name); }
  bool hasHeader(QByteArrayView name) const { return fakeHasHeader(headers, name); }
  // The first decoded value of a query parameter; null when absent.
  QString queryValue(QStringView name) const;
  bool hasQueryItem(QStringView name) const;
  // The body parsed as JSON (object, array or scalar); undefined when it does not parse.
  QJsonValue json() const;
};

// An answer. Plain answers carry Content-Length; non-empty `chunks` are sent
// with chunked transfer encoding, `chunkIntervalMs` apart (real time).
struct FakeReply {
  int status = 200;
  FakeHeaderList headers;
  QByteArray body;
  QList<QByteArray> chunks;
  int chunkIntervalMs = 0;

  FakeReply& setHeader(const QByteArray& name, const QByteArray& value);
  QByteArray header(QByteArrayView name) const { return fakeHeader(headers, name); }

  // A JSON answer of any value (object, array, scalar, null).
  static FakeReply json(const QJsonValue& value, int status = 200);
  static FakeReply text(const QByteArray& body, int status = 200,
                        const QByteArray& contentType = "text/plain; charset=utf-8");
  static FakeReply empty(int status = 204);
  // A PostgREST error: {"code","details","hint","message"}.
  static FakeReply restError(int status, const QString& code, const QString& message,
                             const QJsonValue& details = QJsonValue::Null, const QJsonValue& hint = QJsonValue::Null);
  // An auth (GoTrue) error: {"code","message"} with the API version header.
  static FakeReply authError(int status, const QString& code, const QString& message);
  // A storage error: HTTP 400 (unless told) with {"statusCode","code","error","message"}.
  static FakeReply storageError(const QString& statusCode, const QString& code, const QString& error,
                                const QString& message, int httpStatus = 400);
  // An edge-function relay failure: the answer carries "x-relay-error: true".
  static FakeReply relayError(int status, const QString& message);
};

// Compact JSON text of any value, scalars included ("5", "null", "\"x\"").
QByteArray fakeJsonText(const QJsonValue& value);
// Parses any JSON text, scalars included; undefined when it does not parse.
QJsonValue fakeParseJson(const QByteArray& text);

QByteArray fakeReasonPhrase(int status);

}  // namespace qor::test
