/*
 * Builds the two live views of a rider, a compact row and a full tile, plus the strip that shows
 * the last call to that rider and its answer. Both widgets create their children once in the
 * constructor and leave the changing texts, colours and visibility to apply(), which runs at the
 * end of construction, after setState() and on each change signal of the controller. apply() joins
 * two sources: the stored rider state, replaced through setState(), and the controller, asked for
 * selection, radio, group label and last call. Free functions turn that state into shared texts
 * and figures, so row and tile word them alike. A tap by mouse or key ends in the callback given
 * at construction.
 */
#include "app/features/ds_live/views/live_rider_row.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "app/features/ds_live/views/rider_takeover.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

// The first three mark an answer in LastCall: waiting, roger, or a different answer. kFlag stands
// before the landmark line of the tile.
constexpr char16_t kClock = 0xe8b5;  // schedule
constexpr char16_t kCheck = 0xe5ca;
constexpr char16_t kCross = 0xe5cd;  // close
constexpr char16_t kFlag = 0xe153;

// Scales the alpha the colour already has instead of replacing it: a colour at alpha 0.5 with
// opacity 0.6 ends at 0.3. The clamp keeps the result in the range setAlphaF accepts.
QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QorTextLine* textLine(const QString& text, const QorTextStyle& style) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  return line;
}

// A name or a caption that gives way in a row split by ratio.
QorTextLine* yielding(QorTextLine* line) {
  // Ignored drops the text's own width hint, so a long name can't widen the row; the line gets the
  // share its layout hands out.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

// Rounds to the nearest whole number without clamping: 0.634 gives "63", and 1.04 would give
// "104". The percent sign is left to the caller, as row and tile space it differently.
QString wholePercent(double fraction) {
  return QString::number(std::lround(fraction * 100));
}

// Identifies the rider in object names: the slot number when there is one, otherwise rk.
QString keyOf(const LiveRosterRider& rider) {
  return rider.slot ? QString::number(*rider.slot) : rider.rk;
}

QString roleLabel(const LiveRosterRider& rider) {
  return rider.role ? raceRoleLabel(*rider.role) : QString();
}

// Missing optional fields become empty strings, so the person always has plain values to hand on.
PersonRef personOf(const LiveRosterRider& rider) {
  PersonRef person;
  person.riderId = rider.riderId.value_or(QString());
  person.name = rider.name;
  person.avatarUrl = rider.avatar.value_or(QString());
  person.roleLabel = roleLabel(rider);
  return person;
}

// Comparing as optionals means that an unset selection matches no rider, not even one whose rk is
// empty. Without a controller nothing is selected.
bool isSelected(const LiveRaceController* controller, const LiveRiderState& state) {
  return controller && controller->selectedRk() == std::optional<QString>(state.rider.rk);
}

// Selection wins over the group colour. The constructors pass false as a first value only; apply()
// sets the real ring before they return.
QColor ringOf(bool selected, const LiveRiderState& state) {
  return selected ? QorColors::accent() : LiveStyle::group(state.groupId);
}

// The dash covers four cases: no controller, no group id, a group the snapshot doesn't hold, and a
// group with an empty label. The tile's apply() compares against this same dash, so the two must
// stay equal.
QString groupLabelOf(const LiveRaceController* controller, const LiveRiderState& state) {
  if (!controller || !state.groupId) return QStringLiteral("—");
  const std::optional<LiveGroup> group = controller->snapshot().group(*state.groupId);
  return group && !group->label.isEmpty() ? group->label : QStringLiteral("—");
}

std::optional<RadioMemberState> radioOf(LiveRaceController* controller, const LiveRiderState& state) {
  if (!controller) return std::nullopt;
  return controller->radio().presence().value().of(state.rider.rk);
}

std::optional<LiveCallReach> lastCallOf(const LiveRaceController* controller, const LiveRiderState& state) {
  return controller ? controller->lastCallFor(state.rider.rk) : std::nullopt;
}

QColor wkgColor(const LiveRiderState& state) {
  return state.attackSince ? QorColors::primary() : QorColors::textPrimary();
}

// A maximum below 1 counts as unknown. The tile divides by hrMax only after this check, which also
// keeps a zero out of that division.
bool knownMaxHr(const LiveRosterRider& rider) {
  return rider.hrMax && *rider.hrMax >= 1;
}

// Widens an optional int for LiveNumber and keeps "no value" apart from zero.
std::optional<double> valueOf(const std::optional<int>& v) {
  return v ? std::optional<double>(*v) : std::nullopt;
}

// A figure above its caption, in a column of the row.
QWidget* figureBlock(LiveNumber* number, const QString& caption, Qt::Alignment alignment) {
  auto* block = new QWidget;
  number->setAlignment(alignment | Qt::AlignVCenter);
  QorTextLine* under = textLine(caption, QorType::captionStyle(QorColors::textSecondary()));
  under->setAlignment(alignment | Qt::AlignVCenter);
  using namespace ui;
  Column{gap(1), Stretch{}, number, under, Stretch{}}.into(block);
  // Without a width hint of its own, the block follows the grow factors of the row, so changing
  // digits don't shift the columns. A caller can still fix the width, as the bpm block does.
  block->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return block;
}

}  // namespace

// ---- Texts -----------------------------------------------------------------

