#pragma once

#include "app/features/mail_dm/models/dm_attachment.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace qor {

class DmThreadImages;

// The uploaded files that go with the next send: 64-pixel tiles in a row, a
// picture or a document icon, each with a round remove badge. Removing only
// takes the file off the list (the upload stays in storage).
class DmPendingStrip : public QWidget {
  Q_OBJECT

 public:
  explicit DmPendingStrip(QPointer<DmThreadImages> images, QWidget* parent = nullptr);

  void setAttachments(const QList<DmAttachment>& attachments);

 Q_SIGNALS:
  void removeRequested(int index);

 private:
  QPointer<DmThreadImages> images_;
  QList<DmAttachment> attachments_;
  QWidget* row_ = nullptr;
};

}  // namespace qor
