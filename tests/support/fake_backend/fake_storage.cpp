/*
 * Serves storage requests from buckets and objects held in memory. handle() splits the path into
 * an operation, a bucket and an object path, rejects an unknown bucket, and passes the rest to one
 * handler. Because of that check the handlers can index `buckets_` directly without creating a
 * bucket by accident. Signed links make a round trip: signedUrl() puts the object's location into
 * a token, and signedDownload() accepts the link only for that same location.
 */
#include "tests/support/fake_backend/fake_storage.h"

#include "lib/base/clock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace qor::test {

namespace {

// One hundred years of 365 days in seconds, 3,153,600,000. This exceeds a 32-bit integer, hence
// the LL, and capping lifetimes here keeps the expiry sum in signedUrl() from overflowing.
constexpr qint64 kMaxExpiry = 100LL * 365 * 24 * 3600;

FakeReply noSuchKey() {
  return FakeReply::storageError(QStringLiteral("404"), QStringLiteral("NoSuchKey"), QStringLiteral("not_found"),
                                 QStringLiteral("Object not found"));
}

FakeReply noSuchBucket() {
  return FakeReply::storageError(QStringLiteral("404"), QStringLiteral("NoSuchBucket"),
                                 QStringLiteral("Bucket not found"), QStringLiteral("Bucket not found"));
}

FakeReply invalidJwt(const QString& message) {
  return FakeReply::storageError(QStringLiteral("400"), QStringLiteral("InvalidJWT"), QStringLiteral("invalid_jwt"),
                                 message);
}

// Each segment is encoded separately so that the slashes remain separators: "a b/c.png" becomes
// "a%20b/c.png". Encoding the whole path at once would turn them into "%2F".
QByteArray encodePath(const QString& path) {
  QByteArrayList segments;
  for (const QString& segment : path.split(u'/')) segments.append(QUrl::toPercentEncoding(segment));
  return segments.join('/');
}

qint64 epochSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(qor::now().time_since_epoch()).count();
}

// The file part of a multipart/form-data body (and its "cacheControl" field).
bool readMultipart(const FakeRequest& request, QByteArray& data, QByteArray& contentType, QByteArray& cacheControl) {
  // On any body that is not multipart the function returns before touching its output arguments,
  // so upload() keeps the raw body and headers it filled in beforehand.
  const QByteArray type = request.header("Content-Type");
  const qsizetype at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return false;
  QByteArray boundary = type.mid(at + 9);
  if (const qsizetype semicolon = boundary.indexOf(';'); semicolon >= 0) boundary.truncate(semicolon);
  // In the body each delimiter is the declared boundary with two dashes in front. The header may
  // quote the value, so boundary="abc" is searched for as "--abc".
  boundary = "--" + boundary.trimmed().replace("\"", "");
  const QByteArray& body = request.body;
  bool found = false;
  for (qsizetype start = body.indexOf(boundary); start >= 0;) {
    // The extra 2 skips the line break after the delimiter. After the closing delimiter it skips
    // the two final dashes instead, and the search for a next delimiter then fails and ends the
    // loop.
    const qsizetype headStart = start + boundary.size() + 2;
    const qsizetype next = body.indexOf(boundary, headStart);
    if (next < 0 || headStart > body.size()) break;
    const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
    // A blank line found beyond the next delimiter belongs to a later part, so this part has no
    // complete head and parsing stops.
    if (headEnd < 0 || headEnd > next) break;
    const QByteArray head = body.mid(headStart, headEnd - headStart);
    QByteArray content = body.mid(headEnd + 4, next - headEnd - 4);
    // The line break before a delimiter belongs to the delimiter, not the content. Just one is
    // removed, so a file that ends in its own newline keeps it.
    if (content.endsWith("\r\n")) content.chop(2);
    // The form field carries bare seconds: "3600" is stored as "max-age=3600".
    if (head.contains("name=\"cacheControl\"")) {
      cacheControl = "max-age=" + content.trimmed();
    } else if (!found) {
      // The first part other than the cache field is taken as the file, and later ones are
      // ignored.
      found = true;
      data = content;
      for (const QByteArray& line : head.split('\n')) {
        // Splitting on the newline leaves a carriage return at the end of each line, which
        // trimming removes. The header name is matched in any case.
        if (line.trimmed().toLower().startsWith("content-type:"))
          contentType = line.mid(line.indexOf(':') + 1).trimmed();
      }
    }
    start = next;
  }
  return found;
}

}  // namespace

