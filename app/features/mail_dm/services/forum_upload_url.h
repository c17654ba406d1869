#pragma once

#include "app/features/mail_dm/models/dm_attachment.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace qor {

// The object path inside "forum-uploads" that an attachment addresses: its
// path, else the object a storage link of that bucket names ("public",
// "sign" or "authenticated"); none otherwise.
std::optional<QString> forumUploadPathOf(const DmAttachment& attachment);
std::optional<QString> forumUploadPathFromUrl(const QString& url);

// Whether a link of an attachment outside the bucket may be shown inline:
// only the backend's own storage (same origin, under "/storage/v1/object/").
// Links to other hosts are never fetched as pictures.
bool isBackendStorageLink(const QString& url);

// Short-lived signed links to the files of "forum-uploads", one signing per
// path at a time, each link handed out for at most 55 minutes (a new one is
// asked 5 minutes before the old one's hour ends). Ages run on the app's
// monotonic clock. The links belong to the signed-in user: clear() forgets
// them, and a signing that started before it stores nothing.
class ForumUploadUrlResolver {
 public:
  using Sign = std::function<QCoro::Task<QString>(QString path, int lifetimeSeconds)>;
  static constexpr std::chrono::seconds kLifetime{3600};
  static constexpr std::chrono::seconds kMargin{300};

  explicit ForumUploadUrlResolver(Sign sign);

  // The link at hand: a usable cached one for a bucket file, the link itself
  // for a file of the backend's other storage, else none.
  std::optional<QString> cachedUrl(const DmAttachment& attachment) const;
  // The link, signing when needed (callers at once share one signing);
  // empty text when the attachment has no address that may be shown.
  QCoro::Task<QString> resolve(DmAttachment attachment);
  void remember(const QString& path, const QString& url);
  void clear();

  int signingsInFlight() const { return int(inFlight_.size()); }

 private:
  struct Cached {
    Micros expiresAt{0};  // monotonic
    QString url;
  };
  static QCoro::Task<> sign(ForumUploadUrlResolver* self, QString path, Completer<QString> done, quint64 generation);

  Sign sign_;
  QHash<QString, Cached> cache_;
  QHash<QString, Completer<QString>> inFlight_;
  quint64 generation_ = 0;
};

}  // namespace qor
