/*
 * Builds and paints the live briefing's panels, pills and banners: the presenter's hand queue, the
 * ready board, a rider's action bar, the word banner and the presenting pill. The panels lay out
 * their children once, in the constructor, from the values passed in, and have no way here to take
 * new data later. User actions leave through the callbacks given at construction, and the widgets
 * do not change the briefing themselves. LivePill is the exception to the fixed look, as its lit
 * state can be animated after it is built. Backgrounds are drawn in paintEvent, underneath the
 * child widgets.
 */
#include "app/features/briefing_room/live/briefing_live_widgets.h"

#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

using namespace std::chrono_literals;

namespace {

namespace icon {
// Code points from the private use area, which mean something only in the icon font and not in a
// text font.
constexpr char16_t hand = 0xe925;         // pan_tool
constexpr char16_t eye = 0xe8f4;          // visibility
constexpr char16_t speaking = 0xe91f;     // record_voice_over
constexpr char16_t pointing = 0xe913;     // touch_app
constexpr char16_t checkCircle = 0xe86c;  // check_circle
constexpr char16_t checkOutline = 0xe92d; // check_circle_outline
constexpr char16_t checklist = 0xe6b1;    // checklist
constexpr char16_t check = 0xe5ca;
}  // namespace icon

QorTextStyle bold(QColor color, int size = 14) {
  QorTextStyle style = QorType::bodyStyle(color, 700);
  style.font.setPixelSize(size);
  return style;
}

// Plain text is forced because rider names pass through here: with QLabel's automatic detection a
// name such as "<b>x</b>" would be rendered as markup.
QLabel* text(const QString& value, const QorTextStyle& style, const QString& key = {}) {
  QLabel* label = qorPlainLabel(value, style, key);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// An icon drawn in a fixed box, passing the pointer through.
class IconBox : public QWidget {
 public:
  IconBox(char16_t glyph, int size, QColor color) : glyph_(glyph), size_(size), color_(color) {
    setFixedSize(size, size);
    // Without this the icon would be the target of clicks and hovering instead of the widget it
    // sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), glyph_, size_, color_);
  }

 private:
  char16_t glyph_;
  int size_;
  QColor color_;
};

// The dark glass both panels share.
void paintGlass(QWidget* w) {
  QPainter p(w);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the centre of the 1 px outline on pixel centres, so it stays sharp
  // and is not cut off at the widget's edge.
  path.addRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  p.fillPath(path, QColor(0, 0, 0, 166));
  p.setPen(QPen(BusPalette::glass(), 1));
  p.drawPath(path);
}

TapTarget* iconButton(char16_t glyph, const QString& tip, const QString& key, QColor color, std::function<void()> tap) {
  return TapTarget::icon(glyph, std::move(tap), tip, color, key, 20);
}

// The share filled in the live colour over the panel edge, 4 px high.
class ShareBar : public QWidget {
 public:
  explicit ShareBar(double share) : share_(share) { setFixedHeight(4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BusPalette::panelEdge());
    p.drawRoundedRect(QRectF(rect()), 2, 2);
    // With nothing to fill, only the track is drawn.
    if (share_ <= 0) return;
    p.setBrush(BusPalette::live());
    // The cap keeps the fill inside the track if the share exceeds 1. At 200 px width a share of
    // 0.25 fills 50 px.
    p.drawRoundedRect(QRectF(0, 0, width() * std::min(share_, 1.0), height()), 2, 2);
  }

 private:
  double share_;
};

// A ready rider's chip on the board.
class ReadyChip : public QWidget {
 public:
  ReadyChip() = default;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BusPalette::panelEdge());
    p.drawRoundedRect(QRectF(rect()), 10, 10);
  }
};

}  // namespace

// Counts three fixed items; a missing key counts as not done and other keys are ignored. With
// "bottles" and "radio" set the result is " · 2/3". With none done it is empty, so a rider's name
// stands alone on the chip.
QString checklistProgress(const BriefingChecklist& checklist) {
  int done = 0;
  for (const char* key : {"bottles", "powerups", "radio"}) done += checklist.value(QString::fromLatin1(key), false);
  if (done == 0) return {};
  return QStringLiteral(" \u00b7 ") + QString::number(done) + QStringLiteral("/3");
}