QString livePreRaceLine(const LiveRiderState& state) {
  // Collects the known items and joins them, so a missing one leaves no stray separator; with
  // nothing known the result is empty and the tile hides the line. A full one reads "Cat B · vELO
  // 1543 · Form +12".
  const LiveRosterRider& r = state.rider;
  QStringList items;
  if (r.zpCategory && !r.zpCategory->trimmed().isEmpty()) items << QStringLiteral("Cat ") + r.zpCategory->trimmed();
  if (r.velo && std::isfinite(*r.velo)) items << QStringLiteral("vELO ") + QString::number(std::llround(*r.velo));
  // Form needs both loads, and the finite check keeps NaN and infinity away from llround, whose
  // result would then be unspecified.
  if (r.ctl && r.atl && std::isfinite(*r.ctl - *r.atl)) {
    const double form = *r.ctl - *r.atl;
    // The sign follows the form itself: −0.4 reads "−0", not "+0".
    const QString sign = form < 0 ? QStringLiteral("\u2212") : QStringLiteral("+");
    // The number is rounded from the absolute value because the sign is already written: 60
    // against 72.5 is −12.5 and reads "Form −13".
    items << QStringLiteral("Form ") + sign + QString::number(std::llround(std::abs(form)));
  }
  return items.join(QStringLiteral(" · "));
}

std::optional<double> liveShownWkg(const LiveRiderState& state) {
  // A reported W/kg comes first, even when it is zero. Otherwise it is worked out from power and
  // weight: 280 W at 70 kg gives 4.0. The weight must be above zero, or there is no value.
  if (!state.sample) return std::nullopt;
  if (state.sample->wkg) return state.sample->wkg;
  if (state.sample->w && state.rider.weightKg && *state.rider.weightKg > 0)
    return double(*state.sample->w) / *state.rider.weightKg;
  return std::nullopt;
}

QString liveAnswerLabel(const std::optional<RaceCallAnswer>& answer) {
  // No answer yet is a state of its own with its own word, not an empty text.
  return answer ? raceCallAnswerLabel(*answer) : QStringLiteral("waiting");
}

QColor liveAnswerColor(const std::optional<RaceCallAnswer>& answer) {
  // Warning while waiting, success for roger and error for whatever else was answered, so a new
  // kind of answer would show as an error until it gets a case here.
  if (!answer) return QorColors::warning();
  return *answer == RaceCallAnswer::roger ? QorColors::success() : QorColors::error();
}

QString liveTilePlace(std::optional<int> place, std::optional<int> fieldSize) {
  // Without a place the text is empty even if the field size is known, and the tile hides the line
  // on that. Place 3 of 40 reads "P3/40"; without a field size it is "P3".
  if (!place) return {};
  QString text = QStringLiteral("P") + QString::number(*place);
  if (fieldSize) text += QStringLiteral("/") + QString::number(*fieldSize);
  return text;
}

std::optional<double> liveDraftPercent(const LiveRiderSample& sample) {
  // The share of dw in the sum of w and dw: 240 and 60 give 60 / 300, so 20 %. Both must be
  // present.
  if (!sample.w || !sample.dw) return std::nullopt;
  const double total = double(*sample.w) + double(*sample.dw);
  // Written as a negated comparison, so that NaN is turned away together with zero and negative
  // totals before the division.
  if (!(total > 0)) return std::nullopt;
  return double(*sample.dw) / total * 100;
}

// ---- LastCall --------------------------------------------------------------

LastCall::LastCall(std::optional<LiveCallReach> last, QWidget* parent)
    : QWidget(parent), last_(std::move(last)), swap_(this) {
  setObjectName(QStringLiteral("ds-live-last-call"));
  setFixedHeight(32);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(callText() + u' ' + answerText());
}

void LastCall::set(const std::optional<LiveCallReach>& last) {
  // Two calls are the same when id and answer match; the text isn't compared. The order of the
  // tests matters: the values are read only once both sides are known to be equally set and `last`
  // isn't empty.
  const bool same = last.has_value() == last_.has_value() &&
                    (!last || (last->call.id == last_->call.id && last->answer == last_->answer));
  // The tile passes its last call here on every apply(), so without this return each controller
  // change would restart the swap animation.
  if (same) return;
  // Has to come before the accessible name, since callText() and answerText() read last_.
  last_ = last;
  setAccessibleName(callText() + u' ' + answerText());
  swap_.start(qorMotion(this, kSwap), CubicBezier::standard());
  update();
}

QString LastCall::callText() const {
  return last_ ? takeoverHeadline(last_->call.text) : QStringLiteral("No call yet");
}

QString LastCall::answerText() const {
  return last_ ? liveAnswerLabel(last_->answer) : QString();
}

double LastCall::shownOpacity() const {
  // The clamp keeps an easing curve that overshoots from giving an opacity outside 0..1.
  return std::clamp(swap_.progress(), 0.0, 1.0);
}

double LastCall::shownScale() const {
  // Grows from 92 % to full size along with the fade; halfway, at progress 0.5, the content stands
  // at 0.96.
  return 0.92 + 0.08 * std::clamp(swap_.progress(), 0.0, 1.0);
}

