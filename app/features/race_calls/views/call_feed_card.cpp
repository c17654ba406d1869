/*
 * Draws the live list of race calls and sends the rider's answers. Each change signal of the
 * controller rebuilds the card's whole content from the controller's status, context and events,
 * but the row widgets are looked up by sequence number and reused, so a row can fade from its old
 * look to the new one. A tap on an answer button starts a detached coroutine that holds guarded
 * pointers rather than the card, because the card may be rebuilt or gone before the backend
 * replies. Colours are mostly passed as functions and read while painting, so they follow the
 * active palette.
 */
#include "app/features/race_calls/views/call_feed_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kCancel = 0xe5c9;
constexpr auto kFade = 250ms;

// Blends each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b, and a
// channel going from 0.5 to 0.1 stands at 0.3 halfway. The caller keeps t within 0 to 1, so no
// channel leaves the span between the two colours.
QColor mixed(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](float x, float y) { return x + (y - x) * float(t); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                          mix(a.alphaF(), b.alphaF()));
}

QColor answerColour(RaceCallAnswer answer) {
  return answer == RaceCallAnswer::roger ? QorColors::success() : QorColors::error();
}

// A Material icon in a colour read at paint time, square.
class CallIcon : public QWidget {
 public:
  CallIcon(char16_t icon, int size, std::function<QColor()> colour)
      : icon_(icon), size_(size), colour_(std::move(colour)) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), icon_, size_, colour_());
  }

 private:
  char16_t icon_;
  int size_;
  std::function<QColor()> colour_;
};

// A small filled dot in a colour read at paint time.
class CallDot : public QWidget {
 public:
  explicit CallDot(std::function<QColor()> colour) : colour_(std::move(colour)) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_());
    p.drawEllipse(QRectF(rect()));
  }

 private:
  std::function<QColor()> colour_;
};

// A free coroutine with by-value parameters, so nothing in it depends on the card that started it.
// The controller is checked before the call and the host only after the wait, since the window can
// close meanwhile. The controller's answer is a text only when something failed; on success
// nothing is shown.
QCoro::Task<> answerCall(QPointer<RaceCallsController> controller, QPointer<QWidget> host, QString callId,
                         RaceCallAnswer answer) {
  if (!controller) co_return;
  const std::optional<QString> failed = co_await controller->answer(callId, answer);
  // The text goes to the window the card stood in when the rider tapped;
  // without one it is dropped.
  if (failed && host) showSnackBar(host, *failed);
}

}  // namespace