std::optional<QString> handAge(const std::optional<QDateTime>& at, const QDateTime& now) {
  if (!at || !at->isValid()) return std::nullopt;
  // A hand stamped ahead of `now`, as with clocks that differ, shows "0s" instead of a negative
  // age.
  const qint64 seconds = std::max<qint64>(0, at->secsTo(now));
  // Whole minutes, rounded down: 59 seconds give "59s", 125 seconds give "2m".
  if (seconds >= 60) return QString::number(seconds / 60) + u'm';
  return QString::number(seconds) + u's';
}

HandQueuePanel::HandQueuePanel(Options o, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("hand-queue"));
  const qsizetype count = o.board.hands.size();
  // Reads "No hands up", "1 hand up" or "3 hands up".
  const QString title = count == 0 ? QStringLiteral("No hands up")
                                   : QString::number(count) + (count == 1 ? QStringLiteral(" hand") : QStringLiteral(" hands")) +
                                         QStringLiteral(" up");
  std::vector<Item> header{Item(new IconBox(icon::hand, 20, BusPalette::text())), Item(text(title, bold(BusPalette::text()))),
                           Item(Stretch{})};
  if (o.showPull) {
    header.emplace_back(text(QStringLiteral("1:1"), QorType::captionStyle(BusPalette::textDim())));
    auto* pull = new QCheckBox;
    pull->setObjectName(QStringLiteral("hand-pull"));
    // Set before the signal is connected, so showing the initial value does not call onPull.
    pull->setChecked(o.pull);
    pull->setToolTip(QStringLiteral("Give the word also moves you both to Radio 1:1"));
    pull->setAccessibleName(pull->toolTip());
    // The callback is copied into the lambda because the options object ends with the constructor,
    // while the check box lives on.
    auto onPull = o.onPull;
    connect(pull, &QCheckBox::toggled, this, [onPull](bool on) {
      if (onPull) onPull(on);
    });
    header.emplace_back(pull);
  }
  std::vector<Item> rows;
  rows.emplace_back(Row{gap(8), std::move(header)});
  for (qsizetype i = 0; i < count; ++i) {
    const HandEntry& hand = o.board.hands[i];
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("hand-") + hand.rk);
    const std::optional<QString> age = handAge(hand.at, o.now);
    // Having the word outranks having been seen, so an entry with both flags reads "has the word".
    const QString state = hand.word ? QStringLiteral(" \u00b7 has the word") : hand.acked ? QStringLiteral(" \u00b7 seen") : QString();
    QorTextStyle trailing = QorType::captionStyle(hand.word ? BusPalette::live() : BusPalette::textDim());
    trailing.font.setPixelSize(12);
    std::vector<Item> buttons;
    // Copied because `hand` refers into the options, which are gone by the time a button is
    // tapped.
    const QString rk = hand.rk;
    // Makes the tap handler for one action of this row. The handler holds its own copies of the
    // callback and the rider's key. It keeps `action` as a bare pointer, which works because
    // string literals, which last for the whole program, are passed; a temporary buffer would
    // dangle.
    auto answer = [onAnswer = o.onAnswer, rk](const char* action) {
      return [onAnswer, rk, action] {
        if (onAnswer) onAnswer(rk, QString::fromLatin1(action));
      };
    };
    // "Seen" is offered only until the hand is acknowledged; giving the word and lowering the hand
    // stay available.
    if (!hand.acked)
      buttons.emplace_back(iconButton(icon::eye, QStringLiteral("Seen"), QStringLiteral("hand-ack-") + rk, BusPalette::text(), answer("ack")));
    buttons.emplace_back(iconButton(icon::speaking, QStringLiteral("Give the word"), QStringLiteral("hand-word-") + rk,
                                    BusPalette::text(), answer("word")));
    buttons.emplace_back(iconButton(icon::pointing, QStringLiteral("Lower the hand"), QStringLiteral("hand-lower-") + rk,
                                    BusPalette::textDim(), answer("lower")));
    QLabel* position = text(QString::number(i + 1), bold(BusPalette::textDim(), 12));
    // A fixed width makes the avatars and names of all rows start at the same place, whatever the
    // digits of the position.
    position->setFixedWidth(16);
    // Without a lookup callback there is no photo to pass; the avatar then gets just the name.
    const std::optional<QString> photo = o.avatarOf ? o.avatarOf(hand.rk, hand.name) : std::nullopt;
    // The middle part, with name, age and state, takes the spare width, which leaves the buttons
    // at the end of the row. An entry without a valid time shows its state without an age.
    Row{gap(8), align(position, Qt::AlignVCenter), Item(new BriefingAvatar(hand.name, photo, 28, o.ring)),
        grow(Row{gap(0), text(hand.name, bold(BusPalette::text())),
                 text(QStringLiteral("  ") + age.value_or(QString()) + state, trailing, QStringLiteral("hand-state-") + rk),
                 Stretch{}}),
        Row{gap(0), std::move(buttons)}}
        .into(row);
    rows.emplace_back(row);
  }
  Column{padding(12), gap(8), std::move(rows)}.into(this);
}

