/*
 * Shows a message either as rich text in a label or, when a media URL is found in it, as an image
 * this widget paints itself. The constructor makes that choice once, and the image setters do
 * nothing useful for a text body. In the image case the loader's callbacks move the state from
 * loading to loaded or failed; the size hint and the painting both read that state, so each change
 * of it needs a new layout as well as a repaint.
 */
#include "app/core/widgets/message_body.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/inline_markup.h"
#include "app/core/widgets/material_icon.h"
#include "lib/ui/image/image_loader.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString& failedText() {
  static const QString text = QStringLiteral("Could not load image");
  return text;
}

constexpr int kLoadingBox = 80;
constexpr char16_t kBrokenImageIcon = 0xe3ad;

}  // namespace

MessageBody::MessageBody(const QString& text, QWidget* parent, std::optional<QFont> font, std::optional<QColor> color)
    : QWidget(parent), imageUrl_(extractMediaUrl(text)) {
  setObjectName(QStringLiteral("message-body"));
  font_ = font.value_or(QWidget::font());
  color_ = color.value_or(QorColors::textPrimary());

  if (imageUrl_) {
    // The state must be set before the load starts: with no loader the failure is recorded inside
    // that call, and setting it afterwards would undo it.
    state_ = ImageState::loading;
    // With a fixed policy the layout takes the size hint as it is, which is why the setters call
    // updateGeometry() when the box changes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    startImageLoad();
    return;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  textView_ = new QLabel(this);
  textView_->setObjectName(QStringLiteral("message-body-text"));
  textView_->setFont(font_);
  QPalette p = textView_->palette();
  p.setColor(QPalette::WindowText, color_);
  textView_->setPalette(p);
  textView_->setWordWrap(true);
  // The mark-up is built here from escaped pieces; the message's own text
  // never reaches the label as mark-up, and nothing in it is a link.
  textView_->setTextFormat(Qt::RichText);
  textView_->setOpenExternalLinks(false);
  textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  textView_->setText(inlineSpansToHtml(parseInlineMarkup(text), InlineColors::fromTheme()));
  layout->addWidget(textView_);
}

MessageBody::~MessageBody() = default;

void MessageBody::startImageLoad() {
  ImageLoader* loader = ImageLoader::instance();
  if (!loader) {
    setImageFailed();
    return;
  }
  // The callbacks run only while this body lives; its going away cancels the download.
  ImageCallbacks callbacks;
  callbacks.progress = [this](qint64 received, qint64 total) { setImageProgress(received, total); };
  callbacks.loaded = [this](const QImage& image) { setImage(image); };
  callbacks.failed = [this] { setImageFailed(); };
  // Decoded no wider than it is ever shown at twice its box's width.
  loader->load({QUrl(*imageUrl_), QSize(kMaxDecodeWidth, kMaxDecodeWidth * 16)}, this, std::move(callbacks));
}

void MessageBody::setImageProgress(qint64 received, qint64 total) {
  // Progress that arrives after the image or a failure is dropped, so it cannot touch a finished
  // state.
  if (state_ != ImageState::loading) return;
  received_ = received;
  total_ = total;
  update();
}

void MessageBody::setImage(const QImage& image) {
  if (!imageUrl_) return;
  if (image.isNull()) {
    setImageFailed();
    return;
  }
  // Caps the width whatever size the image came in; the height follows in proportion. Smaller
  // images are kept as they are, never enlarged.
  image_ = image.width() > kMaxDecodeWidth ? image.scaledToWidth(kMaxDecodeWidth, Qt::SmoothTransformation) : image;
  state_ = ImageState::loaded;
  updateGeometry();
  update();
}

void MessageBody::setImageFailed() {
  if (!imageUrl_) return;
  state_ = ImageState::failed;
  image_ = QImage();
  updateGeometry();
  update();
}

QSize MessageBody::imageBoxSize() const {
  switch (state_) {
    case ImageState::loaded: {
      QSize s = image_.size();
      // Shrinks only, to fit both limits with the proportions kept. A very long, thin image could
      // round to zero on one side, hence the minimum of 1 by 1 below.
      if (s.width() > kMaxImageWidth || s.height() > kMaxImageHeight)
        s.scale(kMaxImageWidth, kMaxImageHeight, Qt::KeepAspectRatio);
      return s.expandedTo(QSize(1, 1));
    }
    case ImageState::failed: {
      const QFontMetrics fm(font_);
      // 24 for the icon, 8 for the gap, then the text. The painting starts the text at 32 to
      // match, so change the two together.
      return QSize(24 + 8 + fm.horizontalAdvance(failedText()), std::max(24, fm.height()));
    }
    case ImageState::loading:
    case ImageState::none:
      return QSize(kLoadingBox, kLoadingBox);
  }
  return {};
}

QSize MessageBody::sizeHint() const {
  if (!imageUrl_) return QWidget::sizeHint();
  return imageBoxSize();
}

void MessageBody::paintEvent(QPaintEvent* event) {
  if (!imageUrl_) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (state_) {
    case ImageState::loaded: {
      const QRect box(QPoint(0, 0), imageBoxSize());
      QPainterPath clip;
      clip.addRoundedRect(box, 8, 8);
      painter.setClipPath(clip);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(box, image_);
      break;
    }
    case ImageState::failed: {
      painter.setPen(QorColors::textMuted());
      int x = 0;
      // The text moves right only if the icon was really drawn; otherwise it starts at the left
      // edge.
      if (drawMaterialIcon(painter, QRectF(0, 0, 24, height()), kBrokenImageIcon, 24, QorColors::textMuted())) x = 32;
      painter.setFont(font_);
      painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, failedText());
      break;
    }
    case ImageState::loading:
    case ImageState::none: {
      // A thin circular indicator, determinate once the total size is known.
      const QRectF ring(kLoadingBox / 2.0 - 12, kLoadingBox / 2.0 - 12, 24, 24);
      QPen pen(QorColors::primary(), 2);
      pen.setCapStyle(Qt::RoundCap);
      painter.setPen(pen);
      // An unknown total, or one smaller than what has already arrived, gives no usable fraction
      // and gets the fixed quarter arc instead.
      if (total_ > 0 && total_ >= received_) {
        const double fraction = static_cast<double>(received_) / static_cast<double>(total_);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. So 90
        // * 16 starts at the top and a negative span runs clockwise: 30 of 120 bytes gives -1440,
        // a quarter turn.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(fraction * 360 * 16));
      } else {
        painter.drawArc(ring, 90 * 16, -90 * 16);
      }
      break;
    }
  }
}

}  // namespace qor
