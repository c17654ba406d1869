#pragma once

#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The object path inside bucket "team-gallery" that a stored reference names:
// a full storage URL of that bucket (public, signed or authenticated form,
// percent-decoded), or a bare object path (one leading "/" dropped). None for
// blank text, other buckets and other URLs.
std::optional<QString> teamGalleryPathOf(const QString& reference);

// Whether `path` (an object path of the bucket, as teamGalleryPathOf gives
// it) lies in the team's own folder, compared segment by segment: it starts
// with the team id, names a file below it, and has no "." or ".." segment
// (nor one that reads as such once more decoded), no empty segment and no
// backslash. A team id that is empty, "." or ".." or holds a slash has no folder.
bool isOwnTeamGalleryPath(const QString& teamId, const QString& path);

// "team-gallery/<object path>": one image-cache entry per picture while its
// signed URL changes. None when the reference names no object.
std::optional<QString> teamGalleryCacheKey(const QString& reference);

// One item of a batch signing answer.
struct SignedUrlItem {
  QString path;
  QString signedUrl;
};

// The usable signed URLs of a batch answer by requested path. An item with an
// empty path is matched by position when the answer has as many items as were
// asked for; an item is kept only for a requested path and a URL that holds
// "/object/sign/" and "token=".
QHash<QString, QString> signedUrlsFromBatch(const QStringList& requested, const QList<SignedUrlItem>& answer);

// Turns stored references of team-gallery items into displayable URLs,
// signing object paths for an hour and reusing a signature until five minutes
// before it runs out. At most one single signing runs per path at a time.
class TeamGalleryUrlResolver {
 public:
  using Signer = std::function<QCoro::Task<QString>(QString path, int expiresInSeconds)>;
  using BatchSigner = std::function<QCoro::Task<QList<SignedUrlItem>>(QStringList paths, int expiresInSeconds)>;

  static constexpr int kLifetimeSeconds = 3600;
  static constexpr int kMarginSeconds = 300;

  TeamGalleryUrlResolver(Signer signer, BatchSigner batchSigner);

  // Synchronous: a fresh cached URL for a bucket reference, the reference
  // itself for any other non-blank one, none for blank text.
  std::optional<QString> cachedUrl(const QString& reference) const;
  QCoro::Task<QString> resolve(QString reference);
  // One URL per reference, in order; one batch call for everything unsigned.
  // Never fails: what could not be signed is "".
  QCoro::Task<QStringList> resolveAll(QStringList references);
  void remember(const QString& path, const QString& url);

 private:
  struct Cached {
    UtcTime expiresAt;
    QString url;
  };
  static QCoro::Task<> sign(TeamGalleryUrlResolver* self, QString path, Completer<QString> done);

  Signer signer_;
  BatchSigner batchSigner_;
  QHash<QString, Cached> cache_;
  QHash<QString, Completer<QString>> pending_;
};

}  // namespace qor
