/*
 * Shows one clickable row on a painted rounded card and opens a team's card designer through the
 * router. LinkRow turns a mouse release or a key press into a single callback, which
 * TeamCardsLinkCard binds to open(); that pushes the path built by location(). The outer widget
 * paints the card, and its margins keep the row inside the border.
 */
#include "app/features/card_designer/views/team_cards_link_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/card_designer/views/kit_card_designer_parts.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCardsIcon = 0xe8f7;  // card_membership

// The row: a tap, Return, Enter or Space opens the designer.
class LinkRow : public QWidget {
 public:
  // The callback must not be empty: it is called without a check, and an empty std::function
  // throws.
  explicit LinkRow(std::function<void()> onOpen) : onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("team-cards-link"));
    setAccessibleName(QStringLiteral("Team cards"));
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(16);
    line->addWidget(new DesignerGlyph(kCardsIcon, 24, &QorColors::primary, true), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(designerText(QStringLiteral("Team cards"), QorType::bodyStyle(std::nullopt, 700).font,
                                  &QorColors::textPrimary));
    texts->addWidget(designerText(QStringLiteral("Team, rider and staff cards made from this kit: layout, numbers, finish"),
                                  QorType::captionStyle().font, &QorColors::textSecondary));
    line->addLayout(texts, 1);
    line->addWidget(new DesignerGlyph(materialicon::chevronRight, 22, &QorColors::textMuted), 0, Qt::AlignVCenter);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acting on release, and only inside the row, lets the user cancel a press by dragging away
    // before letting go.
    if (rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton) onOpen_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
      onOpen_();
      return;
    }
    // Other keys go to the base class, which ignores them so that they can reach the parent.
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> onOpen_;
};

}  // namespace

TeamCardsLinkCard::TeamCardsLinkCard(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("team-cards-link-card"));
  auto* outer = new QVBoxLayout(this);
  // 16 of space below the card; the card itself is painted above it.
  outer->setContentsMargins(1, 1, 1, 17);
  // Capturing this is sound because the layout makes the row a child of this widget, so the row
  // does not outlive it.
  outer->addWidget(new LinkRow([this] { open(); }));
}

QString TeamCardsLinkCard::location() const {
  // Encoding keeps the id a single path segment: "a/b" becomes "a%2Fb". The encoded bytes are
  // plain ASCII, so the Latin-1 conversion loses nothing.
  return QStringLiteral("/my-team/cards/") + QString::fromLatin1(QUrl::toPercentEncoding(teamId_));
}

void TeamCardsLinkCard::open() {
  routing::Router* router = routing::Router::of(this);
  // Where no router is found, a tap does nothing.
  if (!router) return;
  startDetached(router->push(location()));
}

void TeamCardsLinkCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surface());
  // The bottom inset is the 16 px gap plus half the pen, and must change together with the layout
  // margin of 17. At a height of 100 the border covers 83 to 84 and the row ends at 83.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -16.5), 12, 12);
}

}  // namespace qor
