/*
 * Small moving widgets for mail: a band of light over a changed tile, text whose leading number
 * counts up, a fading swap between a card and its folded note, and a send button with a flying
 * plane. Each reaches the same end state when motion is off. Only the send button has a strict
 * order: the press waits for the result of the send, a success starts the flight, and the landing
 * swaps the button for the pill.
 */
#include "app/features/mail/widgets/mail_motion.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/widgets/mail_components.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

// --- MailChangeSweep

class MailChangeSweep::Band : public QWidget {
 public:
  // The band lies over the whole child, so it lets mouse events through to what is beneath.
  explicit Band(MailChangeSweep* owner) : QWidget(owner), owner_(owner) {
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
    // Starts and ends fully outside the widget: at 200 px wide the band is 90 px, and its left
    // edge runs from -90 to 200.
    const double left = -bandW + (w + bandW) * t;
    QLinearGradient g(left, 0, left + bandW, 0);
    // The ends keep the warning colour at zero alpha, so the band fades out without shifting
    // towards another colour.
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

// The child goes into the layout, while the band is a free sibling created after it. The band
// therefore needs its geometry set by hand, which eventFilter() does.
MailChangeSweep::MailChangeSweep(QWidget* child, int index, int radius, QWidget* parent)
    : QWidget(parent), child_(child), index_(std::max(0, index)), radius_(radius) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(child_);
  band_ = new Band(this);
  installEventFilter(this);
}

double MailChangeSweep::sweep() const {
  // No controller means not shown yet or motion off; both count as finished, so the band paints
  // nothing.
  if (!controller_) return 1.0;
  // Still for the delay and 250 ms more, then across over the last 400 ms.
  const double total = double((delay() + 650ms).count());
  // Share of the run that stands still. Without a delay it is 250 / 650, and the rest is stretched
  // to 0..1: at 450 ms the value is (450 - 250) / 400 = 0.5 before easing.
  const double start = double((delay() + 250ms).count()) / total;
  const double linear = controller_->linearProgress();
  if (linear <= start) return 0.0;
  return controller_->easedAt((linear - start) / (1.0 - start));
}

void MailChangeSweep::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  // Set before the motion check, so hiding and showing the widget again does not start a sweep,
  // even if the first one was skipped.
  started_ = true;
  if (!qorAnimate(this)) return;
  controller_ = std::make_unique<Animation>(this, [this] { band_->update(); });
  controller_->start(delay() + 650ms, CubicBezier::linear());
}

void MailChangeSweep::paintEvent(QPaintEvent*) {}

// The widget filters its own events to follow its size. Raising the band keeps it above the child.
bool MailChangeSweep::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::Resize) {
    band_->setGeometry(rect());
    band_->raise();
  }
  return QWidget::eventFilter(watched, event);
}

// --- MailCountUpText

QString MailCountUpText::formatAt(double v, const QString& rest) {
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
  // Splits "3 seasons" into 3 and " seasons". Text with no leading digit does not match and is
  // shown as it is.
  static const QRegularExpression leadingNumber(QStringLiteral("^(\\d+)(.*)$"));
  const QRegularExpressionMatch m = leadingNumber.match(text_);
  bool ok = false;
  const int value = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
  // A number too large for an int leaves ok false and falls back to the plain line.
  if (animate && m.hasMatch() && ok) {
    counts_ = true;
    QorCountUp::Options o;
    o.style = style;
    o.from = 0;
    const QString rest = m.captured(2);
    o.format = [rest](double v) { return formatAt(v, rest); };
    o.textKey = QStringLiteral("mail-count-up-text");
    view_ = new QorCountUp(value, o);
  } else {
    auto* line = new QorTextLine(text_);
    line->setObjectName(QStringLiteral("mail-count-up-text"));
    line->setTextFont(style.font);
    line->setColor(style.color);
    view_ = line;
  }
  l->addWidget(view_);
}

// While counting this is the figure on screen at the moment, not the final text.
QString MailCountUpText::shownText() const {
  if (auto* c = qobject_cast<QorCountUp*>(view_)) return c->text();
  return text_;
}

QSize MailCountUpText::sizeHint() const {
  return view_->sizeHint();
}

// --- MailFoldAway