void LastCall::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), 8, 8);
  p.fillPath(box, QorColors::surfaceLight());

  // Set after the box is filled, so the background stays steady and only the content fades and
  // scales.
  p.setOpacity(shownOpacity());
  const QPointF centre = QRectF(rect()).center();
  // Moves the origin to the centre, scales there and moves back, so the content grows from the
  // middle of the strip and not from its top left corner.
  p.translate(centre);
  p.scale(shownScale(), shownScale());
  p.translate(-centre);

  const double pad = 10;
  // The width is held at zero or more, because a strip narrower than its two 10 px margins would
  // otherwise give a negative rectangle.
  const QRectF line(pad, 0, std::max(0.0, width() - 2 * pad), height());
  // Without a call there is no answer, icon or tone to draw, and the code below relies on last_
  // being set.
  if (!last_) {
    const QorTextStyle muted = QorType::captionStyle(QorColors::textMuted());
    p.setFont(muted.font);
    p.setPen(muted.color);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, callText());
    return;
  }
  const QColor tone = liveAnswerColor(last_->answer);
  const QorTextStyle answer = QorType::captionStyle(tone, 700);
  const QString answerLabel = answerText();
  const double answerW = QFontMetricsF(answer.font).horizontalAdvance(answerLabel);
  // The answer always shows; the headline gives way.
  const double headlineRoom = std::max(0.0, line.width() - answerW - 14 - 4 - 8);
  const QorTextStyle call = QorType::captionStyle(QorColors::textPrimary(), 800, 0.6);
  const QFontMetricsF callMetrics(call.font);
  const QString headline = callMetrics.elidedText(callText(), Qt::ElideRight, headlineRoom);
  p.setFont(call.font);
  p.setPen(call.color);
  p.drawText(QRectF(line.left(), 0, headlineRoom, height()), Qt::AlignLeft | Qt::AlignVCenter, headline);
  // Measured on the elided headline, not on its room, so that icon and answer follow directly
  // behind a short headline.
  double x = line.left() + callMetrics.horizontalAdvance(headline) + 8;
  const char16_t icon = !last_->answer ? kClock : *last_->answer == RaceCallAnswer::roger ? kCheck : kCross;
  drawMaterialIcon(p, QRectF(x, (height() - 14) / 2.0, 14, 14), icon, 14, tone);
  x += 14 + 4;
  p.setFont(answer.font);
  p.setPen(answer.color);
  // The 2 px over the measured width leave room for glyphs that reach past their advance, as
  // drawText clips to its rectangle by default.
  p.drawText(QRectF(x, 0, answerW + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, answerLabel);
}

// ---- LiveRiderRow ----------------------------------------------------------

LiveRiderRow::LiveRiderRow(LiveRaceController& controller, const LiveRiderState& state, Tap onTap, bool wide,
                           bool dense, QWidget* parent)
    : QWidget(parent), controller_(&controller), state_(state), onTap_(std::move(onTap)), wide_(wide), dense_(dense) {
  // Object name, accessible name, avatar and person are taken from the rider here and aren't
  // renewed by apply().
  setObjectName(QStringLiteral("ds-live-row-") + keyOf(state_.rider));
  setAccessibleName(state_.rider.name);
  setFixedHeight(dense_ ? 52 : 64);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);

  avatar_ = new LiveRiderAvatar(state_.rider, ringOf(false, state_), 32, true);
  auto* person = new PersonTap(personOf(state_.rider), avatar_, true);

  name_ = textLine(QString(), QorType::bodyStyle(QorColors::textPrimary(), 700));
  name_->setObjectName(QStringLiteral("ds-live-row-name"));
  // Maximum lets the name shrink below its hint but not grow past it, so the radio badge stays
  // right behind a short name. The minimum of 0 allows it to shrink all the way.
  name_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  name_->setMinimumWidth(0);
  radio_ = new RadioBadge(std::nullopt, 14);
  group_ = textLine(QString(), QorType::captionStyle(std::nullopt, 700));
  group_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  gap_ = textLine(QString(), LiveStyle::number(12, QorColors::textSecondary()));
  gap_->setTabular(true);
  gap_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* nameBlock = new QWidget;
  nameBlock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  using namespace ui;
  // Two spaces' room between the group and the gap.
  Column{gap(2), Stretch{}, Row{gap(4), name_, radio_, Stretch{}}, Row{gap(6), group_, gap_, Stretch{}}, Stretch{}}
      .into(nameBlock);

  wkg_ = new LiveNumber(LiveStyle::number(18), 1);
  QWidget* wkgBlock = figureBlock(wkg_, QStringLiteral("W/kg"), Qt::AlignLeft);
  wkgBlock->setObjectName(QStringLiteral("ds-live-row-wkg"));
  // The 30 s average, heart rate and last call are created for wide rows only. Code that uses them
  // therefore tests the pointer first, in apply() as well as in the text getters.
  if (wide_) {
    avg_ = new LiveNumber(LiveStyle::number(14, QorColors::textSecondary()), 1);
    avgBlock_ = figureBlock(avg_, QStringLiteral("30 s"), Qt::AlignLeft);
    hr_ = new LiveNumber(LiveStyle::number(14), 0);
    hrBlock_ = figureBlock(hr_, QStringLiteral("bpm"), Qt::AlignLeft);
    hrBlock_->setFixedWidth(56);
  }
  energy_ = new LiveEnergyBar(8);
  energyText_ = textLine(QString(), LiveStyle::number(12, std::nullopt, std::nullopt, 700));
  energyText_->setTabular(true);
  auto* energyBlock = new QWidget;
  energyBlock->setObjectName(QStringLiteral("ds-live-row-energy"));
  // Fixed widths here and on the bpm and call blocks keep these columns aligned from row to row,
  // whatever their texts.
  energyBlock->setFixedWidth(wide_ ? 96 : 64);
  Column{gap(4), Stretch{}, energy_, energyText_, Stretch{}}.into(energyBlock);

  notShared_ = yielding(textLine(QStringLiteral("Not shared"), QorType::captionStyle(QorColors::textSecondary())));
  notShared_->setObjectName(QStringLiteral("ds-live-row-not-shared"));
  notShared_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  QWidget* callBlock = nullptr;
  if (wide_) {
    call_ = textLine(QString(), QorType::captionStyle(QorColors::textPrimary(), 800));
    call_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    call_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    answer_ = textLine(QString(), QorType::captionStyle(std::nullopt, 700));
    answer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    answer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    callBlock = new QWidget;
    callBlock->setObjectName(QStringLiteral("ds-live-row-call"));
    callBlock->setFixedWidth(92);
    Column{gap(1), Stretch{}, call_, answer_, Stretch{}}.into(callBlock);
  }

  // Name, W/kg and average share the free width 5 : 3 : 2 in a wide row: 200 px become 100, 60 and
  // 40. Hidden widgets take no room, so for a rider who doesn't share, the notice stands in for
  // the number blocks and splits the width with the name 6 : 5.
  Row{padding(10, 0, 12, 0),
      gap(10),
      align(person, Qt::AlignVCenter),
      grow(nameBlock, 5),
      grow(wkgBlock, 3),
      when(avgBlock_ != nullptr, grow(avgBlock_, 2)),
      energyBlock,
      when(hrBlock_ != nullptr, Item(hrBlock_)),
      grow(notShared_, 6),
      when(callBlock != nullptr, Item(callBlock))}
      .into(this);
  // Both blocks have to be stored before apply() runs below, which uses them without a null test.
  wkgBlock_ = wkgBlock;
  energyBlock_ = energyBlock;
  // With the row as context object, Qt drops the connection when the row is destroyed, so the
  // lambda never runs on a dead row.
  connect(&controller, &Notifier::changed, this, [this] { apply(); });
  apply();
}

