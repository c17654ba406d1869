/*
 * Shows one race alert as a tinted card with its icon, text, time and detail, and beneath them
 * either a button for the suggested call or a line with the call and its latest answer. A click is
 * only passed to the host's callback; the card switches form when the controller, on a change,
 * reports a call sent for this alert. showCallState compares that state with what is on screen and
 * rebuilds the lower part only when it differs. The entry motion and the cross-fade each run
 * through a graphics effect that is there only while its animation runs.
 */
#include "app/features/ds_live/views/live_alert_card.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_motion.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

constexpr char16_t kCall = 0xef49;   // campaign
constexpr char16_t kClock = 0xe8b5;  // schedule
constexpr char16_t kCheckCircle = 0xe86c;
constexpr double kRadius = 10;

QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QFont spaced(QFont font, qreal spacing) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

// The line comes back without a parent; the layout it is put in takes it over.
QorTextLine* textLine(const QString& text, const QorTextStyle& style) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  return line;
}

// Reduces the answers to one comparable string of rk and answer pairs. Their order counts, and a
// change in the name alone does not show in it.
QString answersKey(const QList<RaceCallAck>& answers) {
  QStringList parts;
  for (const RaceCallAck& a : answers) parts << a.rk + u':' + raceCallAnswerKey(a.answer);
  return parts.join(u',');
}

}  // namespace

char16_t liveAlertSymbol(LiveAlertKind kind) {
  switch (kind) {
    case LiveAlertKind::attack:
      return 0xea0b;  // bolt
    case LiveAlertKind::gapOpening:
      return 0xf1ce;  // open_in_full
    case LiveAlertKind::dropped:
      return 0xe5db;  // arrow_downward
    case LiveAlertKind::wPrime:
      return 0xe19c;  // battery_alert
    case LiveAlertKind::landmark:
      return 0xe153;  // flag
    case LiveAlertKind::stale:
      return 0xf0ac;  // signal_cellular_connected_no_internet_0_bar
    case LiveAlertKind::merged:
      return 0xeaeb;  // join_full
  }
  // Reached only by a value outside the named kinds; it gets the landmark's flag.
  return 0xe153;
}

// ---- CalledLine ------------------------------------------------------------

CalledLine::CalledLine(const QString& text, const QList<RaceCallAck>& answers, QWidget* parent) : QWidget(parent) {
  // The icon, the text and the colour come from the last answer alone: a roger followed by another
  // rider's different answer turns the line to the error colour.
  char16_t icon = kClock;
  if (answers.isEmpty()) {
    status_ = QStringLiteral("waiting");
    color_ = QorColors::warning();
  } else {
    const RaceCallAck& latest = answers.last();
    icon = kCheckCircle;
    status_ = raceCallAnswerLabel(latest.answer) + u' ' + latest.name;
    color_ = latest.answer == RaceCallAnswer::roger ? QorColors::success() : QorColors::error();
  }
  called_ = textLine(QStringLiteral("Called ") + text, QorType::captionStyle(QorColors::textPrimary(), 700));
  // The call's text gives way first; the answer always shows.
  called_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QorTextLine* status = textLine(status_, QorType::captionStyle(color_, 800));
  status->setObjectName(QStringLiteral("called-status"));
  using namespace ui;
  Row{gap(6), new QorIconGlyph(kCall, 16, QorColors::textSecondary()), grow(called_, 1),
      new QorIconGlyph(icon, 15, color_), status}
      .into(this);
}

QString CalledLine::calledText() const {
  return called_->text();
}

// ---- LiveSuggestButton -----------------------------------------------------

LiveSuggestButton::LiveSuggestButton(const QString& label, const QColor& tone, QWidget* parent)
    : QAbstractButton(parent), tone_(tone) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // With the Maximum policy the button never grows past its hint but may shrink, down to the 44 px
  // set below, where paintEvent shortens the label.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setMinimumSize(44, 36);
  setFont(spaced(QorType::captionStyle(std::nullopt, 800).font, 0.4));
}