MailFoldAway::MailFoldAway(bool folded, QWidget* card, QWidget* note, QWidget* parent)
    : QWidget(parent), card_(card), note_(note), fade_(this, [this] { update(); }) {
  card->setProperty("mailFoldKey", QStringLiteral("card"));
  note->setProperty("mailFoldKey", QStringLiteral("folded"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(card);
  l->addWidget(note);
  folded_ = folded;
  card_->setVisible(!folded_);
  note_->setVisible(folded_);
}

// Both views stay in the layout, and the hidden one takes no space, so the widget takes on the
// size of the visible one. A call with the current state returns early and does not restart the
// fade.
void MailFoldAway::setFolded(bool folded) {
  if (folded == folded_) return;
  folded_ = folded;
  card_->setVisible(!folded_);
  note_->setVisible(folded_);
  // The incoming view fades in (at once with motion reduced).
  fade_.start(qorMotion(this, 250ms), CubicBezier::emphasizedDecelerate());
}

bool MailFoldAway::folded() const {
  return folded_;
}

// --- MailSendButton

namespace {

// Borrows the animation owned by the send button and draws from its progress, without a timer of
// its own.
class FlyingPlane : public QWidget {
 public:
  FlyingPlane(const Animation* flight, QWidget* parent) : QWidget(parent), flight_(flight) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Outside a flight the plane rests at its starting place and serves as the button's icon.
    const double t = flight_->isRunning() ? flight_->progress() : 0.0;
    QPainter p(this);
    p.setOpacity(1.0 - 0.8 * t);
    // The centre moves from 25 px to 185 px and rises by 10 px, while the plane tilts about 20
    // degrees and fades to 0.2.
    p.translate(16 + 9 + 160 * t, height() / 2.0 - 10 * t);
    p.rotate(-0.35 * t * 180.0 / M_PI);
    drawMailIcon(p, QRectF(-9, -9, 18, 18), QStringLiteral("send"), 18, palette().color(QPalette::ButtonText));
  }

 private:
  const Animation* flight_;
};

}  // namespace

MailSendButton::MailSendButton(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), flight_(this, [this] {
        if (button_) button_->update();
        // The plane is a child widget with its own painting, so the children are repainted on each
        // frame too.
        for (QWidget* w : button_->findChildren<QWidget*>()) w->update();
      }) {
  button_ = mailFilled(options_.label, options_.key);
  new FlyingPlane(&flight_, button_);
  auto* pill = new QorResultPill(options_.sentLabel);
  auto* pillHolder = new QWidget;
  auto* ph = new QHBoxLayout(pillHolder);
  ph->setContentsMargins(0, 0, 0, 0);
  ph->addStretch(1);
  ph->addWidget(pill);
  ph->addStretch(1);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(button_);
  l->addWidget(pillHolder);
  pillHolder->hide();
  pill_ = pillHolder;
  connect(button_, &QPushButton::clicked, this, [this] {
    // The coroutine starts running at once and goes on after its task handle is dropped, so the
    // handle need not be kept.
    QCoro::Task<> t = press();
    Q_UNUSED(t);
  });
  // The plane is drawn by its own layer so it can leave the label behind.
  button_->setText(QStringLiteral("      ") + mailMnemonicSafe(options_.label));
  for (QWidget* w : button_->findChildren<QWidget*>()) w->setGeometry(button_->rect());
  button_->installEventFilter(this);
  refresh();
}

void MailSendButton::setSendEnabled(bool enabled) {
  options_.enabled = enabled;
  refresh();
}

void MailSendButton::refresh() {
  // The caller's wish and the running send are kept apart: enabling the button during a send takes
  // effect once the send is over.
  button_->setEnabled(options_.enabled && !busy_);
  for (QWidget* w : button_->findChildren<QWidget*>()) w->setGeometry(button_->rect());
}

QCoro::Task<> MailSendButton::press() {
  // Ignores a press during a send, during the flight, before the landing and after success, so one
  // button sends successfully at most once.
  if (busy_ || flight_.isRunning() || landing_.isActive() || sent_ || !options_.send) co_return;
  busy_ = true;
  refresh();
  // The widget can be destroyed while the send is awaited; members are touched again only after
  // this pointer has been checked.
  QPointer<MailSendButton> self(this);
  bool ok = false;
  try {
    QCoro::Task<bool> sending = options_.send();
    ok = co_await std::move(sending);
  } catch (...) {
    ok = false;
  }
  if (!self) co_return;
  busy_ = false;
  refresh();
  if (!ok) co_return;
  if (options_.moment) QorMoments::fire(this, *options_.moment, options_.sentLabel);
  if (!qorAnimate(this)) {
    finish();
    co_return;
  }
  flight_.start(kFlight, CubicBezier::emphasizedAccelerate());
  QPointer<MailSendButton> later(this);
  // The timer lasts as long as the flight and makes the swap when the plane has landed.
  landing_ = clock().singleShot(kFlight, [later] {
    if (later) later->finish();
  });
}

// Reached from the timer or directly with motion off; the flag lets the swap and the done callback
// happen only once.
void MailSendButton::finish() {
  if (sent_) return;
  sent_ = true;
  button_->hide();
  pill_->show();
  if (options_.done) options_.done();
}

}  // namespace qor
