#include "tests/support/fake_backend/fake_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {

QByteArray fakeHeader(const FakeHeaderList& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool fakeHasHeader(const FakeHeaderList& headers, QByteArrayView name) {
  for (const auto& field : headers) {
    if (field.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString FakeRequest::queryValue(QStringView name) const {
  for (const auto& [key, value] : queryItems) {
    if (key == name) return value;
  }
  return {};
}

bool FakeRequest::hasQueryItem(QStringView name) const {
  for (const auto& item : queryItems) {
    if (item.first == name) return true;
  }
  return false;
}

QJsonValue FakeRequest::json() const {
  return fakeParseJson(body);
}

FakeReply& FakeReply::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& field : headers) {
    if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
      field.second = value;
      return *this;
    }
  }
  headers.append({name, value});
  return *this;
}

FakeReply FakeReply::json(const QJsonValue& value, int status) {
  FakeReply reply;
  reply.status = status;
  reply.body = fakeJsonText(value);
  reply.setHeader("Content-Type", "application/json; charset=utf-8");
  return reply;
}

FakeReply FakeReply::text(const QByteArray& body, int status, const QByteArray& contentType) {
  FakeReply reply;
  reply.status = status;
  reply.body = body;
  reply.setHeader("Content-Type", contentType);
  return reply;
}

FakeReply FakeReply::empty(int status) {
  FakeReply reply;
  reply.status = status;
  return reply;
}

FakeReply FakeReply::restError(int status, const QString& code, const QString& message, const QJsonValue& details,
                               const QJsonValue& hint) {
  return json(QJsonObject{{"code", code}, {"details", details}, {"hint", hint}, {"message", message}}, status);
}

FakeReply FakeReply::authError(int status, const QString& code, const QString& message) {
  FakeReply reply = json(QJsonObject{{"code", code}, {"message", message}}, status);
  reply.setHeader("X-Supabase-Api-Version", "2024-01-01");
  return reply;
}

FakeReply FakeReply::storageError(const QString& statusCode, const QString& code, const QString& error,
                                  const QString& message, int httpStatus) {
  return json(QJsonObject{{"statusCode", statusCode}, {"code", code}, {"error", error}, {"message", message}},
              httpStatus);
}

FakeReply FakeReply::relayError(int status, const QString& message) {
  FakeReply reply = json(QJsonObject{{"code", status}, {"message", message}}, status);
  reply.setHeader("x-relay-error", "true");
  return reply;
}

QByteArray fakeJsonText(const QJsonValue& value) {
  if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  if (value.isUndefined()) return "null";
  // QJsonDocument holds only containers: write the value inside one and cut the brackets.
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return wrapped.mid(1, wrapped.size() - 2);
}

QJsonValue fakeParseJson(const QByteArray& text) {
  const QByteArray trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QJsonValue(QJsonValue::Undefined);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson("[" + trimmed + "]", &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
    return QJsonValue(QJsonValue::Undefined);
  }
  return doc.array().at(0);
}

QByteArray fakeReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 409:
      return "Conflict";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 416:
      return "Range Not Satisfiable";
    case 422:
      return "Unprocessable Entity";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "Status";
  }
}

}  // namespace qor::test