CallFeedRow::CallFeedRow(qint64 seq, QWidget* parent) : QWidget(parent), fade_(this), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("race-call-row-") + QString::number(seq));
  column_->setSpacing(0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// A crash outranks a call for the rider: with both set, the stripe takes the error colour while
// backgroundOf still gives the rider's tint.
QColor CallFeedRow::accentOf(Look look) {
  if (look.crash) return QorColors::error();
  if (look.forMe) return QorColors::primary();
  return QorColors::borderSubtle();
}

QColor CallFeedRow::backgroundOf(Look look) {
  return look.forMe ? qorTimesOpacity(QorColors::primary(), 0.10) : qorTimesOpacity(QorColors::surfaceLight(), 0.5);
}

// The stripe is 4 wide for a crash or a call for the rider, otherwise 2.
int CallFeedRow::borderOf(Look look) {
  return look.forMe || look.crash ? 4 : 2;
}

// The card calls this on every rebuild, so an unchanged look returns early and leaves a running
// fade alone. The first look is taken over without a fade, because there is nothing to fade from;
// from_ and to_ are then equal.
void CallFeedRow::setLook(bool forMe, bool crash) {
  const Look next{forMe, crash};
  if (looked_ && next == to_) return;
  // A change during a running fade starts from the look the row was heading for, not from the
  // blend on screen.
  from_ = looked_ ? to_ : next;
  to_ = next;
  const bool first = !looked_;
  looked_ = true;
  const int border = borderOf(to_);
  // The margin uses the target's border from the start, so the text is laid out once per change
  // while only the painted stripe moves with the fade.
  column_->setContentsMargins(border + QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8);
  if (first)
    update();
  else
    fade_.start(kFade);
}

void CallFeedRow::setContent(QWidget* content) {
  replaceCardContent(column_, content_, content);
}

void CallFeedRow::paintEvent(QPaintEvent*) {
  // With no fade running t is 1, so the row shows to_ exactly. During a fade the stripe width
  // moves too: from 2 to 4 it is 3 at t = 0.5, which is why it is kept as a double.
  const double t = fade_.isRunning() ? std::clamp(fade_.progress(), 0.0, 1.0) : 1.0;
  QPainter p(this);
  p.fillRect(rect(), mixed(backgroundOf(from_), backgroundOf(to_), t));
  const double border = borderOf(from_) + (borderOf(to_) - borderOf(from_)) * t;
  p.fillRect(QRectF(0, 0, border, height()), mixed(accentOf(from_), accentOf(to_), t));
}

CallAnswerButton::CallAnswerButton(RaceCallAnswer answer, const QString& key, QWidget* parent)
    : QAbstractButton(parent), answer_(answer) {
  setObjectName(key);
  setText(raceCallAnswerLabel(answer));
  setAccessibleName(raceCallAnswerLabel(answer));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumSize(44, 52);
}

QColor CallAnswerButton::colour() const {
  return answerColour(answer_);
}

void CallAnswerButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor c = colour();
  if (!isEnabled()) c = qorTimesOpacity(c, 0.45);
  if (isDown()) p.fillRect(rect(), qorTimesOpacity(c, 0.12));
  p.setPen(QPen(c, 2));
  p.setBrush(Qt::NoBrush);
  // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole outline inside the
  // widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
  if (hasFocus()) {
    p.setPen(QPen(qorTimesOpacity(c, 0.6), 1, Qt::DashLine));
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 6, 6);
  }
  // The label shrinks to fit a narrow button.
  const QString label = raceCallAnswerLabel(answer_);
  const int iconSize = 18;
  // What is left for the label after 8 on each side, the icon and a gap of 6: a width of 120
  // leaves 80, the minimum width of 44 leaves 4.
  const int room = width() - 16 - iconSize - 6;
  QFont f = QorType::font(15, 800);
  // Goes down one pixel at a time until the label fits, and stops at 8 even when it does not; the
  // text rectangle then cuts off the rest.
  for (int px = 15; px > 8 && QFontMetrics(f).horizontalAdvance(label) > room; --px) f.setPixelSize(px - 1);
  // Below a width of 40 the room turns negative; the lower bound of 0 keeps the text rectangle
  // valid.
  const int textWidth = std::min(QFontMetrics(f).horizontalAdvance(label), std::max(room, 0));
  const int total = iconSize + 6 + textWidth;
  // Centres icon and label as one block, but never closer than 8 to the left edge. With a width of
  // 120 and a label of 50 the block is 74 wide and starts at 23.
  const int left = std::max(8, (width() - total) / 2);
  drawMaterialIcon(p, QRectF(left, (height() - iconSize) / 2.0, iconSize, iconSize),
                   answer_ == RaceCallAnswer::roger ? materialicon::check : materialicon::close, iconSize, c);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRect(left + iconSize + 6, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

// The controller may be null: the card then connects to nothing and the first rebuild draws the
// title alone. The base class gets no content, because rebuild sets it.
CallFeedCard::CallFeedCard(RaceCallsController* controller, QWidget* parent)
    : RaceDayCard(nullptr, QStringLiteral("race-call-feed"), false, parent), controller_(controller) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  if (controller_) connect(controller_, &RaceCallsController::changed, this, &CallFeedCard::rebuild);
  rebuild();
}