void HandQueuePanel::paintEvent(QPaintEvent*) { paintGlass(this); }

ReadyBoardPanel::ReadyBoardPanel(const LiveBoard& board, bool hideNames, BriefingAvatarOf avatarOf, QColor ring,
                                 QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("ready-board"));
  const qint64 n = board.ready.size();
  // The expected number is raised to the number of ready riders, so the share cannot exceed 1: 3
  // ready of 2 expected counts as 3 of 3.
  const qint64 m = std::max(board.of, n);
  // With nobody expected and nobody ready the share is 0, which avoids dividing by zero and keeps
  // the icon from looking complete.
  share_ = m == 0 ? 0 : double(n) / double(m);
  // The check mark turns to the live colour only when everybody counted is ready; 7 of 8 still
  // shows the text colour.
  const QColor iconColour = share_ >= 1 ? BusPalette::live() : BusPalette::text();
  std::vector<Item> items;
  items.emplace_back(Row{gap(8), Item(new IconBox(icon::checkCircle, 20, iconColour)),
                         Item(text(board.readyLabel(), bold(BusPalette::text()), QStringLiteral("ready-count"))),
                         Stretch{},
                         Item(text(QString::number(board.present) + QStringLiteral(" in the bus"),
                                   QorType::captionStyle(BusPalette::textDim())))});
  items.emplace_back(new ShareBar(share_));
  // Hiding the names leaves the count and the bar in place. An empty board gets no chip area
  // either.
  if (!hideNames && n > 0) {
    std::vector<Item> chips;
    for (const ReadyEntry& entry : board.ready) {
      auto* chip = new ReadyChip;
      chip->setObjectName(QStringLiteral("ready-") + entry.rk);
      QorTextStyle name = QorType::captionStyle(BusPalette::text(), 600);
      name.font.setPixelSize(12);
      const std::optional<QString> photo = avatarOf ? avatarOf(entry.rk, entry.name) : std::nullopt;
      Row{padding(2, 2, 8, 2), gap(4), Item(new BriefingAvatar(entry.name, photo, 20, ring)),
          Item(new IconBox(icon::check, 14, BusPalette::live())),
          Item(text(entry.name + checklistProgress(entry.checklist), name))}
          .into(chip);
      chips.emplace_back(chip);
    }
    items.emplace_back(Wrap{gap(4, 4), std::move(chips)});
  }
  Column{padding(12), gap(8), std::move(items)}.into(this);
}

void ReadyBoardPanel::paintEvent(QPaintEvent*) { paintGlass(this); }

// The lit value starts at its end point, so a pill built as lit appears lit at once; only setLit()
// animates.
LivePill::LivePill(char16_t glyph, QString label, bool lit, std::function<void()> onTap, QString key, QString tooltip,
                   QWidget* parent)
    : QWidget(parent), icon_(glyph), label_(std::move(label)), onTap_(std::move(onTap)), lit_(this, lit ? 1.0 : 0.0) {
  setObjectName(key);
  // Reads label_ and not `label`, which the initialiser list has already moved from. Without a
  // tooltip of its own the pill shows its label.
  setToolTip(tooltip.isEmpty() ? label_ : tooltip);
  setAccessibleName(label_);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(44, 44);
}

