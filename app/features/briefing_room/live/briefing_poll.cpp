/*
 * Counts a quick poll's answers from the presence states on the channel and shows them in two
 * views, the card a rider answers on and the results the presenter watches. PollTally::of turns
 * the states into one count per option, and PollResults reads that tally for its caption, bars and
 * numbers. Both views take their header and question from pollFrame and their background from
 * paintPanel, and they report presses through the callback they were given. Neither has a setter,
 * so a changed answer or tally needs a newly built widget.
 */
#include "app/features/briefing_room/live/briefing_poll.h"

#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "lib/ui/layout/flow_layout.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {

namespace {

constexpr char16_t kBallotIcon = 0xe175;  // "how_to_vote"
constexpr int kIconSize = 22;
constexpr int kOptionGap = 8;
constexpr QSize kOptionMin{88, 44};
constexpr int kLabelWidth = 96;
constexpr int kCountWidth = 32;
constexpr int kCardPadding = 16;
constexpr qreal kCardRadius = 12;

// Black on a light colour, white otherwise.
QColor onColour(const QColor& c) {
  // The green part weighs most: pure yellow gives 0.2126 + 0.7152 = 0.9278 and gets black text,
  // while pure red gives 0.2126 and gets white.
  const double luma = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
  return luma > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

// A kit button drawn in the bus colours: the kit's corners, padding, focus
// ring and state layers, with the team colour instead of the app accent.
class BusButton : public QAbstractButton {
 public:
  BusButton(const QString& text, QorButtonKind kind, QColor accent, QColor label, bool check, QWidget* parent)
      : QAbstractButton(parent), check_(check) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The kit style is copied into this button and then overridden, so other buttons of the same
    // kind keep theirs. A text button takes over only the label and focus ring colours, as neither
    // branch below applies to it.
    style_ = QorStyles::button(kind);
    style_.foreground = label;
    style_.focusRing = accent;
    if (kind == QorButtonKind::filled) {
      style_.background = accent;
    } else if (kind == QorButtonKind::outlined) {
      style_.border = accent;
      // A border colour needs a width to be seen, so a kit style without one gets 1.
      if (style_.borderWidth <= 0) style_.borderWidth = 1;
    }
    // Makes Qt repaint the button when the pointer enters or leaves. Without it the underMouse()
    // test in paintEvent could show an old hover state until something else caused a repaint.
    setAttribute(Qt::WA_Hover);
  }

  QSize sizeHint() const override {
    const QFontMetrics fm(style_.font);
    QSize label(fm.horizontalAdvance(text()), fm.height());
    // Room for the 18 px check and a gap of 6. paintEvent adds the same sum to place the text, so
    // the two must change together.
    if (check_) label.rwidth() += 18 + 6;
    return style_.sizeFor(label).expandedTo(kOptionMin);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QStyle::State state = QStyle::State_Enabled;
    if (underMouse()) state |= QStyle::State_MouseOver;
    if (isDown()) state |= QStyle::State_Sunken;
    // The ring only for keyboard focus: a view shown or clicked keeps it quiet.
    if (hasFocus() && focusVisible_) state |= QStyle::State_HasFocus;
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    style_.paintBox(p, box, state);
    const QFontMetrics fm(style_.font);
    const int textWidth = fm.horizontalAdvance(text());
    const int iconWidth = check_ ? 18 + 6 : 0;
    // Check and text are centred as one block: with the centre at 60 and a text 40 wide, the block
    // with its check is 64 wide and starts at 28.
    const qreal left = box.center().x() - (textWidth + iconWidth) / 2.0;
    if (check_)
      drawMaterialIcon(p, QRectF(left, box.center().y() - 9, 18, 18), materialicon::check, 18, style_.foreground);
    p.setFont(style_.font);
    p.setPen(style_.labelColor(state));
    p.drawText(QRectF(left + iconWidth, box.top(), box.right() - left - iconWidth, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  }

  void focusInEvent(QFocusEvent* event) override {
    const Qt::FocusReason r = event->reason();
    // A click arrives as MouseFocusReason and a plain setFocus() as OtherFocusReason, and both
    // leave the flag false.
    focusVisible_ = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    focusVisible_ = false;
    QAbstractButton::focusOutEvent(event);
  }

 private:
  QorButtonStyle style_;
  bool check_;
  bool focusVisible_ = false;
};

QLabel* plainLabel(const QString& text, const QorTextStyle& style, QWidget* parent) {
  auto* label = new QLabel(parent);
  // QLabel guesses the format by default and would render HTML tags in a text as markup. Polls
  // come from other clients, so the format is fixed before the text is set.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style.applyTo(label);
  return label;
}

class IconLabel : public QWidget {
 public:
  IconLabel(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) { setFixedSize(kIconSize, kIconSize); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), kBallotIcon, kIconSize, colour_);
  }

 private:
  QColor colour_;
};

// The header row (ballot icon and caption) and the question, shared by both views.
QVBoxLayout* pollFrame(QWidget* view, const BriefingPoll& poll, QHBoxLayout** header, const BusPalette& palette) {
  // Creating the layout with the view as parent installs it there, so a view calls this once. The
  // caller gets the header row back to fill it up to the right, and whatever it adds to the
  // returned column lands below the question.
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  column->setSpacing(10);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addWidget(new IconLabel(palette.team(), view));
  column->addLayout(row);
  QLabel* question = plainLabel(poll.q, QorType::headingStyle(BusPalette::text()), view);
  question->setObjectName(QStringLiteral("poll-question"));
  question->setWordWrap(true);
  column->addWidget(question);
  *header = row;
  return column;
}

void paintPanel(QWidget* view) {
  QPainter p(view);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half pixel inset puts the middle of the 1 px pen on pixel centres, so the straight edges
  // are one sharp line and stay inside the widget.
  path.addRoundedRect(QRectF(view->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
  p.fillPath(path, BusPalette::panel());
  p.setPen(QPen(BusPalette::panelEdge(), 1));
  p.drawPath(path);
}

}  // namespace

PollTally PollTally::of(const BriefingPoll& poll, const QList<QJsonObject>& presence) {
  PollTally tally = empty(poll);
  // The list size is wider than int, so it is capped before the cast.
  tally.present = int(std::min<qsizetype>(presence.size(), std::numeric_limits<int>::max()));
  const qsizetype options = poll.o.size();
  for (const QJsonObject& state : presence) {
    // Compared as JSON values: a state without "poll" yields an undefined value, which equals no
    // id.
    if (state.value(QStringLiteral("poll")) != QJsonValue(poll.id)) continue;
    const QJsonValue a = state.value(QStringLiteral("a"));
    if (!a.isDouble()) continue;
    const double index = a.toDouble();
    // With three options, 1.0 counts for option 1, while 1.5, -1 and 3 are passed over. The test
    // comes before the cast below because the value is used as an index into counts.
    if (index != std::floor(index) || index < 0 || index >= double(options)) continue;
    ++tally.counts[qsizetype(index)];
  }
  return tally;
}

PollTally PollTally::empty(const BriefingPoll& poll) {
  // One zero per option, which lets of() add to counts by index without growing the list. With
  // present at 1, answerers() gives 0.
  return PollTally{QList<int>(poll.o.size(), 0), 1};
}

int PollTally::answered() const {
  int sum = 0;
  for (int c : counts) sum += c;
  return sum;
}

int PollTally::answerers() const {
  // 3 present gives 2, 0 present gives 0 and not -1, and 150 present gives 99.
  return std::clamp(present - 1, 0, 99);
}

double PollTally::share(int index) const {
  // This also returns for an empty list, so max_element below has an element to point at.
  if (index < 0 || index >= counts.size()) return 0;
  // Counts of 4, 2 and 0 give shares of 1, 0.5 and 0. When nobody has answered, the divisor is 1
  // and the share is 0.
  const int largest = std::max(1, *std::max_element(counts.begin(), counts.end()));
  return double(counts[index]) / largest;
}

QString pollAnsweredCaption(const PollTally& tally) {
  return QStringLiteral("%1 of %2 answered").arg(tally.answered()).arg(tally.answerers());
}

PollCard::PollCard(BriefingPoll poll, std::optional<int> myAnswer, std::function<void(int)> onAnswer,
                   BusPalette palette, QWidget* parent)
    : QWidget(parent), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("poll-card"));
  QHBoxLayout* header = nullptr;
  // Uses the member palette_, since the parameter was already moved from in the initialiser list.
  QVBoxLayout* column = pollFrame(this, poll, &header, palette_);
  header->addWidget(plainLabel(QStringLiteral("Quick poll"), QorType::captionStyle(BusPalette::textDim(), 700), this));
  header->addStretch();