// Calling this again for an existing bucket changes its public flag and keeps its objects.
void FakeStorage::addBucket(const QString& name, bool isPublic) {
  buckets_[name].isPublic = isPublic;
}

// Stores directly, without the checks upload() makes. An object already at the path is replaced
// under a new id, and a bucket not yet added is created by the index operator.
void FakeStorage::putObject(const QString& bucket, const QString& path, const QByteArray& data,
                            const QByteArray& contentType) {
  FakeObject object;
  object.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  object.data = data;
  object.contentType = contentType;
  object.cacheControl = "max-age=3600";
  object.createdAt = object.updatedAt = qor::clock().nowDateTime();
  buckets_[bucket].objects.insert(path, object);
}

std::optional<FakeObject> FakeStorage::object(const QString& bucket, const QString& path) const {
  const auto b = buckets_.constFind(bucket);
  if (b == buckets_.constEnd() || !b->objects.contains(path)) return std::nullopt;
  return b->objects.value(path);
}

// An unknown bucket gives an empty list and is not created by the lookup.
QStringList FakeStorage::objectPaths(const QString& bucket) const {
  return buckets_.value(bucket).objects.keys();
}

// The method matters because "object/sign/" serves two purposes: a GET follows a signed link and
// brings its token, while a POST asks for a new link and is not open.
bool FakeStorage::isOpenPath(const FakeRequest& request, const QString& subpath) {
  const bool read = request.method == "GET" || request.method == "HEAD";
  return read &&
         (subpath.startsWith(QStringLiteral("object/public/")) || subpath.startsWith(QStringLiteral("object/sign/")));
}

FakeReply FakeStorage::handle(const FakeRequest& request, const QString& subpath) {
  QStringList parts = subpath.split(u'/');
  if (parts.size() < 2 || parts[0] != u"object") {
    return FakeReply::storageError(
        QStringLiteral("404"), QStringLiteral("NotFound"), QStringLiteral("Not Found"),
        QStringLiteral("Route %1:/%2 not found").arg(QString::fromUtf8(request.method), subpath), 404);
  }
  parts.removeFirst();
  const QByteArray& method = request.method;
  const bool read = method == "GET" || method == "HEAD";
  QString kind;
  // The first segment is an operation only if another segment follows to name the bucket.
  // "object/public/logos/a.png" gives kind "public", bucket "logos" and path "a.png", while
  // "object/logos/a.png" leaves the kind empty. This also guarantees that a segment remains for
  // the bucket.
  if (parts.size() >= 2 && (parts[0] == u"sign" || parts[0] == u"public" || parts[0] == u"authenticated" ||
                            parts[0] == u"list" || parts[0] == u"info")) {
    kind = parts.takeFirst();
  }
  const QString bucket = parts.takeFirst();
  const QString path = parts.join(u'/');
  if (!buckets_.contains(bucket)) return noSuchBucket();

  if (kind == u"list" && method == "POST") return list(request, bucket);
  if (kind == u"sign" && method == "POST")
    return path.isEmpty() ? signMany(request, bucket) : sign(request, bucket, path);
  if (kind == u"sign" && read) return signedDownload(request, bucket, path);
  if (kind == u"public" && read) {
    // A private bucket answers here just as a missing object does, so the public address does not
    // reveal which it was.
    if (!buckets_[bucket].isPublic) return noSuchKey();
    return download(request, bucket, path);
  }
  if (kind == u"authenticated" && read) return download(request, bucket, path);
  if (kind.isEmpty()) {
    // Has to come before the empty-path check: a DELETE on the bare bucket names its objects in
    // the body.
    if (method == "DELETE" && path.isEmpty()) return removeMany(request, bucket);
    if (path.isEmpty()) return noSuchKey();
    if (method == "POST" || method == "PUT") return upload(request, bucket, path);
    if (read) return download(request, bucket, path);
    if (method == "DELETE") {
      if (!buckets_[bucket].objects.remove(path)) return noSuchKey();
      return FakeReply::json(QJsonObject{{"message", "Successfully deleted"}});
    }
  }
  return FakeReply::storageError(QStringLiteral("405"), QStringLiteral("InvalidRequest"),
                                 QStringLiteral("Method not allowed"), QStringLiteral("Method not allowed"));
}