QSize LiveSuggestButton::sizeHint() const {
  const QFontMetricsF fm(font());
  // Left margin, icon, space, text and right margin: a text 80 px wide gives 12 + 16 + 6 + 80 + 14
  // = 128. paintEvent leaves 128 − 34 − 12 = 82 px for it, so at this width the label is not cut
  // short.
  return QSize(int(std::ceil(12 + 16 + 6 + fm.horizontalAdvance(text()) + 14)), 36);
}

void LiveSuggestButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QorButtonStyle look = QorStyles::button(QorButtonKind::outlined);
  look.border = withOpacity(tone_, 0.7);
  look.foreground = QorColors::textPrimary();
  look.minimumSize = QSize(44, 36);
  QStyleOptionButton option;
  // initFrom reads the state of a plain widget, which knows nothing of being pressed, so the
  // pressed state is added by hand.
  option.initFrom(this);
  if (isDown()) option.state |= QStyle::State_Sunken;
  if (underMouse()) option.state |= QStyle::State_MouseOver;
  look.paintBox(p, QRectF(rect()), option.state);
  const QColor fg = isEnabled() ? look.foreground : look.disabledForeground;
  drawMaterialIcon(p, QRectF(12, (height() - 16) / 2.0, 16, 16), kCall, 16, fg);
  // The text starts after margin, icon and space, 12 + 16 + 6 = 34. At the minimum width of 44 the
  // rest would be −2, hence the floor at 0.
  const QRectF textBox(34, 0, std::max(0, width() - 34 - 12), height());
  p.setFont(font());
  p.setPen(fg);
  p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textBox.width()));
}

// ---- LiveAlertCard ---------------------------------------------------------

LiveAlertCard::LiveAlertCard(LiveAlert alert, LiveRaceController& controller, LiveAlertCardOptions options,
                             QWidget* parent)
    : QWidget(parent),
      alert_(std::move(alert)),
      controller_(&controller),
      options_(std::move(options)),
      tone_(LiveStyle::severity(alert_.severity)),
      entry_(std::make_unique<LiveEntryAnimation>(this, [this] { onEntryFrame(); })),
      fade_(this, [this] {
        // showCallState clears fadeEffect_ when it replaces the form, so a fade still running for
        // the old form ends up here and must not touch the new one.
        if (!fadeEffect_) return;
        fadeEffect_->setOpacity(fade_.isRunning() ? fade_.progress() : 1.0);
        if (!fade_.isRunning() && callForm_) {
          callForm_->setGraphicsEffect(nullptr);  // deletes it
          fadeEffect_ = nullptr;
        }
      }) {
  setObjectName(QStringLiteral("ds-live-alert-") + alert_.id);
  setAccessibleName(alert_.text);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

  auto* text = new QorElidedText(alert_.text, QorType::bodyStyle(QorColors::textPrimary(), 700), 2);
  // Ignoring the text's own width lets a long alert wrap or shorten instead of widening the card.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QorTextLine* time = textLine(timeText(alert_.at), LiveStyle::number(12, QorColors::textMuted(), std::nullopt, 500));
  time->setTabular(true);
  time->setObjectName(QStringLiteral("alert-time"));

  QWidget* detail = nullptr;
  if (alert_.detail) {
    auto* label = new QLabel(*alert_.detail);
    // The detail is shown letter for letter; without this QLabel could take text that looks like
    // markup for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QorType::captionStyle(QorColors::textSecondary(), 500).applyTo(label);
    detail = label;
  }
  // Stays for the card's whole life and holds one form at a time, so swapping forms leaves the
  // outer layout alone. Its left margin of 24 is the icon's 18 plus the gap of 6, which lines the
  // form up with the alert text.
  callHost_ = new QWidget;
  auto* callColumn = new QVBoxLayout(callHost_);
  callColumn->setContentsMargins(24, 6, 0, 0);
  callColumn->setSpacing(0);

  using namespace ui;
  const int pad = options_.compact ? 10 : 12;
  // The extra 4 px of padding make room for the stripe that paintEvent draws down the left edge.
  Column{padding(pad + 4, pad, pad, pad), gap(4),
         Row{gap(6), align(new QorIconGlyph(liveAlertSymbol(alert_.kind), 18, tone_), Qt::AlignTop), grow(text, 1),
             align(time, Qt::AlignTop)},
         when(detail != nullptr, Row{Space{24}, grow(detail, 1)}), callHost_}
      .into(this);

  // The first form appears without a cross-fade, since the card has an entry motion of its own.
  showCallState(false);
  connect(&controller, &Notifier::changed, this, [this] { onController(); });
}

