/*
 * Shows one contract as a card built from child widgets over a painted background. rebuild turns
 * the inputs into accent, seal colour and texts, then creates the whole tree of children; it runs
 * at construction and again on each theme change, because the children are given fixed colours.
 * paintEvent draws the shadow, background and border beneath them from accent_. Both leave the
 * same margins for the shadow, so the kShadow constants tie the layout to the painting.
 */
#include "app/features/economy/views/contract_card.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/economy/views/contract_bg_painter.h"
#include "app/features/economy/views/economy_text.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

// Used for the shadow, the clip and the border alike, so that their corners match.
constexpr qreal kRadius = 16;
// Room around the card for its shadow (blur 16, 4 down).
constexpr int kShadowSide = 10;
// Top and bottom are the side room of 10 shifted by the shadow's 4 px drop: 10 - 4 = 6 above and
// 10 + 4 = 14 below.
constexpr int kShadowTop = 6;
constexpr int kShadowBottom = 14;

QColor faded(QColor color, double alpha) {
  color.setAlphaF(color.alphaF() * alpha);
  return color;
}

QFont spaced(int size, int weight, qreal spacing) {
  QFont f = QorType::font(size, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

QorTextLine* line(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  return economyLine(text, font, color, key);
}

// The seal's words at 12 px, smaller where a long status would not fit
// inside the ring (never below 8 px).
QFont fitted(const QString& text, int weight, qreal spacing) {
  // The 56 px ring has a 2 px stroke, which leaves 52 across its middle and less above and below.
  // A word 46 wide still fits up to about 12 px from the centre line.
  constexpr qreal kInside = 46;
  QFont font = spaced(12, weight, spacing);
  // Each pass measures the present font and then steps down one size. The pass at 9 sets 8 and
  // ends the loop, whether or not the text fits by then.
  for (int size = 12; size > 8 && QFontMetricsF(font).horizontalAdvance(text) > kInside; --size)
    font = spaced(size - 1, weight, spacing);
  return font;
}

// The round status seal: a ring of 56 in the status colour over a faint fill,
// the icon, the status and, for a renewal, "RENEWED".
class StatusSeal : public QWidget {
 public:
  StatusSeal(const QString& status, const QColor& color, bool renewal) : color_(color) {
    setObjectName(QStringLiteral("contract-card-status"));
    setFixedSize(56, 56);
    setAccessibleName(status.toUpper() + (renewal ? QStringLiteral(", renewed") : QString()));
    using namespace ui;
    // Only "active" gets the check icon; any other status, known or not, gets the history icon.
    auto* icon = new QorIconGlyph(status == u"active" ? economyicon::check : economyicon::history, 16, color);
    auto* word =
        line(status.toUpper(), fitted(status.toUpper(), 900, 0.5), color, QStringLiteral("contract-card-status-text"));
    word->setAlignment(Qt::AlignCenter);
    // The layout ignores the text's own width, so a word still too long at 8 px cannot ask for
    // more than the fixed seal offers.
    word->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    std::vector<Item> items{Item(align(icon, Qt::AlignHCenter)), Item(word)};
    if (renewal) {
      auto* renewed = line(QStringLiteral("RENEWED"), fitted(QStringLiteral("RENEWED"), 800, 0), faded(color, 0.7),
                           QStringLiteral("contract-card-renewed"));
      renewed->setAlignment(Qt::AlignCenter);
      renewed->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      items.push_back(Item(renewed));
    }
    Column{padding(2, 4, 2, 4), Stretch{}, std::move(items), Stretch{}}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(faded(color_, 0.5), 2));
    p.setBrush(faded(color_, 0.08));
    // Inset by half of the 2 px pen, so the stroke is not cut off at the widget's edge.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

 private:
  QColor color_;
};

// Seven dots and six lines between them sharing the width.
class DottedDivider : public QWidget {
 public:
  explicit DottedDivider(const QColor& accent) : accent_(accent) {
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int dots = 7;
    constexpr qreal dot = 4;
    // The width left over by the seven dots is split over six lines: at 328 wide, (328 - 28) / 6 =
    // 50 each. Below 28 the lines shrink to 0 instead of turning negative.
    const qreal lineWidth = std::max<qreal>(0, (width() - dots * dot) / (dots - 1));
    const qreal mid = height() / 2.0;
    qreal x = 0;
    for (int i = 0; i < dots; ++i) {
      p.setPen(Qt::NoPen);
      p.setBrush(faded(accent_, 0.3));
      p.drawEllipse(QRectF(x, mid - dot / 2, dot, dot));
      x += dot;
      // No line follows the last dot, so the row ends on a dot at the right edge.
      if (i + 1 < dots) {
        p.fillRect(QRectF(x, mid - 0.5, lineWidth, 1), faded(accent_, 0.15));
        x += lineWidth;
      }
    }
  }

 private:
  QColor accent_;
};

// A box with rounded corners, a faint fill and a thin border in the accent.
class TintBox : public QWidget {
 public:
  TintBox(const QColor& fill, const QColor& border, qreal radius) : fill_(fill), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A fully transparent border means no pen at all, which is how a caller asks for a plain fill.
    p.setPen(border_.alpha() ? QPen(border_, 1) : QPen(Qt::NoPen));
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_;
  QColor border_;
  qreal radius_;
};

QWidget* verticalRule() {
  auto* rule = new TintBox(QorColors::borderSubtle(), Qt::transparent, 0);
  rule->setFixedSize(1, 28);
  return rule;
}

// Only the value line carries the key; the label above it is fixed text.
QWidget* termCell(const QString& label, const QString& value, const QString& key) {
  using namespace ui;
  auto* title = line(label, spaced(12, 800, 1.5), faded(QorColors::textMuted(), 0.5));
  title->setAlignment(Qt::AlignCenter);
  auto* shown = line(value, QorType::font(12, 700), QorColors::textPrimary(), key);
  shown->setAlignment(Qt::AlignCenter);
  return Column{gap(QorSpace::s2), title, shown}.widget();
}

QWidget* termRow(QWidget* left, QWidget* right) {
  using namespace ui;
  return Row{gap(QorSpace::s8), grow(left), align(verticalRule(), Qt::AlignVCenter), grow(right)}.widget();
}

}  // namespace

ContractCard::ContractCard(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("contract-card"));
  setAccessibleName(QStringLiteral("Contract"));
  rebuild();
  // The accent and seal colours are made legible on the palette in use.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
}

