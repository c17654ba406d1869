/*
 * Builds the full-screen celebration card once, in the constructor, and then drives it from a
 * single clock. The first showEvent() calls start(), which fires the moment's spec and either runs
 * the clock or finishes it at once. Each tick reaches onClock(), which moves the card through its
 * effect and repaints; paintEvent() draws the scrim and the card's shadow from the same clock
 * value. Every way of closing ends in dismiss() or runTask(), which share closed_, so at most one
 * of the two actions runs.
 */
#include "app/core/feedback/qor_big_moment.h"

#include "app/core/feedback/big_moment_parts.h"
#include "app/core/feedback/hero_header_ground.h"
#include "app/core/feedback/moment_frame_effect.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr int kMargin = QorSpace::s16;
constexpr int kVisiblePeople = 6;

// A clock value passed through the interval a..b (clamped to 0..1) and a curve.
double through(double c, double a, double b, const CubicBezier& curve) {
  return curve(std::clamp((c - a) / (b - a), 0.0, 1.0));
}

QLabel* plainLabel(const QString& text, const QorTextStyle& style, const QString& key, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  // Titles and subtitles are shown letter for letter; with Qt's automatic format, text that looks
  // like markup would be rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setText(text);
  style.applyTo(label);
  return label;
}

// The card's box: the card background blended over the surface, its border
// and rounded corners. Its shadow is the scrim's to paint (it falls outside).
class CardBox : public QWidget {
 public:
  explicit CardBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("big-moment-card"));
    setMaximumWidth(QorBigMoment::kMaxWidth);
  }
  // As wide as it may be; the centring layout gives it less on a narrow screen.
  QSize sizeHint() const override { return {QorBigMoment::kMaxWidth, QWidget::sizeHint().height()}; }
  // Shared by the card, which paints the box and cuts its corners, and by
  // QorBigMoment::paintEvent(), which paints the shadow, so both use one radius. The background is
  // mixed by hand into an opaque colour: a channel of 1.0 at alpha 0.25 over 0.2 gives 0.25 + 0.15
  // = 0.40. The scrim therefore does not show through the card.
  static CardDecoration decoration() {
    QColor bg = QorColors::surface();
    const QColor over = QorColors::cardBg();
    const double a = over.alphaF();
    bg.setRgbF(over.redF() * a + bg.redF() * (1 - a), over.greenF() * a + bg.greenF() * (1 - a),
               over.blueF() * a + bg.blueF() * (1 - a), 1.0);
    CardDecoration deco = qorCardDecoration(false, bg);
    deco.shadowColor = qorTimesOpacity(QorColors::scrim(), 0.4);
    deco.shadowOffset = {0, 12};
    deco.shadowBlurRadius = 32;
    return deco;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration deco = decoration();
    deco.shadowColor = Qt::transparent;
    paintCard(p, QRectF(rect()), deco);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // The content is cut to the card's rounded shape (the header art reaches its corners).
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), CardBox::decoration().radius, CardBox::decoration().radius);
    // The mask also clips the child widgets and the mouse area, so a click on a cut corner goes to
    // what lies under the card. It depends on the size and is made again on each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
};

// The strip that stands in for header art: the primary colour running into the accent.
class HeaderStrip : public QWidget {
 public:
  explicit HeaderStrip(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QorColors::primary());
    g.setColorAt(1, QorColors::accent());
    p.fillRect(rect(), g);
  }
};

