/*
 * Holds the animated widgets of the mail views: a light that sweeps over a value, a number that
 * counts up, a card that folds into a note, and a send button whose plane flies off. The sweep,
 * the fold and the button work out their look from the progress of an animation whenever they are
 * asked, and the frame callback just requests a repaint or a new layout. Without a running
 * animation they fall back to a rest state, so they look right under reduced motion too. The
 * button also runs a coroutine, which leads from the press through the send and the flight to the
 * done action.
 */
#include "app/features/mail/views/mail_motion.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/views/mail_components.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

// --- MailChangeSweep

class MailChangeSweep::Band : public QWidget {
 public:
  explicit Band(MailChangeSweep* owner) : QWidget(owner), owner_(owner) {
    // The band covers the whole child, so clicks have to pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double t = owner_->sweep();
    if (t >= 1.0 || !owner_->sweeps()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), owner_->radius_, owner_->radius_);
    p.setClipPath(clip);
    const double w = width();
    const double bandW = 0.45 * w;
    // Moves the band from just outside the left edge to just outside the right one. At a width of
    // 200 the band is 90 wide: it starts at -90, lies centred at 55 when t is 0.5, and ends at
    // 200.
    const double left = -bandW + (w + bandW) * t;
    QLinearGradient g(left, 0, left + bandW, 0);
    QColor c = QorColors::warning();
    c.setAlphaF(0);
    g.setColorAt(0, c);
    c.setAlphaF(0.38);
    g.setColorAt(0.5, c);
    c.setAlphaF(0);
    g.setColorAt(1, c);
    p.fillRect(QRectF(left, 0, bandW, height()), g);
  }

 private:
  MailChangeSweep* owner_;
};

// A negative index counts as 0, so the delay cannot be negative. The layout takes the child in,
// while the band stays out of it and is placed over the child by eventFilter().
MailChangeSweep::MailChangeSweep(QWidget* child, int index, int radius, QWidget* parent)
    : QWidget(parent), child_(child), index_(std::max(0, index)), radius_(radius) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(child_);
  band_ = new Band(this);
  installEventFilter(this);
}

double MailChangeSweep::sweep() const {
  if (!controller_) return 1.0;
  // Still for the delay and 250 ms more, then across over the last 400 ms.
  const double total = double((delay() + 650ms).count());
  const double start = double((delay() + 250ms).count()) / total;
  const double linear = controller_->linearProgress();
  if (linear <= start) return 0.0;
  // The controller runs linearly; the band's own stretch is eased.
  return CubicBezier::standard()((linear - start) / (1.0 - start));
}

void MailChangeSweep::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  // Set before the motion check, so the one chance is used up by the first showing: hiding and
  // showing again does not replay the sweep, nor does turning motion on later.
  started_ = true;
  if (!qorAnimate(this)) return;
  // The controller stays after its run, so sweeps() remains true and Band relies on the progress
  // reaching 1 to stop drawing.
  controller_ = std::make_unique<Animation>(this, [this] { band_->update(); });
  controller_->start(delay() + 650ms, CubicBezier::linear());
}

// Nothing is painted here, because the light has to lie over the child and a parent paints beneath
// it.
void MailChangeSweep::paintEvent(QPaintEvent*) {}

// The widget watches itself. The event is passed on and not consumed, so the layout still sizes
// the child; raising the band keeps it on top.
bool MailChangeSweep::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::Resize) {
    band_->setGeometry(rect());
    band_->raise();
  }
  return QWidget::eventFilter(watched, event);
}

// --- MailCountUpText

QString MailCountUpText::formatAt(double v, const QString& rest) {
  // Rounds to the nearest whole number, then fixes the plural for 1 alone. With the rest "
  // seasons", 0.4 gives "0 seasons", 0.6 gives "1 season" and 3 gives "3 seasons".
  const qint64 n = std::llround(v);
  QString tail = rest;
  if (n == 1) {
    const qsizetype at = tail.indexOf(QStringLiteral(" seasons"));
    if (at >= 0) tail.replace(at, 8, QStringLiteral(" season"));
  }
  return QString::number(n) + tail;
}

