/*
 * Shows a rider's photos as a strip of thumbnails and keeps it in step with the backend. An add or
 * a delete never edits the list here. Once it has gone through, reload() starts a fresh read, and
 * runLoad() puts the answer in rows_ or failure_ before refresh() turns that state into visible
 * widgets. The work runs in detached coroutines that hold the widget through a QPointer, so each
 * one must test the pointer after a co_await before it touches a member. The generation counter
 * settles which read may write when several overlap.
 */
#include "app/features/career/views/career_gallery.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/gallery/gallery_store.h"
#include "app/core/gallery/team_gallery_links.h"
#include "app/core/gallery/team_gallery_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/views/career_frame.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// These are code points of the Material icon font, so they show as icons only when drawn with that
// font.
constexpr char16_t kAddPhoto = 0xe439;     // add_a_photo
constexpr char16_t kBrokenImage = 0xe3ad;  // broken_image
constexpr char16_t kClose = 0xe5cd;

// The white cross on a dark disc in a thumbnail's corner.
class DeleteDot : public QAbstractButton {
 public:
  explicit DeleteDot(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setFixedSize(22, 22);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The disc is inset by one pixel on each side, which leaves room for its smoothed edge inside
  // the 22 pixel square. A disabled dot has a fainter disc (alpha 80 instead of 153) but keeps the
  // white cross.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, isEnabled() ? 153 : 80));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    if (const auto icons = materialIconFont(12)) p.setFont(*icons);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 20, 20), Qt::AlignCenter, QString(QChar(kClose)));
  }
};

// A free function with this signature because it serves twice: ImageView gets it as its broken
// painter, and BrokenBox calls it directly. An address that is refused and a picture that fails to
// load therefore look the same.
void paintBroken(QPainter& p, const QRect& rect) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect), 6, 6);
  if (const auto icons = materialIconFont(22)) p.setFont(*icons);
  p.setPen(QorColors::textMuted());
  p.drawText(rect, Qt::AlignCenter, QString(QChar(kBrokenImage)));
}

class BrokenBox : public QWidget {
 public:
  BrokenBox() { setFixedSize(96, 72); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintBroken(p, rect());
  }
};

}  // namespace

// The order matters: build() creates the widgets that refresh() uses without a null check, and
// reload() calls refresh() itself. With no rider id, loaded_ is already true by then, so the first
// refresh() shows the empty text and not the skeleton.
CareerGallery::CareerGallery(std::optional<QString> riderId, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)) {
  setObjectName(QStringLiteral("career-gallery"));
  // Signed out there is nothing to read: an empty gallery at once.
  if (!riderId_) loaded_ = true;
  build();
  refresh();
  if (riderId_) reload();
}

void CareerGallery::reload() {
  if (!riderId_) return;
  reading_ = true;
  refresh();
  // The counter goes up before the read starts, so any read still on its way is outdated from here
  // on. The rider id goes in by value because the coroutine can outlive this widget.
  startDetached(runLoad(QPointer<CareerGallery>(this), ++generation_, *riderId_));
}

// Applies one read. Say two deletes end close together and start reads 4 and 5: when 4 answers,
// generation_ is 5, so it returns without a trace and reading_ stays true until 5 answers. A
// failed read sets failure_ but leaves rows_ and loaded_ alone, so photos from an earlier read
// stay on show.
QCoro::Task<> CareerGallery::runLoad(QPointer<CareerGallery> self, quint64 generation, QString riderId) {
  Settled<QList<QJsonObject>> read = co_await settle(RiderGalleryService::instance().read(riderId));
  // An older read is dropped: a newer one reflects the latest add or delete.
  if (!self || generation != self->generation_) co_return;
  if (read.failure) {
    log(u"Career", QStringLiteral("gallery failed: ") + errorText(read.failure));
    self->failure_ = read.failure;
  } else {
    self->rows_ = std::move(*read.value);
    self->failure_ = nullptr;
    self->loaded_ = true;
  }
  self->reading_ = false;
  self->refresh();
  Q_EMIT self->changed();
}

