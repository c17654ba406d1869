/*
 * Stacks two fixed widgets and a digest that is torn down and built again whenever the ledger's
 * away list signals a change. Taps and the Clear button leave the digest's widgets alone: they
 * change the ledger, and its signal leads back to rebuildDigest(). The digest and the gap below it
 * must stay the last entries of the layout, since a rebuild looks for the old gap at the end.
 */
#include "app/core/feedback/while_away_card.h"

#include "app/core/feedback/farewell_card.h"
#include "app/core/feedback/home_notes.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;
constexpr char16_t kCheckCircleOutline = 0xe92d;

// The card's box, with the shadow left out: the card sits in a column of
// the home screen, which leaves no room around it.
class DigestCard : public QWidget {
 public:
  explicit DigestCard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("while-away-card")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration deco = qorCardDecoration();
    // The pen is centred on the path, so the half-pixel inset keeps the border inside the widget.
    // With a pen 1 wide and a widget 100 wide, the box runs from 0.5 to 99.5 and the border fills
    // exactly the first and last pixel column.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, deco.radius, deco.radius);
    p.fillPath(path, deco.background);
    p.setPen(QPen(deco.borderColor, deco.borderWidth));
    p.drawPath(path);
  }
};

// One filed moment: a check, its label and, when it leads somewhere, a
// chevron. Only a row with a route reacts to the pointer.
class AwayRow : public QAbstractButton {
 public:
  // Whether the row can be tapped is settled here from the item's route and stays so for the row's
  // life; cursor, focus, chevron and painting all follow from it.
  AwayRow(const AwayItem& item, QWidget* parent) : QAbstractButton(parent), tappable_(item.route.has_value()) {
    using namespace ui;
    setObjectName(QStringLiteral("while-away-") + item.key);
    setAccessibleName(item.label);
    setMinimumHeight(QorSize::tapTarget);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);  // a button's is fixed in height, which would cut a wrapped label
    if (tappable_)
      setCursor(Qt::PointingHandCursor);
    else
      setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a route the row is left out of the tab order too, so the keyboard cannot land on
    // something that does nothing.
    setFocusPolicy(tappable_ ? Qt::StrongFocus : Qt::NoFocus);
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(item.label);
    label->setObjectName(QStringLiteral("while-away-label"));
    QorType::bodyStyle(QorColors::textPrimary(), 400).applyTo(label);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long label wraps to the row's width rather than widening the card.
    label->setMinimumWidth(1);
    // Stays empty for a row without a route, so the Row below needs no second variant: the label
    // then simply takes the space up to the right padding.
    std::vector<Item> trailing;
    if (tappable_) {
      trailing.push_back(Space{QorSpace::s8});
      trailing.push_back(new QorIconGlyph(materialicon::chevronRight, QorSize::iconMd, QorColors::textMuted(), this));
    }
    Row{padding(QorSpace::s4, QorSpace::s4, QorSpace::s8, QorSpace::s4),
        new QorIconGlyph(kCheckCircleOutline, QorSize::iconMd, QorColors::legible(QorColors::success()), this),
        Space{QorSpace::s8}, grow(label, 1), trailing}
        .into(this);
  }

  // This and heightForWidth() read layout() unchecked, which relies on the constructor having
  // installed one through into(this).
  QSize sizeHint() const override { return layout()->sizeHint().expandedTo({0, QorSize::tapTarget}); }
  bool hasHeightForWidth() const override { return true; }
  // The wrapped label decides the height once it needs more than the tap target; a one-line label
  // still gets the full tap target.
  int heightForWidth(int w) const override { return std::max(QorSize::tapTarget, layout()->heightForWidth(w)); }

 protected:
  void enterEvent(QEnterEvent* event) override {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
  }
  // Draws only the hover, press and focus ink. The label and the glyphs are child widgets, which
  // Qt paints after their parent, so they stay on top of it.
  void paintEvent(QPaintEvent*) override {
    if (!tappable_) return;
    QPainter p(this);
    paintQorPressInk(p, QRectF(rect()).adjusted(1, 1, -1, -1), hovered_, isDown(), hasFocus());
  }

 private:
  bool tappable_;
  bool hovered_ = false;
};