// The header art with the eyebrow and the close button laid over it. On art
// that names its colours there (heroHeaderGround) they take the text colours
// that read on them, whichever palette is active: a hero is dark or light
// of its own.
class HeaderStack : public QWidget {
 public:
  // The eyebrow may be null, the close button may not. Neither is put in the layout or given a
  // parent here: buildHeader() parents them, and resizeEvent() places them over the art.
  HeaderStack(QWidget* art, QLabel* eyebrow, QorIconButton* close, QWidget* parent)
      : QWidget(parent), art_(art), eyebrow_(eyebrow), close_(close) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (art) {
      layout->addWidget(art);
      art->installEventFilter(this);
    } else {
      layout->addWidget(new HeaderStrip(this));
      // The overlaid eyebrow and button add no height to the layout, so without art this spacing
      // makes room for them: 4 px of strip plus 44 px gives a header 48 px high.
      layout->addSpacing(44);
    }
    if (eyebrow_) eyebrow_->raise();
    close_->raise();
    recolour();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const QSize c = close_->sizeHint();
    close_->setGeometry(width() - QorSpace::s4 - c.width(), QorSpace::s4, c.width(), c.height());
    if (eyebrow_) {
      // The eyebrow ends where the close button begins, so the two do not overlap; in a very
      // narrow header its width stops at 0 instead of going negative.
      const int w = std::max(0, close_->x() - QorSpace::s24);
      eyebrow_->setGeometry(QorSpace::s24, QorSpace::s16, w, eyebrow_->sizeHint().height());
    }
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The art can change its ground after it was built, so the text colours are worked out again
    // then. The event is only observed and still reaches the art.
    if (watched == art_ && isHeroHeaderGroundChange(event)) recolour();
    return QWidget::eventFilter(watched, event);
  }

 private:
  void recolour() {
    // An empty ground means the art names no colours, and the palette's own text colours stay in
    // use.
    const QList<QColor> ground = heroHeaderGround(art_);
    QColor eyebrow = qorTimesOpacity(QorColors::textPrimary(), 0.85);
    QColor close = QorColors::textSecondary();
    if (!ground.isEmpty()) {
      const QorTextOnGradient ink = qorTextOnGradient(ground);
      eyebrow = ink.primary;
      close = ink.secondary;
    }
    if (eyebrow_) QorType::captionStyle(eyebrow, 800, 1.2).applyTo(eyebrow_);
    close_->setColor(close);
  }

  QWidget* art_;
  QLabel* eyebrow_;
  QorIconButton* close_;
};

// A part that fades and lifts in over an interval of the card's clock.
QWidget* rise(QWidget* child, double begin, double end) {
  return new QorMomentRise(child, begin, end);
}

}  // namespace

QString QorBigMoment::announcement(const QorBigMomentRequest& request) {
  if (request.subtitle && !request.subtitle->isEmpty()) return request.title + QStringLiteral(". ") + *request.subtitle;
  return request.title;
}

QorBigMoment::QorBigMoment(QorBigMomentRequest request, std::function<void()> onDismiss, std::function<void()> onTask,
                           QWidget* parent)
    : QorMomentClock(nullptr, parent),
      request_(std::move(request)),
      onDismiss_(std::move(onDismiss)),
      onTask_(std::move(onTask)),
      clock_(new QorMomentController(kDuration, this)) {
  using namespace ui;
  setObjectName(QStringLiteral("big-moment-scrim"));
  setProperty("onceKey", request_.onceKey);
  setFocusPolicy(Qt::StrongFocus);
  // Taken before this widget asks for the focus, so it names the widget to return to. It is a
  // QPointer, so it turns null if that widget is deleted meanwhile.
  focusBefore_ = QApplication::focusWidget();
  connect(clock_, &QorMomentController::ticked, this, [this] { onClock(); });

  card_ = new CardBox(this);
  card_->setAccessibleName(announcement(request_));
  auto* layout = new QVBoxLayout(card_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildHeader());
  layout->addSpacing(QorSpace::s8);
  layout->addWidget(buildBody());

  // The two stretches centre the card vertically while there is room. When the card is taller than
  // the screen they shrink and the area scrolls.
  scroll_ = qobject_cast<QScrollArea*>(
      Scroll{padding(kMargin), Stretch{}, align(card_, Qt::AlignHCenter), Stretch{}}.widget(this));
  scroll_->setObjectName(QStringLiteral("big-moment-scroll"));
  scroll_->setFocusPolicy(Qt::NoFocus);
  // The card's shadow is painted by this widget and not by the card, so it has to be painted again
  // at the card's new place whenever the content scrolls.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  auto* own = new QVBoxLayout(this);
  own->setContentsMargins(0, 0, 0, 0);
  own->addWidget(scroll_);
}

QorBigMoment::~QorBigMoment() {
  // Needed besides hideEvent(): when the widget is deleted while visible, the base destructor
  // hides it after this class's part is gone, and this class's hideEvent() is no longer called.
  giveFocusBack();
}

QWidget* QorBigMoment::buildHeader() {
  // The art is made without a parent; adding it to HeaderStack's layout gives it one.
  QWidget* art = request_.hero ? request_.hero(nullptr) : nullptr;
  QLabel* eyebrow = nullptr;
  if (request_.eyebrow && !request_.eyebrow->isEmpty()) {
    eyebrow = new QLabel;
    eyebrow->setObjectName(QStringLiteral("big-moment-eyebrow"));
    eyebrow->setTextFormat(Qt::PlainText);
    eyebrow->setText(request_.eyebrow->toUpper());
  }
  auto* close =
      new QorIconButton(materialicon::close, QorSize::iconMd, QorColors::textSecondary(), QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("big-moment-close"));
  connect(close, &QAbstractButton::clicked, this, [this] { dismiss(); });
  auto* header = new HeaderStack(art, eyebrow, close, card_);
  // HeaderStack only keeps pointers to these two, so they get their parent here; without one they
  // would be separate windows that nobody deletes. Raising them afterwards keeps them above the
  // art.
  if (eyebrow) eyebrow->setParent(header);
  close->setParent(header);
  if (eyebrow) eyebrow->raise();
  close->raise();
  return header;
}