MailCountUpText::MailCountUpText(QString text, QorTextStyle style, bool animate, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  // The whole text has to match with its digits in front, so "3 seasons" counts and "Tue 5 Jan"
  // does not. A dot does not match a line break, so text of several lines is not counted either.
  static const QRegularExpression leadingNumber(QRegularExpression::anchoredPattern(QStringLiteral("(\\d+)(.*)")));
  const QRegularExpressionMatch m = leadingNumber.match(text_);
  bool ok = false;
  // A number too large for an int leaves ok false, and the text is then shown as it stands.
  const int value = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
  if (animate && m.hasMatch() && ok) {
    counts_ = true;
    QorCountUp::Options o;
    o.style = style;
    o.from = 0;
    const QString rest = m.captured(2);
    // The rest is captured by value because the format is called on after this constructor has
    // returned.
    o.format = [rest](double v) { return formatAt(v, rest); };
    o.textKey = QStringLiteral("mail-count-up-text");
    view_ = new QorCountUp(value, o);
  } else {
    // A value that is not a count wraps in a narrow tile rather than lose its
    // end ("Tue 5 Jan, 02:00" must not read "Tue 5 Jan, 02:…").
    view_ = qorFlowLabel(text_, style, QStringLiteral("mail-count-up-text"));
  }
  l->addWidget(view_);
}

QString MailCountUpText::shownText() const {
  // view_ is one of two kinds of widget; the cast tells a running count from a fixed label.
  if (auto* c = qobject_cast<QorCountUp*>(view_)) return c->text();
  return text_;
}

QSize MailCountUpText::sizeHint() const {
  return view_->sizeHint();
}

// --- MailFoldAway

// Holds one of the two views at its full height and clips it to the part
// that shows, fading with it.
class MailFoldAway::Holder : public QWidget {
 public:
  Holder(QWidget* child, QWidget* parent, std::function<void()> grew)
      : QWidget(parent), child_(child), grew_(std::move(grew)) {
    child->setParent(this);
  }
  int childHeight(int width) const {
    return child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
  }
  // The child gets its full height at every step and the holder cuts off the lower part, so the
  // content is not squeezed while it opens. With a full height of 120 and v at 0.255 the holder is
  // 31 px high, rounded up from 30.6.
  void setShown(double v, int width) {
    setVisible(v > 0);
    const int full = childHeight(width);
    setGeometry(0, 0, width, v >= 1 ? full : int(std::ceil(full * std::max(0.0, v))));
    child_->setGeometry(0, 0, width, full);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // At either end the effect is taken off, which also deletes it, so a view at rest is painted
    // without the detour through an effect.
    if (v >= 1 || v <= 0) {
      if (fade) setGraphicsEffect(nullptr);
      return;
    }
    if (!fade) {
      fade = new FadeEffect(this);
      setGraphicsEffect(fade);
    }
    fade->setOpacity(v);
  }
  QWidget* child() const { return child_; }

 protected:
  // The child is placed by hand, so no layout hears that its content grew
  // or shrank (a fold in the card opening): its request comes here.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest && grew_) grew_();
    return QWidget::event(event);
  }

 private:
  QWidget* child_;
  std::function<void()> grew_;
};

// Each view becomes the child of its holder. The switch is not started here, so the first state
// shows at once without motion.
MailFoldAway::MailFoldAway(bool folded, QWidget* card, QWidget* note, QWidget* parent)
    : QWidget(parent), card_(card), note_(note), folded_(folded), switch_(this, [this] { onFrame(); }) {
  card->setProperty("mailFoldKey", QStringLiteral("card"));
  note->setProperty("mailFoldKey", QStringLiteral("folded"));
  cardHolder_ = new Holder(card, this, [this] { onFrame(); });
  noteHolder_ = new Holder(note, this, [this] { onFrame(); });
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  place();
}

void MailFoldAway::setFolded(bool folded) {
  // A repeated call with the same value must not start the switch again.
  if (folded == folded_) return;
  // The flag flips before the start, as the frames read it to tell which view opens and which
  // closes.
  folded_ = folded;
  switch_.start(qorMotion(this, kSwitch), CubicBezier::linear());
}

bool MailFoldAway::folded() const {
  return folded_;
}

double MailFoldAway::cardShown() const {
  // Without a run p is 1, the end of the switch, so the card is fully open or fully closed
  // according to folded_. Right after folding p is 0 and the card is still at 1.
  const double p = switch_.isRunning() ? switch_.linearProgress() : 1.0;
  // The incoming view opens, the outgoing one closes, each on its curve.
  return folded_ ? 1 - CubicBezier::emphasizedAccelerate()(p) : CubicBezier::emphasizedDecelerate()(p);
}

