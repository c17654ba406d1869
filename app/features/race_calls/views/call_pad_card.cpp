/*
 * The pad from which a user picks whom to call and sends a word to them, by mouse or keyboard.
 * Chips, number keys and the shared selectedRk_ notifier all end in select(), which stores
 * selection_ and has rebuild() make the whole content anew from the controller's context. Word
 * keys and letters end in send(), which turns selection_ into a JSON target and starts a detached
 * coroutine on the controller. The chips and keys are snapshots: they hold what they were built
 * with, so a change of state shows only after a rebuild().
 */
#include "app/features/race_calls/views/call_pad_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace qor {

namespace {

constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kAnnouncement = 0xef49;
constexpr char16_t kHeadset = 0xe310;
constexpr char16_t kHeadsetOff = 0xe311;
constexpr char16_t kSoundWave = 0xe1b8;

// The 0 after the switch means no icon: CallTargetChip then neither draws one nor reserves room
// for it.
char16_t roleIcon(RaceRole role) {
  switch (role) {
    case RaceRole::leader:
      return 0xe83a;  // star outline
    case RaceRole::sprinter:
      return 0xea0b;  // bolt
    case RaceRole::climber:
      return 0xe564;  // terrain
    case RaceRole::rouleur:
      return 0xe8e4;  // flat arrow
    case RaceRole::domestique:
      return 0xe544;  // drink
    case RaceRole::breakaway:
      return 0xe566;  // runner
    case RaceRole::free:
      return 0xeb3d;  // infinity
    case RaceRole::roadCaptain:
      return 0xe153;  // flag
  }
  return 0;
}

QString roleChipLabel(RaceRole role) {
  switch (role) {
    case RaceRole::leader:
      return QStringLiteral("Leader");
    case RaceRole::sprinter:
      return QStringLiteral("Sprinters");
    case RaceRole::climber:
      return QStringLiteral("Climbers");
    case RaceRole::rouleur:
      return QStringLiteral("Rouleurs");
    case RaceRole::domestique:
      return QStringLiteral("Domestiques");
    case RaceRole::breakaway:
      return QStringLiteral("Breakaway");
    case RaceRole::free:
      return QStringLiteral("Free role");
    case RaceRole::roadCaptain:
      return QStringLiteral("Road captain");
  }
  return {};
}

// Scales the alpha the colour already has, so an opaque colour ends at 0.5 and one at 0.6 ends at
// 0.3.
QColor halfOpaque(QColor c) {
  c.setAlphaF(c.alphaF() * 0.5f);
  return c;
}

// Typing is never taken by the pad.
bool editableFocus() {
  // Each text widget answers for itself before the general test at the end. A read-only line edit
  // thus returns false at once and leaves the keys to the pad, although it has the focus. Without
  // a focus widget nobody is typing.
  QWidget* f = QApplication::focusWidget();
  if (!f) return false;
  if (auto* e = qobject_cast<QLineEdit*>(f)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(f)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(f)) return !e->isReadOnly();
  if (qobject_cast<QAbstractSpinBox*>(f)) return true;
  if (auto* c = qobject_cast<QComboBox*>(f)) return c->isEditable();
  // Catches other widgets that accept text input, such as custom editors, by the attribute they
  // set for input methods.
  return f->testAttribute(Qt::WA_InputMethodEnabled);
}

// The sizes follow the text: a new app font (the theme's) measures them anew.
bool fontChanged(const QEvent* event) {
  return event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange;
}

// The braces fill rider, role and kind in that order. Only the part that matches the kind is set,
// and the readers below test the kind before they look at the part.
RaceCallSelection allSelection() {
  return RaceCallSelection{std::nullopt, std::nullopt, RaceCallTargetKind::all};
}

RaceCallSelection riderSelection(const RaceCallRider& rider) {
  return RaceCallSelection{rider, std::nullopt, RaceCallTargetKind::rider};
}

// The arguments are by value because the coroutine may still run after the click that started it
// has returned, when the card and its keys may have been rebuilt. The guarded pointers notice if
// the controller or the window has been destroyed.
QCoro::Task<> sendCall(QPointer<RaceCallsController> controller, QPointer<QWidget> host, QString call,
                       QJsonObject target) {
  if (!controller) co_return;
  const std::optional<QString> failed = co_await controller->send(call, target);
  // The window may have closed during the wait, so the host is tested only now. A returned text is
  // the failure message; no value means there is nothing to show.
  if (failed && host) showSnackBar(host, *failed);
}

}  // namespace