// Collects the parts from top to bottom and leaves out those the request does not fill, together
// with the space above them. The rise intervals start one after the other, title 0.60, subtitle
// 0.64, stamp 0.66, people from 0.68 and buttons 0.78, so a new part needs an interval that fits
// this order and ends by 1.
QWidget* QorBigMoment::buildBody() {
  using namespace ui;
  auto* body = new QWidget(card_);
  std::vector<Item> items;
  items.push_back(rise(plainLabel(request_.title, QorType::headingStyle(QorColors::textPrimary(), 800),
                                  QStringLiteral("big-moment-title"), body),
                       0.60, 0.76));
  if (request_.subtitle && !request_.subtitle->isEmpty()) {
    items.push_back(Space{QorSpace::s4});
    items.push_back(rise(plainLabel(*request_.subtitle, QorType::bodyStyle(QorColors::textSecondary()),
                                    QStringLiteral("big-moment-subtitle"), body),
                         0.64, 0.80));
  }
  if (request_.stamp && !request_.stamp->isEmpty()) {
    items.push_back(Space{QorSpace::s8});
    items.push_back(align(rise(new QorMomentStamp(*request_.stamp, body), 0.66, 0.82), Qt::AlignHCenter));
  }
  if (!request_.people.isEmpty()) {
    auto* people = new QWidget(body);
    people->setObjectName(QStringLiteral("big-moment-people"));
    std::vector<Item> row{Stretch{}};
    const int shown = std::min<int>(kVisiblePeople, request_.people.size());
    for (int i = 0; i < shown; ++i) {
      // Each avatar starts 0.025 after the one before; the sixth runs from 0.805 to 0.945. A ninth
      // would end at 1.02, past the end of the clock, which limits how far kVisiblePeople can grow
      // with these steps.
      row.push_back(rise(new QorMomentAvatar(request_.people.at(i), people), 0.68 + 0.025 * i, 0.82 + 0.025 * i));
    }
    if (request_.people.size() > kVisiblePeople) {
      auto* more = new QLabel(people);
      more->setObjectName(QStringLiteral("big-moment-more"));
      more->setTextFormat(Qt::PlainText);
      // Eight people give six avatars and "+ 2 more"; exactly six give no label.
      more->setText(QStringLiteral("+ %1 more").arg(request_.people.size() - kVisiblePeople));
      more->setFixedHeight(QorMomentAvatar::kSize);
      QorType::captionStyle(QorColors::textSecondary()).applyTo(more);
      row.push_back(rise(more, 0.80, 0.94));
    }
    row.push_back(Stretch{});
    Row{gap(QorSpace::s4), row}.into(people);
    items.push_back(Space{QorSpace::s16});
    items.push_back(people);
  }

  auto* buttons = new QWidget(body);
  buttons->setObjectName(QStringLiteral("big-moment-buttons"));
  std::vector<Item> row{Stretch{}};
  // A label without an action, or an action without a label, gives no task button, and "Later"
  // stands alone.
  if (request_.taskLabel && !request_.taskLabel->isEmpty() && onTask_) {
    auto* task = new QPushButton(*request_.taskLabel, buttons);
    task->setObjectName(QStringLiteral("big-moment-task"));
    qorSetButtonKind(task, QorButtonKind::filled);
    task->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(task, &QPushButton::clicked, this, [this] { runTask(); });
    row.push_back(task);
  }
  auto* later = new QPushButton(QStringLiteral("Later"), buttons);
  later->setObjectName(QStringLiteral("big-moment-later"));
  qorSetButtonKind(later, QorButtonKind::text);
  later->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(later, &QPushButton::clicked, this, [this] { dismiss(); });
  row.push_back(later);
  row.push_back(Stretch{});
  Row{gap(QorSpace::s8), row}.into(buttons);
  items.push_back(Space{QorSpace::s24});
  items.push_back(rise(buttons, 0.78, 0.94));
  items.push_back(Space{QorSpace::s24});

  Column{padding(QorSpace::s24, 0, QorSpace::s24, 0), items}.into(body);
  return body;
}

