/*
 * Shows a list of gallery items one at a time over the whole window and completes a coroutine when
 * the viewer closes. MediaLightbox::show puts a LightboxPage into a LightboxLayer and gives the
 * page a callback that dismisses the layer, so the page itself knows nothing of the overlay.
 * Paging by key or button runs through go(), showIndex() and place(): the first checks the range,
 * the second makes the page and sets visibility, the third does the geometry and runs again on
 * slide ticks and resizes. index_ is the page shown and leaving_ the one sliding out; both must be
 * set before place() reads them.
 */
#include "app/core/gallery/views/media_lightbox.h"

#include "app/core/gallery/team_gallery_links.h"
#include "app/core/gallery/views/gallery_picture.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kPrevIcon = 0xe5cb;    // chevron_left
constexpr char16_t kNextIcon = 0xe5cc;    // chevron_right
constexpr char16_t kCloseIcon = 0xe5cd;   // close
constexpr char16_t kFilmIcon = 0xe02c;    // movie
constexpr char16_t kBrokenIcon = 0xe3ad;  // broken_image
constexpr char16_t kLinkIcon = 0xe157;    // link

QColor white(double alpha) {
  QColor c(Qt::white);
  c.setAlphaF(float(alpha));
  return c;
}

QLabel* plainText(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  QLabel* label = qorPlainLabel(text, QorTextStyle{font, color}, key);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

// A white icon on a black circle at 45 %, in a 44 x 44 target.
class CircleIcon : public QWidget {
 public:
  explicit CircleIcon(char16_t icon) : icon_(icon) { setFixedSize(40, 40); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 115));
    p.drawEllipse(rect());
    drawMaterialIcon(p, rect(), icon_, 24, Qt::white);
  }

 private:
  char16_t icon_;
};

// The target comes back without a parent, so the caller has to give it one. The object name is set
// only for a key that isn't empty.
TapTarget* iconButton(char16_t icon, const QString& tooltip, const QString& key, std::function<void()> onTap) {
  auto* target = new TapTarget(new CircleIcon(icon), std::move(onTap), tooltip, {}, 20);
  if (!key.isEmpty()) target->setObjectName(key);
  return target;
}

// The caption's plain text on black at 55 % with 8 px corners.
class CaptionLabel : public QLabel {
 public:
  explicit CaptionLabel(QWidget* parent) : QLabel(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before QLabel::paintEvent opens its own: a widget can
      // have only one active painter at a time. The box goes first so that the text lands on top
      // of it.
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 140));
      p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    QLabel::paintEvent(event);
  }
};

// The layer: the whole window, a black backdrop at 92 % that fades with
// the overlay's motion, and no panel of its own to paint.
class LightboxLayer : public QorModal {
 public:
  explicit LightboxLayer(QWidget* window) : QorModal(window, options()) {
    setObjectName(QStringLiteral("media-lightbox"));
    // The filter lets eventFilter() below see the panel's paint events before the panel does.
    panel()->installEventFilter(this);
  }
  void presentPage(QWidget* content) { present(content); }

 protected:
  QRect restRect(QSize area) override { return QRect(QPoint(0, 0), area); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor scrim(0, 0, 0, 235);
    // The backdrop's own alpha is scaled by how far the layer is shown: half way in, 0.92 becomes
    // about 0.46. The clamp keeps a value outside 0 to 1 from reaching setAlphaF, which accepts
    // only that range.
    scrim.setAlphaF(float(scrim.alphaF() * std::clamp(shown(), 0.0, 1.0)));
    p.fillRect(rect(), scrim);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The panel would paint a menu box; the pages draw on the backdrop.
    if (watched == panel() && event->type() == QEvent::Paint) return true;
    return QorModal::eventFilter(watched, event);
  }

 private:
  // Static because it runs for the base class's constructor argument, before this object's own
  // part exists.
  static Options options() {
    Options o;
    o.kind = Kind::popover;  // a panel placed where restRect says, with no body to scroll
    o.barrierDismissible = true;
    return o;
  }
};