QColor ContractCard::tierAccent(qint64 signingCost) {
  // Tested from the highest tier down, so a cost of exactly 5000 is gold and 4999 is silver.
  if (signingCost >= 5000) return QorColors::legible(QColor(0xFF, 0xD7, 0x00));
  if (signingCost >= 2000) return QorColors::legible(QColor(0xC0, 0xC0, 0xC0));
  return QorColors::legible(QColor(0xCD, 0x7F, 0x32));
}

// The comparison is exact and case-sensitive: "Active" would get the muted colour, although the
// seal shows the status in capitals either way.
QColor ContractCard::statusColor(const QString& status) {
  if (status == u"active") return QorColors::legible(QColor(0x22, 0xC5, 0x5E));
  if (status == u"broken") return QorColors::legible(QColor(0xEF, 0x44, 0x44));
  if (status == u"transferred") return QorColors::legible(QColor(0x3B, 0x82, 0xF6));
  if (status == u"released") return QorColors::legible(QColor(0xF5, 0x9E, 0x0B));
  return QorColors::legible(QorColors::textMuted());
}

qint64 ContractCard::riderValue(const Contract& contract) {
  // Keeps a season count of zero or less out of the division. Otherwise 5000 over 3 seasons gives
  // 1666.67, rounded to 1667.
  if (contract.seasonsTotal < 1) return contract.signingCost;
  return std::llround(double(contract.signingCost) / double(contract.seasonsTotal));
}