  auto* options = new QWidget(this);
  auto* flow = new ui::FlowLayout(options);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(kOptionGap, kOptionGap);
  for (int i = 0; i < poll.o.size(); ++i) {
    // Without an answer the optional equals no index, so all the buttons stay outlined.
    const bool mine = myAnswer == i;
    const QColor label = mine ? onColour(palette_.team()) : BusPalette::text();
    auto* button = new BusButton(poll.o[i], mine ? QorButtonKind::filled : QorButtonKind::outlined, palette_.team(),
                                 label, mine, options);
    button->setObjectName(QStringLiteral("poll-answer-%1").arg(i));
    button->setAccessibleName(poll.o[i]);
    // The callback and the index are copied into the lambda, which runs long after the constructor
    // has returned.
    QObject::connect(button, &QAbstractButton::clicked, this, [onAnswer, i] {
      if (onAnswer) onAnswer(i);
    });
    flow->addWidget(button);
  }
  column->addWidget(options);
}

void PollCard::paintEvent(QPaintEvent*) {
  paintPanel(this);
}

PollBar::PollBar(double fraction, QColor colour, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), colour_(colour) {
  setFixedHeight(12);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track(0, 0, width(), 12);
  QColor white(Qt::white);
  white.setAlphaF(0.08);
  p.setPen(Qt::NoPen);
  p.setBrush(white);
  p.drawRoundedRect(track, 4, 4);
  // An option without answers shows the bare track.
  if (fraction_ <= 0) return;
  p.setBrush(colour_);
  // A share of 0.5 on a track 200 px wide fills 100 px.
  p.drawRoundedRect(QRectF(0, 0, track.width() * fraction_, 12), 4, 4);
}