void LiveRiderRow::setState(const LiveRiderState& state) {
  // Meant for a newer state of the same rider, since the parts tied to the person were set up in
  // the constructor.
  state_ = state;
  apply();
}

bool LiveRiderRow::selected() const {
  return isSelected(controller_, state_);
}

// Rewrites every changing part from the current state and may be run any number of times; nothing
// depends on what was shown before.
void LiveRiderRow::apply() {
  const LiveRosterRider& rider = state_.rider;
  const bool chosen = selected();
  avatar_->setRing(ringOf(chosen, state_));
  // A narrow row shows the first word: "Anna Maria Berg" becomes "Anna". Skipping empty parts
  // keeps a leading space from producing an empty name.
  name_->setText(wide_ ? rider.name : rider.name.section(u' ', 0, 0, QString::SectionSkipEmpty));
  radio_->setState(radioOf(controller_, state_));
  group_->setText(groupLabelOf(controller_, state_));
  group_->setColor(LiveStyle::group(state_.groupId));
  gap_->setText(liveGapLabel(state_.gapS));

  const bool shares = rider.sharesLive;
  // Exactly one side shows: the number blocks or the notice. The group and the gap above stay in
  // both cases.
  wkgBlock_->setVisible(shares);
  energyBlock_->setVisible(shares);
  if (avgBlock_) avgBlock_->setVisible(shares);
  if (hrBlock_) hrBlock_->setVisible(shares);
  notShared_->setVisible(!shares);
  // For a rider who doesn't share, the hidden widgets keep their old values; they are set again
  // before they can reappear.
  if (shares) {
    wkg_->setStyle(LiveStyle::number(18, wkgColor(state_)));
    wkg_->setValue(liveShownWkg(state_));
    if (avg_) avg_->setValue(state_.avgWkg30);
    const std::optional<double> balance = state_.wBalPct();
    energy_->setFraction(balance);
    // The row keeps its energy block without a balance and shows a dash, while the tile hides the
    // block. A balance of 0.634 reads "W′ 63%".
    energyText_->setText(balance ? QStringLiteral("W′ ") + wholePercent(*balance) + u'%' : QStringLiteral("W′ —"));
    energyText_->setColor(balance ? LiveStyle::energy(*balance) : QorColors::textMuted());
    if (hr_) {
      const std::optional<int> hr = state_.sample ? state_.sample->hr : std::nullopt;
      const std::optional<int> zone = state_.zoneNow();
      // The zone colour needs a zone, a current reading and a known maximum; if one is missing,
      // the number is in the plain text colour.
      const bool zoned = zone && hr && knownMaxHr(rider);
      hr_->setStyle(LiveStyle::number(14, zoned ? LiveStyle::zone(*zone) : QorColors::textPrimary()));
      hr_->setValue(valueOf(hr));
    }
  }
  if (call_) {
    const std::optional<LiveCallReach> last = lastCallOf(controller_, state_);
    call_->setText(last ? takeoverHeadline(last->call.text) : QStringLiteral("—"));
    call_->setColor(last ? QorColors::textPrimary() : QorColors::textMuted());
    // Without a call the dash stands alone. A call without an answer keeps this line and reads
    // "waiting".
    answer_->setVisible(last.has_value());
    answer_->setText(last ? liveAnswerLabel(last->answer) : QString());
    answer_->setColor(liveAnswerColor(last ? last->answer : std::nullopt));
  }
  // The selection frame is painted by the row itself, so updates of the child widgets alone
  // wouldn't bring it up or remove it.
  update();
}

