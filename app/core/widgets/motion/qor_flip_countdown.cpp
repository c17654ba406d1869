/*
 * Counts down to a target time on groups of flip cards. rebuild() is the one path from clock to
 * cards: it takes the remaining time, splits it into texts and hands each character to its card,
 * creating or deleting cards as the texts change length. The constructor, setTarget() and a
 * periodic timer all call it. The timer starts at the first show, which also replaces the cards
 * built so far so that they can play their entrance.
 */
#include "app/core/widgets/motion/qor_flip_countdown.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_flip_digit.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace qor {

namespace {

// A soft grey under the cards; darkened on the light palette until it reads.
QColor groupLabelColor() {
  return QorColors::legible(QColor::fromRgba(0xFFB4BCC6));
}

}  // namespace

// The widgets belong to the Qt parent tree; only this struct is owned by groups_ and deleted in
// the destructor.
struct QorFlipCountdown::GroupView {
  QWidget* box = nullptr;
  QHBoxLayout* cardRow = nullptr;
  QorTextLine* label = nullptr;
  QList<QorFlipDigit*> cards;
};

QorFlipCountdown::QorFlipCountdown(QDateTime target, int digitSize, bool showSeconds, QWidget* parent)
    : QWidget(parent), target_(std::move(target)), digitSize_(digitSize), showSeconds_(showSeconds) {
  setObjectName(QStringLiteral("qor-flip-countdown"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(int(std::lround(0.3 * digitSize_)));
  rebuild();
}

QorFlipCountdown::~QorFlipCountdown() {
  qDeleteAll(groups_);
}

QList<QorFlipCountdown::Group> QorFlipCountdown::groupsFor(qint64 remainingMs, bool showSeconds) {
  const qint64 ms = std::max<qint64>(0, remainingMs);
  // Each unit is cut down, not rounded, and the next larger one is then subtracted. 93,784,000 ms
  // is 93,784 s, 1,563 min, 26 h and 1 day, which gives "1", "02", "03" and "04". Days are not
  // padded, so that group can change length.
  const qint64 secs = ms / 1000, mins = secs / 60, hours = mins / 60, days = hours / 24;
  QList<Group> out{{QString::number(days), QStringLiteral("DAYS")},
                   {QString::number(hours - 24 * days).rightJustified(2, QLatin1Char('0')), QStringLiteral("HRS")},
                   {QString::number(mins - 60 * hours).rightJustified(2, QLatin1Char('0')), QStringLiteral("MIN")}};
  if (showSeconds)
    out.append({QString::number(secs - 60 * mins).rightJustified(2, QLatin1Char('0')), QStringLiteral("SEC")});
  return out;
}

QString QorFlipCountdown::labelFor(qint64 remainingMs) {
  const qint64 ms = std::max<qint64>(0, remainingMs);
  const qint64 mins = ms / 60000, hours = mins / 60, days = hours / 24;
  return QStringLiteral("%1 days %2 hours %3 minutes to the start")
      .arg(days)
      .arg(hours - 24 * days)
      .arg(mins - 60 * hours);
}

void QorFlipCountdown::setTarget(QDateTime target) {
  target_ = std::move(target);
  rebuild();
}

void QorFlipCountdown::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  entrance_ = qorAnimate(this);
  // The cards made so far flip in from blank when they are first shown.
  for (GroupView* g : groups_) {
    for (int i = 0; i < g->cards.size(); ++i) {
      // The order runs across all groups, so the entrance ripples from left to right: with one day
      // digit the hours have 1 and 2, the minutes 3 and 4. It is kept as a property to be read
      // back here.
      const int order = int(g->cards.at(i)->property("order").toInt());
      QorFlipDigit* old = g->cards.at(i);
      // The entrance is fixed when a card is constructed, so an existing card has to be replaced
      // to get one.
      auto* card = new QorFlipDigit(old->digit(), digitSize_, entrance_, order, g->box);
      card->setProperty("order", order);
      delete g->cardRow->replaceWidget(old, card);  // the replaced item is ours to delete
      delete old;
      card->show();
      g->cards[i] = card;
    }
  }
  QPointer<QorFlipCountdown> self(this);
  // The QPointer makes a late tick harmless after the widget is gone. Without seconds, the minutes
  // can lag by up to 30 s.
  timer_ = clock().periodic(showSeconds_ ? 1s : 30s, [self] {
    if (self) self->rebuild();
  });
}

void QorFlipCountdown::rebuild() {
  const qint64 remaining = clock().nowDateTime().msecsTo(target_);
  const QList<Group> groups = groupsFor(remaining, showSeconds_);
  setAccessibleName(labelFor(remaining));
  int order = 0;
  for (int gi = 0; gi < groups.size(); ++gi) {
    // Group views are made on the first pass and reused afterwards; showSeconds_ does not change,
    // so their number stays at three or four.
    if (gi >= groups_.size()) {
      auto* g = new GroupView;
      g->box = new QWidget(this);
      auto* column = new QVBoxLayout(g->box);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(4);
      g->cardRow = new QHBoxLayout;
      g->cardRow->setSpacing(2);
      column->addLayout(g->cardRow);
      g->label = new QorTextLine(QString(), g->box);
      g->label->setObjectName(QStringLiteral("qor-flip-countdown-label"));
      QFont font = QorType::font(14, 700);
      font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
      g->label->setTextFont(font);
      g->label->setColor(&groupLabelColor);
      column->addWidget(g->label, 0, Qt::AlignLeft);
      row_->addWidget(g->box, 0, Qt::AlignTop);
      groups_.append(g);
    }
    GroupView* g = groups_.at(gi);
    g->label->setText(groups.at(gi).label);
    const QString text = groups.at(gi).text;
    // Cards keep their place in the group: a days group that loses a digit
    // flips its first card and drops the last.
    for (int ci = 0; ci < text.size(); ++ci, ++order) {
      // From "10" to "9" the first card flips from 1 to 9 and the second is deleted after the
      // loop. setDigit() ignores an unchanged character, so still cards do not flip.
      if (ci < g->cards.size()) {
        g->cards.at(ci)->setDigit(text.at(ci));
        continue;
      }
      auto* card = new QorFlipDigit(text.at(ci), digitSize_, entrance_ && !started_, order, g->box);
      card->setProperty("order", order);
      g->cardRow->addWidget(card);
      g->cards.append(card);
    }
    while (g->cards.size() > text.size()) delete g->cards.takeLast();
  }
}

QStringList QorFlipCountdown::shownGroups() const {
  QStringList out;
  for (const GroupView* g : groups_) {
    QString s;
    for (const QorFlipDigit* c : g->cards) s += c->digit();
    out.append(s);
  }
  return out;
}

QList<QorFlipDigit*> QorFlipCountdown::cards() const {
  QList<QorFlipDigit*> out;
  for (const GroupView* g : groups_) out += g->cards;
  return out;
}

}  // namespace qor