// Changes the colours only; the label given at construction stays, so a different wording needs a
// new pill.
void LivePill::setLit(bool lit) {
  lit_.setTarget(lit ? 1.0 : 0.0, qorMotion(this, 150ms), CubicBezier::emphasizedDecelerate());
}

QSize LivePill::sizeHint() const {
  const QFontMetricsF metrics(bold(BusPalette::text()).font);
  // Left margin 16, icon 20, gap 8, the label, right margin 16. A label 70.3 px wide gives 130.3,
  // rounded up to 131 so the last letter is not cut. The paint code uses the same offsets, so both
  // must change together.
  return {int(std::ceil(16 + 20 + 8 + metrics.horizontalAdvance(label_) + 16)), 44};
}

void LivePill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // 0 is unlit and 1 is lit; values between them blend fill and border during the animation.
  const double t = lit_.value();
  QColor live = BusPalette::live();
  live.setAlphaF(0.9f);
  const QColor fill = motionLerp(QColor(0, 0, 0, 140), live, t);
  const QColor border = motionLerp(BusPalette::glass(), BusPalette::live(), t);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
  // A disabled pill gets a fixed dark fill whatever its lit value, while its border still follows
  // that value.
  p.fillPath(path, isEnabled() ? fill : QColor(0, 0, 0, 90));
  p.setPen(QPen(border, 1));
  p.drawPath(path);
  const QColor ink = isEnabled() ? BusPalette::text() : BusPalette::textFaint();
  drawMaterialIcon(p, QRectF(16, (height() - 20) / 2.0, 20, 20), icon_, 20, ink);
  p.setFont(bold(ink).font);
  p.setPen(ink);
  // The text starts at 44, which is 16 + 20 + 8, and stops 16 before the right edge.
  p.drawText(QRectF(44, 0, width() - 44 - 16, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label_);
}

void LivePill::mouseReleaseEvent(QMouseEvent* event) {
  // The tap counts on release and only inside the pill, so dragging off it before letting go
  // cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled() && onTap_) onTap_();
}

void LivePill::keyPressEvent(QKeyEvent* event) {
  // Gives keyboard users the same action as a click. Keys that are not handled go on to QWidget,
  // so the parent can still react to them.
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled() &&
      onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LivePill::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Fill and text colour depend on isEnabled(), so the pill has to be redrawn when that changes.
  if (event->type() == QEvent::EnabledChange) update();
}

RiderLiveBar::RiderLiveBar(Options o, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("rider-live-bar"));
  // The label names what a tap will do, while the lit state shows whether the hand is up now.
  auto* hand = new LivePill(icon::hand, o.handUp ? QStringLiteral("Lower hand") : QStringLiteral("Raise hand"), o.handUp,
                            o.onHand, QStringLiteral("live-hand"),
                            o.live ? QString() : QStringLiteral("Hands go up while the briefing is live"));
  // Only the hand depends on the briefing being live, and its tooltip then says why it is
  // disabled; ready and checklist can be used before.
  hand->setEnabled(o.live);
  auto* ready = new LivePill(icon::checkOutline, o.ready ? QStringLiteral("Ready") : QStringLiteral("Mark ready"), o.ready,
                             o.onReady, QStringLiteral("live-ready"));
  auto* checklist = new LivePill(icon::checklist, QStringLiteral("Checklist"), false, o.onChecklist,
                                 QStringLiteral("live-checklist"));
  Row{gap(8), Stretch{}, Item(hand), Item(ready), Item(checklist), Stretch{}}.into(this);
}

// The rider who has the word is addressed directly and told where to talk; others read the name.
// Without an own key the text is always the one for others.
QString WordBanner::textOf(const LiveWord& word, const std::optional<QString>& myRk) {
  if (myRk && word.rk == *myRk)
    return word.pull ? QStringLiteral("You have the word \u2014 Radio 1:1")
                     : QStringLiteral("You have the word \u2014 talk on Team Radio");
  return word.name + QStringLiteral(" has the word") + (word.pull ? QStringLiteral(" (Radio 1:1)") : QString());
}

