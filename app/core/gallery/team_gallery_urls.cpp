/*
 * Reduces stored gallery references to object paths of one bucket and turns those paths into
 * signed URLs held in a cache keyed by path. resolve and resolveAll both start with
 * teamGalleryPathOf: a reference without a path is handed back as it stands, or as an empty string
 * when blank. resolve lets callers of the same path share one signing through pending_, while
 * resolveAll sends what the cache lacks in one batch and does not look at pending_. Both write to
 * the same cache_.
 */
#include "app/core/gallery/team_gallery_urls.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QSet>
#include <QUrl>

using namespace std::chrono_literals;

namespace qor {

namespace {

const QString kBucket = QStringLiteral("team-gallery");

}  // namespace

std::optional<QString> teamGalleryPathOf(const QString& reference) {
  const QString text = reference.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // Text that strict parsing rejects yields no path, even when it was meant as a bare path.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  if (!url.scheme().isEmpty()) {
    // The marker is searched in the still encoded path and only the rest is decoded, once, so an
    // encoded slash cannot form part of the marker.
    // "/storage/v1/object/sign/team-gallery/t1/a%20b.jpg" gives "t1/a b.jpg"; a "?token=" query is
    // not part of path().
    const QString path = url.path(QUrl::FullyEncoded);
    for (const char* kind : {"public", "sign", "authenticated"}) {
      const QString marker = QStringLiteral("/storage/v1/object/") + QLatin1StringView(kind) + u'/' + kBucket + u'/';
      const qsizetype at = path.indexOf(marker);
      if (at < 0) continue;
      const QString rest = QUrl::fromPercentEncoding(path.mid(at + marker.size()).toUtf8());
      if (rest.isEmpty()) return std::nullopt;
      return rest;
    }
    return std::nullopt;
  }
  const QString path = text.startsWith(u'/') ? text.mid(1) : text;
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// A segment that a server may read as a step: "." or "..", as written or
// percent-encoded once more ("%2E%2E" left in a decoded path).
bool isDotSegment(const QString& segment) {
  const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
  for (const QString& s : {segment, decoded})
    if (s == u"." || s == u"..") return true;
  return false;
}

}  // namespace

// Comparing whole segments rather than a text prefix keeps team "t1" out of "t10/a.jpg".
// "t1/a.jpg" passes; "t1" has too few segments, "t1/" ends in an empty one, and "t1/../t2/a.jpg"
// holds a step.
bool isOwnTeamGalleryPath(const QString& teamId, const QString& path) {
  if (teamId.isEmpty() || teamId.contains(u'/') || teamId.contains(u'\\') || isDotSegment(teamId)) return false;
  if (path.contains(u'\\')) return false;
  const QStringList segments = path.split(u'/');
  if (segments.size() < 2 || segments.first() != teamId) return false;
  for (const QString& segment : segments)
    if (segment.isEmpty() || isDotSegment(segment)) return false;
  return true;
}

std::optional<QString> teamGalleryCacheKey(const QString& reference) {
  const auto path = teamGalleryPathOf(reference);
  if (!path) return std::nullopt;
  return kBucket + u'/' + *path;
}

QHash<QString, QString> signedUrlsFromBatch(const QStringList& requested, const QList<SignedUrlItem>& answer) {
  QHash<QString, QString> out;
  const QSet<QString> asked(requested.begin(), requested.end());
  for (qsizetype i = 0; i < answer.size(); ++i) {
    QString key = answer[i].path;
    // Positions are used only when both lists have the same length, which also keeps requested[i]
    // in range. With three paths asked and two answers, an item without a path is dropped.
    if (key.isEmpty() && answer.size() == requested.size()) key = requested[i];
    const QString& url = answer[i].signedUrl;
    if (key.isEmpty() || !asked.contains(key)) continue;
    if (!url.contains(QStringLiteral("/object/sign/")) || !url.contains(QStringLiteral("token="))) continue;
    out.insert(key, url);
  }
  return out;
}

TeamGalleryUrlResolver::TeamGalleryUrlResolver(Signer signer, BatchSigner batchSigner)
    : signer_(std::move(signer)), batchSigner_(std::move(batchSigner)) {}

