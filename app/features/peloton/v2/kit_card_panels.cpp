/*
 * Sets a live kit card among explanatory text and a share action, in two forms. The rider section
 * builds its card once at a fixed width. The team panel keeps what the card is made from, because
 * it builds a new one whenever its own width calls for another card width. Sharing in both passes
 * on the card widget now in place, so card_ has to point at the current one.
 */
#include "app/features/peloton/v2/kit_card_panels.h"

#include "app/core/team_card/kit_card/views/kit_card_export.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kBadgeIcon = 0xea67;  // badge
constexpr char16_t kShareIcon = 0xe80d;  // share
constexpr char16_t kTuneIcon = 0xe429;   // tune

QLabel* text(const QString& value, int size, int weight, const QColor& colour, const QString& key = {}) {
  QLabel* label = qorFlowLabel(value, QorTextStyle{QorType::font(size, weight), colour, {}}, key);
  return label;
}

// The section head: the badge, the title, and the share action at the end.
QWidget* head(const QString& title, QPushButton* action) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* icon = new QLabel;
  // Without the icon font the label stays empty but keeps its place in the row.
  if (const std::optional<QFont> font = materialIconFont(18, true)) {
    icon->setFont(*font);
    icon->setText(QString(QChar(kBadgeIcon)));
    QPalette pal = icon->palette();
    pal.setColor(QPalette::WindowText, QorColors::textMuted());
    icon->setPalette(pal);
  }
  layout->addWidget(icon);
  QLabel* label = qorPlainLabel(title.toUpper(), QorTextStyle{QorType::font(11, 700), QorColors::textMuted(), {}});
  label->setWordWrap(false);
  // The stretch gives the title all the spare width, which pushes the action to the end.
  layout->addWidget(label, 1);
  layout->addWidget(action);
  return row;
}

}  // namespace

