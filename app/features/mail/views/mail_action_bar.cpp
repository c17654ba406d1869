/*
 * Picks and orders the actions a mail's bottom bar offers, and lays out and paints the bar itself.
 * mailBarActions filters a mail's actions and sorts them by mailActionRank; mailMoreActions asks
 * it again and returns what it left out, so the two lists never share an action. MailActionBar
 * takes ready-made buttons, puts them under the optional info line and, once done, shows the pill
 * in their place.
 */
#include "app/features/mail/views/mail_action_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/views/mail_components.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

// The first matching check wins, which settles the rank of an action that fits more than one
// group. Lower ranks stand further left.
int mailActionRank(MailAction action) {
  if (mailActionIsNegative(action)) return 0;
  if (action == MailAction::counter) return 1;
  if (mailActionIsNavigation(action)) return 2;
  return 3;
}

QList<MailAction> mailBarActions(const QList<MailAction>& actions) {
  QList<MailAction> kept;
  for (MailAction a : actions)
    if (a != MailAction::withdraw && a != MailAction::counterBack) kept << a;
  // Withdraw returns when nothing else is left: a list of withdraw and counterBack gives a bar
  // with withdraw alone. counterBack stays out here too and so reaches the More menu.
  if (kept.isEmpty())
    for (MailAction a : actions)
      if (a != MailAction::counterBack) kept << a;
  // A stable sort keeps actions of equal rank in the order the mail lists them.
  std::stable_sort(kept.begin(), kept.end(),
                   [](MailAction a, MailAction b) { return mailActionRank(a) < mailActionRank(b); });
  return kept.mid(0, 3);
}

QList<MailAction> mailMoreActions(const QList<MailAction>& actions) {
  const QList<MailAction> bar = mailBarActions(actions);
  QList<MailAction> out;
  for (MailAction a : actions)
    if (!bar.contains(a)) out << a;
  return out;
}

namespace {

class InfoIcon : public QWidget {
 public:
  InfoIcon() { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMailIcon(p, rect(), QStringLiteral("info"), 14, QorColors::textMuted());
  }
};

}  // namespace

MailActionBar::MailActionBar(std::vector<QWidget*> buttons, std::optional<QString> info, bool done, QWidget* pill,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("mail-action-bar"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12 + 4, 16, 12);
  column->setSpacing(0);
  if (info) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new InfoIcon, 0, Qt::AlignTop);
    auto* text = new QLabel(*info);
    text->setObjectName(QStringLiteral("mail-action-info"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QorType::captionStyle(std::nullopt, 500).applyTo(text);
    row->addWidget(text, 1);
    column->addLayout(row);
    column->addSpacing(8);
  }
  auto* buttonRow = new QWidget;
  auto* brow = new QHBoxLayout(buttonRow);
  brow->setContentsMargins(0, 0, 0, 0);
  brow->setSpacing(8);
  for (QWidget* b : buttons) {
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    brow->addWidget(b, 1);
  }
  // The pane rebuilds the bar on every change of its case, so the bar shows
  // either state as it stands: the buttons, or the pill once the case is done.
  if (done && pill) {
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(pill);
    h->addStretch(1);
    column->addLayout(h);
    // buttonRow already owns the buttons, so deleting it frees them too. A done bar without a pill
    // keeps its buttons.
    buttonRow->deleteLater();
  } else {
    if (pill) pill->deleteLater();
    column->addWidget(buttonRow);
  }
}

void MailActionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The shadow above the bar: the scrim colour at 35 % fading out over 16 px.
  QColor shade = QorColors::scrim();
  shade.setAlphaF(0.35 * shade.alphaF());
  // The gradient runs upwards, from the shade at y = 4 to fully transparent at y = 0.
  QLinearGradient g(0, 4, 0, 0);
  g.setColorAt(0, shade);
  shade.setAlphaF(0);
  g.setColorAt(1, shade);
  p.fillRect(QRect(0, 0, width(), 4), g);
  p.fillRect(rect().adjusted(0, 4, 0, 0), QorColors::surface());
  p.fillRect(QRect(0, 4, width(), 1), QorColors::border());
}

}  // namespace qor
