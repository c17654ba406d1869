/*
 * Shows an open race call as a large card and passes the rider's yes or no on. setCall() drives
 * it: it stores the call, fills the card and starts two animations, one for the height claimed in
 * the surrounding layout and one for the card's slide, fade and glow. Their frames end in
 * placeCard(), which derives the position afresh from the current progress. Answers leave through
 * sendAnswer(), from the card's buttons, and the card stays open until setCall() is given no call.
 */
#include "app/features/ds_live/views/rider_takeover.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kMegaphone = 0xef49;  // "campaign"
constexpr qreal kRadius = 14;
// How far the glow reaches beyond the card: spread and blur.
constexpr double kGlowReach = 2 + 24;
constexpr int kPadH = 16;
constexpr int kPadTop = 14;
constexpr int kPadBottom = 16;
constexpr int kHeaderH = 20;
constexpr int kDescriptionH = 18;

int headlineBox(bool compact) {
  return compact ? 44 : 72;
}
int buttonHeight(bool compact) {
  return compact ? 48 : 64;
}
// The painted part above the buttons: header, headline, the word's line.
int paintedHeight(bool compact) {
  // Adds up to 134 px, or 106 px when compact. The terms mirror the steps of y in
  // Card::paintEvent(); changing one without the other makes the painted text run into the buttons
  // or drift away from them.
  return kHeaderH + 8 + headlineBox(compact) + 4 + kDescriptionH + 12;
}

}  // namespace