// POST creates and PUT replaces, unless "x-upsert: true" lets either do both. Without it, POST on
// an existing path gives 409 Duplicate and PUT on a missing one gives NoSuchKey.
FakeReply FakeStorage::upload(const FakeRequest& request, const QString& bucket, const QString& path) {
  Bucket& b = buckets_[bucket];
  const bool upsert = request.header("x-upsert").trimmed().toLower() == "true";
  const bool exists = b.objects.contains(path);
  if (request.method == "POST" && exists && !upsert) {
    return FakeReply::storageError(QStringLiteral("409"), QStringLiteral("Duplicate"), QStringLiteral("Duplicate"),
                                   QStringLiteral("The resource already exists"));
  }
  if (request.method == "PUT" && !exists && !upsert) return noSuchKey();
  // These are the values for a raw upload; a multipart body overrides them with those of its file
  // part and cache field.
  QByteArray data = request.body;
  QByteArray contentType = request.header("Content-Type");
  QByteArray cacheControl = request.header("Cache-Control");
  readMultipart(request, data, contentType, cacheControl);
  // Starting from the stored object keeps its id and creation time across a replacement. The
  // owner, by contrast, becomes whoever uploaded last.
  FakeObject object = exists ? b.objects.value(path) : FakeObject();
  const QDateTime now = qor::clock().nowDateTime();
  if (!exists) {
    object.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    object.createdAt = now;
  }
  object.data = data;
  object.contentType = contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType;
  object.cacheControl = cacheControl.isEmpty() ? QByteArray("max-age=3600") : cacheControl;
  object.owner = request.userId;
  object.updatedAt = now;
  b.objects.insert(path, object);
  return FakeReply::json(QJsonObject{{"Id", object.id}, {"Key", QString(bucket + u'/' + path)}});
}