void QorBigMoment::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget can be shown again after being hidden; started_ keeps the spec from firing and the
  // entrance from playing a second time.
  if (!started_) start();
}

void QorBigMoment::start() {
  started_ = true;
  QorMoments::fire(this, request_.spec, announcement(request_));
  if (qorAnimate(this)) {
    // The effect and the controller are in place before the clock starts, so the first tick
    // already finds the effect to move and the parts already have the clock they follow.
    cardEffect_ = new MomentFrameEffect(card_);
    card_->setGraphicsEffect(cardEffect_);
    setController(clock_);
    clock_->start();
  } else {
    clock_->finish();  // complete: nothing is handed down, every part stands still
  }
  // The keyboard focus comes once the card is on screen.
  QMetaObject::invokeMethod(
      this,
      [guard = QPointer<QorBigMoment>(this)] {
        // By the time this queued call runs, the moment may have been hidden, closed or deleted,
        // and must not pull the focus to itself then.
        if (guard && guard->isVisible() && !guard->closed_) guard->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

void QorBigMoment::onClock() {
  const double c = clock_->value();
  if (cardEffect_) {
    const double opacity = through(c, 0.02, 0.18, CubicBezier::emphasizedDecelerate());
    const double rise = 1.0 - through(c, 0.02, 0.24, CubicBezier::emphasizedDecelerate());
    // The fade ends at 0.18 and the lift at 0.24, so both are complete here. Removing the effect
    // deletes it, which is why the pointer is cleared and later ticks skip this block.
    if (c >= 0.24) {
      card_->setGraphicsEffect(nullptr);  // in place: nothing between the card and the screen
      cardEffect_ = nullptr;
    } else {
      // The card starts 32 px below its place and ends at 0; the scale stays at 1.
      cardEffect_->setFrame({opacity, 1.0, rise * 32.0});
    }
  }
  update();
}

void QorBigMoment::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double c = clock_->value();
  const double scrim = through(c, 0.0, 0.12, CubicBezier::standard());
  p.fillRect(rect(), qorTimesOpacity(QorColors::scrim(), 0.62 * scrim));
  // These two intervals and the 32 px must match onClock(), or the shadow would come apart from
  // the card during the entrance.
  const double opacity = through(c, 0.02, 0.18, CubicBezier::emphasizedDecelerate());
  const double rise = 1.0 - through(c, 0.02, 0.24, CubicBezier::emphasizedDecelerate());
  if (opacity <= 0) return;
  const CardDecoration deco = CardBox::decoration();
  // mapTo() gives the card's place in the layout, which the effect does not change, so the lift is
  // added by hand.
  const QRectF box = QRectF(QRect(card_->mapTo(this, QPoint(0, 0)), card_->size())).translated(0, rise * 32.0);
  p.setOpacity(opacity);
  paintBoxShadow(p, box, deco.radius, deco.shadowColor, deco.shadowOffset, deco.shadowBlurRadius);
}

void QorBigMoment::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Buttons handle their own presses; what arrives here is a press on the scrim or on a part of the
// card that passed it up. Accepting it keeps it from the page underneath.
void QorBigMoment::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void QorBigMoment::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A release counts only after a left press that also arrived here, so a drag begun on a button
  // does not close the moment. The exchange clears the flag for the next press.
  if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false)) return;
  // Dragging out of the widget before letting go cancels the tap.
  if (rect().contains(event->position().toPoint())) dismiss();
}

double QorBigMoment::clockValue() const {
  return clock_->value();
}

// Has to come before the first show: with started_ already set, showEvent() does not call start(),
// so nothing fires and no focus is taken.
void QorBigMoment::skipEntrance() {
  started_ = true;
  clock_->finish();
}

void QorBigMoment::dismiss() {
  if (closed_) return;
  // Set before the action runs, so a further dismiss() or runTask() made from inside it returns at
  // once.
  closed_ = true;
  if (onDismiss_) onDismiss_();
}

void QorBigMoment::runTask() {
  if (closed_) return;
  closed_ = true;
  if (onTask_) onTask_();
}

void QorBigMoment::hideEvent(QHideEvent* event) {
  giveFocusBack();
  QWidget::hideEvent(event);
}

void QorBigMoment::giveFocusBack() {
  QWidget* focus = QApplication::focusWidget();
  // The focus moves back only if it is still on this widget or inside it; if something else has
  // taken it since, it stays there. The earlier widget must also still exist and be visible.
  const bool held = focus && (focus == this || isAncestorOf(focus));
  if (held && focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qor