// Collects the items from top to bottom: the title with its live badge, at most one note on the
// state of the feed, then the calls. The old content is replaced only at the end, when the new
// column is complete.
void CallFeedCard::rebuild() {
  using namespace ui;
  std::vector<Item> items;
  QWidget* live = nullptr;
  const RaceCallFeedStatus status = controller_ ? controller_->status() : RaceCallFeedStatus::idle;
  if (status == RaceCallFeedStatus::live) {
    QFont f = raceDayCaption(800);
    auto* label = raceDayLine(QStringLiteral("LIVE"), f, &QorColors::success, QStringLiteral("race-call-feed-live"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    live = Row{gap(QorSpace::s4), align(new CallDot(&QorColors::success), Qt::AlignVCenter), label}.widget();
    live->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  }
  items.push_back(Item(raceDayCardTitle(QStringLiteral("LIVE CALLS"), live)));
  // The screen builds this card only with a context; without one it stays a title.
  if (!controller_ || !controller_->context()) {
    setContent(Column{gap(QorSpace::s8), std::move(items)}.widget());
    return;
  }
  const RaceCallContext& context = *controller_->context();
  const RaceCallFeedState& state = controller_->state();
  const QList<RaceCallEvent>& events = state.events();
  const QFont body = QorType::bodyStyle().font;
  // The first matching case wins, so before the opening time the connection status is not
  // mentioned. A feed that is connecting but already has calls gets no note and keeps showing
  // them. None of these cases stops the calls below from being listed.
  if (!context.open) {
    items.push_back(Item(raceDayText(QStringLiteral("Calls show here from an hour before the start."), body,
                                     &QorColors::textSecondary, QStringLiteral("race-call-feed-closed"))));
  } else if (status == RaceCallFeedStatus::unavailable) {
    auto* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("race-call-feed-retry"), QorButtonKind::text);
    // The lambda holds its own guarded pointer, so a click after the controller is gone does
    // nothing.
    QPointer<RaceCallsController> c = controller_;
    connect(retry, &QPushButton::clicked, this, [c] {
      if (c) startDetached(c->retry());
    });
    items.push_back(Item(Row{gap(QorSpace::s8),
                             grow(raceDayText(QStringLiteral("Live calls unavailable — pull to retry"), body,
                                              &QorColors::warning, QStringLiteral("race-call-feed-down"))),
                             retry}
                             .widget()));
  } else if (status == RaceCallFeedStatus::connecting && events.isEmpty()) {
    items.push_back(Item(raceDayText(QStringLiteral("Connecting…"), body, &QorColors::textSecondary,
                                     QStringLiteral("race-call-feed-connecting"))));
  }
  // Leaves out the two states that have a note of their own above, so an empty feed never shows
  // two texts.
  if (context.open && events.isEmpty() && status != RaceCallFeedStatus::connecting &&
      status != RaceCallFeedStatus::unavailable) {
    items.push_back(Item(raceDayText(QStringLiteral("No calls yet. Your DS, captain or road captain call here during "
                                                    "the race; calls for you buzz your phone."),
                                     body, &QorColors::textSecondary, QStringLiteral("race-call-feed-empty"))));
  }
  QHash<qint64, QPointer<CallFeedRow>> kept;
  // Takes the front of the list, up to kShownCalls: of 20 events the first 12 are shown, and of 5
  // all 5. Handovers count towards the limit as well.
  for (qsizetype i = 0; i < std::min<qsizetype>(events.size(), kShownCalls); ++i) {
    const RaceCallEvent& event = events[i];
    // A handover is a plain line without look, answers or buttons. It gets no CallFeedRow, so it
    // is not entered in kept and its label is made anew each time.
    if (event.handover()) {
      items.push_back(Item(raceDayText(event.text, QorType::font(12, 700), &QorColors::textSecondary,
                                       QStringLiteral("race-call-row-") + QString::number(event.seq))));
      continue;
    }
    // Gives null for a sequence number not seen before, and also for a row that has been
    // destroyed, as the guarded pointer clears itself; both cases make a new row.
    CallFeedRow* row = rows_.value(event.seq);
    if (!row) row = new CallFeedRow(event.seq);
    const bool forMe = event.isForMe(context.meRk, context.meInLineup);
    row->setLook(forMe, event.call == u"crash");
    // The row stays but its content is rebuilt each time, so a new answer shows even when the look
    // is unchanged.
    row->setContent(callContent(event, context));
    kept.insert(event.seq, row);
    items.push_back(Item(row));
  }
  // Rows of calls no longer listed go with the old content.
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
    if (!kept.contains(it.key()) && it.value()) it.value()->hide();
  // From here on only the rows just listed can be reused; a call that returns to the list later
  // gets a new row and so starts without a fade.
  rows_ = std::move(kept);
  // The column is put together before setContent runs, so kept rows can move into it while the old
  // content still exists.
  setContent(Column{gap(QorSpace::s8), std::move(items)}.widget());
}

// Builds what one row says. The text, footer and known answers are for every viewer; the "FOR YOU"
// mark and the rider's own answer or buttons appear only when the call is for the rider. Needs a
// controller, which rebuild has checked before it gets here.
QWidget* CallFeedCard::callContent(const RaceCallEvent& event, const RaceCallContext& context) {
  using namespace ui;
  const RaceCallFeedState& state = controller_->state();
  const QString seq = QString::number(event.seq);
  const bool forMe = event.isForMe(context.meRk, context.meInLineup);
  const bool crash = event.call == u"crash";
  std::vector<Item> items;
  if (forMe)
    items.push_back(Item(raceDayLine(QStringLiteral("FOR YOU"), raceDayCaption(800, 1.1), &QorColors::primary,
                                     QStringLiteral("race-call-for-you-") + seq)));
  QFont textFont = forMe ? QorType::headingStyle().font : QorType::bodyStyle().font;
  textFont.setWeight(QFont::Weight(800));
  items.push_back(Item(
      raceDayText(event.text, textFont,
                  crash ? std::function<QColor()>(&QorColors::error) : std::function<QColor()>(&QorColors::textPrimary),
                  QStringLiteral("race-call-text-") + seq)));
  items.push_back(Item(raceDayText(event.footer(), raceDayCaption(400), &QorColors::textSecondary,
                                   QStringLiteral("race-call-footer-") + seq)));
  const QString answers = raceCallAnswersLine(event, state, context.targets);
  if (!answers.isEmpty())
    items.push_back(Item(raceDayText(answers, raceDayCaption(600), &QorColors::textSecondary,
                                     QStringLiteral("race-call-answers-") + seq)));
  if (forMe) {
    // Without a meRk in the context no own answer can be looked up, so a call that is for the
    // rider then shows the buttons.
    const std::optional<RaceCallAnswer> mine =
        context.meRk ? state.myAnswer(event.id, context.meRk) : std::optional<RaceCallAnswer>();
    if (mine) {
      const RaceCallAnswer a = *mine;
      const auto colour = [a] { return answerColour(a); };
      auto* line = Row{gap(QorSpace::s8),
                       align(new CallIcon(a == RaceCallAnswer::roger ? materialicon::checkCircle : kCancel, 18, colour),
                             Qt::AlignVCenter),
                       grow(raceDayLine(QStringLiteral("You: ") + raceCallAnswerLabel(a), QorType::font(14, 800),
                                        colour, QStringLiteral("race-call-mine-text-") + seq))}
                       .widget();
      line->setObjectName(QStringLiteral("race-call-mine-") + seq);
      items.push_back(Item(line));
    } else {
      std::vector<Item> buttons;
      // The order of this list is the order of the buttons in the row: ROGER comes first.
      for (const RaceCallAnswer a : {RaceCallAnswer::roger, RaceCallAnswer::negative}) {
        auto* b = new CallAnswerButton(a, (a == RaceCallAnswer::roger ? QStringLiteral("race-call-roger-")
                                                                      : QStringLiteral("race-call-negative-")) +
                                              seq);
        // The id is copied because event refers into the controller's list, which may have changed
        // by the time the rider taps.
        const QString id = event.id;
        connect(b, &QAbstractButton::clicked, this, [this, id, a] { answer(id, a); });
        buttons.push_back(grow(Item(b)));
      }
      items.push_back(Item(Row{gap(QorSpace::s8), std::move(buttons)}.widget()));
    }
  }
  return Column{gap(QorSpace::s4), std::move(items)}.widget();
}

void CallFeedCard::answer(const QString& callId, RaceCallAnswer answer) {
  QWidget* w = window();
  // The window is fixed at the moment of the tap. A card without a parent is its own window and
  // does not count, nor does a hidden window; host is then null and the answer is still sent, only
  // a failure text has nowhere to go.
  QPointer<QWidget> host = w && w != this && w->isVisible() ? w : nullptr;
  startDetached(answerCall(controller_, host, callId, answer));
}

}  // namespace qor