QString LiveRiderRow::nameText() const {
  return name_->text();
}
QString LiveRiderRow::groupText() const {
  return group_->text();
}
QString LiveRiderRow::gapText() const {
  return gap_->text();
}
QString LiveRiderRow::energyText() const {
  return energyText_->text();
}
QString LiveRiderRow::callText() const {
  // A narrow row has no call widgets and answers with an empty text.
  return call_ ? call_->text() : QString();
}
QString LiveRiderRow::answerText() const {
  return answer_ ? answer_->text() : QString();
}

void LiveRiderRow::paintEvent(QPaintEvent*) {
  if (!selected()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset is half the 1.5 px pen. A stroke runs along the middle of its path, so its outer
  // half would otherwise be cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  p.setPen(QPen(QorColors::accent(), 1.5));
  p.setBrush(withOpacity(QorColors::accent(), 0.10));
  p.drawRoundedRect(box, 10, 10);
}

void LiveRiderRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The base class isn't called for the left button, so the event stays accepted and the matching
  // release is delivered to this row.
  pressed_ = true;
}

void LiveRiderRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // A tap needs both press and release on the row; dragging off before letting go cancels it.
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  // Cleared before the callback, so a cancelled press can't count later and no member is written
  // after onTap_ returns.
  pressed_ = false;
  if (tap && onTap_) onTap_();
}

void LiveRiderRow::keyPressEvent(QKeyEvent* event) {
  // Auto-repeat goes to the base class, so a held key taps once; combinations with a modifier are
  // passed on too.
  if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    if (onTap_) onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- LiveRiderTile ---------------------------------------------------------

// The tile's card: its colour and border; the tile says which border.
class LiveRiderTile::Card : public QWidget {
 public:
  // Both fields are written by the tile's apply(). A plain write doesn't repaint, so update() has
  // to follow.
  QColor border;
  double borderWidth = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the pen width keeps the whole stroke inside: the 2 px border of a selected tile is
    // inset by 1 px, the normal one by half a pixel.
    const double inset = borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(border, borderWidth));
    p.setBrush(QorColors::cardBg());
    p.drawRoundedRect(box, 12, 12);
  }
};

// Plain pointers into the widget tree that apply() refreshes. Parts doesn't own them: once laid
// out they belong to their Qt parents and go with the card.
struct LiveRiderTile::Parts {
  LiveRiderAvatar* avatar = nullptr;
  RadioBadge* radio = nullptr;
  LiveChip* group = nullptr;
  QorTextLine* place = nullptr;
  QorTextLine* gap = nullptr;
  QWidget* shared = nullptr;
  QWidget* notShared = nullptr;
  LiveNumber* wkg = nullptr;
  LiveNumber* avg = nullptr;
  LiveNumber* power = nullptr;
  LiveSparkline* spark = nullptr;
  QWidget* energyBlock = nullptr;
  QorTextLine* energyLabel = nullptr;
  QorTextLine* energyText = nullptr;
  LiveEnergyBar* energy = nullptr;
  QWidget* hrStat = nullptr;
  QorTextLine* hrLabel = nullptr;
  LiveNumber* hr = nullptr;
  QorTextLine* hrPercent = nullptr;
  QWidget* cadenceStat = nullptr;
  LiveNumber* cadence = nullptr;
  QWidget* draftStat = nullptr;
  LiveNumber* draft = nullptr;
  QWidget* zones = nullptr;
  QorTextLine* zonesLabel = nullptr;
  LiveZoneBar* zoneBar = nullptr;
  QorTextLine* preRace = nullptr;
  QorElidedText* instruction = nullptr;
  QWidget* landmark = nullptr;
  QorTextLine* landmarkText = nullptr;
};

namespace {

// One of the tile's stats: its label above its value.
QWidget* stat(QorTextLine* label, QWidget* value) {
  auto* block = new QWidget;
  block->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  using namespace ui;
  Column{gap(3), label, value}.into(block);
  return block;
}

}  // namespace