// "Video playback in-app not yet supported." with the link to copy.
QWidget* videoPlaceholder(const LightboxItem& item) {
  using namespace ui;
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("lightbox-video"));
  card->setMaximumWidth(380);
  // A plain child widget doesn't paint its palette's Window colour by itself; without this the
  // card would be see-through and its dark text would sit on the black backdrop.
  card->setAutoFillBackground(true);
  QPalette pal = card->palette();
  pal.setColor(QPalette::Window, QorColors::surface());
  card->setPalette(pal);
  auto* icon = new QLabel;
  if (const auto font = materialIconFont(40)) {
    icon->setText(QString(QChar(kFilmIcon)));
    QorTextStyle{*font, QorColors::textSecondary()}.applyTo(icon);
  }
  icon->setAlignment(Qt::AlignHCenter);
  const bool expires = item.linkLifetime.has_value();
  const QString hint =
      expires ? QStringLiteral("Tap below to copy the link; paste it into your browser. It expires within ") +
                    MediaLightbox::lifetimeText() + u'.'
              : QStringLiteral("Tap below to copy the URL; paste into your browser.");
  auto* copy = new QPushButton(QStringLiteral("Copy URL"));
  copy->setObjectName(QStringLiteral("lightbox-copy-url"));
  qorSetButtonKind(copy, QorButtonKind::filled);
  copy->setMinimumHeight(QorSize::tapTarget);
  if (const auto font = materialIconFont(18)) {
    // The link glyph before the words, drawn from the icon font.
    QPixmap glyph(18, 18);
    glyph.fill(Qt::transparent);
    QPainter gp(&glyph);
    drawMaterialIcon(gp, QRectF(0, 0, 18, 18), kLinkIcon, 18, QorColors::onPrimary());
    // Painting has to end before the pixmap is handed to the icon.
    gp.end();
    copy->setIcon(QIcon(glyph));
  }
  const QString url = item.url;
  // The card is the connection's context, so the handler goes when the card does; the guarded
  // pointer is checked once more before the snack bar is attached to it.
  QPointer<QWidget> self(card);
  QObject::connect(copy, &QPushButton::clicked, card, [self, url, expires] {
    QString said;
    clipboard().setText(url);
    // Setting the clipboard reports no failure, so the text is read back and compared. Only a
    // match leads to a success message, and a link with a lifetime gets the wording that names it.
    if (clipboard().text() != url) {
      said = QStringLiteral("Couldn't copy the link.");
    } else if (expires) {
      said = QStringLiteral("Link copied — it expires within ") + MediaLightbox::lifetimeText() + u'.';
    } else {
      said = QStringLiteral("URL copied");
    }
    if (self) showSnackBar(self, said);
  });
  Column{padding(20),
         gap(QorSpace::s12),
         icon,
         plainText(QStringLiteral("Video playback in-app not yet supported."), QorType::font(14, 600),
                   QorColors::textPrimary()),
         plainText(hint, QorType::font(12), QorColors::textMuted(), QStringLiteral("lightbox-video-hint")),
         align(copy, Qt::AlignHCenter)}
      .into(card);
  auto* box = new QWidget;
  Column{Stretch{}, align(card, Qt::AlignHCenter), Stretch{}}.into(box);
  return box;
}

// Stands in for the page of an item whose address is empty or refused by makePage(). The video
// flag changes only the icon and the first line; the stretches above and below centre the block
// vertically.
QWidget* unavailable(bool video) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("lightbox-unavailable"));
  auto* icon = new QLabel;
  if (const auto font = materialIconFont(56)) {
    icon->setText(QString(QChar(video ? kFilmIcon : kBrokenIcon)));
    QorTextStyle{*font, white(0.54)}.applyTo(icon);
  }
  icon->setAlignment(Qt::AlignHCenter);
  Column{Stretch{},
         gap(QorSpace::s8),
         icon,
         plainText(video ? QStringLiteral("This video can't be opened right now.")
                         : QStringLiteral("This picture can't be opened right now."),
                   QorType::font(14, 600), white(0.7)),
         plainText(QStringLiteral("The link couldn't be made. Close this and try again in a moment."),
                   QorType::font(12), white(0.54)),
         Stretch{}}
      .into(box);
  return box;
}

}  // namespace

QString MediaLightbox::lifetimeText() {
  return QStringLiteral("1 hour");
}

QCoro::Task<> MediaLightbox::show(QWidget* context, int initialIndex, QList<LightboxItem> items) {
  if (items.isEmpty() || !context || !context->window()) co_return;
  // Holds the start index to the list: with 3 items, 7 becomes 2 and -1 becomes 0. The empty list
  // has to be turned away first, as the upper bound would otherwise be -1.
  const int index = std::clamp(initialIndex, 0, int(items.size()) - 1);
  QPointer<LightboxLayer> layer = new LightboxLayer(context->window());
  // The page keeps this callback, so it holds the layer through a guarded pointer: a close that
  // comes after the layer is gone does nothing.
  auto* page = new LightboxPage(std::move(items), index, [layer] {
    if (layer) layer->dismiss(QorModal::DismissBy::closeButton);
  });
  layer->presentPage(page);
  // Focus goes to the page once it is presented, so that the arrow keys reach its keyPressEvent().
  page->setFocus(Qt::PopupFocusReason);
  QCoro::Task<std::optional<QVariant>> closed = layer->result();
  co_await std::move(closed);
}