// Takes +1 when an add or a delete starts and -1 when it ends. Every path out of runAdd() and
// runDelete() that still has a widget must give its -1, or isBusy() stays true for good.
void CareerGallery::running(int change) {
  running_ += change;
  refresh();
}

// Taps are not locked: each add or delete runs on its own and reloads the
// gallery when it ends.
void CareerGallery::addPhoto() {
  running(+1);
  startDetached(runAdd(QPointer<CareerGallery>(this)));
}

// Has two waits, the upload and then the row that points to it, and checks self after each. An
// upload that ends without a failure but with no value stops quietly: no message, no row and no
// reload.
QCoro::Task<> CareerGallery::runAdd(QPointer<CareerGallery> self) {
  Settled<std::optional<QString>> upload = co_await settle(RiderGalleryService::instance().pickAndUpload());
  if (!self) co_return;
  if (upload.failure) {
    showSnackBar(self->window(), QStringLiteral("Upload failed. ") + friendlyErrorText(upload.failure));
    self->running(-1);
    co_return;
  }
  if (!*upload.value) {
    self->running(-1);
    co_return;
  }
  // A row that could not be written is logged by the service; the reload shows the gallery without it.
  co_await RiderGalleryService::instance().addEntry(**upload.value);
  if (!self) co_return;
  self->running(-1);
  // The user may have signed out during the waits; then there is no reload.
  if (SupabaseService::currentUserId()) self->reload();
}

// An empty id is turned away before the counter moves, so there is nothing to undo.
void CareerGallery::deletePhoto(const QString& id) {
  if (id.isEmpty()) return;
  running(+1);
  startDetached(runDelete(QPointer<CareerGallery>(this), id));
}

// A tap deletes at once; a failure shows nothing and the photo stays.
QCoro::Task<> CareerGallery::runDelete(QPointer<CareerGallery> self, QString id) {
  const bool deleted = co_await RiderGalleryService::instance().deleteEntry(id);
  if (!self) co_return;
  self->running(-1);
  if (deleted && SupabaseService::currentUserId()) self->reload();
}

// Builds the skeleton and the content side by side in one layout; refresh() shows exactly one of
// them. It must run once only, since it installs the root layout and the connection of the add
// button.
void CareerGallery::build() {
  using namespace ui;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);

  auto* skeletonFrame = new CareerFrame(10);
  Column{padding(12), gap(12), qorSkeletonBar({.widthFactor = 0.5, .height = 14}),
         align(qorSkeletonBar({.width = 112, .height = 40, .radius = 20}), Qt::AlignRight)}
      .into(skeletonFrame);
  skeleton_ = new QorSkeleton(skeletonFrame, QStringLiteral("Loading gallery"));
  skeleton_->setObjectName(QStringLiteral("career-skeleton-gallery"));
  root->addWidget(skeleton_);

  errorText_ = qorParagraph(QString(), QorType::font(13, 600), &QorColors::error, QStringLiteral("career-gallery-error"));

  auto* strip = new QWidget;
  strip->setAutoFillBackground(false);
  strip_ = new QHBoxLayout(strip);
  strip_->setContentsMargins(0, 0, 0, 0);
  strip_->setSpacing(8);
  // This stretch stays the last item of the strip for good. It takes up the spare width, so a few
  // cells stand at the left, and fillStrip() counts on it being there.
  strip_->addStretch(1);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setFixedHeight(80);
  scroll_->setWidget(strip);
  scroll_->viewport()->setAutoFillBackground(false);

  empty_ = qorParagraph(QStringLiteral("No photos yet. Add up to 20."), QorType::font(13), &QorColors::textMuted,
                        QStringLiteral("career-gallery-empty"));
  add_ = qorButton(QStringLiteral("Add photo"), QStringLiteral("career-gallery-add"), QorButtonKind::outlined,
                   QorButtonTone::accent, kAddPhoto);
  connect(add_, &QPushButton::clicked, this, [this] { addPhoto(); });

  auto* frame = new CareerFrame(10);
  Column{padding(12), gap(8), errorText_, scroll_,
         Row{gap(12), grow(align(empty_, Qt::AlignVCenter)), align(add_, Qt::AlignRight | Qt::AlignVCenter)}}
      .into(frame);
  content_ = frame;
  root->addWidget(content_);
}