// Defined here, where LiveEntryAnimation is a complete type, as the unique_ptr needs to delete it.
LiveAlertCard::~LiveAlertCard() = default;

QString LiveAlertCard::timeText(const QDateTime& at) {
  return at.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

// Goes from the alert's id to the id of the call sent for it, and from there to the call itself.
// No controller, no entry or no such call all give nothing.
std::optional<RaceCallEvent> LiveAlertCard::calledCall() const {
  if (!controller_) return std::nullopt;
  const auto it = controller_->sentSuggestions().constFind(alert_.id);
  if (it == controller_->sentSuggestions().constEnd()) return std::nullopt;
  // A call that has left the feed counts as not called: the button returns.
  return controller_->callById(*it);
}

// The sending state is no part of what showCallState compares, so the button is switched here;
// otherwise a send that changes nothing else would leave it as it was. This comes first because
// showCallState may replace the button.
void LiveAlertCard::onController() {
  if (suggest_ && controller_) suggest_->setEnabled(!controller_->sending());
  showCallState(true);
}

// Builds a row without a parent, which showCallState then puts into callHost_. It also points
// suggest_ at the new button, so it must run after the old pointer has been cleared.
QWidget* LiveAlertCard::suggestRow() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("suggest"));
  suggest_ = new LiveSuggestButton(alert_.suggestion ? alert_.suggestion->label() : QString(), tone_);
  suggest_->setObjectName(QStringLiteral("ds-live-suggest-") + alert_.id);
  // One call at a time: the button waits while a call is on its way.
  suggest_->setEnabled(!controller_ || !controller_->sending());
  connect(suggest_, &QAbstractButton::clicked, this, [this] {
    if (options_.onSuggest) options_.onSuggest(alert_);
  });
  QorTextLine* hint = textLine(options_.enterHint ? QStringLiteral("Suggested · Enter") : QStringLiteral("Suggested"),
                               QorType::captionStyle(QorColors::textMuted()));
  using namespace ui;
  Row{gap(6), suggest_, hint, Stretch{}}.into(row);
  return row;
}