QString ContractCard::groupedDigits(qint64 value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the lowest value has one too.
  const quint64 magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
  QString digits = QString::number(magnitude);
  // Works from the right, so an inserted comma does not shift the positions still to come:
  // "1234567" becomes "1234,567" at 4, then "1,234,567" at 1. With three digits i starts at 0 and
  // nothing is inserted.
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return negative ? QStringLiteral("-") + digits : digits;
}

QString ContractCard::signedText(const QDateTime& signedAt) {
  // An invalid date gives empty text, which leaves the SIGNED cell with its label alone.
  if (!signedAt.isValid()) return {};
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(signedAt.toLocalTime().date(), QStringLiteral("dd MMM yyyy"));
}

void ContractCard::rebuild() {
  const Contract& c = inputs_.contract;
  accent_ = tierAccent(c.signingCost);
  const QColor seal = statusColor(c.status);
  // Nothing to clear on the first run. Later the old layout has to go before a new one is
  // installed, because a QWidget keeps the layout it has and refuses a second.
  if (QLayout* old = layout()) {
    // Direct children only: deleting a child deletes its own children too, so a recursive list
    // would hold pointers to widgets already gone.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    delete old;
  }
  using namespace ui;

  // Header: the document's name and number, and the seal.
  auto* title = line(QStringLiteral("CONTRACT"), spaced(12, 900, 2.5), accent_);
  // The number is the first 8 characters of the contract's id in capitals; a shorter id is shown
  // whole.
  auto* number = line(QStringLiteral("#") + c.id.left(8).toUpper(), spaced(12, 400, 1.5),
                      faded(QorColors::textMuted(), 0.6), QStringLiteral("contract-card-number"));
  number->setTabular(true);
  auto* header =
      Row{gap(QorSpace::s8),
          grow(Column{gap(QorSpace::s4),
                      Row{gap(QorSpace::s6), new QorIconGlyph(economyicon::verified, 16, accent_), grow(title)},
                      number}),
          align(new StatusSeal(c.status, seal, c.isRenewal), Qt::AlignTop)}
          .widget();

  // Parties: the club, the length that joins them, the rider.
  const QColor label = faded(QorColors::textMuted(), 0.5);
  auto* shieldTile = new TintBox(faded(QorColors::primary(), 0.12), Qt::transparent, 6);
  shieldTile->setFixedSize(28, 28);
  Row{Stretch{}, new QorIconGlyph(economyicon::shield, 14, QorColors::primary()), Stretch{}}.into(shieldTile);
  auto* club = Column{gap(QorSpace::s4), line(QStringLiteral("CLUB"), spaced(12, 800, 1.5), label),
                      Row{gap(QorSpace::s8), shieldTile,
                          grow(line(QStringLiteral("Unknown"), QorType::font(14, 800),
                                    QorColors::textPrimary(), QStringLiteral("contract-card-club")))}}
                   .widget();
  auto* seasons = line(QString::number(c.seasonsTotal) + QStringLiteral("S"), QorType::font(12, 900), accent_,
                       QStringLiteral("contract-card-seasons"));
  seasons->setAlignment(Qt::AlignCenter);
  seasons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* middle =
      Column{gap(QorSpace::s2),
             align(new QorIconGlyph(economyicon::handshake, 20, faded(accent_, 0.6)), Qt::AlignHCenter), seasons}
          .widget();
  // A missing name and an empty one are treated alike: the avatar is given "Rider", while the text
  // line reads "Unknown".
  const QString riderName = inputs_.riderName.value_or(QString());
  auto* avatar = new AvatarCircle(inputs_.avatarUrl.value_or(QString()),
                                  riderName.isEmpty() ? QStringLiteral("Rider") : riderName, c.riderId, 38);
  // Collects only what is known: a blank rider type is left out, and a score of 312.6 reads "ZRS
  // 313". With neither there is no detail to show.
  QStringList detail;
  if (inputs_.riderType && !inputs_.riderType->trimmed().isEmpty()) detail << specialtyText(*inputs_.riderType);
  if (inputs_.zrs) detail << QStringLiteral("ZRS ") + QString::number(std::llround(*inputs_.zrs));
  auto* rider =
      Row{gap(QorSpace::s8), align(avatar, Qt::AlignVCenter),
          grow(Column{
              gap(QorSpace::s2), line(QStringLiteral("RIDER"), spaced(12, 800, 1.5), label),
              line(riderName.isEmpty() ? QStringLiteral("Unknown") : riderName, QorType::font(14, 800),
                   QorColors::textPrimary(), QStringLiteral("contract-card-rider")),
              when(!detail.isEmpty(), line(detail.join(QStringLiteral(" · ")), QorType::font(12),
                                           QorColors::textMuted(), QStringLiteral("contract-card-rider-detail")))})}
          .widget();
  auto* parties = Row{gap(QorSpace::s12), grow(club), align(middle, Qt::AlignVCenter), grow(rider)}.widget();

  // Terms: the price, then two rows of two cells.
  auto* headline = new TintBox(faded(accent_, 0.06), faded(accent_, 0.15), 10);
  auto* cost = line(groupedDigits(c.signingCost) + QStringLiteral(" CREDITS"), spaced(18, 900, 1.5), accent_,
                    QStringLiteral("contract-card-cost"));
  cost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Row{padding(QorSpace::s12),
      gap(QorSpace::s8),
      Stretch{},
      new QorIconGlyph(economyicon::coin, 18, accent_),
      cost,
      Stretch{}}
      .into(headline);
  // Seasons remaining come before the total, so a three-season contract with two left reads "2/3
  // seasons".
  auto* duration =
      termRow(termCell(QStringLiteral("DURATION"),
                       QString::number(c.seasonsRemaining) + QStringLiteral("/") + QString::number(c.seasonsTotal) +
                           QStringLiteral(" seasons"),
                       QStringLiteral("contract-card-duration")),
              termCell(QStringLiteral("SIGNED"), signedText(c.signedAt), QStringLiteral("contract-card-signed")));
  // The value is the signing cost per season from riderValue, not the full price shown in the
  // headline. The loyalty cell names a discount only for a renewal.
  auto* value = termRow(
      termCell(QStringLiteral("RIDER VALUE"), formatWholeNumber(double(riderValue(c))) + QStringLiteral(" V"),
               QStringLiteral("contract-card-value")),
      termCell(QStringLiteral("LOYALTY"),
               c.isRenewal ? renewalDiscountText() + QStringLiteral(" DISCOUNT") : QStringLiteral("First contract"),
               QStringLiteral("contract-card-loyalty")));

  // The margins are the shadow's room plus the inner padding, because the card painted by
  // paintEvent is smaller than the widget by that room.
  Column{padding(kShadowSide + QorSpace::s16, kShadowTop + QorSpace::s16, kShadowSide + QorSpace::s16,
                 kShadowBottom + QorSpace::s16),
         gap(QorSpace::s16),
         header,
         parties,
         new DottedDivider(accent_),
         headline,
         duration,
         value}
      .into(this);
  // The background and border also use accent_, so the card itself needs repainting, not just its
  // new children.
  update();
}

void ContractCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(kShadowSide, kShadowTop, -kShadowSide, -kShadowBottom);
  // Drawn before the clip is set, since the shadow lies mostly outside the card's shape.
  paintBoxShadow(p, card, kRadius, faded(accent_, 0.08), QPointF(0, 4), 16);
  QPainterPath shape;
  shape.addRoundedRect(card, kRadius, kRadius);
  p.save();
  // The clip comes before the translation because the shape is in widget coordinates, while
  // ContractBgPainter draws from (0, 0). It also trims the hatching, which runs past the card.
  p.setClipPath(shape);
  p.translate(card.topLeft());
  ContractBgPainter{accent_}.paint(p, card.size());
  p.restore();
  p.setPen(QPen(faded(accent_, 0.35), 1.5));
  p.setBrush(Qt::NoBrush);
  // Drawn after the clip is lifted and inset by half of the 1.5 px pen, so the stroke keeps its
  // full width and its outer side meets the card's edge.
  p.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
}

}  // namespace qor