// Shift is not among the refused modifiers, so a capital R or N answers too. Auto-repeat is
// refused so that a key held down gives one answer and not a stream of them.
std::optional<RaceCallAnswer> riderAnswerForKey(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return std::nullopt;
  if (event.modifiers() & (Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
  if (event.key() == Qt::Key_R) return RaceCallAnswer::roger;
  if (event.key() == Qt::Key_N) return RaceCallAnswer::negative;
  return std::nullopt;
}

// The pointers are taken by value because the coroutine outlives the caller's statement. The page
// may be closed during the await, so it is tested only afterwards, and the controller is not
// touched again after that point. An empty result means there is nothing to report.
QCoro::Task<> answerOpenCall(QPointer<LiveRaceController> controller, RaceCallAnswer answer, QPointer<QWidget> page) {
  if (!controller) co_return;
  const std::optional<QString> failure = co_await controller->answer(answer);
  if (failure && page) showSnackBar(page, *failure);
}

// Keeps what follows the last spaced dash: "Tove — ATTACK" has it at index 4, the dash string is 3
// long, and mid(7) gives "ATTACK". Text without such a dash is kept whole.
QString takeoverHeadline(const QString& callText) {
  static const QString dash = QStringLiteral(" — ");
  const qsizetype at = callText.lastIndexOf(dash);
  return at < 0 ? callText : callText.mid(at + dash.size());
}

// The card itself: painted header, headline and the word's line over the
// two answer buttons.
class Takeover::Card : public QWidget {
 public:
  Card(bool compact, Takeover* owner) : QWidget(owner), compact_(compact) {
    setObjectName(QStringLiteral("hud-takeover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadH, kPadTop, kPadH, kPadBottom);
    column->setSpacing(0);
    // Reserves the painted area as blank space, so the layout puts the buttons right below it.
    column->addSpacing(paintedHeight(compact));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    roger = qorButton(QStringLiteral("ROGER  ·  R"), QStringLiteral("hud-roger"), QorButtonKind::filled,
                      QorButtonTone::success, materialicon::check, 22);
    negative = qorButton(QStringLiteral("NO  ·  N"), QStringLiteral("hud-negative"), QorButtonKind::outlined,
                         QorButtonTone::danger, materialicon::close, 22);
    for (QPushButton* b : {roger, negative}) {
      b->setFont(QorType::headingStyle(std::nullopt, 800).font);
      b->setFixedHeight(buttonHeight(compact));
      b->setMinimumWidth(0);
      // With the text width ignored and equal stretch, both buttons get the same width however
      // long their labels are.
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      row->addWidget(b, 1);
    }
    column->addLayout(row);
    connect(roger, &QPushButton::clicked, owner, [owner] { owner->sendAnswer(RaceCallAnswer::roger); });
    connect(negative, &QPushButton::clicked, owner, [owner] { owner->sendAnswer(RaceCallAnswer::negative); });
  }

  // Hides QWidget::show() by name and only stores the texts; visibility is up to
  // Takeover::setCall(). A call without a known word gets an empty description line.
  void show(const RaceCallEvent& call) {
    headline_ = takeoverHeadline(call.text);
    footer_ = call.footer();
    const std::optional<RaceCallWord> word = raceCallWord(call.call);
    description_ = word ? word->hint : QString();
    // The headline is painted and not held by a label, so assistive tools learn of it through this
    // name.
    setAccessibleName(QStringLiteral("For you: ") + headline_);
    update();
  }

  // The regular card is 14 + 134 + 64 + 16 = 228 px high, the compact one 14 + 106 + 48 + 16 = 184
  // px.
  int fullHeight() const { return kPadTop + paintedHeight(compact_) + buttonHeight(compact_) + kPadBottom; }

  QPushButton* roger = nullptr;
  QPushButton* negative = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 px pen is centred on the outline, so an inset of 1 keeps the whole border inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor wash = QorColors::accent();
    wash.setAlphaF(0.16);
    p.setPen(QPen(QorColors::accent(), 2));
    p.setBrush(QorColors::laidOver(wash, QorColors::cardBg()));
    p.drawRoundedRect(box, kRadius, kRadius);

    const qreal left = kPadH, right = width() - kPadH;
    qreal y = kPadTop;
    // Header: megaphone, "FOR YOU", the call's footer at the right end.
    drawMaterialIcon(p, QRectF(left, y, kHeaderH, kHeaderH), kMegaphone, 18, QorColors::accent());
    const QorTextStyle label = LiveStyle::label(QorColors::accent());
    p.setFont(label.font);
    p.setPen(label.color);
    p.drawText(QRectF(left + kHeaderH + 6, y, right - left, kHeaderH), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("FOR YOU"));
    const QorTextStyle caption = QorType::captionStyle(QorColors::textSecondary(), 600);
    p.setFont(caption.font);
    p.setPen(caption.color);
    const qreal footerRoom = (right - left) * 0.6;
    p.drawText(QRectF(right - footerRoom, y, footerRoom, kHeaderH), Qt::AlignRight | Qt::AlignVCenter,
               QFontMetricsF(caption.font).elidedText(footer_, Qt::ElideRight, footerRoom));
    y += kHeaderH + 8;

    // Headline, scaled down until it fits its box (never up).
    const QorTextStyle big = LiveStyle::number(48, QorColors::textPrimary(), 1.0, 800);
    const QFontMetricsF fm(big.font);
    const qreal box_h = headlineBox(compact_);
    const qreal textW = std::max<qreal>(1, fm.horizontalAdvance(headline_));
    const qreal textH = std::max<qreal>(1, fm.height());
    // The tightest of three limits wins. With 320 px of room, a 640 px wide headline 60 px high in
    // the 72 px box gives min(1, 0.5, 1.2) = 0.5. The floors of 1 on the text size keep an empty
    // headline from dividing by zero.
    const qreal scale = std::min({1.0, (right - left) / textW, box_h / textH});
    p.save();
    // Moves the origin to the middle of the box first, so that scaling shrinks the headline around
    // its centre.
    p.translate((left + right) / 2, y + box_h / 2);
    p.scale(scale, scale);
    p.setFont(big.font);
    p.setPen(big.color);
    p.drawText(QRectF(-textW / 2 - 2, -textH / 2, textW + 4, textH), Qt::AlignCenter, headline_);
    p.restore();
    y += box_h + 4;

    p.setFont(caption.font);
    p.setPen(caption.color);
    p.drawText(QRectF(left, y, right - left, kDescriptionH), Qt::AlignCenter,
               QFontMetricsF(caption.font).elidedText(description_, Qt::ElideRight, right - left));
  }

 private:
  bool compact_;
  QString headline_, footer_, description_;
};

Takeover::Takeover(AnswerAction onAnswer, bool compact, QWidget* parent)
    : QWidget(parent),
      onAnswer_(std::move(onAnswer)),
      compact_(compact),
      card_(new Card(compact, this)),
      entry_(this, [this] { onEntryFrame(); }),
      resize_(this, [this] {
        updateGeometry();
        placeCard();
      }) {
  // The fixed vertical policy makes the layout follow sizeHint(), which is how the resize
  // animation moves the sections around it.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  card_->hide();
}

// The entrance takes the first 30 % of the entry: v = 0.15 is halfway along the curve's input, and
// from 0.3 on the value stays at the curve's end.
double Takeover::appearAt(double v) {
  return CubicBezier::emphasizedDecelerate()(std::clamp(v / 0.3, 0.0, 1.0));
}

// Two pulses fill the time after the entrance, each jumping to full and fading out linearly: v =
// 0.475 gives 0.5, about 0.65 starts the second pulse at 1, and 0.825 gives 0.5 again. The test
// for v >= 1 matters because x reaches 2 there and the formula would end on a full glow.
double Takeover::glowAt(double v) {
  if (v <= 0.3 || v >= 1) return 0;
  const double x = (v - 0.3) / 0.35;
  return 1 - (x - std::floor(x));
}

double Takeover::heightShare() const {
  const double t = resize_.progress();
  return heightFrom_ + (heightTo_ - heightFrom_) * std::clamp(t, 0.0, 1.0);
}

int Takeover::fullHeight() const {
  return card_->fullHeight();
}

QSize Takeover::sizeHint() const {
  return {320, int(std::lround(heightShare() * fullHeight()))};
}

// The same height as the hint, so a cramped layout cannot squeeze the buttons; the width may
// shrink freely.
QSize Takeover::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

// A call with the id already shown only refreshes the texts. A different id replays the entry, but
// the height moves only when going from no call to a call or back. Closing forgets the id, so the
// same call plays its entry again if it reopens.
void Takeover::setCall(const std::optional<RaceCallEvent>& call) {
  const bool had = call_.has_value();
  call_ = call;
  // Disabled at once on closing, as the card stays visible while it folds away.
  card_->roger->setEnabled(call.has_value());
  card_->negative->setEnabled(call.has_value());
  if (!call) {
    shownId_.reset();
  } else {
    card_->show(*call);
    if (shownId_ != call->id) {
      shownId_ = call->id;
      if (qorAnimate(this))
        entry_.start(kEntry, CubicBezier::linear());
      else
        entry_.finish();
    }
  }
  if (had != call.has_value()) {
    // Must be read before heightTo_ changes and the animation restarts. A call that closes at half
    // height then folds from 0.5 to 0 instead of jumping to full height first.
    heightFrom_ = heightShare();
    heightTo_ = call ? 1 : 0;
    resize_.start(qorMotion(this, kResize), CubicBezier::standard());
  }
  // While folding, the card stays up with its last texts; placeCard() hides it when the height
  // reaches 0.
  card_->setVisible(call.has_value() || heightShare() > 0);
  // Brings the effect in line with the new call_ without waiting for a frame; closing during the
  // entry drops the effect here.
  onEntryFrame();
  updateGeometry();
}

void Takeover::onEntryFrame() {
  const double v = entryValue();
  const bool moving = call_ && (appearAt(v) < 1 || glowAt(v) > 0);
  if (moving && !effect_) {
    // The glow reaches beyond the card into the view around it.
    effect_ = new LiveOverpaint(kGlowReach, this);
    effect_->setUnder([this](QPainter& p, const QRectF& box) {
      const double g = call_ ? glowAt(entryValue()) : 0;
      if (g <= 0) return;
      QColor glow = QorColors::accent();
      glow.setAlphaF(0.5 * g);
      // At full glow the spread of 2 and blur of 24 make up kGlowReach, so these numbers have to
      // change together.
      paintBoxShadow(p, box.adjusted(-2, -2, 2, 2), kRadius + 2, glow, QPointF(0, 0), 24 * g);
    });
    setGraphicsEffect(effect_);
  }
  if (effect_) {
    effect_->setOpacity(appearAt(v));
    effect_->update();
  }
  if (!moving && effect_) {
    // At rest the card paints straight, with nothing in between.
    setGraphicsEffect(nullptr);
    // setGraphicsEffect(nullptr) has deleted the effect, which the widget owned. Clearing the
    // pointer prevents a use after that and lets the next entry create a new one.
    effect_ = nullptr;
  }
  placeCard();
}

// Slides the card in from 24 px above, so an appear value of 0.5 puts it at -12. It keeps its full
// height even while the takeover is lower; the parent clips the rest, and the buttons are not
// squashed during the resize.
void Takeover::placeCard() {
  const double appear = appearAt(entryValue());
  const int slide = int(std::lround(-24 * (1 - appear)));
  card_->setGeometry(0, slide, width(), card_->fullHeight());
  if (!call_ && heightShare() <= 0) card_->hide();
}

// The card is in no layout, so a change of width has to be passed on by hand.
void Takeover::resizeEvent(QResizeEvent*) {
  placeCard();
}

void Takeover::sendAnswer(RaceCallAnswer answer) {
  // No hold while an answer is on its way: two taps send two answers.
  if (!call_) return;
  // Calling an empty std::function would throw, so a takeover without an action ignores the tap.
  if (onAnswer_) onAnswer_(answer);
}

}  // namespace qor