// The card goes to the base class first and is fetched back through child(); the static_cast holds
// because the object passed in is a Card. The strip starts with the controller's current call, so
// the first apply() finds it unchanged and plays no swap.
LiveRiderTile::LiveRiderTile(LiveRaceController& controller, const LiveRiderState& state, Tap onTap, QWidget* parent)
    : AttackPulse(new Card, state.attackSince.has_value(), parent),
      controller_(&controller),
      state_(state),
      onTap_(std::move(onTap)),
      card_(static_cast<Card*>(child())),
      parts_(std::make_unique<Parts>()),
      lastCall_(new LastCall(lastCallOf(&controller, state))),
      opacity_(this, 1.0, [this] { onDimFrame(); }) {
  setObjectName(QStringLiteral("ds-live-tile-") + keyOf(state_.rider));
  setAccessibleName(state_.rider.name);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  Parts& t = *parts_;
  const LiveRosterRider& rider = state_.rider;
  using namespace ui;

  // Header.
  t.avatar = new LiveRiderAvatar(rider, ringOf(false, state_), 36, true);
  auto* person = new PersonTap(personOf(rider), t.avatar, true);
  QorTextLine* name = yielding(textLine(rider.name, QorType::bodyStyle(QorColors::textPrimary(), 700)));
  const QString role = roleLabel(rider);
  QorTextLine* roleLine = yielding(
      textLine(role.isEmpty() ? QStringLiteral("Rider") : role, QorType::captionStyle(QorColors::textSecondary())));
  t.radio = new RadioBadge(std::nullopt, 18);

  // Standing.
  t.group = new LiveChip(QStringLiteral("—"), LiveStyle::group(std::nullopt), true);
  t.place = textLine(QString(), LiveStyle::number(14, QorColors::textSecondary(), std::nullopt, 600));
  t.place->setTabular(true);
  t.gap = textLine(QString(), LiveStyle::number(18));
  t.gap->setTabular(true);
  t.gap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The place beside it is set to Ignored, so it is the place that gives way on a narrow tile.
  t.gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // the gap is never cut
  t.place->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // Live numbers.
  t.wkg = new LiveNumber(LiveStyle::number(48, std::nullopt, 1.0, 800), 1);
  t.wkg->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  QorTextLine* wkgCaption = textLine(QStringLiteral("W/kg"), QorType::captionStyle(QorColors::textSecondary()));
  QorTextLine* avgLabel = textLine(QStringLiteral("30 s"), LiveStyle::label());
  avgLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t.avg = new LiveNumber(LiveStyle::number(18), 1);
  t.avg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t.power =
      new LiveNumber(LiveStyle::number(12, QorColors::textSecondary(), std::nullopt, 600), 0, {}, QStringLiteral(" W"));
  t.power->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t.spark = new LiveSparkline;

  t.energyLabel = textLine(QString(), LiveStyle::label());
  t.energyText = textLine(QString(), LiveStyle::number(14));
  t.energyText->setTabular(true);
  t.energy = new LiveEnergyBar(10);
  t.energyBlock = new QWidget;
  Column{gap(4), Row{grow(yielding(t.energyLabel), 1), t.energyText}, t.energy}.into(t.energyBlock);

  t.hrLabel = textLine(QString(), LiveStyle::label());
  t.hr = new LiveNumber(LiveStyle::number(18), 0);
  t.hrPercent = textLine(QString(), QorType::captionStyle(QorColors::textSecondary()));
  auto* hrValue = new QWidget;
  Row{align(t.hr, Qt::AlignBottom), align(t.hrPercent, Qt::AlignBottom), Stretch{}}.into(hrValue);
  t.hrStat = stat(t.hrLabel, hrValue);
  t.cadence = new LiveNumber(LiveStyle::number(18), 0);
  t.cadenceStat = stat(textLine(QStringLiteral("CADENCE"), LiveStyle::label()), t.cadence);
  t.draft = new LiveNumber(LiveStyle::number(18), 0, {}, QStringLiteral("%"));
  t.draftStat = stat(textLine(QStringLiteral("DRAFT"), LiveStyle::label()), t.draft);

  t.zonesLabel = yielding(textLine(QString(), LiveStyle::label()));
  t.zoneBar = new LiveZoneBar;
  t.zones = new QWidget;
  Column{gap(5), t.zonesLabel, t.zoneBar}.into(t.zones);

  t.shared = new QWidget;
  t.shared->setObjectName(QStringLiteral("ds-live-tile-live"));
  // All live numbers sit under one parent, so a single setVisible() in apply() swaps them for the
  // notice while each block inside keeps its own visibility.
  Column{gap(10),
         Row{gap(6), align(t.wkg, Qt::AlignBottom), align(wkgCaption, Qt::AlignBottom), Stretch{},
             Column{gap(1), avgLabel, t.avg, t.power}},
         t.spark,
         t.energyBlock,
         Row{gap(8), grow(t.hrStat, 1), grow(t.cadenceStat, 1), grow(t.draftStat, 1)},
         t.zones}
      .into(t.shared);

  t.notShared = new QWidget;
  t.notShared->setObjectName(QStringLiteral("ds-live-tile-not-shared"));
  Column{
      gap(2), yielding(textLine(QStringLiteral("Live numbers not shared"), QorType::bodyStyle(QorColors::textMuted()))),
      yielding(textLine(QStringLiteral("Position and gaps only"), QorType::captionStyle(QorColors::textSecondary())))}
      .into(t.notShared);

  // Before the start and the road ahead.
  t.preRace = yielding(textLine(QString(), QorType::captionStyle(QorColors::textSecondary())));
  t.instruction = new QorElidedText(QString(), QorType::captionStyle(QorColors::textSecondary(), 500), 2);
  t.instruction->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  t.landmarkText = yielding(textLine(QString(), QorType::captionStyle(QorColors::textSecondary(), 600)));
  t.landmark = new QWidget;
  Row{gap(4), new QorIconGlyph(kFlag, 14, QorColors::textSecondary()), grow(t.landmarkText, 1)}.into(t.landmark);

  // The stretch takes up the spare height, which keeps the landmark and the last call at the
  // bottom however many blocks above are hidden.
  Column{padding(14),
         gap(10),
         Row{gap(10), person, grow(Column{gap(1), name, roleLine}, 1), align(t.radio, Qt::AlignVCenter)},
         Row{gap(8), t.group, grow(t.place, 1), t.gap},
         t.shared,
         t.notShared,
         t.preRace,
         t.instruction,
         Stretch{},
         t.landmark,
         lastCall_}
      .into(card_);

  connect(&controller, &Notifier::changed, this, [this] { apply(); });
  apply();
  // apply() has already aimed the opacity at its target with a fade; the jump puts it there at
  // once, so a tile created in focus mode appears dimmed from the start.
  opacity_.jumpTo(dimmed() ? kDimmed : 1.0);
  // Brings the graphics effect in line with that value before the first paint.
  onDimFrame();
}

