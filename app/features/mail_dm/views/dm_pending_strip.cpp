/*
 * Shows the files waiting to be sent as tiles, all rebuilt when the list changes. The strip keeps
 * its own copy of the list and compares it with the next one; a click on a badge only emits the
 * index, and the tile goes when setAttachments() is called with a list that lacks the file. Tiles
 * take their pictures from the DmThreadImages they are given and repaint on its changed() signal.
 */
#include "app/features/mail_dm/views/dm_pending_strip.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/mail_dm/views/dm_thread_images.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kDocumentIcon = 0xe873;  // description
constexpr char16_t kBrokenImage = 0xe3ad;

// One 64-pixel tile: the picture (decoded small) or a document icon.
class PendingTile : public QWidget {
 public:
  PendingTile(DmAttachment attachment, QPointer<DmThreadImages> images, QWidget* parent)
      : QWidget(parent), attachment_(std::move(attachment)), images_(std::move(images)) {
    // The 64-pixel picture area leaves 12 pixels free at the right and 6 on top, so the remove
    // badge at (52, 0) can overlap its corner.
    setFixedSize(76, 70);
    setPlainToolTip(this, attachment_.name);
    if (images_) connect(images_, &DmThreadImages::changed, this, qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 6.5, 63, 63);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    QColor fill = QorColors::surfaceLight();
    fill.setAlphaF(0.7);
    p.fillPath(clip, fill);
    bool drawn = false;
    if (attachment_.isImage() && images_) {
      // The first stateOf() starts the load. While it runs neither branch draws, and the tile
      // shows only its plate until changed() repaints it.
      if (images_->stateOf(attachment_) == DmThreadImages::State::loaded) {
        if (const QImage* image = images_->image(attachment_)) {
          p.save();
          p.setClipPath(clip);
          const QSize fitted = image->size().scaled(QSize(64, 64), Qt::KeepAspectRatioByExpanding);
          p.drawImage(QRectF(box.center().x() - fitted.width() / 2.0, box.center().y() - fitted.height() / 2.0,
                             fitted.width(), fitted.height()),
                      *image);
          p.restore();
          drawn = true;
        }
      } else if (images_->stateOf(attachment_) == DmThreadImages::State::broken) {
        drawMaterialIcon(p, box, kBrokenImage, 26, QorColors::textMuted());
        drawn = true;
      }
    }
    if (!drawn && !attachment_.isImage()) drawMaterialIcon(p, box, kDocumentIcon, 26, QorColors::textSecondary());
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
  }

 private:
  DmAttachment attachment_;
  QPointer<DmThreadImages> images_;
};

}  // namespace

DmPendingStrip::DmPendingStrip(QPointer<DmThreadImages> images, QWidget* parent)
    : QWidget(parent), images_(std::move(images)) {
  setObjectName(QStringLiteral("dm-pending-strip"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 4, 12, 4);
  layout->setSpacing(8);
  // This last item pushes the tiles left. setAttachments() counts on it: clearing stops at one
  // item, and new tiles go in before it.
  layout->addStretch(1);
}

void DmPendingStrip::setAttachments(const QList<DmAttachment>& attachments) {
  if (attachments == attachments_) return;
  attachments_ = attachments;
  auto* layout = static_cast<QHBoxLayout*>(this->layout());
  while (layout->count() > 1) {
    QLayoutItem* item = layout->takeAt(0);
    if (item->widget()) {
      // The call can come out of a badge's own click, so the tile must outlive that signal: it is
      // hidden now and deleted once the event loop runs again.
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  for (int i = 0; i < attachments_.size(); ++i) {
    auto* tile = new PendingTile(attachments_[i], images_, this);
    tile->setObjectName(QStringLiteral("dm-pending-tile"));
    tile->setAccessibleName(attachments_[i].name);
    auto* remove = new QPushButton(QStringLiteral("×"), tile);
    remove->setObjectName(QStringLiteral("dm-pending-remove"));
    remove->setAccessibleName(QStringLiteral("Remove ") + attachments_[i].name);
    remove->setFlat(true);
    qorSetButtonKind(remove, QorButtonKind::text);
    remove->setGeometry(52, 0, 22, 22);
    // The captured index stays right because a changed list replaces all tiles.
    connect(remove, &QPushButton::clicked, this, [this, i] { Q_EMIT removeRequested(i); });
    layout->insertWidget(i, tile);
  }
  setVisible(!attachments_.isEmpty());
}

}  // namespace qor