// The slide's callback runs place(), which uses the buttons, labels and page table. slide_ is the
// last member, so these are initialised before it and outlive it. When the callback finds the
// animation stopped, it hides the page that was left and clears leaving_ before placing, so the
// final layout is the resting one. The closing showIndex() makes the first page without a slide,
// and it has to come last because it touches every control made above it.
LightboxPage::LightboxPage(QList<LightboxItem> items, int index, std::function<void()> close, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), index_(index), close_(std::move(close)), slide_(this, [this] {
        if (!slide_.isRunning() && leaving_ >= 0) {
          if (QWidget* old = pages_.value(leaving_)) old->hide();
          leaving_ = -1;
        }
        place();
      }) {
  setObjectName(QStringLiteral("lightbox-page"));
  setFocusPolicy(Qt::StrongFocus);
  QPointer<LightboxPage> self(this);
  prev_ = iconButton(kPrevIcon, QStringLiteral("Previous"), QStringLiteral("lightbox-prev"), [self] {
    if (self) self->go(-1);
  });
  next_ = iconButton(kNextIcon, QStringLiteral("Next"), QStringLiteral("lightbox-next"), [self] {
    if (self) self->go(1);
  });
  closeButton_ = iconButton(kCloseIcon, QStringLiteral("Close"), QStringLiteral("lightbox-close"), [self] {
    if (self && self->close_) self->close_();
  });
  for (QWidget* w : {prev_, next_, closeButton_}) w->setParent(this);
  counter_ = plainText({}, QorType::font(13, 600), white(0.7), QStringLiteral("lightbox-counter"));
  counter_->setParent(this);
  caption_ = new CaptionLabel(this);
  caption_->setObjectName(QStringLiteral("lightbox-caption"));
  // Captions are shown as typed; with the label's automatic format, text that looks like markup
  // would be rendered as rich text.
  caption_->setTextFormat(Qt::PlainText);
  caption_->setWordWrap(true);
  caption_->setAlignment(Qt::AlignHCenter);
  caption_->setContentsMargins(12, 8, 12, 8);
  QorTextStyle{QorType::font(14), Qt::white}.applyTo(caption_);
  showIndex(index_, false);
}

void LightboxPage::go(int step) {
  // Paging doesn't wrap round: on the last of 5 items a step of +1 gives 5, which is out of range,
  // and nothing changes.
  const int target = index_ + step;
  if (target < 0 || target >= count()) return;
  showIndex(target, true);
}

QWidget* LightboxPage::makePage(const LightboxItem& item) {
  const bool video = item.mediaType == u"video";
  QWidget* page;
  // This test comes before the video branch, so a refused address never gets a copy button either.
  if (item.url.isEmpty() || !isGalleryMediaUrl(item.url)) {
    page = unavailable(video);
  } else if (video) {
    page = videoPlaceholder(item);
  } else {
    GalleryPicture::Look look;
    look.fit = GalleryPicture::Fit::contain;
    const QWidget* w = window();
    // Twice the width leaves detail for zooming and dense screens, with 400 as the floor: a width
    // of 900 asks for 1800, one of 150 for 400.
    look.decodeWidth = std::max(400, int(std::lround(2.0 * (w ? w->width() : 1280))));
    look.brokenIconSize = 64;
    look.brokenColor = white(0.54);
    look.spinnerColor = white(0.7);
    look.zoomable = true;
    look.cacheKey = item.cacheKey.value_or(QString());
    page = new GalleryPicture(item.url, look);
    page->setObjectName(QStringLiteral("lightbox-picture"));
  }
  // Setting a parent leaves a widget hidden until it is shown; showIndex() does that right after
  // storing the page.
  page->setParent(this);
  return page;
}