// Does not look at the bucket's public flag; handle() tests it for the public route before
// calling.
FakeReply FakeStorage::download(const FakeRequest&, const QString& bucket, const QString& path) {
  const auto found = object(bucket, path);
  if (!found) return noSuchKey();
  FakeReply reply = FakeReply::text(found->data, 200, found->contentType);
  reply.setHeader("Cache-Control", found->cacheControl);
  // The tag depends on the bytes alone, so uploading the same content again leaves it unchanged.
  // objectJson() computes the same value for listings.
  reply.setHeader("ETag", '"' + QCryptographicHash::hash(found->data, QCryptographicHash::Md5).toHex() + '"');
  // The C locale keeps day and month names in English, as HTTP dates require, whatever the
  // machine's language.
  reply.setHeader(
      "Last-Modified",
      QLocale::c().toString(found->updatedAt, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1());
  return reply;
}

// Returns a path relative to the storage root. The token carries the unencoded "bucket/path" that
// signedDownload() compares. A lifetime of 60 signed at second 1000 expires at 1060, and lifetimes
// outside the range are clamped, not refused.
QString FakeStorage::signedUrl(const QString& bucket, const QString& path, qint64 expiresIn) const {
  expiresIn = std::clamp<qint64>(expiresIn, 1, kMaxExpiry);
  const QByteArray token = jwt_.sign(QJsonObject{
      {"url", QString(bucket + u'/' + path)}, {"iat", epochSeconds()}, {"exp", epochSeconds() + expiresIn}});
  // All three values go into a single arg() call on purpose. Chained calls would rescan the
  // inserted text and could take an encoded "%20" for a placeholder.
  return QStringLiteral("/object/sign/%1/%2?token=%3")
      .arg(QString::fromLatin1(encodePath(bucket)), QString::fromLatin1(encodePath(path)), QString::fromLatin1(token));
}

FakeReply FakeStorage::sign(const FakeRequest& request, const QString& bucket, const QString& path) {
  const QJsonValue expiresIn = request.json().toObject().value("expiresIn");
  // A lifetime is mandatory here, whereas signMany() falls back to 60 seconds. It is checked
  // before the object is looked up, so a bad request for a missing object reports the lifetime.
  if (!expiresIn.isDouble() || expiresIn.toDouble() < 1) {
    return FakeReply::storageError(QStringLiteral("400"), QStringLiteral("InvalidRequest"),
                                   QStringLiteral("Bad Request"),
                                   QStringLiteral("body must have required property 'expiresIn'"));
  }
  if (!object(bucket, path)) return noSuchKey();
  // A number too large for a 64-bit integer, such as 1e30, falls back to the maximum lifetime.
  return FakeReply::json(QJsonObject{{"signedURL", signedUrl(bucket, path, expiresIn.toInteger(kMaxExpiry))}});
}

FakeReply FakeStorage::signMany(const FakeRequest& request, const QString& bucket) {
  const QJsonObject body = request.json().toObject();
  const qint64 expiresIn = body.value("expiresIn").toInteger(60);
  if (expiresIn < 1) {
    return FakeReply::storageError(QStringLiteral("400"), QStringLiteral("InvalidRequest"),
                                   QStringLiteral("Bad Request"), QStringLiteral("body/expiresIn must be >= 1"));
  }
  QJsonArray out;
  // The answer has one entry for each requested path, in request order. A missing object fills its
  // own entry with an error and does not fail the others.
  for (const QJsonValue& p : body.value("paths").toArray()) {
    const QString path = p.toString();
    if (object(bucket, path)) {
      out.append(
          QJsonObject{{"error", QJsonValue::Null}, {"path", path}, {"signedURL", signedUrl(bucket, path, expiresIn)}});
    } else {
      out.append(QJsonObject{{"error", "Either the object does not exist or you do not have access to it"},
                             {"path", path},
                             {"signedURL", QJsonValue::Null}});
    }
  }
  return FakeReply::json(out);
}

FakeReply FakeStorage::signedDownload(const FakeRequest& request, const QString& bucket, const QString& path) {
  const QByteArray token = request.queryValue(u"token").toLatin1();
  if (token.isEmpty()) {
    return FakeReply::storageError(QStringLiteral("400"), QStringLiteral("InvalidRequest"),
                                   QStringLiteral("Bad Request"),
                                   QStringLiteral("querystring must have required property 'token'"));
  }
  QJsonObject claims;
  // An expired token gets its own message, and each outcome other than valid or expired is
  // reported as a bad signature.
  switch (jwt_.check(token, &claims)) {
    case FakeJwt::Check::Valid:
      break;
    case FakeJwt::Check::Expired:
      return invalidJwt(QStringLiteral("jwt expired"));
    default:
      return invalidJwt(QStringLiteral("invalid signature"));
  }
  // Ties the token to a single object: one issued for "logos/a.png" is refused on "logos/b.png"
  // although its signature is genuine.
  if (claims.value("url").toString() != bucket + u'/' + path) return invalidJwt(QStringLiteral("invalid signature"));
  return download(request, bucket, path);
}

// The caller chooses the name: removeMany() passes the full path, list() only the last segment.
// Downloads record no access time, so "last_accessed_at" repeats the update time.
QJsonObject FakeStorage::objectJson(const QString& name, const FakeObject& object) const {
  const QJsonObject metadata{
      {"eTag", QString::fromLatin1('"' + QCryptographicHash::hash(object.data, QCryptographicHash::Md5).toHex() + '"')},
      {"size", object.data.size()},
      {"mimetype", QString::fromUtf8(object.contentType)},
      {"cacheControl", QString::fromUtf8(object.cacheControl)},
      {"lastModified", object.updatedAt.toString(Qt::ISODateWithMs)},
      {"contentLength", object.data.size()},
      {"httpStatusCode", 200}};
  return QJsonObject{{"name", name},
                     {"id", object.id},
                     {"updated_at", object.updatedAt.toString(Qt::ISODateWithMs)},
                     {"created_at", object.createdAt.toString(Qt::ISODateWithMs)},
                     {"last_accessed_at", object.updatedAt.toString(Qt::ISODateWithMs)},
                     {"metadata", metadata}};
}

FakeReply FakeStorage::removeMany(const FakeRequest& request, const QString& bucket) {
  Bucket& b = buckets_[bucket];
  QJsonArray removed;
  // Despite the key's name, entries are matched as exact object paths: "a" does not remove
  // "a/b.png". Unknown paths are skipped, and so is a repeated one, since its first occurrence
  // already took the object out.
  for (const QJsonValue& p : request.json().toObject().value("prefixes").toArray()) {
    const QString path = p.toString();
    if (!b.objects.contains(path)) continue;
    QJsonObject json = objectJson(path, b.objects.take(path));
    json.insert("bucket_id", bucket);
    removed.append(json);
  }
  return FakeReply::json(removed);
}

FakeReply FakeStorage::list(const FakeRequest& request, const QString& bucket) {
  const QJsonObject body = request.json().toObject();
  QString prefix = body.value("prefix").toString();
  // The added slash makes the prefix match whole folders: "team" becomes "team/" and does not pick
  // up "teams/x.png".
  if (!prefix.isEmpty() && !prefix.endsWith(u'/')) prefix += u'/';
  const QString search = body.value("search").toString();
  const QJsonObject sortBy = body.value("sortBy").toObject();
  const QString column = sortBy.value("column").toString(QStringLiteral("name"));
  const bool descending = sortBy.value("order").toString().toLower() == u"desc";

  QList<QJsonObject> entries;
  QStringList folders;
  const Bucket& b = buckets_[bucket];
  for (auto it = b.objects.constBegin(); it != b.objects.constEnd(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    const QString rest = it.key().mid(prefix.size());
    // Only the level directly below the prefix is listed. Under "a/", the key "a/b/c.png" yields
    // the folder "b" and "a/d.png" yields the file "d.png".
    const QString name = rest.section(u'/', 0, 0);
    if (!search.isEmpty() && !name.startsWith(search, Qt::CaseInsensitive)) continue;
    if (rest.contains(u'/')) {
      // A folder exists only through the objects below it, so it is listed at the first one and
      // skipped for the rest.
      if (folders.contains(name)) continue;
      folders.append(name);
      entries.append(QJsonObject{{"name", name},
                                 {"id", QJsonValue::Null},
                                 {"updated_at", QJsonValue::Null},
                                 {"created_at", QJsonValue::Null},
                                 {"last_accessed_at", QJsonValue::Null},
                                 {"metadata", QJsonValue::Null}});
    } else {
      entries.append(objectJson(name, it.value()));
    }
  }
  // Values are compared as text, and a folder's null columns read as empty, so folders come first
  // when sorting upwards by date. Descending order swaps the operands instead of negating the
  // result, which keeps the comparison valid for equal values and leaves ties in their earlier
  // order.
  std::stable_sort(entries.begin(), entries.end(), [&](const QJsonObject& a, const QJsonObject& b) {
    const QString va = a.value(column).toString();
    const QString vb = b.value(column).toString();
    return descending ? vb < va : va < vb;
  });
  // Both bounds are clamped to the entries at hand. With 250 entries, offset 200 and the default
  // limit of 100, the page holds 50; an offset past the end gives an empty page.
  const qsizetype offset = std::clamp<qint64>(body.value("offset").toInteger(0), 0, entries.size());
  const qsizetype limit = std::clamp<qint64>(body.value("limit").toInteger(100), 0, entries.size() - offset);
  QJsonArray out;
  for (const QJsonObject& entry : entries.mid(offset, limit)) out.append(entry);
  return FakeReply::json(out);
}

}  // namespace qor::test
