/*
 * Builds the "Calls" panel from free functions that turn race state into text and from widgets
 * that paint themselves. State flows one way: a tap on a chip or word calls the controller or the
 * `onWord` callback, and the controller's change signal runs `refresh()`, which brings holder
 * line, chips, words and latest call up to date. Since `refresh()` runs on each change, its steps
 * compare with what is shown and leave unchanged parts alone, so animations are not restarted and
 * buttons are not rebuilt. The latest call's view is swapped through a cross-fade whose pointers
 * `showLatest()` and `onFadeFrame()` share.
 */
#include "app/features/ds_live/views/live_call_pad.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

constexpr char16_t kClock = 0xe8b5;  // schedule
constexpr char16_t kCheckCircle = 0xe86c;
constexpr double kWordRadius = 8;
constexpr double kBoxRadius = 8;
constexpr int kWordPad = 8;
// Counted both when measuring in `hintRoom()` and when painting, so `fades()` and the drawn label
// work from the same gap.
constexpr int kHintGap = 6;
constexpr double kFadeRun = 14;  // how much of a label too long for its button fades out

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with opacity
// 0.6 comes out at 0.3. The clamp keeps the product in the 0..1 that `setAlphaF` accepts.
QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QFont spaced(QFont font, qreal spacing) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

// Shared by `sizeHint()` and `paintEvent()` of the chip; measuring with another font than the one
// drawn would cut labels or leave odd margins.
QFont chipFont() {
  return QorType::captionStyle(std::nullopt, 700).font;
}
QFont wordFont() {
  return spaced(QorType::font(12, 800), 0.5);
}
QFont hintFont() {
  return QorType::font(12, 500);
}

// The line comes back without a parent; the layout or row the caller puts it into takes it over.
QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  // A long text is cut; it never widens the pad.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

}  // namespace

// A known holder wins over the right to send: a viewer who may call still reads the holder's line
// while somebody holds the call.
QString liveCallHolderLine(const std::optional<RaceCallContext>& context) {
  if (!context) return {};
  if (context->holder) return context->holder->line();
  return context->sender ? QStringLiteral("You can call") : QString();
}

QString liveCallTargetLine(const std::optional<LiveRosterRider>& selected) {
  return QStringLiteral("CALL \u00B7 ") + (selected ? selected->name.toUpper() : QStringLiteral("ALL"));
}

// Slot 2 with the name "Mira Stone" gives "2 Mira"; without a slot it is "Mira". Empty parts are
// skipped, so leading or double spaces do no harm, and `value(0)` gives an empty string for a
// blank name where an index would be out of range.
QString liveCallChipLabel(const LiveRosterRider& rider) {
  const QString first = rider.name.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
  return rider.slot ? QString::number(*rider.slot) + QLatin1Char(' ') + first : first;
}

// `mid` returns the whole list when it holds fewer than twelve words, so a short offer needs no
// check of its own.
QList<RaceCallWord> liveCallWords(const QList<RaceCallWord>& offered) {
  return offered.mid(0, LiveCallPad::kMaxWords);
}

QList<RaceCallWord> liveCallWords(bool riderSelected) {
  return liveCallWords(raceCallWordsFor(riderSelected ? RaceCallTargetKind::rider : RaceCallTargetKind::all));
}

// The letter "c" gives "C", or "⇧C" when the word asks for Shift. An absent letter and an empty
// one are treated alike, so a lone "⇧" is never shown.
std::optional<QString> liveCallKeyHint(const RaceCallWord& word) {
  if (!word.letter || word.letter->isEmpty()) return std::nullopt;
  return (word.shift ? QStringLiteral("\u21E7") : QString()) + word.letter->toUpper();
}