// Defined here because the unique_ptr can delete Parts only where the struct is complete.
LiveRiderTile::~LiveRiderTile() = default;

void LiveRiderTile::setState(const LiveRiderState& state) {
  state_ = state;
  apply();
}

bool LiveRiderTile::selected() const {
  return isSelected(controller_, state_);
}

bool LiveRiderTile::dimmed() const {
  // Dims only when focus is on and another rider is selected; focus without a selection leaves all
  // tiles at full strength.
  return controller_ && controller_->focus() && controller_->selectedRk() && !selected();
}

QColor LiveRiderTile::borderColor() const {
  // The order sets the priority: a selected rider who was dropped gets the accent border, not the
  // error one. The group id is matched by prefix, so ids that go on after "DROPPED" count too.
  if (selected()) return QorColors::accent();
  if (state_.groupId && state_.groupId->startsWith(u"DROPPED")) return withOpacity(QorColors::error(), 0.6);
  return QorColors::cardBorder();
}

double LiveRiderTile::borderWidth() const {
  return selected() ? 2 : 1;
}

void LiveRiderTile::apply() {
  Parts& t = *parts_;
  const LiveRosterRider& rider = state_.rider;
  const bool attacking = state_.attackSince.has_value();
  // The flag follows the state on each refresh, so the pulse ends when a later state has no
  // attackSince.
  setActive(attacking);
  card_->border = borderColor();
  card_->borderWidth = borderWidth();
  t.avatar->setRing(ringOf(selected(), state_));
  t.radio->setState(radioOf(controller_, state_));

  const QString group = groupLabelOf(controller_, state_);
  // The dash for a missing group is passed on as it is; real labels are put in capitals.
  t.group->set(group == QStringLiteral("—") ? group : group.toUpper(), LiveStyle::group(state_.groupId));
  t.place->setText(liveTilePlace(state_.place, controller_ ? controller_->snapshot().fieldSize : std::optional<int>()));
  // Reads back the text just set, so the two lines can't change places.
  t.place->setVisible(!t.place->text().isEmpty());
  t.gap->setText(liveGapLabel(state_.gapS));

  const bool shares = rider.sharesLive;
  t.shared->setVisible(shares);
  t.notShared->setVisible(!shares);
  if (shares) {
    const std::optional<LiveRiderSample>& sample = state_.sample;
    t.wkg->setStyle(LiveStyle::number(48, wkgColor(state_), 1.0, 800));
    t.wkg->setValue(liveShownWkg(state_));
    t.avg->setValue(state_.avgWkg30);
    const std::optional<int> power = sample ? sample->w : std::nullopt;
    t.power->setVisible(power.has_value());
    t.power->setValue(valueOf(power));
    t.spark->setPoints(state_.wkgTrail, attacking ? QorColors::primary() : QorColors::accent());

    const std::optional<double> balance = state_.wBalPct();
    // Hidden without a balance. The texts then stay at their last values, which is why the getters
    // below test visibility before they return them.
    t.energyBlock->setVisible(balance.has_value());
    if (balance) {
      t.energyLabel->setText(state_.wEstimated ? QStringLiteral("ENERGY · W′ EST.") : QStringLiteral("ENERGY · W′"));
      t.energyText->setText(wholePercent(*balance) + QStringLiteral(" %"));
      t.energyText->setColor(LiveStyle::energy(*balance));
      t.energy->setFraction(balance);
    }

    const std::optional<int> hr = sample ? sample->hr : std::nullopt;
    t.hrStat->setVisible(hr.has_value());
    if (hr) {
      const bool max = knownMaxHr(rider);
      const std::optional<int> zone = state_.zoneNow();
      t.hrLabel->setText(max && zone ? QStringLiteral("HR · Z") + QString::number(*zone) : QStringLiteral("HR"));
      t.hr->setStyle(LiveStyle::number(18, max && zone ? LiveStyle::zone(*zone) : QorColors::textPrimary()));
      t.hr->setValue(double(*hr));
      t.hrPercent->setVisible(max);
      // A reading of 150 against a maximum of 185 gives 0.811 and reads " 81%"; the leading space
      // sets it off from the number beside it. The division happens only when `max` is true.
      t.hrPercent->setText(max ? u' ' + wholePercent(double(*hr) / *rider.hrMax) + u'%' : QString());
    }
    const std::optional<int> cadence = sample ? sample->cad : std::nullopt;
    t.cadenceStat->setVisible(cadence.has_value());
    t.cadence->setValue(valueOf(cadence));
    // Needs both power figures of the sample; otherwise the whole stat goes away instead of
    // showing 0 %.
    const std::optional<double> draft = sample ? liveDraftPercent(*sample) : std::nullopt;
    t.draftStat->setVisible(draft.has_value());
    t.draft->setValue(draft ? std::optional<double>(std::round(*draft)) : std::nullopt);

    t.zones->setVisible(state_.zoneBasis.has_value());
    if (state_.zoneBasis) {
      // The label names what the seconds were sorted by, so heart rate and power zones can't be
      // confused in the same bar.
      t.zonesLabel->setText(*state_.zoneBasis == LiveZoneBasis::heartRate ? QStringLiteral("HR ZONES · SINCE OPEN")
                                                                          : QStringLiteral("POWER ZONES · SINCE OPEN"));
      t.zoneBar->setSeconds(state_.zoneSeconds);
    }
  }

  // From here on the lines don't depend on sharing: a rider who keeps the live numbers private
  // still gets form, instruction, landmark and last call.
  const QString preRace = livePreRaceLine(state_);
  t.preRace->setText(preRace);
  t.preRace->setVisible(!preRace.isEmpty());
  const QString instruction = rider.instructions.value_or(QString()).trimmed();
  // Quotation marks are added only around real text. An instruction of nothing but spaces is empty
  // after trimming and hides the line.
  t.instruction->setText(instruction.isEmpty() ? QString() : u'“' + instruction + u'”');
  t.instruction->setVisible(!instruction.isEmpty());
  t.landmark->setVisible(state_.next.has_value());
  t.landmarkText->setText(state_.next ? state_.next->line() : QString());
  lastCall_->set(lastCallOf(controller_, state_));

  // Moves from the current opacity towards the new target, and each frame comes back through
  // onDimFrame().
  opacity_.setTarget(dimmed() ? kDimmed : 1.0, qorMotion(this, kDim), CubicBezier::standard());
  // The border is painted by the card, so the update is asked of the card and not of the tile.
  card_->update();
}

