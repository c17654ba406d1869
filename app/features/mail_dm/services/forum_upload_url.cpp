/*
 * Turns an attachment into a link that can be shown, by finding its path in the upload bucket and
 * having that path signed. Signed links are cached by path until shortly before they expire, and
 * concurrent requests for one path wait on the same signing. A generation number, raised by
 * clear(), keeps a signing begun earlier from writing into the emptied cache.
 */
#include "app/features/mail_dm/services/forum_upload_url.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/unhandled.h"

#include <QUrl>

namespace qor {

namespace {

const QString& bucket() {
  static const QString name = QStringLiteral("forum-uploads");
  return name;
}

}  // namespace

std::optional<QString> forumUploadPathFromUrl(const QString& url) {
  if (url.isEmpty()) return std::nullopt;
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) return std::nullopt;
  // The path leaves out the query, so a signing token never ends up in the result. It is searched
  // while still encoded and decoded once: ".../sign/forum-uploads/c1/a%20b.png?token=x" gives
  // "c1/a b.png".
  const QString path = parsed.path(QUrl::FullyEncoded);
  for (const char* kind : {"public", "sign", "authenticated"}) {
    const QString marker = QStringLiteral("/storage/v1/object/") + QString::fromLatin1(kind) + u'/' + bucket() + u'/';
    const qsizetype at = path.indexOf(marker);
    if (at < 0) continue;
    const QString rest = QUrl::fromPercentEncoding(path.mid(at + marker.size()).toUtf8());
    if (rest.isEmpty()) return std::nullopt;
    return rest;
  }
  return std::nullopt;
}

std::optional<QString> forumUploadPathOf(const DmAttachment& attachment) {
  if (attachment.path && !attachment.path->isEmpty()) return attachment.path;
  return forumUploadPathFromUrl(attachment.url);
}

bool isBackendStorageLink(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || !SupabaseService::isInitialized()) return false;
  if (parsed.scheme() != u"https" && parsed.scheme() != u"http") return false;
  return SupabaseService::isBackendAddress(parsed) && parsed.path().startsWith(u"/storage/v1/object/");
}

ForumUploadUrlResolver::ForumUploadUrlResolver(Sign sign) : sign_(std::move(sign)) {}

std::optional<QString> ForumUploadUrlResolver::cachedUrl(const DmAttachment& attachment) const {
  const std::optional<QString> path = forumUploadPathOf(attachment);
  if (!path) {
    // A backend storage link outside the bucket has no path to sign here, so it is used as it is.
    if (!attachment.url.isEmpty() && isBackendStorageLink(attachment.url)) return attachment.url;
    return std::nullopt;
  }
  const auto it = cache_.constFind(*path);
  if (it != cache_.constEnd() && clock().monotonic() < it->expiresAt - kMargin) return it->url;
  return std::nullopt;
}

QCoro::Task<QString> ForumUploadUrlResolver::resolve(DmAttachment attachment) {
  const std::optional<QString> path = forumUploadPathOf(attachment);
  if (!path) co_return cachedUrl(attachment).value_or(QString());
  if (std::optional<QString> cached = cachedUrl(attachment)) co_return *cached;
  Completer<QString> done;
  if (const auto it = inFlight_.constFind(*path); it != inFlight_.constEnd()) {
    done = *it;
  } else {
    // Registered before the signing starts, because a signing that ends at once removes this entry
    // itself.
    inFlight_.insert(*path, done);
    startDetached(sign(this, *path, done, generation_));
  }
  co_return co_await done;
}

QCoro::Task<> ForumUploadUrlResolver::sign(ForumUploadUrlResolver* self, QString path, Completer<QString> done,
                                           quint64 generation) {
  // Taken before the request, so the time spent waiting counts against the link's lifetime and the
  // cache does not overrate it.
  const Micros started = clock().monotonic();
  try {
    const QString url = co_await self->sign_(path, int(kLifetime.count()));
    // After a clear() the entry under this path may belong to a newer signing, so it is left
    // alone; the waiters still get their answer.
    if (self->generation_ == generation) {
      self->cache_.insert(path, Cached{started + kLifetime, url});
      self->inFlight_.remove(path);
    }
    done.complete(url);
  } catch (...) {
    if (self->generation_ == generation) self->inFlight_.remove(path);
    done.fail(std::current_exception());
  }
}

void ForumUploadUrlResolver::remember(const QString& path, const QString& url) {
  cache_.insert(path, Cached{clock().monotonic() + kLifetime, url});
}

void ForumUploadUrlResolver::clear() {
  ++generation_;
  cache_.clear();
  inFlight_.clear();
}

}  // namespace qor