// The text falls back to the footer in two cases: no context, or an answers line that came out
// empty. `answered` stays false without a context, because the recipients cannot be counted then.
LastCallStatus lastCallStatus(const RaceCallEvent& call, const RaceCallFeedState& feed,
                              const std::optional<RaceCallContext>& context) {
  LastCallStatus status;
  if (context) status.text = raceCallAnswersLine(call, feed, context->targets);
  if (status.text.isEmpty()) status.text = call.footer();
  if (context) {
    const qsizetype answers = feed.answersFor(call.id).size();
    // With two recipients, one answer leaves the call open and the second completes it. The test
    // for at least one answer matters when there are no recipients: 0 >= 0 alone would report a
    // call nobody received as answered.
    status.answered = answers >= 1 && answers >= call.recipients(context->targets).size();
  }
  return status;
}

// ---- TargetChip ------------------------------------------------------------

TargetChip::TargetChip(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), label_(label), selected_(selected), shown_(this, selected ? 1.0 : 0.0) {
  // Painted by hand: the label is never a mnemonic, only what a reader hears.
  setAccessibleName(label);
  // The selection is otherwise told by colour alone, so it is also given as text here and kept in
  // step by `setSelected()`.
  setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The callback is moved into the connection, which lives as long as the chip. Calling an empty
  // `std::function` would throw, hence the test.
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
}

// `refresh()` calls this for each chip on any change of the race. The early return keeps an
// unchanged chip from starting its animation anew.
void TargetChip::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
  shown_.setTarget(selected ? 1.0 : 0.0, qorMotion(this, kChange), CubicBezier::standard());
  update();
}

QColor TargetChip::shownFill() const {
  return motionLerp(QorColors::surfaceLight(), withOpacity(QorColors::accent(), 0.18), shown_.value());
}
QColor TargetChip::shownOutline() const {
  return motionLerp(QorColors::border(), QorColors::accent(), shown_.value());
}
QColor TargetChip::shownLabel() const {
  return motionLerp(QorColors::textPrimary(), QorColors::accent(), shown_.value());
}

// A label 40 px wide gives 16 + 40 + 16 = 72; one of 8 px would give 40 and is raised to 44, so
// the tap area never gets narrower than it is high.
QSize TargetChip::sizeHint() const {
  const QFontMetricsF fm(chipFont());
  return {std::max(44, int(std::ceil(16 + fm.horizontalAdvance(label_) + 16))), 44};
}

void TargetChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side puts the centre of the 1 px outline on whole pixels, so it is
  // drawn sharp and not cut at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = box.height() / 2;
  p.setPen(QPen(shownOutline(), 1));
  p.setBrush(shownFill());
  p.drawRoundedRect(box, radius, radius);
  if (hasFocus()) {
    p.setPen(QPen(QorColors::accent(), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
  }
  const QFont f = chipFont();
  // The text inset of 12 is smaller than the 16 counted in `sizeHint()`: at a hinted width of 72
  // the text gets 71 - 24 = 47 px for its 40, so the label is elided only when the chip is laid
  // out narrower than its hint.
  const QRectF textBox = box.adjusted(12, 0, -12, 0);
  p.setFont(f);
  p.setPen(shownLabel());
  p.drawText(textBox, Qt::AlignCenter, QFontMetricsF(f).elidedText(label_, Qt::ElideRight, textBox.width()));
}

// ---- LiveWordButton --------------------------------------------------------

LiveWordButton::LiveWordButton(const RaceCallWord& word, bool showKey, QWidget* parent)
    : QAbstractButton(parent), word_(word), hint_(showKey ? liveCallKeyHint(word) : std::nullopt) {
  // The name is made from the word's key, not its label, so it stays the same when the label is
  // reworded.
  setObjectName(QStringLiteral("ds-live-word-") + word.key);
  setAccessibleName(word.label);
  setToolTip(word.hint);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Makes Qt repaint the button when the pointer enters or leaves; `paintEvent()` reads
  // `underMouse()` and would otherwise keep a stale fill.
  setAttribute(Qt::WA_Hover);
}

// The crash word is recognised by its key, here and in `labelColor()`; both must test the same key
// or outline and text would disagree.
QColor LiveWordButton::outlineColor() const {
  return word_.key == u"crash" ? withOpacity(QorColors::error(), 0.7) : QorColors::border();
}

QColor LiveWordButton::labelColor() const {
  return word_.key == u"crash" ? QorColors::error() : QorColors::textPrimary();
}

// The hint's width is rounded up before the gap is added: 7.2 px takes 8 + 6 = 14. Without a hint
// no gap is reserved either.
int LiveWordButton::hintRoom() const {
  return hint_ ? int(std::ceil(QFontMetricsF(hintFont()).horizontalAdvance(*hint_))) + kHintGap : 0;
}

// Depends on the current width, so the answer counts only once the grid has placed the button. At
// 96 px with 14 for the hint, 96 - 16 - 14 = 66 px remain, and a label of 70 px fades.
bool LiveWordButton::fades() const {
  return QFontMetricsF(wordFont()).horizontalAdvance(word_.label) > width() - 2 * kWordPad - hintRoom();
}

void LiveWordButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A word that waits for the call on its way is drawn faint.
  if (!isEnabled()) p.setOpacity(0.45);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A disabled button is never lit, even under the pointer; a pressed one gets the full fill, a
  // hovered one 0.6 of it.
  const bool lit = isEnabled() && (isDown() || underMouse());
  p.setPen(QPen(outlineColor(), 1));
  p.setBrush(lit ? QBrush(withOpacity(QorColors::surfaceLight(), isDown() ? 1.0 : 0.6)) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(box, kWordRadius, kWordRadius);
  if (hasFocus()) {
    p.setPen(QPen(QorColors::accent(), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(3, 3, -3, -3), kWordRadius - 3, kWordRadius - 3);
  }

  const QFont label = wordFont();
  const double labelW = QFontMetricsF(label).horizontalAdvance(word_.label);
  const double hintW = hint_ ? QFontMetricsF(hintFont()).horizontalAdvance(*hint_) : 0;
  const double hintPart = hint_ ? hintW + kHintGap : 0;
  const double room = std::max(0.0, width() - 2.0 * kWordPad);
  // The hint keeps its full width and the label gives way. At a width of 96 the room is 80; with a
  // hint part of 14, a label of 40 fits, while one of 90 is cut to 66. The lower bound of 0 covers
  // buttons too narrow even for the hint.
  const double labelRoom = std::max(0.0, std::min(labelW, room - hintPart));
  // Label and hint sit centred together; a label with no room left fades.
  const double x0 = kWordPad + std::max(0.0, (room - labelRoom - hintPart) / 2);
  const QRectF labelBox(x0, 0, labelRoom, height());
  // The clip belongs to the label alone. The hint lies to the right of `labelBox`, so without the
  // matching `restore()` it would be clipped away.
  p.save();
  p.setClipRect(labelBox);
  p.setFont(label);
  // The half pixel of tolerance keeps rounding in the font metrics from fading a label that fits.
  if (labelW > labelRoom + 0.5) {
    // The gradient covers the last 14 px: with the label box from 8 to 74 it runs from 60 to 74.
    // Left of its start the text keeps the full colour, since a gradient extends its end colours
    // by default.
    QLinearGradient fade(QPointF(labelBox.right() - kFadeRun, 0), QPointF(labelBox.right(), 0));
    fade.setColorAt(0, labelColor());
    fade.setColorAt(1, withOpacity(labelColor(), 0));
    p.setPen(QPen(QBrush(fade), 1));
    // The rectangle is as wide as the whole text, not the room left, so the text is laid out in
    // full and the clip does the cutting.
    p.drawText(QRectF(x0, 0, labelW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, word_.label);
  } else {
    p.setPen(labelColor());
    p.drawText(QRectF(x0, 0, labelW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, word_.label);
  }
  p.restore();
  if (hint_) {
    p.setFont(hintFont());
    p.setPen(QorColors::textMuted());
    // Placed after the room the label got, not its full width. For the label of 40 with a hint of
    // 8, `x0` is 8 + 13 = 21 and the hint runs from 67 to 75, leaving 21 px on both sides.
    p.drawText(QRectF(x0 + labelRoom + kHintGap, 0, hintW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, *hint_);
  }
}

// ---- LastCallBox -----------------------------------------------------------

LastCallBox::LastCallBox(LiveRaceController& controller, RaceCallEvent call, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  // Both lines start empty and must exist before `set()` runs at the end of the constructor, as it
  // writes into them.
  text_ = textLine({}, QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary);
  text_->setObjectName(QStringLiteral("last-call-text"));
  line_ = textLine({}, QorType::captionStyle(std::nullopt, 600).font, &QorColors::textSecondary);
  line_->setObjectName(QStringLiteral("last-call-status"));
  using namespace ui;
  // The symbol's 20 and the 10 beside it: a row sets no gap next to a space.
  Row{padding(12, 10, 12, 10), gap(10), Space{20 + 10}, grow(Column{gap(2), text_, line_}, 1)}.into(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  set(std::move(call));
}

// Serves the first fill and later updates alike. The status is computed before `call` is moved
// into the member, and a controller that is gone leaves the footer, counted as not answered.
void LastCallBox::set(RaceCallEvent call) {
  LastCallStatus status = controller_
                              ? lastCallStatus(call, controller_->calls().state(), controller_->calls().context())
                              : LastCallStatus{call.footer(), false};
  // The pad refreshes on every change of the race: a box with nothing new stays as it is.
  if (shown_ && call.id == call_.id && call.text == call_.text && status.text == status_.text &&
      status.answered == status_.answered)
    return;
  // Until this is set the comparison above is skipped, so the first call is written even if it
  // equals the default members.
  shown_ = true;
  call_ = std::move(call);
  status_ = std::move(status);
  // `LiveCallPad::refreshLatest()` compares this name with the latest call's id to tell whether
  // the box can be updated in place, so it must remain the plain id.
  setObjectName(call_.id);
  text_->setText(call_.text);
  line_->setText(status_.text);
  line_->setColor(status_.answered ? std::function<QColor()>(&QorColors::success)
                                   : std::function<QColor()>(&QorColors::textSecondary));
  setAccessibleName(call_.text + QStringLiteral(", ") + status_.text);
  update();
}

QString LastCallBox::shownText() const {
  return text_->text();
}

QColor LastCallBox::statusColor() const {
  return line_->color();
}

char16_t LastCallBox::symbol() const {
  return status_.answered ? kCheckCircle : kClock;
}

void LastCallBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
  // The symbol is painted, not laid out: x = 12 is the row's left padding, and the 30 px space in
  // the constructor holds its 20 and the gap of 10. A change to one needs the other.
  drawMaterialIcon(p, QRectF(12, (height() - 20) / 2.0, 20, 20), symbol(), 20,
                   status_.answered ? QorColors::success() : QorColors::warning());
}

// ---- the word grid ---------------------------------------------------------

// Three buttons a row, each (width − 12) / 3 wide and 44 high, 6 px apart both ways.
class LiveCallPad::WordGrid : public QWidget {
 public:
  WordGrid() {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // Takes over buttons that have no parent yet and retires the previous set. The old ones are
  // hidden at once because `deleteLater()` leaves them alive until control is back in the event
  // loop.
  void setButtons(QList<LiveWordButton*> buttons) {
    // The old words go once the event that changed the target is done with them.
    for (LiveWordButton* b : buttons_) {
      b->hide();
      b->deleteLater();
    }
    buttons_ = std::move(buttons);
    for (LiveWordButton* b : buttons_) {
      b->setParent(this);
      // `setParent()` leaves a widget hidden, so each button has to be shown again after it.
      b->show();
    }
    // A new set of words need not change the grid's size, and then no resize event comes; without
    // this call the new buttons would stay unplaced.
    place();
    updateGeometry();
  }
  const QList<LiveWordButton*>& buttons() const { return buttons_; }
  bool hasHeightForWidth() const override { return true; }
  // Adding 2 before dividing rounds up to whole rows: 7 words make 3 rows and 3 * 44 + 2 * 6 = 144
  // px, 12 words make 4 rows and 194 px. The width plays no part, as there are always three
  // columns. Without words the height is 0, not a negative gap.
  int heightForWidth(int) const override {
    const int rows = int((buttons_.size() + 2) / 3);
    return rows == 0 ? 0 : rows * kWordHeight + (rows - 1) * kWordGap;
  }
  QSize sizeHint() const override { return {3 * 96 + 2 * kWordGap, heightForWidth(0)}; }
  QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  void place() {
    const double w = std::max(0.0, (width() - 2.0 * kWordGap) / 3);
    for (int i = 0; i < buttons_.size(); ++i) {
      const int col = i % 3, row = i / 3;
      // Both edges are rounded from the exact position instead of rounding the width, so errors
      // don't add up. At 301 px, `w` is 96.33 and the columns span 0 to 96, 102 to 199 and 205 to
      // 301: one is a pixel wider, the gaps stay 6 and the last ends at the edge.
      const int x = int(std::lround(col * (w + kWordGap)));
      const int right = int(std::lround(col * (w + kWordGap) + w));
      buttons_[i]->setGeometry(x, row * (kWordHeight + kWordGap), right - x, kWordHeight);
    }
  }

  QList<LiveWordButton*> buttons_;
};

// ---- LiveCallPad -----------------------------------------------------------

LiveCallPad::LiveCallPad(LiveRaceController& controller, WordAction onWord, LiveCallPadOptions options, QWidget* parent)
    : QWidget(parent), controller_(&controller), onWord_(std::move(onWord)), options_(options), fade_(this, [this] {
        onFadeFrame();
      }) {
  setObjectName(QStringLiteral("ds-live-call-pad"));
  holder_ = new QorTextLine;
  holder_->setObjectName(QStringLiteral("ds-live-call-holder"));
  holder_->setTextFont(QorType::captionStyle(std::nullopt, 700).font);
  holder_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  target_ = textLine({}, LiveStyle::label().font, &QorColors::accent);
  target_->setObjectName(QStringLiteral("ds-live-call-target"));
  grid_ = new WordGrid;
  latestHost_ = new QWidget;
  auto* latestColumn = new QVBoxLayout(latestHost_);
  latestColumn->setContentsMargins(0, 0, 0, 0);
  latestColumn->setSpacing(0);

  auto* content = new QWidget;
  // Must come before the rows are gathered: `chipRow_` stays null unless the chips were asked for,
  // and the row is left out on that ground.
  if (options_.showTargets) buildChips();
  using namespace ui;
  std::vector<Item> rows;
  if (chipRow_) rows.push_back(Item(chipRow_));
  rows.push_back(Item(target_));
  rows.push_back(Item(grid_));
  rows.push_back(Item(latestHost_));
  Column{gap(10), std::move(rows)}.into(content);
  auto* panel = new LivePanel(QStringLiteral("Calls"), content, holder_, false);
  Column{panel}.into(this);
  // As high as its target chips need once they wrap at the pad's width: its
  // one-row hint as a maximum would lay the word grid under the last call.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

  // Fills the holder, target, words and latest call, which are still empty here. All the widgets
  // that `refresh()` touches have to exist by now.
  refresh();
  // With the pad as context object, Qt drops the connection when the pad is destroyed, so the
  // lambda is not run on a dead pad.
  connect(&controller, &Notifier::changed, this, [this] { refresh(); });
}

LiveCallPad::~LiveCallPad() = default;

// Called from the constructor alone; later refreshes just change which of these chips is selected.
void LiveCallPad::buildChips() {
  chipRow_ = new QWidget;
  auto* flow = new ui::FlowLayout(chipRow_);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(6, 6);
  const std::optional<QString> selected = controller_->selectedRk();
  for (const LiveRosterRider& rider : controller_->roster().riders) {
    const QString rk = rider.rk;
    // An empty selection compares unequal to any rider key, so without one no rider chip starts
    // selected and "ALL" does. A tap changes just the controller's selection; the chip's look
    // follows in `refresh()`.
    auto* chip = new TargetChip(liveCallChipLabel(rider), selected == rk, [this, rk] {
      if (!controller_) return;
      // The selected rider's chip again goes back to everybody.
      controller_->select(controller_->selectedRk() == rk ? std::nullopt : std::optional<QString>(rk));
    });
    // A rider without a line-up slot is keyed by his rider key, so no two chips share a key.
    chip->setObjectName(QStringLiteral("ds-live-target-") + (rider.slot ? QString::number(*rider.slot) : rk));
    // `refresh()` finds a chip's rider through this property; the object name can't serve, as it
    // holds the slot for riders who have one.
    chip->setProperty("rk", rk);
    flow->addWidget(chip);
    chips_.append(chip);
  }
  allChip_ = new TargetChip(QStringLiteral("ALL"), !selected, [this] {
    if (controller_) controller_->select(std::nullopt);
  });
  allChip_->setObjectName(QStringLiteral("ds-live-target-all"));
  flow->addWidget(allChip_);
  chips_.append(allChip_);
}

// The controller is held by a guarded pointer, so once it is destroyed the pad keeps showing its
// last state.
void LiveCallPad::refresh() {
  if (!controller_) return;
  const std::optional<RaceCallContext>& context = controller_->calls().context();
  holder_->setText(liveCallHolderLine(context));
  const bool mine = context && context->holder && context->holder->me;
  // `holderMine_` starts without a value, which differs from both true and false, so the first
  // refresh sets the colour in either case.
  if (holderMine_ != mine) {
    holderMine_ = mine;
    holder_->setColor(mine ? std::function<QColor()>(&QorColors::success)
                           : std::function<QColor()>(&QorColors::textSecondary));
  }

  const std::optional<QString> selected = controller_->selectedRk();
  for (TargetChip* chip : chips_)
    chip->setSelected(chip == allChip_ ? !selected : selected == chip->property("rk").toString());
  target_->setText(liveCallTargetLine(selected ? controller_->roster().byRk(*selected) : std::nullopt));

  refreshWords();
  refreshLatest();
}

// The buttons depend on whether a rider is selected, not on which one: going from one rider to
// another keeps them, going to or from "ALL" replaces them. The empty `wordsForRider_` forces the
// first build.
void LiveCallPad::refreshWords() {
  const bool forRider = controller_->selectedRk().has_value();
  if (wordsForRider_ != forRider) {
    wordsForRider_ = forRider;
    QList<LiveWordButton*> buttons;
    for (const RaceCallWord& word : liveCallWords(forRider)) {
      auto* button = new LiveWordButton(word, options_.showKeys);
      connect(button, &QAbstractButton::clicked, this, [this, word] {
        // `sending()` is asked again at the click, since the enabled state is only as recent as
        // the last refresh.
        if (onWord_ && controller_ && !controller_->sending()) onWord_(word);
      });
      buttons.append(button);
    }
    grid_->setButtons(std::move(buttons));
  }
  // One call at a time: every word waits while a call is on its way.
  const bool sending = controller_->sending();
  // Runs on every refresh and after a rebuild, so freshly made buttons are also disabled while a
  // call is on its way.
  for (LiveWordButton* button : grid_->buttons()) button->setEnabled(!sending);
}

// A new answer to the call already shown updates its box in place; another id builds a new view
// and fades to it. The placeholder goes by the name "none", so it is not rebuilt while there is no
// call.
void LiveCallPad::refreshLatest() {
  const std::optional<RaceCallEvent> last = controller_->calls().state().lastCall();
  const QString key = last ? last->id : QStringLiteral("none");
  if (latest_ && latest_->objectName() == key) {
    if (auto* box = qobject_cast<LastCallBox*>(latest_)) box->set(*last);
    return;
  }
  QWidget* next = nullptr;
  if (last) {
    next = new LastCallBox(*controller_, *last);
  } else {
    next = textLine(QStringLiteral("No calls yet"), QorType::captionStyle().font, &QorColors::textMuted);
    next->setObjectName(key);
  }
  showLatest(next);
}

// Takes over `next`, which arrives without a parent. At most one view is leaving at a time, so
// anything left of an earlier fade is cleared before the current view becomes the leaving one.
void LiveCallPad::showLatest(QWidget* next) {
  // A cross-fade still running ends here: its leaving view goes at once.
  if (leaving_) {
    leaving_->hide();
    leaving_->deleteLater();
    leaving_ = nullptr;
    // The effect belongs to the leaving widget and is deleted with it; clearing the pointer keeps
    // `onFadeFrame()` from reaching it afterwards.
    outEffect_ = nullptr;
  }
  if (latest_ && inEffect_) {
    latest_->setGraphicsEffect(nullptr);  // deletes it
    inEffect_ = nullptr;
  }
  // The first view has nothing to fade from and shows at once, and so does any view when
  // `qorAnimate()` says no.
  const bool fade = latest_ != nullptr && qorAnimate(this);
  if (latest_) {
    // Out of the layout, the old view stays a child of the host at its last position, so the new
    // one can take its place while both are visible.
    latestHost_->layout()->removeWidget(latest_);
    if (fade) {
      leaving_ = latest_;
      outEffect_ = new LiveOverpaint(0, leaving_);
      leaving_->setGraphicsEffect(outEffect_);
    } else {
      latest_->hide();
      latest_->deleteLater();
    }
  }
  latest_ = next;
  latestHost_->layout()->addWidget(next);
  if (fade) {
    inEffect_ = new LiveOverpaint(0, next);
    // Set before the fade starts, so the new view is not seen at full strength ahead of the first
    // frame.
    inEffect_->setOpacity(0);
    next->setGraphicsEffect(inEffect_);
    // The newly added view would lie on top of its siblings; the leaving one is lifted so that it
    // fades out above it.
    leaving_->raise();
    fade_.start(qorMotion(this, kCrossFade), CubicBezier::standard());
  }
}

// At a progress of 0.25 the new view is drawn at 0.25 and the old at 0.75. Once the animation no
// longer runs, progress counts as 1 and the cleanup below follows.
void LiveCallPad::onFadeFrame() {
  const double p = fade_.isRunning() ? std::clamp(fade_.progress(), 0.0, 1.0) : 1.0;
  if (inEffect_) inEffect_->setOpacity(p);
  if (outEffect_) outEffect_->setOpacity(1 - p);
  if (fade_.isRunning()) return;
  if (latest_ && inEffect_) {
    // Removing the effect deletes it, so `inEffect_` has to be cleared with it; `latestOpacity()`
    // then reports 1.
    latest_->setGraphicsEffect(nullptr);
    inEffect_ = nullptr;
  }
  if (leaving_) {
    leaving_->hide();
    leaving_->deleteLater();
    leaving_ = nullptr;
    outEffect_ = nullptr;
  }
}

QString LiveCallPad::holderText() const {
  return holder_->text();
}

QColor LiveCallPad::holderColor() const {
  return holder_->color();
}

QString LiveCallPad::targetText() const {
  return target_->text();
}

QList<TargetChip*> LiveCallPad::chips() const {
  return chips_;
}

QList<LiveWordButton*> LiveCallPad::words() const {
  return grid_->buttons();
}

// The placeholder is a text line, not a `LastCallBox`, so the cast gives null for it. During a
// cross-fade this is already the new call's box.
LastCallBox* LiveCallPad::lastCall() const {
  return qobject_cast<LastCallBox*>(latest_);
}

double LiveCallPad::latestOpacity() const {
  return inEffect_ ? inEffect_->opacity() : 1.0;
}

}  // namespace qor
