#pragma once

#include "app/features/mail_dm/models/dm_attachment.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The pictures of one open thread: each shown attachment's address is
// looked up once (a signed link for a bucket file) and its picture loaded
// through the app's image loader, decoded at 920 pixels wide. changed()
// tells the thread to repaint once a picture arrives or fails.
class DmThreadImages : public QObject {
  Q_OBJECT

 public:
  enum class State { none, loading, loaded, broken };
  static constexpr int kDecodeWidth = 920;

  explicit DmThreadImages(QObject* parent = nullptr);

  // The state of the attachment's picture; asks for it the first time.
  State stateOf(const DmAttachment& attachment);
  const QImage* image(const DmAttachment& attachment) const;
  // Whether a picture asked for is still on its way (its arrival changes the
  // height of its row).
  bool loading() const;

  static QString keyOf(const DmAttachment& attachment);

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> fetch(QPointer<DmThreadImages> self, DmAttachment attachment);
  void finish(const QString& key, State state, QImage image = {});

  QHash<QString, State> states_;
  QHash<QString, QImage> images_;
};

}  // namespace qor
