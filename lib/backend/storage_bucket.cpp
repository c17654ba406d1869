/*
 * Carries out object operations on one bucket by building a storage URL, sending a request and
 * reading the answer into result types. The public asynchronous methods are thin: they pass copies
 * of the members to static coroutines, so a task does not depend on the bucket object staying
 * alive. The HTTP client is passed as a bare pointer and must outlive the task. Requests share one
 * exchange step that turns a non-2xx answer into an exception, so the code after it handles
 * successful answers only. How strictly a successful body is read differs by operation.
 */
#include "lib/backend/storage_bucket.h"

#include "lib/backend/backend_wire.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::backend {

namespace {

// Segments must arrive already percent-encoded; encodeObjectPath may supply several of them joined
// by "/" as one item.
QUrl endpoint(const QUrl& storageUrl, QByteArrayList segments) {
  return wire::appendSegments(storageUrl, segments);
}

net::HttpRequest jsonRequest(QByteArray method, QUrl url, const QJsonValue& body) {
  net::HttpRequest request = net::HttpRequest::plain(std::move(method), std::move(url), wire::toJson(body));
  request.headers.set("Content-Type", "application/json");
  return request;
}

// Sends and gives the body of a 2xx answer; any other answer throws its StorageError.
QCoro::Task<QByteArray> exchange(net::HttpClient* http, net::HttpRequest request) {
  // The body is read before the status is checked because a failed answer's body holds the details
  // for the error.
  net::HttpResponse response = co_await http->send(std::move(request));
  QByteArray body = co_await response.readAll();
  if (!wire::isSuccess(response.status)) throw storageErrorFromResponse(response.status, body);
  co_return body;
}

// For operations whose result is the body itself: unreadable JSON is an error here, although the
// status was 2xx.
QJsonValue jsonAnswer(const QByteArray& body) {
  auto parsed = wire::parseJson(body);
  if (!parsed) throw StorageError(QStringLiteral("The storage answer is not JSON"), QString(), QString());
  return *parsed;
}

// An answer that is not an array gives an empty list, and array items that are not objects are
// skipped.
QList<StorageObject> objectsOf(const QJsonValue& answer) {
  QList<StorageObject> out;
  for (const QJsonValue& item : answer.toArray())
    if (item.isObject()) out.append(StorageObject::fromJson(item.toObject()));
  return out;
}

// The server may give a full URL, which is returned unchanged, or a path relative to the storage
// base.
QString fullSignedUrl(const QUrl& storageUrl, const QString& signedPath) {
  if (signedPath.startsWith(QStringLiteral("http://")) || signedPath.startsWith(QStringLiteral("https://")))
    return signedPath;
  // Trailing slashes are cut so that exactly one is left at the joint: a base ending in "/v1/" and
  // the path "/object/sign/b/a.png" join as "/v1/object/sign/b/a.png".
  QString base = storageUrl.toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + (signedPath.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + signedPath;
}

// Accepts both spellings of the key. When neither holds a string the result is empty, which both
// callers take to mean that no URL was given.
QString signedPathOf(const QJsonObject& o) {
  QJsonValue v = o.value(QStringLiteral("signedURL"));
  if (!v.isString()) v = o.value(QStringLiteral("signedUrl"));
  return v.toString();
}

}  // namespace

StorageBucket::StorageBucket(net::HttpClient* http, QUrl storageUrl, QString bucket)
    : http_(http), storageUrl_(std::move(storageUrl)), bucket_(std::move(bucket)) {}

QCoro::Task<StorageUploadResult> StorageBucket::upload(QString path, QByteArray bytes,
                                                       StorageFileOptions options) const {
  return sendUpload(http_, storageUrl_, bucket_, "POST", std::move(path), std::move(bytes), std::move(options));
}

QCoro::Task<StorageUploadResult> StorageBucket::update(QString path, QByteArray bytes,
                                                       StorageFileOptions options) const {
  return sendUpload(http_, storageUrl_, bucket_, "PUT", std::move(path), std::move(bytes), std::move(options));
}

// Shared by upload and update, which differ only in the HTTP method. The x-upsert header is sent
// for both.
QCoro::Task<StorageUploadResult> StorageBucket::sendUpload(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                           QByteArray method, QString path, QByteArray bytes,
                                                           StorageFileOptions options) {
  // An invalid bucket or path throws here, before anything is sent. As this is a coroutine, the
  // error reaches the caller when the task is awaited.
  const QUrl url = endpoint(storageUrl, {"object", encodeObjectPath(bucket, path)});
  net::HttpRequest request = net::HttpRequest::plain(std::move(method), url, std::move(bytes));
  request.headers.set("content-type", options.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                                                    : options.contentType.toUtf8());
  request.headers.set("cache-control", "max-age=" + options.cacheControl.toUtf8());
  request.headers.set("x-upsert", options.upsert ? "true" : "false");
  // The object is stored once the answer is 2xx, whatever its body says.
  const QJsonObject answer =
      wire::parseJson(co_await exchange(http, std::move(request))).value_or(QJsonValue()).toObject();
  // An empty or unreadable body leaves the answer an empty object, so the id stays empty and the
  // key is rebuilt below.
  StorageUploadResult result;
  // The capitalised key wins; the lower-case one serves as the default when the first is missing
  // or not a string.
  result.id = answer.value(QStringLiteral("Id")).toString(answer.value(QStringLiteral("id")).toString());
  result.key = answer.value(QStringLiteral("Key")).toString(answer.value(QStringLiteral("key")).toString());
  // Encoding and then decoding gives the path in the form that was sent: bucket "b" and path
  // "/x/a.png" give "b/x/a.png", without the leading slash.
  if (result.key.isEmpty())
    result.key = QString::fromUtf8(QByteArray::fromPercentEncoding(encodeObjectPath(bucket, path)));
  co_return result;
}

// Only builds text, so it does not show whether the object exists. An invalid path throws
// StorageError directly from this call, not from a task.
QString StorageBucket::publicUrl(const QString& path) const {
  const QUrl url = endpoint(storageUrl_, {"object", "public", encodeObjectPath(bucket_, path)});
  return url.toString(QUrl::FullyEncoded);
}

QCoro::Task<QString> StorageBucket::createSignedUrl(QString path, int expiresInSeconds) const {
  return signOne(http_, storageUrl_, bucket_, std::move(path), expiresInSeconds);
}

QCoro::Task<QString> StorageBucket::signOne(net::HttpClient* http, QUrl storageUrl, QString bucket, QString path,
                                            int expiresIn) {
  const QUrl url = endpoint(storageUrl, {"object", "sign", encodeObjectPath(bucket, path)});
  const QJsonObject body{{QStringLiteral("expiresIn"), expiresIn}};
  const QJsonObject answer = jsonAnswer(co_await exchange(http, jsonRequest("POST", url, body))).toObject();
  const QString signedPath = signedPathOf(answer);
  // With one object there is no entry to hold a failure, so a missing URL must throw; signMany
  // records it in the item instead.
  if (signedPath.isEmpty()) throw StorageError(QStringLiteral("The storage answer has no signed URL"), {}, {});
  co_return fullSignedUrl(storageUrl, signedPath);
}

QCoro::Task<QList<StorageSignedUrl>> StorageBucket::createSignedUrls(QStringList paths, int expiresInSeconds) const {
  return signMany(http_, storageUrl_, bucket_, std::move(paths), expiresInSeconds);
}

QCoro::Task<QList<StorageSignedUrl>> StorageBucket::signMany(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                             QStringList paths, int expiresIn) {
  // Only the bucket is part of the URL. The object paths travel in the JSON body as given, without
  // percent-encoding.
  const QUrl url = endpoint(storageUrl, {"object", "sign", encodeBucket(bucket)});
  const QJsonObject body{{QStringLiteral("expiresIn"), expiresIn},
                         {QStringLiteral("paths"), QJsonArray::fromStringList(paths)}};
  const QJsonValue answer = jsonAnswer(co_await exchange(http, jsonRequest("POST", url, body)));
  QList<StorageSignedUrl> out;
  // Every array item yields one entry, even one that is not an object, which reads as empty and
  // ends up with an error. An answer that is not an array gives an empty list.
  for (const QJsonValue& item : answer.toArray()) {
    const QJsonObject o = item.toObject();
    StorageSignedUrl entry;
    entry.path = o.value(QStringLiteral("path")).toString();
    const QString signedPath = signedPathOf(o);
    if (!signedPath.isEmpty()) entry.signedUrl = fullSignedUrl(storageUrl, signedPath);
    entry.error = o.value(QStringLiteral("error")).toString();
    // Keeps the rule that an entry has a signed URL, an error or both, so a caller never meets one
    // with neither.
    if (entry.signedUrl.isEmpty() && entry.error.isEmpty()) entry.error = QStringLiteral("No signed URL");
    out.append(entry);
  }
  co_return out;
}

QCoro::Task<QList<StorageObject>> StorageBucket::remove(QStringList paths) const {
  return removeMany(http_, storageUrl_, bucket_, std::move(paths));
}

// The paths are sent as "prefixes" in the body of a DELETE request, so one call covers them all.
QCoro::Task<QList<StorageObject>> StorageBucket::removeMany(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                            QStringList paths) {
  const QUrl url = endpoint(storageUrl, {"object", encodeBucket(bucket)});
  const QJsonObject body{{QStringLiteral("prefixes"), QJsonArray::fromStringList(paths)}};
  // A 2xx answer means the request succeeded, so an unreadable body gives an empty list here
  // instead of an error.
  co_return objectsOf(
      wire::parseJson(co_await exchange(http, jsonRequest("DELETE", url, body))).value_or(QJsonValue()));
}

QCoro::Task<QByteArray> StorageBucket::download(QString path) const {
  return fetch(http_, storageUrl_, bucket_, std::move(path));
}

// Returns the body bytes unparsed, and holds the whole object in memory because exchange reads
// everything before returning.
QCoro::Task<QByteArray> StorageBucket::fetch(net::HttpClient* http, QUrl storageUrl, QString bucket, QString path) {
  const QUrl url = endpoint(storageUrl, {"object", encodeObjectPath(bucket, path)});
  co_return co_await exchange(http, net::HttpRequest::plain("GET", url));
}

QCoro::Task<QList<StorageObject>> StorageBucket::list(QString prefix, StorageListOptions options) const {
  return listObjects(http_, storageUrl_, bucket_, std::move(prefix), std::move(options));
}

// Listing is a POST because the prefix, paging and sort order go in a JSON body. One call gives
// one page, set by limit and offset.
QCoro::Task<QList<StorageObject>> StorageBucket::listObjects(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                             QString prefix, StorageListOptions options) {
  const QUrl url = endpoint(storageUrl, {"object", "list", encodeBucket(bucket)});
  QJsonObject body{{QStringLiteral("prefix"), prefix},
                   {QStringLiteral("limit"), options.limit},
                   {QStringLiteral("offset"), options.offset},
                   {QStringLiteral("sortBy"), QJsonObject{{QStringLiteral("column"), options.sortColumn},
                                                          {QStringLiteral("order"), options.sortOrder}}}};
  // The search key is left out when empty, so the server sees no search condition at all.
  if (!options.search.isEmpty()) body.insert(QStringLiteral("search"), options.search);
  // Unlike removal, an unreadable answer throws here, so it cannot be mistaken for an empty
  // folder.
  co_return objectsOf(jsonAnswer(co_await exchange(http, jsonRequest("POST", url, body))));
}

}  // namespace qor::backend