void LiveAlertCard::showCallState(bool fade) {
  const std::optional<RaceCallEvent> call = calledCall();
  const std::optional<QString> callId = call ? std::optional<QString>(call->id) : std::nullopt;
  const QList<RaceCallAck> answers =
      call && controller_ ? controller_->calls().state().answersFor(call->id) : QList<RaceCallAck>();
  // The controller reports each of its changes, most of which may not concern this alert.
  // callStateShown_ lets the first pass through, when no call and no answers would already equal
  // the initial values.
  if (callStateShown_ && callId == shownCallId_ && answersKey(answers) == answersKey(shownAnswers_)) return;
  // Only going from no call to a call, or back, changes the form. Another call id or a new answer
  // rebuilds the called line without a fade.
  const bool formChanges = !callStateShown_ || callId.has_value() != shownCallId_.has_value();
  callStateShown_ = true;
  shownCallId_ = callId;
  shownAnswers_ = answers;

  suggest_ = nullptr;  // goes with the form it sits in
  QWidget* next = nullptr;
  if (call) {
    next = new CalledLine(call->text, answers);
    next->setObjectName(call->id);
  } else if (alert_.suggestion) {
    next = suggestRow();
  }
  // The old form disappears at once but is deleted later from the event loop: if the controller
  // changes during a click, this runs inside a signal of the very button the form contains.
  if (callForm_) {
    callForm_->hide();
    callForm_->deleteLater();
  }
  callForm_ = next;
  // The effect belongs to the old form and goes with it, so the pointer is dropped before the new
  // form can get one.
  fadeEffect_ = nullptr;
  // Without a call or a suggestion the host is hidden, so its top margin takes no room in the
  // card.
  callHost_->setVisible(next != nullptr);
  if (!next) return;
  callHost_->layout()->addWidget(next);
  // The two forms cross over in 250 ms; a new answer only changes the line.
  if (fade && formChanges && qorAnimate(this)) {
    fadeEffect_ = new LiveOverpaint(0, next);
    // Starts invisible, so the form does not flash at full strength before the fade's first frame.
    fadeEffect_->setOpacity(0);
    next->setGraphicsEffect(fadeEffect_);
    fade_.start(qorMotion(this, kCrossFade), CubicBezier::standard());
  }
}

void LiveAlertCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The entry runs for the first show only; a card hidden and shown again does not play it a
  // second time.
  if (entry_->hasStarted()) return;
  entry_->sync(options_.fresh);
  // Applies the starting values straight away, before the card is painted for the first time.
  onEntryFrame();
}

double LiveAlertCard::entryValue() const {
  return entry_->hasStarted() ? entry_->value() : 0.0;
}

double LiveAlertCard::shownOpacity() const {
  return liveEntryProgress(entryValue());
}

double LiveAlertCard::shownShift() const {
  // Slides the card in from 24 px to its place: at a progress of 0.25 it is still 18 px off.
  return (1 - liveEntryProgress(entryValue())) * 24;
}

double LiveAlertCard::shownGlow() const {
  return alert_.severity == LiveSeverity::critical ? liveCriticalGlow(entryValue()) : 0.0;
}

// Called by the entry animation for its frames and once from showEvent. The effect is made on the
// first moving frame and removed on the first one at rest, so a card that never moves gets none.
void LiveAlertCard::onEntryFrame() {
  const bool moving = entry_->isRunning();
  if (moving && !effect_) {
    effect_ = new LiveOverpaint(24, this);
    effect_->setUnder([this](QPainter& p, const QRectF& box) {
      const double g = shownGlow();
      if (g <= 0) return;
      // Strength and blur of the glow rise and fall together: at a glow of 0.5 the error colour
      // has 0.225 opacity and the blur is 8.
      paintBoxShadow(p, box, kRadius, withOpacity(QorColors::error(), 0.45 * g), QPointF(0, 0), 16 * g);
    });
    setGraphicsEffect(effect_);
  }
  if (effect_) {
    effect_->setOpacity(shownOpacity());
    effect_->setShiftX(shownShift());
    effect_->update();
  }
  if (!moving && effect_) {
    // At rest the card paints straight, with nothing in between.
    setGraphicsEffect(nullptr);
    // Taking the effect off the widget deletes it, so the pointer must be cleared as well, or the
    // next frame would use a deleted object.
    effect_ = nullptr;
  }
  update();
}

void LiveAlertCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel puts the middle of the 1 px border on the middle of the outermost pixels, so
  // the line is neither blurred nor cut off by the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, kRadius, kRadius);
  p.fillPath(shape, withOpacity(tone_, 0.08));
  p.save();
  // The clip makes the stripe follow the card's rounded corners. It has to be lifted before the
  // border is drawn, since half the border's width lies outside the shape.
  p.setClipPath(shape);
  p.fillRect(QRectF(0, 0, 4, height()), tone_);
  p.restore();
  p.setPen(QPen(withOpacity(tone_, 0.45), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

}  // namespace qor