// Makes `index` the current page. The caller must pass an index within the list, since items_ is
// read without a check here. The old index is saved before it is overwritten, because it tells
// which page slides out.
void LightboxPage::showIndex(int index, bool animated) {
  const int from = index_;
  index_ = index;
  // Pages are made as they are first shown and kept.
  if (!pages_.contains(index_)) pages_.insert(index_, makePage(items_[index_]));
  const std::chrono::milliseconds duration = animated ? qorMotion(this, std::chrono::milliseconds(220))
                                                      : std::chrono::milliseconds(0);
  // No page is leaving when the duration is zero or the index stays the same; the change then
  // happens at once.
  leaving_ = duration.count() > 0 && from != index_ ? from : -1;
  // Exactly the current page and the leaving one stay visible. If a new step interrupts a slide,
  // the page that was still on its way out matches neither key and is hidden here.
  for (auto it = pages_.constBegin(); it != pages_.constEnd(); ++it)
    it.value()->setVisible(it.key() == index_ || it.key() == leaving_);
  const bool several = count() > 1;
  prev_->setVisible(several && index_ > 0);
  next_->setVisible(several && index_ < count() - 1);
  counter_->setVisible(several);
  counter_->setText(QString::number(index_ + 1) + QStringLiteral(" / ") + QString::number(count()));
  const QString caption = items_[index_].caption.value_or(QString());
  caption_->setText(caption);
  caption_->setVisible(!caption.isEmpty());
  if (leaving_ >= 0) {
    slide_.start(duration, CubicBezier::easeOut());
  } else {
    // A jump without a slide also ends one still running, which would otherwise go on driving
    // place().
    slide_.stop();
  }
  place();
}

void LightboxPage::place() {
  const QRect r = rect();
  // While sliding, the page left and the page shown move together by the
  // eased share of the width, in the paging direction.
  const bool sliding = slide_.isRunning() && leaving_ >= 0;
  const double p = sliding ? std::clamp(slide_.progress(), 0.0, 1.0) : 1.0;
  // Paging on brings the new page in from the right, paging back from the left. For a width of
  // 1000 at p = 0.25, going from 0 to 1 puts the new page at x = 750 and the old one at -250;
  // going from 1 to 0 gives -750 and 250. At rest p is 1, so the current page fills the window
  // exactly.
  const int direction = sliding && leaving_ > index_ ? -1 : 1;
  if (QWidget* page = pages_.value(index_)) {
    page->setGeometry(r.translated(int(std::lround(direction * r.width() * (1.0 - p))), 0));
    // This puts the page above the controls as well, which is why they are raised again at the
    // end.
    page->raise();
  }
  if (sliding) {
    if (QWidget* old = pages_.value(leaving_)) old->setGeometry(r.translated(int(std::lround(-direction * r.width() * p)), 0));
  }
  const QSize b = prev_->sizeHint().expandedTo(QSize(44, 44));
  prev_->setGeometry(QRect(QPoint(16, (r.height() - b.height()) / 2), b));
  next_->setGeometry(QRect(QPoint(r.width() - 16 - b.width(), (r.height() - b.height()) / 2), b));
  closeButton_->setGeometry(QRect(QPoint(r.width() - 16 - b.width(), 8), b));
  const QSize c = counter_->sizeHint();
  counter_->setGeometry(QRect(QPoint((r.width() - c.width()) / 2, 14), c));
  // At most 720 px wide with 24 px free on each side: a 1000 px window gives 720, a 600 px one
  // 552. A short caption shrinks the box to its own width, and the size hint's height is the
  // fallback when no height for the width is known.
  const int capWidth = std::min(720, r.width() - 48);
  const int capHeight = caption_->heightForWidth(capWidth);
  const QSize ch(std::min(capWidth, caption_->sizeHint().width()), capHeight > 0 ? capHeight : caption_->sizeHint().height());
  caption_->setGeometry(QRect(QPoint((r.width() - ch.width()) / 2, r.height() - 24 - ch.height()), ch));
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (QWidget* w : {static_cast<QWidget*>(counter_), static_cast<QWidget*>(caption_), prev_, next_, closeButton_})
    w->raise();
}

void LightboxPage::resizeEvent(QResizeEvent*) {
  place();
}

void LightboxPage::keyPressEvent(QKeyEvent* event) {
  // Combinations such as Ctrl+Left are left to the base class. The keypad flag is let through
  // because arrow keys carry it on the number pad and on macOS.
  if (event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Left) {
    go(-1);
    event->accept();
  } else if (event->key() == Qt::Key_Right) {
    go(1);
    event->accept();
  } else {
    // Escape goes on to the layer, which closes unless something holds it.
    QWidget::keyPressEvent(event);
  }
}

void LightboxPage::mousePressEvent(QMouseEvent* event) {
  // What no page took: a tap on the backdrop.
  if (event->button() == Qt::LeftButton && close_) {
    event->accept();
    close_();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace qor