PollResults::PollResults(BriefingPoll poll, PollTally tally, std::function<void()> onClose, BusPalette palette,
                         QWidget* parent)
    : QWidget(parent), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("poll-results"));
  QHBoxLayout* header = nullptr;
  QVBoxLayout* column = pollFrame(this, poll, &header, palette_);
  QLabel* caption = plainLabel(pollAnsweredCaption(tally), QorType::captionStyle(BusPalette::textDim(), 700), this);
  caption->setObjectName(QStringLiteral("poll-caption"));
  header->addWidget(caption);
  header->addStretch();
  auto* close = new BusButton(QStringLiteral("Close poll"), QorButtonKind::text, palette_.team(), BusPalette::text(),
                              false, this);
  close->setObjectName(QStringLiteral("poll-close"));
  close->setMinimumSize(44, 44);
  QObject::connect(close, &QAbstractButton::clicked, this, [onClose] {
    if (onClose) onClose();
  });
  header->addWidget(close);

  const QFont regular = QorType::font(14, 400);
  const QFont bold = QorType::font(14, 700);
  for (int i = 0; i < poll.o.size(); ++i) {
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(regular);
    name->setFixedWidth(kLabelWidth);
    // Measured with the same font and width as the label, so a long option ends in an ellipsis and
    // is not cut mid-letter.
    name->setText(QFontMetrics(regular).elidedText(poll.o[i], Qt::ElideRight, kLabelWidth));
    // The whole option when the label elides it, shown as the characters it is.
    setPlainToolTip(name, poll.o[i]);
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, BusPalette::text());
    name->setPalette(pal);
    row->addWidget(name);
    auto* bar = new PollBar(tally.share(i), palette_.team(), this);
    bar->setObjectName(QStringLiteral("poll-bar-%1").arg(i));
    // The bar takes the width left between the fixed name and count columns. All bars therefore
    // start and end at the same x, and their lengths can be compared.
    row->addWidget(bar, 1);
    // The tally is passed in apart from the poll and may hold fewer counts. Such an option shows
    // 0, as share() does for its bar.
    auto* count = new QLabel(QString::number(i < tally.counts.size() ? tally.counts[i] : 0), this);
    count->setObjectName(QStringLiteral("poll-count-%1").arg(i));
    count->setFont(bold);
    count->setFixedWidth(kCountWidth);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setPalette(pal);
    row->addWidget(count);
    column->addLayout(row);
  }
}

void PollResults::paintEvent(QPaintEvent*) {
  paintPanel(this);
}

}  // namespace qor
