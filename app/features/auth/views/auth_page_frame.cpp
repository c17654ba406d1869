#include "app/features/auth/views/auth_page_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"
#include "app/core/widgets/qor_centred_column.h"
#include "app/features/auth/views/glass_card.h"
#include "app/features/auth/views/qor_wordmark.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QEvent>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The road photos are compiled into this static library: register them the first time a page asks.
static void initAuthPhotos() {
  static const bool done = [] {
    Q_INIT_RESOURCE(auth_photos);
    return true;
  }();
  (void)done;
}

namespace qor {

namespace {

bool isCardPage(AuthPageFrame::Page page) {
  return page == AuthPageFrame::Page::signIn || page == AuthPageFrame::Page::registration;
}

// How much smaller the photo is drawn to blur it behind the glass card:
// scaling down and up again by this much reads as a blur of sigma ~18.
constexpr int kBlurStep = 12;

}  // namespace

// The glass card's shadow, on a layer behind the card that reaches past its
// edges (the card's own box would cut it). Only outside the card: its glass
// shows the page behind it, not its own shadow.
class AuthPageFrame::CardShadow : public QWidget {
 public:
  CardShadow(GlassCard* card, QWidget* parent) : QWidget(parent), card_(card) {
    setObjectName(QStringLiteral("auth-glass-card-shadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

  void place() {
    if (!card_) return;
    const int reach = GlassCard::kShadowReach;
    setGeometry(QRect(card_->mapTo(parentWidget(), QPoint(0, 0)), card_->size()).adjusted(-reach, -reach, reach, reach));
    setVisible(card_->isVisibleTo(parentWidget()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!card_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(GlassCard::kShadowReach, GlassCard::kShadowReach, card_->width(), card_->height());
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath box;
    box.addRoundedRect(card, GlassCard::kRadius, GlassCard::kRadius);
    p.setClipPath(outside.subtracted(box));
    GlassCard::paintShadow(p, card);
  }

 private:
  QPointer<GlassCard> card_;
};

AuthPageFrame::AuthPageFrame(Page page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName(QStringLiteral("auth-page-frame"));
  // The logo intro's frames overflow the wordmark: they are drawn on the page.
  setProperty("qorLogoStage", true);
  const bool card = isCardPage(page);
  const QMargins margins = card ? QMargins(24, 32, 24, 32) : QMargins(24, 24, 24, 24);
  // The card pages stand closer to the sides of a compact window.
  auto* column = new QorCentredColumn({kMaxWidth, margins, card ? 20 : -1});
  // See-through: what the frame paints (or the backdrop below) shows behind the form.
  scroll_ = ui::seeThroughScroll(column, this);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The fields inside take the focus, not the scrolling frame around them.
  scroll_->setFocusPolicy(Qt::NoFocus);
  if (page == Page::signIn) {
    backdrop_ = new QorAppBackdrop(this);
    backdrop_->lower();
  }
  if (page != Page::callback) wordmark_ = new QorWordmark(page == Page::signIn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  // The blurred photo behind the card moves with it.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (card_ && !photoAsset().isEmpty()) update();
  });
}

AuthPageFrame::Background AuthPageFrame::background() const {
  switch (page_) {
    case Page::signIn:
      return Background::backdrop;
    case Page::registration:
      return Background::gradientVeil;
    case Page::plain:
      return Background::flatVeil;
    case Page::callback:
      break;
  }
  return Background::plain;
}

void AuthPageFrame::setContent(QWidget* content) {
  content_ = content;
  auto* column = static_cast<QorCentredColumn*>(scroll_->widget());
  if (page_ == Page::callback) {
    body_ = content;
  } else {
    QWidget* form = content;
    if (isCardPage(page_)) form = card_ = new GlassCard(content);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("auth-page-body"));
    ui::Column{ui::gap(isCardPage(page_) ? 40 : 32), wordmark_, form}.into(body_);
  }
  column->setChild(body_);
  if (card_) {
    shadow_ = new CardShadow(card_, column);
    shadow_->stackUnder(body_);
    card_->installEventFilter(this);
    body_->installEventFilter(this);
    shadow_->place();
  }
}

QString AuthPageFrame::photoAsset() const {
  if (page_ != Page::registration && page_ != Page::plain) return {};
  return QString::fromLatin1(isCompact(this) ? kMobilePhoto : kDesktopPhoto);
}

bool AuthPageFrame::hasPhoto() const {
  const QString asset = photoAsset();
  if (asset.isEmpty()) return false;
  initAuthPhotos();
  return QImageReader(QStringLiteral(":/") + asset).canRead();
}

const QImage& AuthPageFrame::photoCover() {
  const QString asset = photoAsset();
  const QSize size = this->size() * devicePixelRatioF();
  if (asset == coverAsset_ && size == coverSize_) return cover_;
  coverAsset_ = asset;
  coverSize_ = size;
  cover_ = blurredCover_ = QImage();
  if (asset.isEmpty()) return cover_;
  cover_ = authRoadCover(asset, size, devicePixelRatioF());
  return cover_;
}

void AuthPageFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (backdrop_) backdrop_->setGeometry(rect());
}

bool AuthPageFrame::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == card_ || watched == body_) && shadow_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        shadow_->place();
        if (!photoAsset().isEmpty()) update();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void AuthPageFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
  const Background back = background();
  if (back != Background::gradientVeil && back != Background::flatVeil) return;
  const QImage& photo = photoCover();
  const auto paintVeil = [&](QPainter& painter) {
    if (back == Background::flatVeil) {
      painter.fillRect(rect(), QorColors::photoVeil(QColor::fromRgba(0x99000000)));
      return;
    }
    QLinearGradient veil(0, 0, 0, height());
    veil.setColorAt(0, QorColors::photoVeil(QColor::fromRgba(0xBB060A12), 0.72));
    veil.setColorAt(1, QorColors::photoVeil(QColor::fromRgba(0xDD060A12), 0.86));
    painter.fillRect(rect(), veil);
  };
  if (!photo.isNull()) p.drawImage(QPointF(0, 0), photo);
  paintVeil(p);
  if (!card_ || photo.isNull() || !card_->isVisible()) return;
  if (blurredCover_.isNull()) {
    const QSize size = photo.size();
    blurredCover_ = photo
                        .scaled(std::max(1, size.width() / kBlurStep), std::max(1, size.height() / kBlurStep),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blurredCover_.setDevicePixelRatio(photo.devicePixelRatio());
  }
  // The glass card frosts the photo behind it.
  QPainterPath glass;
  glass.addRoundedRect(QRectF(QRect(card_->mapTo(this, QPoint(0, 0)), card_->size())), GlassCard::kRadius,
                       GlassCard::kRadius);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipPath(glass);
  p.drawImage(QPointF(0, 0), blurredCover_);
  paintVeil(p);
}

QImage authRoadPhoto(const QString& asset) {
  initAuthPhotos();
  return QImage(QStringLiteral(":/") + asset);
}

QImage authRoadCover(const QString& asset, QSize pixelSize, qreal pixelRatio) {
  if (pixelSize.isEmpty()) return {};
  const QImage photo = authRoadPhoto(asset);
  if (photo.isNull()) return {};
  const QImage scaled = photo.scaled(pixelSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QImage cover = scaled.copy((scaled.width() - pixelSize.width()) / 2, (scaled.height() - pixelSize.height()) / 2,
                             pixelSize.width(), pixelSize.height());
  cover.setDevicePixelRatio(pixelRatio);
  return cover;
}

}  // namespace qor