// Takes both arguments by value because the task runs detached and can outlast open(); references
// would dangle while the push is pending. The QPointer turns null if the router is destroyed
// first, and then nothing is pushed.
QCoro::Task<> pushRoute(QPointer<routing::Router> router, QString route) {
  if (router) co_await router->push(std::move(route));
}

}  // namespace

WhileAwayCard::WhileAwayCard(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("while-away"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(new FarewellCard(this));
  layout_->addWidget(new HomeNotes(this));
  // The signal tells only of later changes, so the direct call below is what shows moments filed
  // before this card existed. Both come after the two fixed widgets, because the digest is
  // appended to the layout's end.
  connect(&MomentLedger::instance().away(), &Notifier::changed, this, [this] { rebuildDigest(); });
  rebuildDigest();
}

WhileAwayCard::~WhileAwayCard() = default;

void WhileAwayCard::rebuildDigest() {
  using namespace ui;
  if (digest_) {
    // The row that was tapped may still be delivering its click.
    layout_->removeWidget(digest_);
    // Deletion waits for the event loop, so without hiding it the old card would stay painted over
    // the new one until then.
    digest_->hide();
    digest_->deleteLater();
    digest_ = nullptr;
  }
  // The gap is a layout item of its own and does not go with the card; left in place, three
  // rebuilds would leave three gaps. On the first run the last item is the home notes widget,
  // which is no spacer, so nothing is taken. takeAt() hands over ownership, hence the delete.
  if (QLayoutItem* spacer = layout_->count() > 0 ? layout_->itemAt(layout_->count() - 1) : nullptr;
      spacer && spacer->spacerItem()) {
    delete layout_->takeAt(layout_->count() - 1);
  }
  // An empty list ends here with digest_ null and the old gap gone, which is how the digest gives
  // up its space.
  const QList<AwayItem> items = MomentLedger::instance().away().value();
  if (items.isEmpty()) return;

  auto* card = new DigestCard(this);
  auto* title = new QLabel(QStringLiteral("While you were away"), card);
  title->setTextFormat(Qt::PlainText);
  QorType::bodyStyle(QorColors::textPrimary(), 700).applyTo(title);
  auto* clear = new QPushButton(QStringLiteral("Clear"), card);
  clear->setObjectName(QStringLiteral("while-away-clear"));
  qorSetButtonKind(clear, QorButtonKind::text);
  clear->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(clear, &QPushButton::clicked, this, [] { MomentLedger::instance().clearAway(); });

  std::vector<Item> rows;
  for (const AwayItem& item : items) {
    auto* row = new AwayRow(item, card);
    if (item.route) {
      // Key and route are copied into the handler, as the list they come from is gone once this
      // method returns.
      connect(row, &QAbstractButton::clicked, this, [this, key = item.key, route = *item.route] { open(key, route); });
    }
    rows.push_back(row);
  }
  Column{padding(QorSpace::s16, QorSpace::s4, QorSpace::s4, QorSpace::s8),
         Row{new QorIconGlyph(kSparkle, QorSize::iconMd, QorColors::primary(), card), Space{QorSpace::s8},
             grow(title, 1), clear},
         Column{rows}}
      .into(card);
  digest_ = card;
  layout_->addWidget(card);
  layout_->addSpacing(QorSpace::s16);
}

// The router is looked up before the ledger changes and checked again afterwards, because the
// change signal runs other code in between. Without a router the moment still leaves the digest
// and nothing opens.
void WhileAwayCard::open(const QString& key, const QString& route) {
  QPointer<routing::Router> router = routing::Router::of(this);
  MomentLedger::instance().removeAway(key);
  if (router) startDetached(pushRoute(router, route));
}

}  // namespace qor