RiderCardSection::RiderCardSection(TeamIdentity identity, QString teamName, KitCardFacts facts, KitCardDesign design,
                                   bool matchesKit, QWidget* parent)
    : QWidget(parent), facts_(facts) {
  setObjectName(QStringLiteral("rider-card-section"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(10);
  auto* shareButton = new QPushButton(QStringLiteral("Share"));
  shareButton->setObjectName(QStringLiteral("rider-card-share"));
  shareButton->setFlat(true);
  shareButton->setCursor(Qt::PointingHandCursor);
  connect(shareButton, &QPushButton::clicked, this, &RiderCardSection::share);
  column->addWidget(head(QStringLiteral("Rider card"), shareButton));

  auto* row = new QHBoxLayout;
  row->setSpacing(14);
  // The facts can be moved away here because facts_ took a copy first; fileName() still needs the
  // rider's name from it.
  card_ = new LiveKitCard(std::move(identity), KitCardVariant::rider, std::move(facts), std::move(design), 132, this);
  card_->setObjectName(QStringLiteral("rider-card-live"));
  row->addWidget(card_, 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(6);
  lines->addWidget(text(QStringLiteral("Made from the ") + teamName + QStringLiteral(" kit"), 13, 600,
                        QorColors::textPrimary(), QStringLiteral("rider-card-made-from")));
  lines->addWidget(text(QStringLiteral("Tap to flip it. The team’s card settings decide the layout and finish."), 12,
                        400, QorColors::textSecondary()));
  if (matchesKit) {
    auto* pill = new PelotonPill(PelotonPillSpec{QStringLiteral("Matches the kit"), QorColors::success(),
                                                 materialicon::checkCircle, false, false},
                                 {});
    pill->setObjectName(QStringLiteral("rider-card-matches-kit"));
    lines->addWidget(pill, 0, Qt::AlignLeft);
  }
  lines->addStretch(1);
  row->addLayout(lines, 1);
  column->addLayout(row);
}

QString RiderCardSection::fileName() const { return kitCardFileName(facts_.name, QStringLiteral("rider-card")); }

void RiderCardSection::share() { showKitCardShare(this, card_, fileName()); }

TeamCardPanel::TeamCardPanel(TeamIdentity identity, QString teamName, KitCardFacts facts, KitCardDesign design,
                             std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      teamName_(std::move(teamName)),
      facts_(std::move(facts)),
      design_(std::move(design)) {
  setObjectName(QStringLiteral("team-card-panel"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  column_->setSpacing(12);
  // The card's own width must not hold the panel wide: the panel sizes the card.
  column_->setSizeConstraint(QLayout::SetNoConstraint);
  // The card goes in before the text so that it heads the column. The width is not settled yet at
  // this point: 32 stands for the two side margins of 16, and resizeEvent() corrects the card
  // later.
  placeCard(cardWidthFor(std::max(kMinCard, width() - 32)));

  QLabel* how = text(QStringLiteral("Tap the card to flip it. It is made from the team’s jersey: change the kit and "
                                    "the card follows."),
                     12, 400, QorColors::textSecondary(), QStringLiteral("team-card-how"));
  how->setAlignment(Qt::AlignHCenter);
  column_->addWidget(how);

  auto* actions = new QWidget(this);
  auto* flow = new ui::FlowLayout(actions);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(8, 8);
  auto* shareButton = new PelotonButton(QStringLiteral("Share card"), kShareIcon, false, [this] { share(); });
  shareButton->setObjectName(QStringLiteral("team-card-share"));
  flow->addWidget(shareButton);
  // Without an edit callback there is no edit button at all, rather than a disabled one.
  if (onEdit) {
    auto* edit = new PelotonButton(QStringLiteral("Edit the cards"), kTuneIcon, false, std::move(onEdit));
    edit->setObjectName(QStringLiteral("team-card-edit"));
    flow->addWidget(edit);
  }
  auto* centre = new QHBoxLayout;
  centre->addStretch(1);
  centre->addWidget(actions);
  centre->addStretch(1);
  column_->addLayout(centre);
  // Spare height gathers below the buttons, so the card and text stay at the top.
  column_->addStretch(1);
}

// The width is reckoned from the smallest card and not from the one in place, so a parent layout
// can make the panel narrower again after it was wide. The height still comes from the layout.
QSize TeamCardPanel::minimumSizeHint() const {
  const QMargins m = column_->contentsMargins();
  return {kMinCard + m.left() + m.right(), QWidget::minimumSizeHint().height()};
}

// Space too small for a card, even a negative width, gives kMinCard.
int TeamCardPanel::cardWidthFor(int available) { return std::clamp(available, kMinCard, kMaxCard); }

QString TeamCardPanel::fileName() const { return kitCardFileName(teamName_, QStringLiteral("team-card")); }

void TeamCardPanel::share() { showKitCardShare(this, card_, fileName()); }

// Replaces the card with a new one of the given width; nothing the old widget held is carried
// over. A resize that leaves the card width as it was, such as a change of height alone or one
// beyond kMaxCard, therefore keeps the present card.
void TeamCardPanel::placeCard(int width) {
  if (card_ && width == cardWidth_) return;
  cardWidth_ = width;
  // Identity, facts and design are passed without a move, as the next width needs them again.
  auto* card = new LiveKitCard(identity_, KitCardVariant::team, facts_, design_, width, this);
  card->setObjectName(QStringLiteral("team-card-live"));
  if (card_) {
    delete column_->replaceWidget(card_, card);  // the layout hands back the old card's item
    // Deferred, since a resize can arrive while the old card is still handling an event.
    card_->deleteLater();
  } else {
    column_->addWidget(card, 0, Qt::AlignHCenter);
  }
  // Set for both branches, because the replacement above names no alignment of its own.
  column_->setAlignment(card, Qt::AlignHCenter);
  card_ = card;
}

void TeamCardPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QMargins m = column_->contentsMargins();
  // A panel 360 px wide offers 360 - 16 - 16 = 328 px, which is then held within the card limits.
  placeCard(cardWidthFor(event->size().width() - m.left() - m.right()));
}

}  // namespace qor