double MailFoldAway::noteShown() const {
  const double p = switch_.isRunning() ? switch_.linearProgress() : 1.0;
  return folded_ ? CubicBezier::emphasizedDecelerate()(p) : 1 - CubicBezier::emphasizedAccelerate()(p);
}

int MailFoldAway::heightForWidth(int width) const {
  const auto part = [width](const Holder* h, double v) {
    // Rounds up just as Holder::setShown() does, so the widget is as tall as the taller holder. A
    // 200 px card at 0.4 takes 80 and a 40 px note at 0.9 takes 36, which gives 80.
    return v <= 0 ? 0 : v >= 1 ? h->childHeight(width) : int(std::ceil(h->childHeight(width) * v));
  };
  return std::max(part(cardHolder_, cardShown()), part(noteHolder_, noteShown()));
}

QSize MailFoldAway::sizeHint() const {
  const int w =
      std::max(cardShown() > 0 ? card_->sizeHint().width() : 0, noteShown() > 0 ? note_->sizeHint().width() : 0);
  // Before the first layout the width may still be 0; the hinted width then stands in, so that
  // wrapped text is not measured at no width.
  return {w, heightForWidth(width() > 0 ? width() : w)};
}

QSize MailFoldAway::minimumSizeHint() const {
  // The width may shrink to nothing but the height may not, as the content would be cut off.
  return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void MailFoldAway::onFrame() {
  place();
  // The holders are placed by hand, so the parent layout has to be told on each frame that the
  // wanted height has changed.
  updateGeometry();
}

void MailFoldAway::place() {
  cardHolder_->setShown(cardShown(), width());
  noteHolder_->setShown(noteShown(), width());
  // The incoming view lies over the outgoing one.
  (folded_ ? noteHolder_ : cardHolder_)->raise();
}

void MailFoldAway::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width can wrap the text differently, so both holders work out their heights again.
  place();
}

// --- MailSendButton

namespace {

constexpr int kPlane = 18;
constexpr int kPlaneGap = 8;
constexpr int kFadeEdge = 24;

}  // namespace

// The button itself: the style draws its box; the paper plane and the
// label are drawn here, so the plane can fly off over the label while the
// label fades. A label too long for the button fades out at its end.
class MailSendButton::Face : public QPushButton {
 public:
  Face(MailSendButton* owner, const QString& label)
      : QPushButton(qorButtonLabel(label)), owner_(owner), label_(label) {}

  QSize sizeHint() const override {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QFontMetrics fm(font());
    // Measures the plane, the gap and the label exactly as paintEvent() lays them out; the style
    // then adds its box around them.
    const QSize content(kPlane + kPlaneGap + fm.horizontalAdvance(label_), std::max(kPlane, fm.height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, content, this).expandedTo(minimumSize());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are cleared so that the style is left with just the box to draw.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QorButtonStyle look = QorStyles::button(QorButtonKind::filled);
    const QColor ink = look.labelColor(opt.state);
    const QRect inner = rect().adjusted(int(look.padding.width()), 0, -int(look.padding.width()), 0);
    const QFontMetrics fm(font());
    const int wanted = kPlane + kPlaneGap + fm.horizontalAdvance(label_);
    const bool fits = wanted <= inner.width();
    // Plane and label are centred together when they fit: in 200 px, a label of 80 needs 106 and
    // starts 47 px in. Otherwise they start at the left and the end of the label fades.
    const int left = fits ? inner.left() + (inner.width() - wanted) / 2 : inner.left();
    const Flight f = owner_->flight();

    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.setOpacity(f.iconOpacity);
    // The origin moves to the plane's centre before the turn, so the plane rotates about itself
    // and not about the button's corner.
    p.translate(QPointF(left + kPlane / 2.0, rect().center().y() + 0.5) + f.iconOffset);
    p.rotate(qRadiansToDegrees(f.iconTurn));
    drawMailIcon(p, QRectF(-kPlane / 2.0, -kPlane / 2.0, kPlane, kPlane), QStringLiteral("send"), kPlane, ink);
    p.restore();

    // QRect::right() is the last pixel inside, hence the + 1. With 100 px inside and the plane at
    // its left, 74 remain for the label.
    const QRect text(left + kPlane + kPlaneGap, inner.top(), std::max(0, inner.right() - left - kPlane - kPlaneGap + 1),
                     inner.height());
    p.save();
    p.setOpacity(f.labelOpacity);
    p.setFont(font());
    p.setClipRect(text);
    if (fits) {
      p.setPen(ink);
    } else {
      QLinearGradient fade(text.right() - kFadeEdge, 0, text.right(), 0);
      QColor clear = ink;
      clear.setAlphaF(0);
      fade.setColorAt(0, ink);
      fade.setColorAt(1, clear);
      p.setPen(QPen(QBrush(fade), 1));
    }
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label_);
    p.restore();
  }