WordBanner::WordBanner(const LiveWord& word, const std::optional<QString>& myRk, std::function<void()> onRadioBack,
                       QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("word-banner"));
  QLabel* line = text(textOf(word, myRk), bold(BusPalette::text()));
  line->setWordWrap(true);
  // Room for two lines of wrapped text, so a long name cannot make the banner grow further. A line
  // spacing of 18.4 gives 37 + 2 = 39 px.
  line->setMaximumHeight(int(std::ceil(QFontMetricsF(line->font()).lineSpacing() * 2)) + 2);
  std::vector<Item> items{Item(new IconBox(icon::speaking, 20, BusPalette::text())), grow(line)};
  // The way back is offered only if the word moved the riders to Radio 1:1 and the caller supplied
  // an action for it.
  if (onRadioBack && word.pull) {
    // A text button in the bus text colour: the kit's accent would not read on the live red.
    QLabel* label = text(QStringLiteral("Back to Team Radio"), bold(BusPalette::text()));
    label->setContentsMargins(8, 0, 8, 0);
    auto* back = new TapTarget(label, [onRadioBack] { onRadioBack(); });
    back->setObjectName(QStringLiteral("word-radio-back"));
    back->setAccessibleName(QStringLiteral("Back to Team Radio"));
    back->setMinimumSize(44, 44);
    items.emplace_back(back);
  }
  Row{padding(12, 8, 12, 8), gap(8), std::move(items)}.into(this);
}

void WordBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = BusPalette::live();
  fill.setAlphaF(0.92f);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 12, 12);
  p.fillPath(path, fill);
}

// The count appears only when somebody is watching: 3 gives "Live · 3" in the compact form and
// "Presenting · 3 watching" otherwise.
QString PresentingPill::textOf(int watching, bool compact) {
  if (watching > 0 && compact) return QStringLiteral("Live \u00b7 ") + QString::number(watching);
  if (watching > 0) return QStringLiteral("Presenting \u00b7 ") + QString::number(watching) + QStringLiteral(" watching");
  return compact ? QStringLiteral("Live") : QStringLiteral("Presenting \u00b7 waiting for riders");
}

PresentingPill::PresentingPill(int watching, bool compact, QWidget* parent)
    : QWidget(parent), text_(textOf(std::clamp(watching, 0, 99), compact)), compact_(compact) {
  setObjectName(QStringLiteral("presenting-pill"));
  setAccessibleName(text_);
}

QSize PresentingPill::sizeHint() const {
  QFont font = QorType::captionStyle().font;
  font.setBold(true);
  const QFontMetricsF metrics(font);
  // As wide as the longest caption of its kind, its digits the font's
  // widest: what follows it in the row keeps its place as riders come and go.
  QChar widest = u'0';
  // In a proportional font the digits can differ in width, so the widest one is measured and
  // stands in for each digit below.
  for (char16_t c = u'1'; c <= u'9'; ++c) {
    if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest)) widest = QChar(c);
  }
  qreal text = 0;
  // Measures the caption without watchers and the one with 99, in the form this pill uses; the
  // wider of the two sets the width.
  for (QString caption : {textOf(0, compact_), textOf(99, compact_)}) {
    for (QChar& c : caption) {
      if (c.isDigit()) c = widest;
    }
    text = std::max(text, metrics.horizontalAdvance(caption));
  }
  // Margin 12, dot 8, gap 6, the caption, margin 12. paintEvent() relies on the same sums: the dot
  // is centred at 16 and the text begins at 26.
  return {int(std::ceil(12 + 8 + 6 + text + 12)), 28};
}

void PresentingPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  p.fillPath(path, QColor(0, 0, 0, 166));
  p.setPen(Qt::NoPen);
  p.setBrush(BusPalette::live());
  p.drawEllipse(QPointF(16, height() / 2.0), 4, 4);
  // Must be the same bold caption font that sizeHint() measures, or the text would no longer fit
  // the reserved width.
  QFont font = QorType::captionStyle().font;
  font.setBold(true);
  p.setFont(font);
  p.setPen(BusPalette::text());
  p.drawText(QRectF(26, 0, width() - 26 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text_);
}

}  // namespace qor
