/*
 * Builds a scrolling-free column of pressable cards from a fixed list of texts, with a painted
 * arrow between neighbours. The constructor walks the list once and makes the cards in index
 * order, so a card's index, its entry in the stored detail texts and its key in the set of open
 * cards are the same number. A click on a card goes through toggle(), which flips that index in
 * the set and shows or hides the matching detail text. Nothing else changes after construction,
 * and the cards and arrows fetch their colours while painting.
 */
#include "app/features/economy/views/contract_system_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr int kArrowHeight = 24;

// A section's card, pressable as a whole: the surface colour, a border in
// the border colour, corners of 12, the press ink and focus ring over it;
// colours read as it paints. Its texts let the mouse through to it.
class SectionCard : public QAbstractButton {
 public:
  // The card has no button text, so the title is given as the accessible name. QAbstractButton
  // starts with a fixed size policy; Preferred lets the card follow the layout inside it, which
  // grows when the detail text is shown.
  explicit SectionCard(const QString& title) {
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so a thin border centred on this outline is not cut off at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QorColors::border(), QorSize::hairline));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(box, QorRadius::lg, QorRadius::lg);
    paintQorPressInk(p, box, underMouse(), isDown(), hasFocus());
  }
  // The ink drawn in paintEvent depends on underMouse(), so entering and leaving must each ask for
  // a repaint; without it the hover look could lag behind the pointer.
  void enterEvent(QEnterEvent* event) override {
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }
};