QString chipRadioText(ChipRadio radio) {
  switch (radio) {
    case ChipRadio::none:
      return QStringLiteral("ChipRadio.none");
    case ChipRadio::on:
      return QStringLiteral("ChipRadio.on");
    case ChipRadio::muted:
      return QStringLiteral("ChipRadio.muted");
    case ChipRadio::talking:
      return QStringLiteral("ChipRadio.talking");
  }
  return {};
}

// The team's own setting comes first: without Discord the note on the last call is not read at
// all. With it, a missing or unknown note falls through to the general sentence at the end, so a
// new note value needs a line here to get its own text.
QString raceCallDiscordLine(const std::optional<QString>& lastDiscord, bool discord) {
  const QString appOnly = QStringLiteral("Calls reach the app only — your team is not on the Qorvane Dizuro Discord");
  if (!discord) return appOnly;
  const QString note = lastDiscord.value_or(QString());
  if (note == u"not_linked") return appOnly;
  if (note == u"posted") return QStringLiteral("Discord: posted in Team Radio ✓");
  if (note == u"fallback_general") return QStringLiteral("Discord: posted in #general (Team Radio chat refused)");
  if (note == u"rate_limited" || note == u"failed")
    return QStringLiteral("Discord did not take the last call — the app feed has it");
  if (note == u"not_configured") return QStringLiteral("Calls reach the app only right now");
  return QStringLiteral("Calls post in Team Radio on Discord and here");
}

// "protect" needs a leader in the context; the other words pass. Both rebuild() and keyAction()
// ask here, so a word without a key on the pad cannot be sent by its letter either.
bool raceCallPadAllows(const RaceCallWord& word, const RaceCallContext& context) {
  return word.key != u"protect" || context.leader().has_value();
}

// --- chips and keys ---------------------------------------------------------