std::optional<QString> TeamGalleryUrlResolver::cachedUrl(const QString& reference) const {
  if (const auto path = teamGalleryPathOf(reference)) {
    const auto it = cache_.constFind(*path);
    // With an hour of life and a margin of 300 seconds, an entry is handed out for less than 3300
    // seconds.
    if (it != cache_.constEnd() && now() < it->expiresAt - std::chrono::seconds(kMarginSeconds)) return it->url;
    return std::nullopt;
  }
  if (reference.trimmed().isEmpty()) return std::nullopt;
  return reference;
}

// The hour counts from this call, so the URL must be freshly signed for the full lifetime.
void TeamGalleryUrlResolver::remember(const QString& path, const QString& url) {
  cache_.insert(path, Cached{now() + std::chrono::seconds(kLifetimeSeconds), url});
}

QCoro::Task<QString> TeamGalleryUrlResolver::resolve(QString reference) {
  const auto path = teamGalleryPathOf(reference);
  if (!path) co_return reference.trimmed().isEmpty() ? QString() : reference;
  if (const auto cached = cachedUrl(reference)) co_return *cached;
  if (const auto it = pending_.constFind(*path); it != pending_.constEnd()) {
    // Copied out of the hash because sign removes the entry before it completes, which would leave
    // the iterator invalid across the await.
    const Completer<QString> running = *it;
    co_return co_await running;
  }
  Completer<QString> done;
  // Entered before the signing starts: a signer that finishes without suspending removes the entry
  // at once, and inserting it afterwards would leave it behind.
  pending_.insert(*path, done);
  startDetached(sign(this, *path, done));
  co_return co_await done;
}

// self is used again after the await, so the resolver has to stay alive until the signing ends.
QCoro::Task<> TeamGalleryUrlResolver::sign(TeamGalleryUrlResolver* self, QString path, Completer<QString> done) {
  // Taken before the request, so time spent waiting for the answer makes the cached expiry early
  // rather than late.
  const UtcTime asked = now();
  try {
    const QString url = co_await self->signer_(path, kLifetimeSeconds);
    self->cache_.insert(path, Cached{asked + std::chrono::seconds(kLifetimeSeconds), url});
    // Cache first, pending_ second, waiters last: a waiter that resolves the same path again as it
    // resumes finds the cached URL.
    self->pending_.remove(path);
    done.complete(url);
  } catch (...) {
    // Nothing is cached on failure, so a later resolve signs anew; those already waiting get the
    // exception.
    self->pending_.remove(path);
    done.fail(std::current_exception());
  }
}

QCoro::Task<QStringList> TeamGalleryUrlResolver::resolveAll(QStringList references) {
  QList<std::optional<QString>> results;
  QStringList toSign;
  for (const QString& reference : references) {
    const auto path = teamGalleryPathOf(reference);
    if (!path) {
      results.append(reference.trimmed().isEmpty() ? QString() : reference);
    } else if (const auto cached = cachedUrl(reference)) {
      results.append(*cached);
    } else {
      // An empty slot marks a reference to be filled from the batch and keeps its place in the
      // order. Two references to one path get two slots but are signed once.
      results.append(std::nullopt);
      if (!toSign.contains(*path)) toSign.append(*path);
    }
  }
  QHash<QString, QString> signedUrls;
  if (!toSign.isEmpty()) {
    const UtcTime asked = now();
    try {
      const QList<SignedUrlItem> answer = co_await batchSigner_(toSign, kLifetimeSeconds);
      for (const auto& item : answer) {
        if (!toSign.contains(item.path) || item.signedUrl.isEmpty()) continue;
        cache_.insert(item.path, Cached{asked + std::chrono::seconds(kLifetimeSeconds), item.signedUrl});
        signedUrls.insert(item.path, item.signedUrl);
      }
    } catch (const std::exception& e) {
      log(u"TeamGallery", u"could not sign " + QString::number(toSign.size()) + u" file(s): " + errorText(e));
    }
  }
  QStringList out;
  for (qsizetype i = 0; i < references.size(); ++i) {
    if (results[i]) {
      out.append(*results[i]);
    } else {
      // An empty slot exists only where a path was found, so the dereference holds; a path the
      // batch did not sign gives an empty string.
      out.append(signedUrls.value(*teamGalleryPathOf(references[i])));
    }
  }
  co_return out;
}

}  // namespace qor
