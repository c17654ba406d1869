/*
 * Lays out and paints a renewal offer as a card. The constructor gathers the lines into one list,
 * ends it with either the signed row or the two answer buttons, and installs the list as the
 * card's layout in one go. The signed flag chosen there also picks the border in paintEvent. The
 * card never changes the offer itself: a click only hands a copy and an action word to the
 * caller's callback.
 */
#include "app/features/renewals/views/renewal_offer_card.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/features/economy/economy_api.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kUpdateIcon = 0xE923;  // update

// A short line that must show whole beside a growing one.
QWidget* whole(QWidget* line) {
  // The width is measured once, at this call, so the line must already have its final text and
  // font.
  line->setMinimumWidth(line->sizeHint().width());
  line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return line;
}

// Two answers of equal width across the card.
QPushButton* wide(QPushButton* button) {
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

// The parameter is moved into offer_, so the body must read offer_ and not offer. In signed mode
// no buttons are made: decline_ and accept_ stay null and answer is not used.
RenewalOfferCard::RenewalOfferCard(RenewalOffer offer, Answer answer, bool signedMode, QWidget* parent)
    : QWidget(parent), offer_(std::move(offer)), signed_(signedMode) {
  using namespace ui;
  setObjectName(QStringLiteral("renewal-card-") + offer_.id);
  auto* icon = new QorIconGlyph(kUpdateIcon, QorSize::iconMd, QorColors::accent());
  auto* title = economyLine(QStringLiteral("Renewal offer"), QorType::font(15, 800), &QorColors::textPrimary);
  // The time left is worked out once, from the clock at construction; the card does not refresh it
  // as time passes.
  auto* expiry = economyLine(renewalExpiryText(offer_.expiresAt, clock().nowDateTime()), QorType::font(12, 500),
                             &QorColors::textMuted, QStringLiteral("renewal-expiry-") + offer_.id);
  auto* offered = economyLine(renewalOfferedLine(offer_), QorType::font(14, 700), &QorColors::accent,
                              QStringLiteral("renewal-offered-") + offer_.id);
  auto* terms = economyLine(renewalSeasonsText(offer_.seasons) + QStringLiteral("  ·  ") +
                                formatCredits(double(offer_.signingCostProposed)) + QStringLiteral(" proposed"),
                            QorType::font(13, 600), &QorColors::textSecondary,
                            QStringLiteral("renewal-terms-") + offer_.id);
  std::vector<Item> items{Row{gap(QorSpace::s8), icon, grow(title), whole(expiry)}, new QorMomentRise(offered, 0.3, 0.7),
                          terms};
  // A message of nothing but spaces counts as none and leaves no empty paragraph. Trimming serves
  // only this test: the text is shown as it was written.
  if (offer_.message && !offer_.message->trimmed().isEmpty()) {
    QFont italic = QorType::font(13, 400);
    italic.setItalic(true);
    items.push_back(economyParagraph(*offer_.message, italic, &QorColors::textMuted,
                                     QStringLiteral("renewal-message-") + offer_.id));
  }
  if (signed_) {
    auto* row = new RenewalSignedRow(offer_);
    row->setFixedHeight(48);
    items.push_back(row);
  } else {
    decline_ = economyButton(QStringLiteral("Decline"), QStringLiteral("decline-") + offer_.id, QorButtonKind::outlined);
    accept_ = economyButton(QStringLiteral("Accept"), QStringLiteral("accept-") + offer_.id, QorButtonKind::filled);
    // Both click handlers hold their own copy of the offer and of the callback, so neither depends
    // on the constructor's arguments, which are gone by the time of a click.
    const RenewalOffer shown = offer_;
    connect(decline_, &QPushButton::clicked, this, [answer, shown] {
      if (answer) answer(shown, QStringLiteral("decline"));
    });
    connect(accept_, &QPushButton::clicked, this, [answer, shown] {
      if (answer) answer(shown, QStringLiteral("accept"));
    });
    items.push_back(Row{gap(QorSpace::s12), grow(wide(decline_)), grow(wide(accept_))});
  }
  // The list is moved away here, so a new line has to be pushed before this point.
  Column{padding(QorSpace::s16), gap(QorSpace::s8), std::move(items)}.into(this);
}

// A pen draws half its width on either side of the path. Pulling the rectangle in by 0.5 keeps the
// 1.0 border inside the widget: on a card 300 wide the path runs from 0.5 to 299.5 and the line
// covers 0 to 300.
void RenewalOfferCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = QorColors::border();
  if (signed_) {
    border = QorColors::success();
    border.setAlphaF(0.6);
  }
  p.setPen(QPen(border, signed_ ? 1.5 : 1.0));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

RenewalSignedRow::RenewalSignedRow(const RenewalOffer& offer, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("renewal-signed"));
  auto* ring = new QorCheckRing(28, QorColors::success());
  auto* renewed = economyLine(QStringLiteral("Renewed"), QorType::font(16, 800), &QorColors::textPrimary,
                              QStringLiteral("renewal-renewed"));
  // The cap is applied in 64 bits, before narrowing to int, so a huge count cannot wrap round: 2
  // offered seasons give 3, and 5000 give 1000.
  const int left = int(std::min<qint64>(offer.seasons + 1, 1000));
  QorCountUp::Options options;
  options.textKey = QStringLiteral("renewal-seasons-left");
  options.style = QorType::headingStyle(QorColors::success());
  if (QorMomentClock::of(parent)) options.from = 1;
  auto* count = new QorCountUp(left, options);
  count->setObjectName(QStringLiteral("renewal-seasons-left-count"));
  auto* captionText = economyLine(QStringLiteral("seasons left"), QorType::font(12, 600), &QorColors::textMuted);
  Row{gap(QorSpace::s12), ring, grow(new QorMomentRise(renewed, 0.3, 0.65)), count, whole(captionText)}.into(this);
}

}  // namespace qor
