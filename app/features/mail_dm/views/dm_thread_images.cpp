/*
 * Tracks how far each attachment's picture has come and keeps the decoded image. The first
 * stateOf() for a key starts fetch(), which resolves the address and hands it to the ImageLoader;
 * finish() records the outcome and signals. Entries are never removed, so a broken picture is not
 * tried again.
 */
#include "app/features/mail_dm/views/dm_thread_images.h"

#include "app/features/mail_dm/services/dm_attachment_service.h"
#include "lib/base/log.h"
#include "lib/ui/image/image_loader.h"

#include <QPointer>
#include <QUrl>

namespace qor {

DmThreadImages::DmThreadImages(QObject* parent) : QObject(parent) {}

QString DmThreadImages::keyOf(const DmAttachment& attachment) {
  return attachment.path ? QStringLiteral("path:") + *attachment.path : QStringLiteral("url:") + attachment.url;
}

DmThreadImages::State DmThreadImages::stateOf(const DmAttachment& attachment) {
  const QString key = keyOf(attachment);
  const auto it = states_.constFind(key);
  if (it != states_.constEnd()) return *it;
  // Recorded before fetch() runs, so a repeated call cannot start a second load. fetch() may
  // finish without suspending, hence the state is read again below.
  states_.insert(key, State::loading);
  QCoro::Task<> t = fetch(QPointer<DmThreadImages>(this), attachment);
  Q_UNUSED(t);
  return states_.value(key, State::loading);
}

const QImage* DmThreadImages::image(const DmAttachment& attachment) const {
  const auto it = images_.constFind(keyOf(attachment));
  // Points into the hash: use it at once, since a later finish() can move the entries.
  return it == images_.constEnd() ? nullptr : &*it;
}

bool DmThreadImages::loading() const {
  for (const State state : states_)
    if (state == State::loading) return true;
  return false;
}

QCoro::Task<> DmThreadImages::fetch(QPointer<DmThreadImages> self, DmAttachment attachment) {
  const QString key = keyOf(attachment);
  QString url;
  try {
    QCoro::Task<QString> resolved = DmAttachmentService::instance().urls().resolve(attachment);
    url = co_await std::move(resolved);
  } catch (const std::exception& e) {
    log(u"DmAttachmentUrl", QStringLiteral("no address: ") + QString::fromUtf8(e.what()));
  }
  // The object may have been destroyed during the await.
  if (!self) co_return;
  ImageLoader* loader = ImageLoader::instance();
  if (url.isEmpty() || !loader) {
    self->finish(key, State::broken);
    co_return;
  }
  ImageCallbacks callbacks;
  QPointer<DmThreadImages> guard = self;
  callbacks.loaded = [guard, key](const QImage& image) {
    if (guard) guard->finish(key, State::loaded, image);
  };
  callbacks.failed = [guard, key] {
    if (guard) guard->finish(key, State::broken);
  };
  loader->load(ImageRequest{QUrl(url), QSize(kDecodeWidth, kDecodeWidth * 4)}, self, std::move(callbacks));
}

void DmThreadImages::finish(const QString& key, State state, QImage image) {
  states_.insert(key, state);
  // Stored before changed(), so a repaint finds state and image together.
  if (!image.isNull()) images_.insert(key, std::move(image));
  Q_EMIT changed();
}

}  // namespace qor
