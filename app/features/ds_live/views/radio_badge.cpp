/*
 * Shows a member's radio state as a symbol or speaking bars, and the age of the radio data as a
 * dot with words. Both widgets compare new input with what they hold and repaint on a difference.
 * In the badge, setState() stores the state and apply() swaps the bars in or out and renews
 * tooltip and accessible name, while paintEvent() looks the symbol up afresh. Colours are read
 * from the palette at paint time, so none are stored.
 */
#include "app/features/ds_live/views/radio_badge.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/ds_live/views/live_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qor {
namespace {

constexpr char16_t kHeadset = 0xe310;
constexpr char16_t kHeadsetMic = 0xe311;
constexpr char16_t kHeadsetOff = 0xe33a;
constexpr char16_t kLinkOff = 0xe16f;
constexpr char16_t kMicOff = 0xe02b;
constexpr char16_t kVoiceOver = 0xe91f;

struct Symbol {
  char16_t icon = 0;
  QColor color;
  bool outlined = false;
};

Symbol symbolOf(const std::optional<RadioMemberState>& state) {
  if (!state) {
    QColor muted = QorColors::textMuted();
    // The factor scales the alpha the palette colour already has: an opaque colour ends at 0.6,
    // one at 0.5 ends at 0.3.
    muted.setAlphaF(muted.alphaF() * 0.6f);
    return {kHeadset, muted, true};
  }
  switch (state->state) {
    case RadioState::notLinked:
      return {kLinkOff, QorColors::textMuted()};
    case RadioState::offRadio:
      return {kHeadsetOff, QorColors::textMuted(), true};
    case RadioState::onRadio:
      return state->oneToOne ? Symbol{kVoiceOver, QorColors::success()} : Symbol{kHeadsetMic, QorColors::success()};
    case RadioState::muted:
      return {kMicOff, QorColors::warning()};
    case RadioState::deafened:
      return {kHeadsetOff, QorColors::error()};
  }
  return {kHeadset, QorColors::textMuted()};
}

}  // namespace

RadioBadge::RadioBadge(std::optional<RadioMemberState> state, int size, QWidget* parent)
    : QWidget(parent), size_(size) {
  setFixedSize(size + 6, size + 6);
  // Set directly and not through setState(), whose equality check would return early for an
  // unknown state and leave the new badge without tooltip and accessible name.
  state_ = state;
  apply();
}

void RadioBadge::setState(std::optional<RadioMemberState> state) {
  if (state == state_) return;
  state_ = state;
  apply();
}

void RadioBadge::apply() {
  const std::optional<RadioMemberState>& state = state_;
  const bool speaks = state && state->onAir;
  if (speaks && !speaking_) {
    // The bars stand in for a symbol of `size`: the same square of size + 6.
    speaking_ = new Speaking(size_, this);
    speaking_->move(0, 0);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    speaking_->show();
  } else if (!speaks && speaking_) {
    // Deleting the child also takes it off this widget. The pointer must be cleared with it,
    // because paintEvent() and speaking() read it.
    delete speaking_;
    speaking_ = nullptr;
  }
  setPlainToolTip(this, text());
  setAccessibleName(text());
  update();
}

QString RadioBadge::textOf(const std::optional<RadioMemberState>& state) {
  if (!state) return QStringLiteral("Radio unknown");
  switch (state->state) {
    case RadioState::notLinked:
      return QStringLiteral("Discord not linked");
    case RadioState::offRadio:
      return QStringLiteral("Not on radio");
    case RadioState::onRadio:
      if (state->onAir) return QStringLiteral("Speaking");
      if (state->oneToOne) return QStringLiteral("In Radio 1:1");
      return QStringLiteral("On radio");
    case RadioState::muted:
      return QStringLiteral("Muted");
    case RadioState::deafened:
      return QStringLiteral("Deafened");
  }
  return QStringLiteral("Radio unknown");
}

void RadioBadge::paintEvent(QPaintEvent*) {
  // The bars are a child covering the badge, so a symbol painted here would show through between
  // them.
  if (speaking_) return;
  QPainter p(this);
  const Symbol s = symbolOf(state_);
  drawMaterialIcon(p, QRectF(rect()), s.icon, size_, s.color, s.outlined);
}

RadioFreshness::RadioFreshness(const LiveRadioState& radio, const QDateTime& now, QWidget* parent) : QWidget(parent) {
  set(radio, now);
}

void RadioFreshness::set(const LiveRadioState& radio, const QDateTime& now) {
  // The words depend on `now`, so they are formed first and then compared. Repeated calls within
  // the same minute text cost no layout or repaint.
  QString text = radio.freshness(now);
  if (text == text_ && radio.live == live_) return;
  text_ = std::move(text);
  live_ = radio.live;
  setAccessibleName(text_);
  // The width hint follows the text, so the surrounding layout has to ask for it again.
  updateGeometry();
  update();
}

QColor RadioFreshness::color() const {
  return live_ ? QorColors::success() : QorColors::textMuted();
}

QSize RadioFreshness::sizeHint() const {
  const QorTextStyle label = LiveStyle::label();
  const QFontMetricsF fm(label.font);
  // 7 px of dot and 6 px of gap make the 13 px at which paintEvent() starts the text; change them
  // together. Rounding up keeps the last glyph from being cut.
  return QSize(int(std::ceil(7 + 6 + fm.horizontalAdvance(text_))), int(std::ceil(std::max(fm.height(), 7.0))));
}

void RadioFreshness::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = color();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Centres the dot vertically: at a height of 16 its top is at 4.5.
  p.drawEllipse(QRectF(0, (height() - 7) / 2.0, 7, 7));
  const QorTextStyle label = LiveStyle::label(c);
  p.setFont(label.font);
  p.setPen(c);
  p.drawText(QRectF(13, 0, width() - 13, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace qor
