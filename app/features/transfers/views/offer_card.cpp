/*
 * Draws one transfer offer as a card whose whole content is fixed in the constructor. Three facts
 * settle nearly every choice there: whether signed content was passed in, whether the offer is
 * still actionable, and whether it has expired. They select the status pill, the ended line and
 * the footer, while the accent colour tints the header and the outline. The handlers that are set
 * decide which buttons exist, so the caller controls what each side may do. Showing a changed
 * offer takes a new card.
 */
#include "app/features/transfers/views/offer_card.h"

#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/features/transfers/views/transfer_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <chrono>
#include <cmath>

namespace qor {

namespace {

// Shared by the outline and the header and signed bands, so that their corners follow the same
// curve.
constexpr qreal kRadius = 14;

// A rounded pill of text in a colour on that colour at 15 %.
class Pill : public QWidget {
 public:
  // The fixed size policy holds the pill at its size hint, so a row cannot stretch it.
  Pill(QString text, QColor color, QColor fill, qreal radius = 6) : text_(std::move(text)), color_(color), fill_(fill), radius_(radius) {
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  const QString& text() const { return text_; }
  QSize sizeHint() const override {
    // Measured with the same font that paintEvent() draws with; if the two differed, the text
    // could be cut off or sit in too wide a pill.
    const QFontMetrics fm(font12());
    return {fm.horizontalAdvance(text_) + 2 * QorSpace::s8, fm.height() + QorSpace::s4 * 2};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    p.setPen(color_);
    p.setFont(font12());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  static QFont font12() { return QorType::font(12, 800); }
  QString text_;
  QColor color_;
  QColor fill_;
  qreal radius_;
};

// A band or box filled with a colour, with an optional top border line. A
// band at the card's top or bottom edge rounds only those corners, so that
// it stays inside the card's outline.
class Fill : public QWidget {
 public:
  enum class Edge { none, top, bottom };
  Fill(QColor fill, qreal radius = 0, QColor topLine = QColor(), Edge edge = Edge::none)
      : fill_(fill), radius_(radius), topLine_(topLine), edge_(edge) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    QRectF area(rect());
    // The rectangle is pushed past the edge that must stay square, and the clip cuts off the
    // excess. A top band 30 high with radius 14 is drawn as if 44 high, so its lower curves lie
    // almost wholly below the visible part.
    if (edge_ == Edge::top) area.adjust(0, 0, 0, radius_);
    if (edge_ == Edge::bottom) area.adjust(0, -radius_, 0, 0);
    p.setClipRect(rect());
    // The inset of 1 keeps the fill off the card's outline.
    p.drawRoundedRect(area.adjusted(1, 1, -1, -1), radius_, radius_);
    if (topLine_.isValid()) {
      p.setPen(QPen(topLine_, 1));
      p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
  }

 private:
  QColor fill_;
  qreal radius_;
  QColor topLine_;
  Edge edge_;
};

QPushButton* actionButton(const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone,
                          const std::function<void()>& handler) {
  auto* b = transferButton(label, key, kind, tone);
  // The lambda keeps its own copy of the handler, because the reference passed in may be gone by
  // the time of a click. Callers test the handler first: calling an empty std::function throws.
  QObject::connect(b, &QPushButton::clicked, b, [handler] { handler(); });
  return b;
}

}  // namespace

QColor OfferCard::statusColor(const QString& status) {
  if (status == u"pending") return QorColors::primary();
  if (status == u"countered") return QorColors::warning();
  if (status == u"accepted") return QorColors::success();
  // Every other status, including unknown ones, is shown in the muted colour.
  return QorColors::textMuted();
}

QString OfferCard::statusLabel(const QString& status) {
  // This status is the one whose label differs from its own word; the others are just upper-cased,
  // so "countered" reads "COUNTERED".
  if (status == u"rejected") return QStringLiteral("DECLINED");
  return status.toUpper();
}

QString OfferCard::clubBadgeText(const std::optional<QString>& name, const std::optional<QString>& tag) {
  // A tag wins over the name, and an empty string counts as missing for both. With no tag,
  // "Velocity" gives "VELO"; with neither, the badge shows "?".
  QString text = tag && !tag->isEmpty() ? *tag : name && !name->isEmpty() ? *name : QStringLiteral("?");
  return text.left(4).toUpper();
}

QString OfferCard::endedLine(const QString& status) {
  if (status == u"rejected" || status == u"declined") return QStringLiteral("Declined · no contract was made");
  if (status == u"withdrawn") return QStringLiteral("Withdrawn · no contract was made");
  if (status == u"expired") return QStringLiteral("Ran out of time · no contract was made");
  // An empty result means that the offer has not ended in one of these ways, and the constructor
  // then adds no line.
  return {};
}

bool OfferCard::looksExpired() const {
  // A signed card never looks expired, even when the offer's own time has run out.
  return !signed_ && offer_.isExpired();
}

QColor OfferCard::accent() const {
  return signed_ ? QorColors::success() : statusColor(offer_.status);
}

OfferCard::OfferCard(TransferOffer offer, bool outgoing, Handlers handlers, QWidget* signedContent, QWidget* parent)
    : QWidget(parent), offer_(std::move(offer)), outgoing_(outgoing), signed_(signedContent != nullptr) {
  setObjectName(QStringLiteral("offer-card-") + offer_.id);
  using namespace ui;
  const QColor tone = accent();
  const bool live = offer_.isActionable();
  const bool expired = looksExpired();

  // 1. Header band with the side and the status element.
  QWidget* status = nullptr;
  // Signed comes first and hides the offer's own status. An offer that is closed or expired shows
  // its status word, and just a live one shows the time left.
  if (signed_) {
    status = new Pill(QStringLiteral("SIGNED"), tone, qorWithOpacity(tone, 0.15));
    status->setObjectName(QStringLiteral("offer-signed-chip"));
  } else if (!live || expired) {
    status = new Pill(statusLabel(offer_.status), tone, qorWithOpacity(tone, 0.15));
    status->setObjectName(QStringLiteral("offer-status"));
  } else {
    // The cast drops the part hour: 23 h 59 min counts as 23 and takes the error colour, while
    // exactly 24 h still takes the warning colour.
    const auto hoursLeft = std::chrono::duration_cast<std::chrono::hours>(offer_.timeRemaining()).count();
    const QColor time = hoursLeft >= 24 ? QorColors::warning() : QorColors::error();
    status = new Pill(offer_.timeRemainingLabel(), time, qorWithOpacity(time, 0.15));
    status->setObjectName(QStringLiteral("offer-status"));
  }
  auto* header = new Fill(qorWithOpacity(tone, 0.08), kRadius, QColor(), Fill::Edge::top);
  QFont side = QorType::font(12, 800);
  side.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  QorTextLine* sideLine = transferLine(outgoing_ ? QStringLiteral("OUTGOING OFFER") : QStringLiteral("INCOMING OFFER"),
                                      side, &QorColors::textMuted, QStringLiteral("offer-side"));
  // Replaces the muted colour given above with the card's accent.
  sideLine->setColor(tone);
  // The header lays out the widget returned here, not the bare status pill.
  QWidget* popped = QorMicro::pop(status, offer_.status);
  Row{padding(QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8), grow(sideLine, 1), popped}.into(header);

  // 2. Club line.
  const QColor primary = QorColors::primary();
  auto* badge = new Pill(clubBadgeText(offer_.fromClubName, offer_.fromClubTag), primary, qorWithOpacity(primary, 0.12));
  badge->setObjectName(QStringLiteral("offer-club-badge"));
  QWidget* clubLine =
      Row{gap(QorSpace::s8), badge,
          grow(transferLine(outgoing_ ? QStringLiteral("wants to sign") : QStringLiteral("wants your rider"),
                            QorType::font(12), &QorColors::textMuted),
               1)}
          .widget();

  // 3. Rider line.
  const QString name = offer_.riderDisplayName.value_or(offer_.riderId.left(8));
  // Both facts are optional, and a type of blanks alone counts as missing, so no stray separator
  // appears. With neither, the line stays in place with empty text.
  QStringList facts;
  if (offer_.riderType && !offer_.riderType->trimmed().isEmpty()) facts << specialtyText(*offer_.riderType);
  if (offer_.riderZrs) facts << QStringLiteral("ZRS ") + QString::number(std::lround(*offer_.riderZrs));
  QWidget* riderLine =
      Row{gap(QorSpace::s12),
          new AvatarCircle(offer_.riderAvatarUrl.value_or(QString()),
                           offer_.riderDisplayName.value_or(QStringLiteral("Rider")), offer_.riderId, 36),
          grow(Column{gap(QorSpace::s2),
                      transferLine(name, QorType::font(14, 800), &QorColors::textPrimary, QStringLiteral("offer-rider")),
                      transferLine(facts.join(QStringLiteral(" · ")), QorType::font(12), &QorColors::textMuted)},
               1)}
          .widget();

  // 4. Terms box.
  auto* terms = new Fill(QorColors::background(), 8);
  QFont figure = QorType::font(18, 900);
  QorTextLine* fee = transferLine(formatCredits(double(offer_.liveFee())), figure, &QorColors::primary,
                                  QStringLiteral("offer-live-fee"));
  QorTextLine* offered = nullptr;
  // Just a countered offer has two sets of terms to show: the live figures stand large, and the
  // club's own fee and length are struck through under them.
  if (offer_.isCountered()) {
    QFont struck = QorType::font(12);
    struck.setStrikeOut(true);
    offered = transferLine(QStringLiteral("Club offered: ") + formatCredits(double(offer_.offeredFee)) +
                               QStringLiteral(" · ") + seasonsText(offer_.seasons),
                           struck, &QorColors::textMuted, QStringLiteral("offer-club-offered"));
  }
  QorTextLine* seasons = transferLine(QString::number(offer_.liveSeasons()), figure, &QorColors::textPrimary,
                                      QStringLiteral("offer-live-seasons"));
  seasons->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QorTextLine* seasonsCaption =
      transferLine(QStringLiteral("SEASONS"), QorType::font(11, 700), &QorColors::textMuted);
  seasonsCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The figure keeps its width beside the growing fee column.
  for (QorTextLine* line : {seasons, seasonsCaption}) {
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->setMinimumWidth(64);
  }
  Row{padding(QorSpace::s12), gap(QorSpace::s12),
      grow(Column{gap(QorSpace::s2), transferLine(QStringLiteral("FEE"), QorType::font(11, 700), &QorColors::textMuted),
                  fee, when(offered != nullptr, Item(offered))},
           1),
      Column{gap(QorSpace::s2), seasonsCaption, new QorMomentRise(seasons, 0.30, 0.70)}}
      .into(terms);

  // 5.-7. Messages and the ended line.
  QFont italic = QorType::bodyStyle().font;
  italic.setItalic(true);
  QWidget* message = nullptr;
  // A missing message and an empty one are treated alike, so no empty pair of quotation marks is
  // drawn.
  if (offer_.message && !offer_.message->isEmpty())
    message = transferParagraph(QStringLiteral("\u201C") + *offer_.message + QStringLiteral("\u201D"), italic,
                                &QorColors::textSecondary, QStringLiteral("offer-message"));
  QWidget* ended = nullptr;
  // Signed cards skip this line, since it says that no contract was made.
  if (!signed_ && !endedLine(offer_.status).isEmpty())
    ended = transferParagraph(endedLine(offer_.status), QorType::font(12), &QorColors::textSecondary,
                              QStringLiteral("offer-ended-line"));
  QWidget* counterMessage = nullptr;
  if (offer_.counterMessage && !offer_.counterMessage->isEmpty())
    counterMessage = transferParagraph(QStringLiteral("Counter: \u201C") + *offer_.counterMessage +
                                           QStringLiteral("\u201D"),
                                       italic, &QorColors::warning, QStringLiteral("offer-counter-message"));

  // 8. Footer.
  QWidget* footer = nullptr;
  // With no handler set, this viewer has nothing to do, and the card shows who is expected to act
  // instead of buttons.
  const bool anyHandler = handlers.accept || handlers.reject || handlers.counter || handlers.withdraw;
  if (signed_) {
    footer = new Fill(qorWithOpacity(tone, 0.08), kRadius, QorColors::borderSubtle(), Fill::Edge::bottom);
    footer->setObjectName(QStringLiteral("offer-signed-row"));
    // The content given by the caller is placed inside the bottom band, and its presence replaces
    // all the action buttons.
    Column{padding(QorSpace::s12), Item(signedContent)}.into(footer);
  } else if (!live || expired || !anyHandler) {
    // An offer that is closed or expired leaves footer null, so the card ends after its body. The
    // waiting text is for live offers: a pending one waits for the rider, any other for the club
    // to answer the counter.
    if (live && !expired) {
      QFont wait = QorType::font(12);
      wait.setItalic(true);
      const QString text =
          offer_.isPending()
              ? QString(QStringLiteral("Waiting for ") + offer_.riderDisplayName.value_or(QStringLiteral("the rider")))
              : QString(QStringLiteral("Waiting for ") + offer_.fromClubName.value_or(QStringLiteral("the club")) +
                        QStringLiteral(" to answer the counter"));
      footer = new Fill(Qt::transparent, 0, QorColors::borderSubtle());
      Column{padding(QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8),
             transferLine(text, wait, &QorColors::textMuted, QStringLiteral("offer-waiting"))}
          .into(footer);
    }
  } else {
    // The order of these tests is the order on screen: accept, counter, reject, withdraw. On an
    // outgoing card the first two are worded as answers to a counter.
    std::vector<Item> items;
    if (handlers.accept) {
      buttons_ << actionButton(outgoing_ ? QStringLiteral("Accept counter") : QStringLiteral("Accept"),
                               QStringLiteral("offer-accept-btn"), QorButtonKind::filled, QorButtonTone::success,
                               handlers.accept);
    }
    if (handlers.counter)
      buttons_ << actionButton(outgoing_ ? QStringLiteral("Counter back") : QStringLiteral("Counter"),
                               QStringLiteral("offer-counter-btn"), QorButtonKind::outlined, QorButtonTone::warning,
                               handlers.counter);
    if (handlers.reject)
      buttons_ << actionButton(QStringLiteral("Reject"), QStringLiteral("offer-reject-btn"), QorButtonKind::outlined,
                               QorButtonTone::danger, handlers.reject);
    if (handlers.withdraw)
      buttons_ << actionButton(QStringLiteral("Withdraw offer"), QStringLiteral("offer-withdraw-btn"),
                               QorButtonKind::outlined, QorButtonTone::accent, handlers.withdraw);
    // as_const lets the loop read the list without Qt's implicit sharing making a copy of it.
    for (QPushButton* b : std::as_const(buttons_)) items.push_back(Item(b));
    footer = new Fill(Qt::transparent, 0, QorColors::borderSubtle());
    Wrap{padding(QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8), gap(QorSpace::s8, QorSpace::s8),
         Item(std::move(items))}
        .into(footer);
  }

  // The body's optional parts are null when absent, and each is paired with its own null test so
  // that it takes part in the layout only when it was built.
  Column{padding(0, 0, 0, 0),
         gap(0),
         header,
         Column{padding(QorSpace::s12), gap(QorSpace::s8), clubLine, riderLine, terms,
                when(message != nullptr, Item(message)), when(ended != nullptr, Item(ended)),
                when(counterMessage != nullptr, Item(counterMessage))},
         when(footer != nullptr, Item(footer))}
      .into(this);
  // Uses the same name as the rider line, so without a display name a screen reader gets the first
  // 8 characters of the rider's id.
  setAccessibleName((outgoing_ ? QStringLiteral("Outgoing offer for ") : QStringLiteral("Incoming offer for ")) + name);
}

void OfferCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Expiry is asked again at each paint, while the pill and footer keep what the constructor
  // chose. Expiry takes precedence over the accent, so a pending offer past its time gets the
  // muted outline.
  const QColor border = looksExpired() ? qorWithOpacity(QorColors::textMuted(), 0.30) : qorWithOpacity(accent(), 0.40);
  p.setPen(QPen(border, 1));
  p.setBrush(QorColors::surface());
  // The half-pixel inset puts the 1-wide outline wholly inside the widget, where it is drawn sharp
  // and not cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace qor