namespace {

// The radio mark after a chip's label, under its own key for accessibility.
class RadioMark : public QWidget {
 public:
  RadioMark(ChipRadio radio, bool accent, const QString& key) : radio_(radio), accent_(accent) {
    setObjectName(key);
    setFixedSize(16, 16);
    // Clicks on the mark go through to the chip beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(radio == ChipRadio::talking ? QStringLiteral("talking")
                      : radio == ChipRadio::muted ? QStringLiteral("on radio, muted")
                                                  : QStringLiteral("on radio"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const char16_t icon = radio_ == ChipRadio::talking ? kSoundWave
                          : radio_ == ChipRadio::muted ? kHeadsetOff
                                                       : kHeadset;
    // The accent is used only for a talking rider on a chip that is not selected. A selected chip
    // is filled with the same primary colour, and the mark would vanish on it.
    const QColor colour = radio_ == ChipRadio::talking && accent_ ? QorColors::primary() : QorColors::textSecondary();
    drawMaterialIcon(p, QRectF(rect()), icon, 16, colour);
  }

 private:
  ChipRadio radio_;
  bool accent_;
};

}  // namespace

CallTargetChip::CallTargetChip(const QString& label, char16_t icon, ChipRadio radio, const QString& markKey,
                               bool selected, bool enabled, const QString& key, QWidget* parent)
    : QAbstractButton(parent), label_(label), icon_(icon), radio_(radio), selected_(selected) {
  setObjectName(key);
  // The text reaches accessibility only; "&" doubled, so a name never becomes a shortcut.
  setText(qorButtonLabel(label));
  setCheckable(true);
  // The checked state tells accessibility which chip is chosen. Painting goes by selected_
  // instead, so the flip that Qt makes on a click does not change the look; the rebuilt chip does.
  setChecked(selected);
  setEnabled(enabled);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(44, 44);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (radio != ChipRadio::none) {
    // `accent` is the opposite of `selected`, see RadioMark::paintEvent(). The mark is created
    // without a parent and is owned by the chip from the next line on.
    auto* mark = new RadioMark(radio, !selected, markKey);
    mark->setParent(this);
  }
}

// The sums here must match the offsets in paintEvent(). A label 60 px wide with icon and mark
// gives 12 + 60 + 14 + 24 + 22 = 132.
QSize CallTargetChip::sizeHint() const {
  const QFontMetrics fm(QorType::font(13, 700));
  int w = 12 + fm.horizontalAdvance(label_) + 14;
  if (icon_) w += 18 + 6;
  if (radio_ != ChipRadio::none) w += 16 + 6;
  // At least a tap target of 44, at most 240; a longer name is cut with an ellipsis when painted.
  return {std::min(std::max(w, 44), 240), 44};
}

bool CallTargetChip::event(QEvent* event) {
  // The layout keeps the old size hint until it is told to ask again, so without this a new font
  // would clip or pad the label.
  if (fontChanged(event)) updateGeometry();
  return QAbstractButton::event(event);
}

void CallTargetChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A chip that is selected but disabled keeps the primary border and loses the fill.
  const bool filled = selected_ && isEnabled();
  const QColor fg = filled ? QorColors::onPrimary() : isEnabled() ? QorColors::textPrimary() : QorColors::textMuted();
  const qreal border = selected_ ? 2 : 1;
  p.setPen(QPen(selected_ ? QorColors::primary() : QorColors::border(), border));
  p.setBrush(filled ? QorColors::primary() : QorColors::surfaceLight());
  // The inset is half the pen, 1 px for the selected border and 0.5 px for the plain one, so
  // neither is clipped at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 10, 10);
  if (hasFocus()) {
    p.setPen(QPen(filled ? QorColors::onPrimary() : QorColors::primary(), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 7, 7);
  }
  int x = 12;
  if (icon_) {
    drawMaterialIcon(p, QRectF(x, (height() - 18) / 2.0, 18, 18), icon_, 18, fg);
    x += 18 + 6;
  }
  const int markRoom = radio_ != ChipRadio::none ? 16 + 6 : 0;
  const QFont f = QorType::font(13, 700);
  const QFontMetrics fm(f);
  // For the 132 px chip from sizeHint(), x is 36 after the icon and the room is 132 - 36 - 12 - 22
  // = 62, enough for the 60 px label. The max keeps a very narrow chip from getting a negative
  // width.
  const int room = std::max(0, width() - x - 12 - markRoom);
  const QString shown = fm.elidedText(label_, Qt::ElideRight, room);
  p.setFont(f);
  p.setPen(fg);
  p.drawText(QRect(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
  // The mark sits 6 px behind the text as actually drawn, so its place is known only here, after
  // eliding. It is found as the chip's first direct child widget; another child widget could be
  // picked up in its stead.
  if (auto* mark = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    mark->move(x + std::min(fm.horizontalAdvance(shown), room) + 6, (height() - mark->height()) / 2);
}

CallWordKey::CallWordKey(const RaceCallWord& word, const std::optional<QString>& keyHint, bool enabled, QWidget* parent)
    : QAbstractButton(parent), word_(word), keyHint_(keyHint) {
  setObjectName(QStringLiteral("race-call-word-") + word.key);
  setText(qorButtonLabel(word.label));
  setToolTip(word.hint);
  setEnabled(enabled);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(96, 44);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Adds the widths paintEvent() needs: a 90 px label with a 10 px hint gives 14 + 90 + 14 + 18 =
// 136, while a short word is raised to 96 so that the keys look alike.
QSize CallWordKey::sizeHint() const {
  int w = 14 + QFontMetrics(QorType::font(14, 800)).horizontalAdvance(word_.label) + 14;
  if (keyHint_) w += 8 + QFontMetrics(QorType::font(11, 700)).horizontalAdvance(*keyHint_);
  return {std::max(w, 96), 44};
}

bool CallWordKey::event(QEvent* event) {
  if (fontChanged(event)) updateGeometry();
  return QAbstractButton::event(event);
}

void CallWordKey::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool crash = word_.key == u"crash";
  // "crash" keeps its error colour while pressed; the other words darken to the border colour.
  QColor bg = crash ? QorColors::error() : isDown() ? QorColors::border() : QorColors::surfaceLight();
  // A disabled key fades to half opacity instead of changing colour, so "crash" can still be told
  // apart while a call is being sent.
  if (!isEnabled()) bg = halfOpaque(bg);
  p.setPen(crash ? Qt::NoPen : QPen(QorColors::border(), 1));
  p.setBrush(bg);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  if (hasFocus()) {
    p.setPen(QPen(crash ? QColor(Qt::white) : QorColors::primary(), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
  }
  QColor fg = crash ? QColor(Qt::white) : QorColors::textPrimary();
  if (!isEnabled()) fg = halfOpaque(fg);
  const QFont labelFont = QorType::font(14, 800);
  const QFont hintFont = QorType::font(11, 700);
  // Includes the 8 px gap between label and hint, and is 0 without a hint.
  const int hintWidth = keyHint_ ? QFontMetrics(hintFont).horizontalAdvance(*keyHint_) + 8 : 0;
  // In the 136 px key a hint width of 18 leaves the label 136 - 10 - 28 = 98 px, so the label is
  // centred in the space beside the hint and cannot run under it.
  const QRect labelRect = rect().adjusted(10, 0, -10 - hintWidth, 0);
  p.setFont(labelFont);
  p.setPen(fg);
  p.drawText(labelRect, Qt::AlignCenter,
             QFontMetrics(labelFont).elidedText(word_.label, Qt::ElideRight, labelRect.width()));
  if (keyHint_) {
    p.setFont(hintFont);
    p.setPen(crash ? fg : (isEnabled() ? QorColors::textSecondary() : halfOpaque(QorColors::textSecondary())));
    // The + 8 and - 8 take the gap out again: the 10 px hint starts at 136 - 10 - 18 + 8 = 116 and
    // ends 10 px from the right edge.
    p.drawText(QRect(width() - 10 - hintWidth + 8, 0, hintWidth - 8, height()), Qt::AlignVCenter | Qt::AlignRight,
               *keyHint_);
  }
}

// --- the card ---------------------------------------------------------------

CallPadCard::CallPadCard(RaceCallsController* controller, std::optional<RadioPresenceState> radio,
                         ValueNotifier<std::optional<QString>>* selectedRk, QWidget* parent)
    : RaceDayCard(nullptr, QStringLiteral("race-call-pad"), true, parent),
      controller_(controller),
      radio_(std::move(radio)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Each change in the controller rebuilds the card, which is how the keys are disabled and
  // enabled around a call and how the last call gets onto the pad.
  if (controller_) connect(controller_, &RaceCallsController::changed, this, &CallPadCard::rebuild);
  // Installed on the application, the filter sees key events whichever widget has the focus. It
  // also sees those meant for other windows and pages, which takesKeys() has to sort out.
  if (keyboard()) qApp->installEventFilter(this);
  setSelectedRk(selectedRk);
  rebuild();
  // A deck selection made before the card came is taken once it stands.
  QMetaObject::invokeMethod(this, &CallPadCard::onOutside, Qt::QueuedConnection);
}

CallPadCard::~CallPadCard() {
  // Runs whether or not the filter was installed; Qt ignores the request if it was not.
  qApp->removeEventFilter(this);
  if (selectedRkLink_) disconnect(selectedRkLink_);
}

// The chips hold their radio state from construction, so a new presence needs a full rebuild.
void CallPadCard::setRadio(std::optional<RadioPresenceState> radio) {
  radio_ = std::move(radio);
  rebuild();
}

// Only swaps the connection; the notifier's present value is not read here but at its next change,
// or by the queued onOutside() after construction. Null detaches the card from any notifier.
void CallPadCard::setSelectedRk(ValueNotifier<std::optional<QString>>* selectedRk) {
  // Without this test the same notifier handed in again would be disconnected and connected for
  // nothing.
  if (selectedRk == selectedRk_) return;
  if (selectedRkLink_) disconnect(selectedRkLink_);
  selectedRk_ = selectedRk;
  if (selectedRk_) selectedRkLink_ = connect(selectedRk_, &Notifier::changed, this, &CallPadCard::onOutside);
}

void CallPadCard::rebuild() {
  using namespace ui;
  // Before the first context there is nobody to call, so only the title stands.
  if (!controller_ || !controller_->context()) {
    setContent(raceDayCardTitle(QStringLiteral("CALLS")));
    return;
  }
  const RaceCallContext& context = *controller_->context();
  // A rider who left the context is no target any more.
  if (selection_ && selection_->kind == RaceCallTargetKind::rider &&
      (!selection_->rider || !context.riderByRk(selection_->rider->rk)))
    selection_.reset();
  // A sender who calls as road captain is captioned so whatever the label says; otherwise a
  // missing label gives an empty caption.
  const QString senderCaption = context.senderReason == u"road_captain"
                                    ? QStringLiteral("ROAD CAPTAIN")
                                    : context.senderLabel.value_or(QString()).toUpper();
  auto* caption =
      raceDayLine(senderCaption, raceDayCaption(800, 1.1), &QorColors::primary, QStringLiteral("race-call-sender"));
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  std::vector<Item> items;
  items.push_back(Item(raceDayCardTitle(QStringLiteral("CALLS"), caption)));
  items.push_back(Item(holderRow(context)));
  const QFont body = QorType::bodyStyle().font;
  // Outside the calling hours the card ends here with title, holder and this note. No chips or
  // keys are built, and holderRow() leaves its buttons out by the same flag.
  if (!context.open) {
    items.push_back(
        Item(raceDayText(QStringLiteral("Calls open an hour before the start and close three hours after it."), body,
                         &QorColors::textSecondary, QStringLiteral("race-call-closed"))));
    setContent(Column{gap(QorSpace::s12), std::move(items)}.widget());
    return;
  }
  items.push_back(Item(raceDayLine(QStringLiteral("WHO"), raceDayCaption(800, 1.1), &QorColors::textSecondary)));
  items.push_back(Item(targetChips(context)));
  if (!context.published)
    items.push_back(Item(raceDayText(QStringLiteral("Publish the line-up to call riders by name."), body,
                                     &QorColors::warning, QStringLiteral("race-call-unpublished"))));
  items.push_back(Item(raceDayLine(QStringLiteral("CALL · ") + selName(), raceDayCaption(800, 1.1),
                                   &QorColors::textSecondary, QStringLiteral("race-call-grid-title"))));
  std::vector<Item> keys;
  const bool sending = controller_->sending();
  // The words depend on the kind of target, so picking a rider, a role or everybody can change the
  // set of keys.
  for (const RaceCallWord& word : raceCallWordsFor(targetKind())) {
    if (!raceCallPadAllows(word, context)) continue;
    std::optional<QString> hint;
    // The hint shows what to press: the letter "s" with shift becomes "⇧S", without it "S". A word
    // without a letter gets no hint and is sent by click only.
    if (keyboard() && word.letter) hint = (word.shift ? QStringLiteral("⇧") : QString()) + word.letter->toUpper();
    auto* key = new CallWordKey(word, hint, !sending);
    // The handler keeps its own copy of the word, as the loop's reference does not last until the
    // click.
    connect(key, &QAbstractButton::clicked, this, [this, word] { send(word); });
    keys.push_back(Item(key));
  }
  items.push_back(Item(Wrap{gap(QorSpace::s8), std::move(keys)}.widget()));
  if (const std::optional<RaceCallEvent> last = controller_->state().lastCall()) {
    std::vector<Item> lastItems;
    lastItems.push_back(
        Item(raceDayLine(QStringLiteral("LAST CALL"), raceDayCaption(800, 1.1), &QorColors::textSecondary)));
    lastItems.push_back(Item(
        raceDayText(last->text, QorType::font(14, 800), &QorColors::textPrimary, QStringLiteral("race-call-last"))));
    // An empty line means there are no answers to tell of, and the row is left out so that it adds
    // no blank gap.
    const QString answers = raceCallAnswersLine(*last, controller_->state(), context.targets);
    if (!answers.isEmpty())
      lastItems.push_back(Item(raceDayText(answers, raceDayCaption(600), &QorColors::textSecondary,
                                           QStringLiteral("race-call-last-answers"))));
    items.push_back(Item(Column{gap(QorSpace::s4), std::move(lastItems)}.widget()));
  }
  items.push_back(
      Item(raceDayText(raceCallDiscordLine(controller_->lastDiscord(), context.discord), raceDayCaption(400),
                       &QorColors::textSecondary, QStringLiteral("race-call-discord"))));
  if (keyboard())
    items.push_back(Item(raceDayText(QStringLiteral("Keys: 1–8 rider · A all · letters send · Esc clears"),
                                     raceDayCaption(400), &QorColors::textMuted, QStringLiteral("race-call-keys"))));
  setContent(Column{gap(QorSpace::s12), std::move(items)}.widget());
}

// At most one button appears. Whoever does not hold the call may take it; the holder may pass it
// on, but only to a road captain who is someone else and only once the line-up is published.
QWidget* CallPadCard::holderRow(const RaceCallContext& context) {
  using namespace ui;
  const bool mine = context.holder && context.holder->me;
  std::vector<Item> items;
  items.push_back(Item(raceDayText(
      context.holder ? context.holder->line() : QStringLiteral("Nobody has the call yet"), QorType::font(14, 800),
      mine ? std::function<QColor()>(&QorColors::success) : std::function<QColor()>(&QorColors::textPrimary),
      QStringLiteral("race-call-holder"))));
  const bool sending = controller_->sending();
  if (context.open && !mine) {
    auto* take = qorButton(QStringLiteral("Take the call"), QStringLiteral("race-call-take"), QorButtonKind::outlined);
    take->setEnabled(!sending);
    connect(take, &QPushButton::clicked, this, [this] { handover(std::nullopt); });
    items.push_back(Item(take));
  }
  if (context.open && mine && context.roadCaptain && !context.roadCaptain->me && context.published) {
    // Copied for the button's handler, which may run after the controller has replaced the context
    // this reference points into.
    const RaceCallRider captain = *context.roadCaptain;
    auto* hand = qorButton(qorButtonLabel(QStringLiteral("Hand over to ") + captain.name),
                           QStringLiteral("race-call-hand-over"), QorButtonKind::outlined);
    hand->setEnabled(!sending);
    connect(hand, &QPushButton::clicked, this, [this, captain] { handover(captain); });
    items.push_back(Item(hand));
  }
  QWidget* row = Wrap{gap(QorSpace::s8), std::move(items)}.widget();
  // As high with its button as without: taking or handing over the call
  // moves nothing below it.
  row->setMinimumHeight(QorSize::tapTarget);
  return row;
}

// Starters come first, then reserves, roles and ALL. Rider and role chips are disabled until the
// line-up is published, while ALL always works. Clicks go through toggle(), so a second click on a
// chosen chip clears it.
QWidget* CallPadCard::targetChips(const RaceCallContext& context) {
  using namespace ui;
  std::vector<Item> chips;
  const auto riderChip = [&](const RaceCallRider& rider) {
    // Compares the rider's key alone, so the chip stays marked when a newer context brings other
    // details for the same rider.
    const bool selected = selection_ && selection_->kind == RaceCallTargetKind::rider && selection_->rider &&
                          selection_->rider->rk == rider.rk;
    // The radio state is looked up by the rider's name, whereas selection and object names use rk.
    auto* chip = new CallTargetChip(rider.chipLabel(), rider.role ? roleIcon(*rider.role) : 0, radioOf(rider.name),
                                    QStringLiteral("race-call-radio-") + rider.rk, selected, context.published,
                                    QStringLiteral("race-call-target-") + rider.rk);
    connect(chip, &QAbstractButton::clicked, this, [this, rider] { toggle(riderSelection(rider)); });
    chips.push_back(Item(chip));
  };
  for (const RaceCallRider& r : context.starters()) riderChip(r);
  for (const RaceCallRider& r : context.reserves()) riderChip(r);
  for (const RaceRole role : context.roles) {
    const bool selected = selection_ && selection_->kind == RaceCallTargetKind::role && selection_->role == role;
    auto* chip = new CallTargetChip(roleChipLabel(role), kGroup, ChipRadio::none, {}, selected, context.published,
                                    QStringLiteral("race-call-role-") + raceRoleKey(role));
    connect(chip, &QAbstractButton::clicked, this, [this, role] {
      toggle(RaceCallSelection{std::nullopt, role, RaceCallTargetKind::role});
    });
    chips.push_back(Item(chip));
  }
  // Lit only when ALL was picked. With nothing selected the chip stays unlit, although send()
  // addresses everybody then too.
  const bool all = selection_ && selection_->kind == RaceCallTargetKind::all;
  auto* everybody = new CallTargetChip(QStringLiteral("ALL"), kAnnouncement, ChipRadio::none, {}, all, true,
                                       QStringLiteral("race-call-all"));
  connect(everybody, &QAbstractButton::clicked, this, [this] { toggle(allSelection()); });
  chips.push_back(Item(everybody));
  return Wrap{gap(QorSpace::s8), std::move(chips)}.widget();
}

// The filter hears the whole application, so every condition here must hold before a key may count
// as a call: the card is visible, its window is active, and no modal or other page lies on top.
bool CallPadCard::takesKeys() const {
  if (!isVisible() || QApplication::activeWindow() != window()) return false;
  // A sheet or dialog over the page has the keys.
  if (QorModal::topmost(window())) return false;
  // A race page kept under another page takes no keys.
  if (const routing::Router* router = routing::Router::of(this); router && !router->isTopmost(this)) return false;
  return true;
}

// Returns what the key would do without doing it; an empty function means the key is not the pad's
// and goes its normal way. The split lets eventFilter() ask the same question for the shortcut
// check and for the press.
std::function<void()> CallPadCard::keyAction(const QKeyEvent& k) {
  // A held key repeats its press, and without the first test it would send the same call over and
  // over.
  if (k.isAutoRepeat() || !controller_ || !controller_->context() || !controller_->context()->open) return {};
  if (editableFocus()) return {};
  // Ctrl+C copies, Alt+F opens a menu: only bare and shifted keys are calls.
  if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const RaceCallContext& context = *controller_->context();
  const bool shift = k.modifiers() & Qt::ShiftModifier;
  if (k.key() == Qt::Key_Escape) return [this] { select(std::nullopt); };
  // Only a bare digit key picks a slot; a keypad key is labelled with more than its digit.
  const bool keypad = k.modifiers() & Qt::KeypadModifier;
  if (!shift && !keypad && k.key() >= Qt::Key_1 && k.key() <= Qt::Key_8) {
    // The key codes for digits are consecutive, so "3" gives slot 3. The match is on the rider's
    // slot, not the place in the list: with starters in slots 1, 2 and 4, "3" selects nobody.
    const qint64 slot = k.key() - Qt::Key_0;
    if (!context.published) return {};
    // Uses select(), not toggle(): pressing the same digit again keeps the rider, and Escape
    // clears.
    for (const RaceCallRider& r : context.starters())
      if (r.slot == slot) return [this, r] { select(riderSelection(r)); };
    return {};
  }
  QString letter = k.text().toLower();
  // When the typed text is not a single letter from a to z, as with some other keyboard layouts,
  // the name of the key itself is tried.
  if (letter.size() != 1 || letter[0] < u'a' || letter[0] > u'z') letter = QKeySequence(k.key()).toString().toLower();
  // With a rider or role selected, A goes back to everybody. With ALL or nothing selected there is
  // nowhere to go back to, so the letter falls through and may stand for a word below.
  if (!shift && letter == u"a" && selection_ && selection_->kind != RaceCallTargetKind::all)
    return [this] { select(allSelection()); };
  const std::optional<RaceCallWord> word = raceCallWordForKey(letter, targetKind(), shift);
  if (!word || !raceCallPadAllows(*word, context)) return {};
  const RaceCallWord w = *word;
  return [this, w] { send(w); };
}

bool CallPadCard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Qt sends ShortcutOverride before the press to ask whether someone wants the key more than a
  // shortcut does. Accepting it makes the key arrive as an ordinary KeyPress, and that is where
  // the action runs, so a call is sent once and not twice.
  if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && takesKeys()) {
    if (std::function<void()> action = keyAction(*static_cast<QKeyEvent*>(event))) {
      // A key the pad takes is no shortcut elsewhere; it acts on the press itself.
      event->accept();
      if (type == QEvent::KeyPress) action();
      return true;
    }
  }
  return RaceDayCard::eventFilter(watched, event);
}

// selection_ must be set before the notifier is written. The write can come straight back through
// onOutside(), which then finds the same value and stops; with the old selection still in place it
// would act on it.
void CallPadCard::select(std::optional<RaceCallSelection> selection, bool writeBack) {
  selection_ = std::move(selection);
  rebuild();
  // Others can follow riders only: picking a role or ALL writes an empty value. onOutside() passes
  // false, since the value came from the notifier in the first place.
  if (writeBack && selectedRk_)
    selectedRk_->setValue(selection_ && selection_->kind == RaceCallTargetKind::rider && selection_->rider
                              ? std::optional<QString>(selection_->rider->rk)
                              : std::nullopt);
}

void CallPadCard::toggle(const RaceCallSelection& selection) {
  if (selection_ && *selection_ == selection)
    select(std::nullopt);
  else
    select(selection);
}

void CallPadCard::send(const RaceCallWord& word) {
  // Everybody is the fallback: no selection, or one that yields no JSON, is sent as {"all": true}.
  const QJsonObject target = selection_ ? selection_->json().value_or(QJsonObject{{QStringLiteral("all"), true}})
                                        : QJsonObject{{QStringLiteral("all"), true}};
  QWidget* w = window();
  // A failure message needs a visible window around the card. When the card is itself the window
  // there is no host, and the call is sent without a place to report a failure.
  QPointer<QWidget> host = w && w != this && w->isVisible() ? w : nullptr;
  startDetached(sendCall(controller_, host, word.key, target));
}

// Goes the same way as a word, under the name "handover". An empty target is what "Take the call"
// sends; handing over names the receiver as {"rk": ...}.
void CallPadCard::handover(const std::optional<RaceCallRider>& to) {
  const QJsonObject target = to ? QJsonObject{{QStringLiteral("rk"), to->rk}} : QJsonObject();
  QWidget* w = window();
  QPointer<QWidget> host = w && w != this && w->isVisible() ? w : nullptr;
  startDetached(sendCall(controller_, host, QStringLiteral("handover"), target));
}

// Brings a rider picked elsewhere into the pad. It runs on each change of the notifier, including
// those select() causes itself, and once after construction.
void CallPadCard::onOutside() {
  if (!selectedRk_ || !controller_) return;
  const std::optional<QString> value = selectedRk_->value();
  // A role or ALL counts as no rider here. An empty outside value therefore equals it and returns
  // below, which keeps a role chosen on the pad from being wiped by its own write-back.
  const std::optional<QString> current =
      selection_ && selection_->kind == RaceCallTargetKind::rider && selection_->rider
          ? std::optional<QString>(selection_->rider->rk)
          : std::nullopt;
  if (value == current) return;
  if (!value) {
    if (selection_ && selection_->kind == RaceCallTargetKind::rider) select(std::nullopt, false);
    return;
  }
  const std::optional<RaceCallContext>& context = controller_->context();
  // An outside rider is taken on the same terms as a click on a chip: calls open and line-up
  // published.
  if (!context || !context->published || !context->open) return;
  // A key that is not in this race's context leaves the present selection as it is.
  if (const std::optional<RaceCallRider> rider = context->riderByRk(*value)) select(riderSelection(*rider), false);
}

ChipRadio CallPadCard::radioOf(const QString& name) const {
  // Presence counts only from a live or polled source; with any other the chips carry no mark,
  // rather than one that may not hold.
  if (!radio_ || (radio_->source != RadioPresenceSource::live && radio_->source != RadioPresenceSource::polled))
    return ChipRadio::none;
  const std::optional<RadioPresenceMember> m = radio_->byName(name);
  if (!m) return ChipRadio::none;
  // The order decides: someone both speaking and muted shows as talking, and a deafened member
  // shows the same mark as a muted one.
  if (m->speaking) return ChipRadio::talking;
  if (m->muted || m->deafened) return ChipRadio::muted;
  return ChipRadio::on;
}

// Names the target for the heading above the keys. No selection reads "ALL", in line with what
// send() does then.
QString CallPadCard::selName() const {
  if (selection_ && selection_->kind == RaceCallTargetKind::rider && selection_->rider)
    return selection_->rider->name.toUpper();
  if (selection_ && selection_->kind == RaceCallTargetKind::role && selection_->role)
    return raceCallRoleWord(raceRoleKey(*selection_->role));
  return QStringLiteral("ALL");
}

}  // namespace qor