void LiveRiderTile::onDimFrame() {
  const double opacity = opacity_.value();
  // The second test matters at the ends of a fade: the value can still be 1 while the animation
  // runs, and the effect has to stay for it.
  const bool fading = opacity < 1 || opacity_.isAnimating();
  // At full opacity the card paints straight, with no effect in between.
  if (fading && !fade_) {
    fade_ = new LiveOverpaint(0, card_);
    // The card takes ownership of the effect; fade_ is only a borrowed pointer to it.
    card_->setGraphicsEffect(fade_);
  } else if (!fading && fade_) {
    card_->setGraphicsEffect(nullptr);  // deletes it
    // Has to follow the deletion above, or the next frame would use a dead effect and no new one
    // would be created.
    fade_ = nullptr;
  }
  if (fade_) fade_->setOpacity(opacity);
}

QString LiveRiderTile::groupText() const {
  return parts_->group->label();
}
QString LiveRiderTile::placeText() const {
  return parts_->place->text();
}
QString LiveRiderTile::gapText() const {
  return parts_->gap->text();
}
QString LiveRiderTile::energyLabel() const {
  // isVisibleTo() checks the hidden flags up to the card, so it works before the tile is on screen
  // and also gives false when the whole live block is hidden. Without it, an outdated text could
  // be returned.
  return parts_->energyBlock->isVisibleTo(card_) ? parts_->energyLabel->text() : QString();
}
QString LiveRiderTile::energyText() const {
  return parts_->energyBlock->isVisibleTo(card_) ? parts_->energyText->text() : QString();
}
QString LiveRiderTile::hrLabel() const {
  return parts_->hrStat->isVisibleTo(card_) ? parts_->hrLabel->text() : QString();
}
QString LiveRiderTile::hrPercentText() const {
  // Empty when the maximum is unknown, when there is no heart rate and when the rider doesn't
  // share, as each of these hides the label or one of its parents.
  return parts_->hrPercent->isVisibleTo(card_) ? parts_->hrPercent->text() : QString();
}
bool LiveRiderTile::showsCadence() const {
  return parts_->cadenceStat->isVisibleTo(card_);
}
bool LiveRiderTile::showsDraft() const {
  return parts_->draftStat->isVisibleTo(card_);
}
QString LiveRiderTile::zonesLabel() const {
  return parts_->zones->isVisibleTo(card_) ? parts_->zonesLabel->text() : QString();
}
QString LiveRiderTile::preRaceText() const {
  // Needs no visibility test: apply() empties this text whenever it hides the line. The same goes
  // for the instruction and the landmark.
  return parts_->preRace->text();
}
QString LiveRiderTile::instructionText() const {
  // Includes the quotation marks that apply() put around it.
  return parts_->instruction->text();
}
QString LiveRiderTile::landmarkText() const {
  return parts_->landmarkText->text();
}

void LiveRiderTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The card has no mouse handlers, so a press on its free area travels up to the tile and arrives
  // here.
  pressed_ = true;
}

void LiveRiderTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // The release counts only inside the tile and after a press that began on it, as in the row.
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tap && onTap_) onTap_();
}

void LiveRiderTile::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    if (onTap_) onTap_();
    // Returning without the base class keeps the key event accepted, so it doesn't travel on to a
    // parent that may react to the same key.
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qor