// Gives the arrow painter a widget of fixed height and free width to draw in. The painter is made
// anew in each paint, so it takes the border colour of that moment.
class ArrowView : public QWidget {
 public:
  ArrowView() {
    setFixedHeight(kArrowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    ContractArrowPainter{QorColors::border()}.paint(p, size());
  }
};

// Makes one text of a card. The width policy is Ignored so that a long sentence wraps to the card
// instead of widening the column. The text has no parent yet; the layout it is put into adopts it.
// An empty key leaves the object name empty.
QorStateText* text(const QString& value, const QFont& font, QColor (*color)(), const QString& key) {
  auto* t = new QorStateText;
  t->setObjectName(key);
  t->setText(value);
  t->setTextFont(font);
  t->setColor(color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid. The renewal discount is put into the sentences at that same moment and is
// not read again.
const std::vector<ContractSystemPanel::Section>& ContractSystemPanel::visible() {
  static const std::vector<Section> sections = {
      {QStringLiteral("League Credits (LC)"),
       QStringLiteral("Teams run on League Credits: game money, not real money."),
       QStringLiteral("Clubs spend LC on rider signings, race entries and team operations, and earn them from races "
                      "and sponsors. During the free beta nothing in Qorvane Dizuro costs real money.")},
      {QStringLiteral("Two-tier race structure"),
       QStringLiteral("Weekday races keep the lights on; league races pay prizes."),
       QStringLiteral("Weekday races have a small entry fee and no payout. League races have a bigger entry fee and "
                      "feed the prize pool.")},
      {QStringLiteral("Rider value V"), QStringLiteral("V = ZRS × form × availability"),
       QStringLiteral("Every rider has a continuously computed value V. Higher ZRS, fresher form, and full "
                      "availability all push V up.")},
      {QStringLiteral("Signing cost"), QStringLiteral("cost = V × seasons × multiplier"),
       QStringLiteral("Example: V=1500, 3 seasons → base 4500. Multiplier scales with seasons (longer commitments get "
                      "a small discount).")},
      {QStringLiteral("Renewal discount"),
       QStringLiteral("Renewing an existing rider saves ") + renewalDiscountText() + QStringLiteral("."),
       QStringLiteral("If the rider you are signing was last under contract with your club, the signing cost is "
                      "reduced by ") +
           renewalDiscountText() + QStringLiteral(".")},
      {QStringLiteral("Exit clauses"), QStringLiteral("Release, break, transfer — each has a price."),
       QStringLiteral("Release (club): partial refund based on seasons remaining. Break (rider): penalty scales with "
                      "seasons remaining. Transfer (admin): fee moves with the contract.")},
      {QStringLiteral("Dowry on dissolution"), QStringLiteral("If a club dissolves, riders leave with a payout."),
       QStringLiteral("The club treasury is split among remaining riders proportional to their V. They become free "
                      "agents.")},
      {QStringLiteral("Top-20 prize pool"), QStringLiteral("League prize pool pays out the top 20 finishers."),
       QStringLiteral("Weighted split: 1st takes the largest share, tapering down to 20th. Ties split evenly.")},
  };
  return sections;
}

ContractSystemPanel::ContractSystemPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("contract-system-panel"));
  using namespace ui;
  std::vector<Item> items;
  const std::vector<Section>& sections = visible();
  // Cards at the even places, arrows between them: 2n - 1 items.
  for (int i = 0; i < int(sections.size()); ++i) {
    // The arrow carries the index of the card above it. With 8 sections, i = 0 adds card 0, i = 1
    // adds arrow 0 and card 1, and i = 7 adds arrow 6 and card 7: 15 items.
    if (i > 0) items.push_back(Item(arrow(i - 1)));
    items.push_back(Item(card(i, sections[std::size_t(i)])));
  }
  Column{std::move(items)}.into(this);
}

// Builds one card and records its detail text. It must be called once per section in ascending
// index order, because toggle() finds the detail by its position in details_.
QWidget* ContractSystemPanel::card(int index, const Section& section) {
  using namespace ui;
  auto* face = new SectionCard(section.title);
  face->setObjectName(QStringLiteral("contract-system-card-") + QString::number(index));
  auto* detail = text(section.detail, QorType::font(12), &QorColors::textMuted,
                      QStringLiteral("contract-system-detail-") + QString::number(index));
  // Hidden explicitly, so that showing the panel later does not show the detail along with the
  // other texts.
  detail->setVisible(false);
  details_.push_back(detail);
  Column{padding(QorSpace::card), gap(QorSpace::s4),
         text(section.title, QorType::font(14, 700), &QorColors::textPrimary, {}),
         text(section.summary, QorType::font(14), &QorColors::textSecondary, {}), detail}
      .into(face);
  // This has to follow into(face), since only then are the texts children of the card and can be
  // found. A press on a text then reaches the card beneath, which handles it as its own click.
  for (QWidget* child : face->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The clicked signal also fires for the keyboard, so a focused card opens with the space bar
  // too.
  connect(face, &QAbstractButton::clicked, this, [this, index] { toggle(index); });
  return face;
}

QWidget* ContractSystemPanel::arrow(int index) {
  auto* view = new ArrowView;
  view->setObjectName(QStringLiteral("contract-system-arrow-") + QString::number(index));
  return view;
}

// An index outside the list is ignored; with 8 cards that is anything but 0 to 7.
void ContractSystemPanel::toggle(int index) {
  if (index < 0 || index >= int(details_.size())) return;
  // remove() reports whether the index was in the set, so one line does both directions: for a
  // closed card 2 it returns false and 2 is inserted, for an open one it returns true and 2 stays
  // out.
  if (!open_.remove(index)) open_.insert(index);
  details_[std::size_t(index)]->setVisible(open_.contains(index));
  updateGeometry();
}

// In a size of 100 by 24 the stem runs from (50, 0) to (50, 18), and the head goes from (45, 16)
// to the tip at (50, 24) and back up to (55, 16). The painter's state is saved and restored, so
// the caller's pen and brush survive.
void ContractArrowPainter::paint(QPainter& painter, QSizeF size) const {
  const qreal w = size.width();
  const qreal h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 2));
  // drawPath() fills with the current brush; without this a brush set by the caller would turn the
  // open head into a filled triangle.
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h - 6));
  QPainterPath head;
  head.moveTo(w / 2 - 5, h - 8);
  head.lineTo(w / 2, h);
  head.lineTo(w / 2 + 5, h - 8);
  painter.drawPath(head);
  painter.restore();
}

}  // namespace qor