// Replaces the strip's cells with one for each row that has a picture address. rows_ is copied
// into stripRows_ first, which is how refresh() knows later that the strip is up to date.
void CareerGallery::fillStrip() {
  stripRows_ = rows_;
  // The cells go, the strip and its scroll area stay: the reader's place in it is kept.
  while (strip_->count() > 1) {
    QLayoutItem* item = strip_->takeAt(0);
    if (QWidget* cell = item->widget()) {
      cell->hide();
      cell->deleteLater();
    }
    delete item;
  }
  QWidget* strip = scroll_->widget();
  int at = 0;
  for (const QJsonObject& item : rows_) {
    const QString url = item.value(QStringLiteral("image_url")).toString();
    if (url.isEmpty()) continue;  // a row without a picture takes no room
    const QString id = galleryRowId(item).value_or(QString());
    auto* cell = new QWidget(strip);
    cell->setObjectName(QStringLiteral("career-gallery-photo"));
    cell->setFixedSize(96, 72);
    QWidget* picture = nullptr;
    // The address comes from a stored row, so it is checked against the rider's own folder before
    // anything is loaded. Without a rider id no address passes.
    if (riderId_ && isRiderGalleryPictureUrl(url, *riderId_)) {
      auto* image = new ImageView(cell);
      image->setObjectName(QStringLiteral("career-gallery-picture"));
      image->setCornerRadius(6);
      image->setBrokenPainter(&paintBroken);
      // The requested size is twice the 96 by 72 cell in each direction.
      image->setSource(QUrl(url), QSize(192, 144));
      picture = image;
    } else {
      picture = new BrokenBox;
      picture->setParent(cell);
      picture->setObjectName(QStringLiteral("career-gallery-broken"));
    }
    picture->setGeometry(0, 0, 96, 72);
    // Created after the picture, because later siblings are stacked on top; the other way round
    // the picture would cover the dot. At x = 72 and 22 wide it ends at 94, two pixels from the
    // right edge, the same gap as at the top.
    auto* remove = new DeleteDot(cell);
    remove->setObjectName(QStringLiteral("career-gallery-delete-") + id);
    remove->setAccessibleName(QStringLiteral("Delete photo"));
    remove->move(96 - 24, 2);
    // A row without an id cannot be deleted.
    remove->setEnabled(!id.isEmpty());
    if (!id.isEmpty()) connect(remove, &QAbstractButton::clicked, this, [this, id] { deletePhoto(id); });
    // The index counts cells, not rows. With three rows of which the second has no address, the
    // cells go in at 0 and 1 and the stretch ends up at 2.
    strip_->insertWidget(at++, cell);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the cell is
    // shown by hand.
    cell->show();
  }
}

// The one place that turns state into visibility, and it can be called at any time after build().
// The skeleton is for the time before the first answer only: once loaded_ or failure_ is set, a
// later reload leaves the content in place. After a first read that failed, both the strip and the
// empty text are hidden and the error line stands alone.
void CareerGallery::refresh() {
  const bool waiting = !loaded_ && !failure_;
  skeleton_->setVisible(waiting);
  content_->setVisible(!waiting);
  if (waiting) return;
  // The line stays until a read answers; the section offers no retry.
  errorText_->setVisible(failure_ != nullptr);
  if (failure_) errorText_->setText(loadErrorText(failure_, QStringLiteral("Could not load your photos.")));
  // The rows are compared by content, so a reload that brings the same rows keeps the cells and
  // the pictures they have loaded.
  if (rows_ != stripRows_) fillStrip();
  scroll_->setVisible(loaded_ && !rows_.isEmpty());
  empty_->setVisible(loaded_ && rows_.isEmpty());
}

}  // namespace qor