 private:
  MailSendButton* owner_;
  QString label_;
};

MailSendButton::MailSendButton(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), flight_(this, [this] {
        face_->update();
        // flying_ is cleared before finish(), so a later frame cannot land the same flight again.
        if (flying_ && !flight_.isRunning()) {
          flying_ = false;
          finish();
        }
      }) {
  face_ = new Face(this, options_.label);
  face_->setObjectName(options_.key);
  qorSetButtonKind(face_, QorButtonKind::filled);
  face_->setMinimumSize(44, 44);
  face_->setCursor(Qt::PointingHandCursor);
  face_->setAccessibleName(options_.label);
  auto* pill = new QorResultPill(options_.sentLabel);
  auto* pillRow = new QWidget;
  auto* ph = new QHBoxLayout(pillRow);
  ph->setContentsMargins(0, 0, 0, 0);
  ph->addStretch(1);
  ph->addWidget(pill);
  ph->addStretch(1);
  morph_ = QorMicro::morph(false, face_, pillRow);
  morph_->setFillsWidth(true);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(morph_);
  connect(face_, &QPushButton::clicked, this, [this] {
    // QCoro starts the task at once and lets it run on when the Task object goes out of scope, so
    // nothing has to hold it.
    QCoro::Task<> t = press();
    Q_UNUSED(t);
  });
  refresh();
}

QPushButton* MailSendButton::button() const {
  return face_;
}

// Halfway the plane is 80 px to the right and 5 up, turned by -0.175 radians, at opacity 0.6 with
// the label at 0.5. At 1 the plane keeps an opacity of 0.2 while the label is gone.
MailSendButton::Flight MailSendButton::flightAt(double t) {
  Flight f;
  f.iconOffset = QPointF(160 * t, -10 * t);
  f.iconTurn = -0.35 * t;
  f.iconOpacity = 1 - 0.8 * t;
  f.labelOpacity = 1 - t;
  return f;
}

MailSendButton::Flight MailSendButton::flight() const {
  // Once sent the face stays flown while the pill takes its place.
  if (sent_) return flightAt(1);
  return flightAt(flying_ ? flight_.progress() : 0.0);
}

void MailSendButton::setSendEnabled(bool enabled) {
  options_.enabled = enabled;
  refresh();
}

void MailSendButton::refresh() {
  // Both conditions count, so setSendEnabled(true) during a send does not make the button
  // clickable before the send is over.
  face_->setEnabled(options_.enabled && !busy_);
}

QCoro::Task<> MailSendButton::press() {
  if (busy_ || flying_ || sent_ || !options_.send) co_return;
  busy_ = true;
  refresh();
  // The button can be deleted while the send is awaited, for instance when its sheet closes.
  QPointer<MailSendButton> self(this);
  bool ok = false;
  try {
    // The call lies inside the try as well, so an exception from creating the task counts as a
    // failed send just like one from awaiting it.
    QCoro::Task<bool> sending = options_.send();
    ok = co_await std::move(sending);
  } catch (...) {
    ok = false;
  }
  // Has to come before any member is used, since after the wait this may point to a deleted
  // button.
  if (!self) co_return;
  // Cleared for success and failure alike; after a failure this is what allows another try.
  busy_ = false;
  refresh();
  if (!ok) co_return;
  if (options_.moment) QorMoments::fire(this, *options_.moment, options_.sentLabel);
  // Without motion there is no last frame to call finish(), so it is called directly.
  if (!qorAnimate(this)) {
    finish();
    co_return;
  }
  // The flight's last frame lands it: sent, and the done action runs.
  flying_ = true;
  // flying_ is already set here, because the frame callback checks it to decide whether to land.
  flight_.start(kFlight, CubicBezier::emphasizedAccelerate());
}

void MailSendButton::finish() {
  if (sent_) return;
  // Set before the morph and the done action, so that done() finds isSent() true and flight()
  // keeps the face flown.
  sent_ = true;
  face_->update();
  morph_->setFlag(true);
  if (options_.done) options_.done();
}

}  // namespace qor
