/*
 * Shows one message either as an image the widget paints itself or as a label with mark-up; the
 * constructor decides once, and imageUrl_ being set means image mode from then on. In image mode
 * startImageLoad hands callbacks to the loader, and these move state_ from loading to loaded or
 * failed. sizeHint and paintEvent both follow state_ through imageBoxSize, so a change of state
 * has to refresh the layout as well as the picture. In text mode the parsed spans are kept and
 * showText rebuilds the label from them.
 */
#include "app/core/messaging/views/message_body.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/inline_markup.h"
#include "app/core/theme/material_icon.h"
#include "lib/base/notifier.h"
#include "lib/ui/image/image_loader.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

// Shared by imageBoxSize, which measures it, and paintEvent, which draws it, so the reserved width
// fits the text.
const QString& failedText() {
  static const QString text = QStringLiteral("Could not load image");
  return text;
}

// The square a loading image holds, with the progress ring in its middle.
constexpr int kLoadingBox = QorSpace::s48 + QorSpace::s32;
constexpr int kRing = QorSize::iconLg;
constexpr qreal kRingStroke = 2;
constexpr int kBrokenIcon = QorSize::iconLg;
constexpr char16_t kBrokenImageIcon = 0xe3ad;

}  // namespace

MessageBody::MessageBody(const QString& text, QWidget* parent, std::optional<QFont> font, std::optional<QColor> color)
    : QWidget(parent), imageUrl_(extractMediaUrl(text)), color_(color) {
  setObjectName(QStringLiteral("message-body"));
  font_ = font.value_or(QorType::bodyStyle().font);

  if (imageUrl_) {
    state_ = ImageState::loading;
    // The widget takes exactly its sizeHint, so the layout does not stretch the image box.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    startImageLoad();
    return;
  }

  textView_ = new QLabel(this);
  textView_->setObjectName(QStringLiteral("message-body-text"));
  textView_->setFont(font_);
  textView_->setWordWrap(true);
  // The mark-up is built here from escaped pieces; the message's own text
  // never reaches the label as mark-up, and nothing in it is a link.
  textView_->setTextFormat(Qt::RichText);
  textView_->setOpenExternalLinks(false);
  textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Kept as a member because showText needs the spans again after each theme change, when the
  // message text itself is no longer held.
  spans_ = parseInlineMarkup(text);
  showText();
  // The colours are in the mark-up: a new palette builds it again.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { showText(); });
  ui::Column{textView_}.into(this);
}

void MessageBody::showText() {
  if (!textView_) return;
  const QColor base = color_.value_or(QorColors::textPrimary());
  textView_->setText(QStringLiteral("<div style=\"color: %1;\">").arg(base.name()) +
                     inlineSpansToHtml(spans_, InlineColors::fromTheme()) + QStringLiteral("</div>"));
}

MessageBody::~MessageBody() = default;

void MessageBody::startImageLoad() {
  ImageLoader* loader = ImageLoader::instance();
  // Without a loader no callback would ever come, and the body would show the progress ring for
  // good.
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
  // Progress that arrives after the image was set or has failed must not change anything.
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
  // Caps the memory held: an image 1280 x 960 is kept as 640 x 480, which is still twice the
  // widest box. Narrower images stay as they are.
  image_ = image.width() > kMaxDecodeWidth ? image.scaledToWidth(kMaxDecodeWidth, Qt::SmoothTransformation) : image;
  state_ = ImageState::loaded;
  // The box changes size with the state, so the layout has to ask for sizeHint again; update alone
  // would only repaint the old box.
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
      // Large images shrink to fit both limits and small ones are never enlarged: 640 x 200
      // becomes 320 x 100, 100 x 960 becomes 25 x 240, and 50 x 50 stays.
      QSize s = image_.size();
      if (s.width() > kMaxImageWidth || s.height() > kMaxImageHeight)
        s.scale(kMaxImageWidth, kMaxImageHeight, Qt::KeepAspectRatio);
      // Scaling a very flat image can round a side to zero, as 640 x 1 gives 320 x 0; this keeps
      // the box at least one pixel each way.
      return s.expandedTo(QSize(1, 1));
    }
    case ImageState::failed: {
      const QFontMetrics fm(font_);
      return QSize(kBrokenIcon + QorSpace::s8 + fm.horizontalAdvance(failedText()), std::max(kBrokenIcon, fm.height()));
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
      clip.addRoundedRect(box, QorRadius::md, QorRadius::md);
      painter.setClipPath(clip);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(box, image_);
      break;
    }
    case ImageState::failed: {
      painter.setPen(QorColors::textMuted());
      int x = 0;
      // When the icon cannot be drawn, x stays 0 and the text starts at the left edge instead of
      // after a gap.
      if (drawMaterialIcon(painter, QRectF(0, 0, kBrokenIcon, height()), kBrokenImageIcon, kBrokenIcon,
                           QorColors::textMuted()))
        x = kBrokenIcon + QorSpace::s8;
      painter.setFont(font_);
      painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, failedText());
      break;
    }
    case ImageState::loading:
    case ImageState::none: {
      // A thin circular indicator, determinate once the total size is known.
      const QRectF ring((kLoadingBox - kRing) / 2.0, (kLoadingBox - kRing) / 2.0, kRing, kRing);
      QPen pen(QorColors::primary(), kRingStroke);
      pen.setCapStyle(Qt::RoundCap);
      painter.setPen(pen);
      // An unknown total, or one smaller than the bytes already received, gives no usable
      // fraction, so a fixed quarter arc is drawn instead.
      if (total_ > 0 && total_ >= received_) {
        const double fraction = static_cast<double>(received_) / static_cast<double>(total_);
        // Angles are in sixteenths of a degree, starting at twelve o'clock, and negative spans run
        // clockwise: 256 of 1024 bytes gives -1440, a quarter turn.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(fraction * 360 * 16));
      } else {
        painter.drawArc(ring, 90 * 16, -90 * 16);
      }
      break;
    }
  }
}

}  // namespace qor
