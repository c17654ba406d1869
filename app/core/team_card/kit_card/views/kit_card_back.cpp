// The back of a kit card: the team on landscape cards, the person on the
// trading card.
#include "app/core/team_card/kit_card/views/kit_card.h"

#include "app/core/team_card/kit_card/views/kit_card_text.h"
#include "app/core/theme/qor_palette.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// A glyph code and whether its outlined form is wanted; socialsBlock hands both straight to
// CardText::glyph.
struct SocialIcon {
  char16_t glyph;
  bool outlined;
};

SocialIcon socialIcon(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter:
      return {0xe5cd, false};  // an X
    case CardSocialPlatform::instagram:
      return {0xe412, true};  // camera
    case CardSocialPlatform::youtube:
      return {0xe1c4, true};  // play in a circle
    case CardSocialPlatform::zwift:
      return {0xf06e, true};  // chequered flag
    case CardSocialPlatform::tiktok:
      return {0xe405, true};  // music note
    case CardSocialPlatform::facebook:
      return {0xf234, true};
    case CardSocialPlatform::website:
      return {0xe80b, false};  // globe
  }
  // Reached only by a value that matches no enumerator: the globe stands in, so there is a result
  // on every path.
  return {0xe80b, false};
}

// Measuring and drawing share these gaps. If a copy of either were changed in one place only, the
// rows would no longer match the height reserved for them.
constexpr double kPartnerGap = 10, kPartnerRowGap = 2;

// One ink for partnersHeight and partnersBlock: with different inks the names could break into
// different rows than were measured.
CardInk partnerInk(const KitCardColors& c) {
  return {.size = 10.5, .weight = 900, .color = c.ink, .spacing = -0.2, .italic = true};
}

// The partner names in rows that fit the width (a name wider than the
// width stands alone, cut with an ellipsis).
QList<QStringList> partnerRows(const QStringList& names, const CardInk& ink, double width) {
  QList<QStringList> rows;
  double used = 0;
  for (const QString& name : names) {
    // Capping the width lets an over-wide name count as exactly one full row, so the next name
    // starts a new one.
    const double w = std::min(width, CardText::width(name, ink));
    // Greedy filling. With a width of 308 and names of 150, 140 and 60, the second fits (150 + 10
    // + 140 = 300) and the third does not (370), so it opens a row. The empty test sends the first
    // name here, so rows.last() below has a row to work on.
    if (rows.isEmpty() || used + kPartnerGap + w > width) {
      rows.append(QStringList{name});
      used = w;
    } else {
      rows.last().append(name);
      used += kPartnerGap + w;
    }
  }
  return rows;
}

}  // namespace

QStringList KitCardFace::partners() const {
  if (!design_.partners) return {};
  QStringList out;
  for (const QString& name : identity_.sponsors()) {
    // The limit counts names kept, not names read, so blank sponsors do not use up one of the
    // three places.
    if (out.size() == 3) break;
    if (!name.trimmed().isEmpty()) out << name.trimmed();
  }
  return out;
}

// Measures what partnersBlock draws at the same width, so the backs can place the block upwards
// from the foot. The result is 0 when there is nothing to draw.
double KitCardFace::partnersHeight(double width) const {
  const QStringList names = partners();
  if (names.isEmpty()) return 0;
  const CardInk ink = partnerInk(*colors_);
  const qsizetype rows = partnerRows(names, ink, width).size();
  // The heading line (size 6.5) and the 3 below it, then the rows with a gap only between them:
  // two rows give 7.475 + 3 + 2 line heights + 2.
  return 6.5 * 1.15 + 3 + rows * CardText::lineHeight(ink) + (rows - 1) * kPartnerRowGap;
}

// Only the left, top and width of the box are read. Its height is not enforced, so the caller
// reserves it with partnersHeight for the same width.
void KitCardFace::partnersBlock(QPainter& p, const QRectF& box, bool centred) const {
  const QStringList names = partners();
  if (names.isEmpty()) return;
  const CardInk heading{.size = 6.5, .weight = 800, .color = colors_->inkMuted, .spacing = 1.4};
  const CardInk ink = partnerInk(*colors_);
  double y = box.top();
  y += CardText::draw(p, QRectF(box.left(), y, box.width(), 0), QStringLiteral("PARTNERS"), heading, 1,
                      centred ? Qt::AlignHCenter : Qt::AlignLeft);
  y += 3;
  const auto rows = partnerRows(names, ink, box.width());
  // A wrapping run: each row centred in the block's width.
  for (const QStringList& row : rows) {
    // Starting one gap below zero cancels the gap added before the first name: widths of 40 and 50
    // give -10 + 50 + 60 = 100.
    double rowWidth = -kPartnerGap;
    QList<double> widths;
    for (const QString& name : row) {
      widths << std::min(box.width(), CardText::width(name, ink) + 1);
      rowWidth += kPartnerGap + widths.last();
    }
    double x = box.left() + (centred ? (box.width() - rowWidth) / 2 : 0);
    for (qsizetype i = 0; i < row.size(); ++i) {
      CardText::draw(p, QRectF(x, y, widths[i], 0), row[i], ink, 1);
      x += widths[i] + kPartnerGap;
    }
    y += CardText::lineHeight(ink) + kPartnerRowGap;
  }
}

// Uses the row arithmetic of socialsBlock, so the two must change together. The 3 also follows the
// last row: three links with a text line no taller than the 9 unit icon take 3 * 12 = 36.
double KitCardFace::socialsHeight() const {
  if (!design_.socials) return 0;
  const qsizetype n = std::min<qsizetype>(3, identity_.socialLinks().size());
  const CardInk ink{.size = 8, .weight = 600};
  return n * (std::max(9.0, CardText::lineHeight(ink)) + 3);
}

void KitCardFace::socialsBlock(QPainter& p, QPointF topLeft, double width) const {
  if (!design_.socials) return;
  const CardInk ink{.size = 8, .weight = 600, .color = colors_->ink};
  const double rowH = std::max(9.0, CardText::lineHeight(ink));
  double y = topLeft.y();
  const auto& links = identity_.socialLinks();
  for (qsizetype i = 0; i < links.size() && i < 3; ++i) {
    const CardSocialLink& link = links[i];
    const SocialIcon icon = socialIcon(link.platform());
    CardText::glyph(p, QPointF(topLeft.x(), y + (rowH - 9) / 2), 9, icon.glyph, colors_->accent, icon.outlined);
    const QString handle =
        link.platform() == CardSocialPlatform::website ? link.handle() : QStringLiteral("@") + link.handle();
    // The text starts 13 in, which is the 9 unit icon and a gap of 4. The lower bound of 0 keeps a
    // narrow block from giving a negative width.
    CardText::draw(p, QRectF(topLeft.x() + 13, y + (rowH - CardText::lineHeight(ink)) / 2, std::max(0.0, width - 13), 0),
                   handle, ink, 1);
    y += rowH + 3;
  }
}

void KitCardFace::back(QPainter& p) const {
  if (landscape(design_.preset))
    landscapeBack(p);
  else
    portraitBack(p);
}

// The header takes 34 for the fabric and 6 for the keyline, so the 40s below are its foot. Social
// links hang from the top of the remaining area and partners stand on its bottom; neither position
// depends on the other's height.
void KitCardFace::landscapeBack(QPainter& p) const {
  const QSizeF size = designSize();
  const QRectF strip(0, 0, size.width(), 34);
  fabric(p, strip, 1.05, KitCardCrop::hem);
  crest(p, QRectF(14, (34 - 22) / 2.0, 22, 22));
  const CardInk chipInk{.size = 7.5, .weight = 900, .color = colors_->ink, .spacing = 1.2};
  // The room right of the crest: 340 - 28 (two margins of 14) - 22 (crest) - 8 (gap) = 282. The
  // chip starts at 44, so at its widest it ends at 326, again 14 from the edge.
  const double chipRoom = size.width() - 28 - 22 - 8;
  const QStringList chipText = CardText::lines(identity_.name().toUpper(), chipInk, chipRoom - 12, 1);
  // value(0) yields an empty string if there is no line, where indexing would fail. The 12 is the
  // padding of 6 on either side.
  const double chipW = std::min(chipRoom, CardText::width(chipText.value(0), chipInk) + 12 + 1);
  const double chipH = CardText::lineHeight(chipInk) + 4;
  const QRectF chip(14 + 22 + 8, (34 - chipH) / 2, chipW, chipH);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(qorWithOpacity(colors_->base, 0.9));
  p.drawRoundedRect(chip, 4, 4);
  p.restore();
  CardText::draw(p, chip.adjusted(6, 2, -6, -2), chipText, chipInk);
  keyline(p, QRectF(0, 34, size.width(), 6), false);

  // On the 340 x 220 card this runs from 16 to 324 across and from 52 to 208 down, 12 clear of
  // both the keyline and the foot.
  const QRectF area(16, 40 + 12, size.width() - 32, size.height() - 40 - 24);
  socialsBlock(p, QPointF(area.left(), area.top() + 8), area.width());
  const double partnersH = partnersHeight(area.width());
  partnersBlock(p, QRectF(area.left(), area.bottom() - partnersH, area.width(), partnersH), false);
}

// Laid out from both ends: name and attribute bars run down from the header, while footer and
// season strip are stacked up from the foot. The header is 58 of fabric and 6 of keyline, hence
// the 64s.
void KitCardFace::portraitBack(QPainter& p) const {
  const QSizeF size = designSize();
  fabric(p, QRectF(0, 0, size.width(), 58), 1.1, KitCardCrop::shoulders);
  crest(p, QRectF(14, (58 - 34) / 2.0, 34, 34));
  // The plate is right-aligned, so its width is needed before its left edge is known.
  numberPlate(p, QPointF(size.width() - 14 - numberPlateWidth(28), (58 - 28) / 2.0), 28);
  keyline(p, QRectF(0, 58, size.width(), 6), false);

  const QRectF area(16, 64 + 10, size.width() - 32, size.height() - 64 - 22);
  double y = area.top();
  const CardInk nameInk{.size = 10, .weight = 900, .color = colors_->ink, .spacing = 1.4};
  const CardInk headingInk{.size = 6.5, .weight = 800, .color = colors_->inkMuted, .spacing = 1.4};
  y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), facts_.name.toUpper(), nameInk, 1, Qt::AlignHCenter);
  // The same test guards the strip near the foot, so this heading and the season figures appear
  // together.
  if (!facts_.season.isEmpty())
    y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), QStringLiteral("THIS SEASON"), headingInk, 1,
                        Qt::AlignHCenter);
  y += 8;

  const CardInk codeInk{.size = 7, .weight = 800, .color = colors_->inkMuted, .spacing = 0.6};
  const CardInk valueInk{.size = 7.5, .weight = 800, .color = colors_->ink};
  const double barRowH = std::max(5.0, CardText::lineHeight(valueInk));
  for (const auto& [code, value] : facts_.attributes) {
    CardText::draw(p, QRectF(area.left(), y + (barRowH - CardText::lineHeight(codeInk)) / 2, 26, 0), code, codeInk, 1);
    // The code takes 26 on the left and the value 18 on the right, which leaves a track of 220 -
    // 44 = 176.
    const QRectF track(area.left() + 26, y + (barRowH - 5) / 2, std::max(0.0, area.width() - 26 - 18), 5);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(colors_->ink, 0.12));
    p.drawRoundedRect(track, 2, 2);
    // A value of 75 fills 132 of the 176 units. Values above 100 stop at the full track and
    // negative ones draw no bar, but the number beside it is printed unclamped.
    const double fraction = std::clamp(value / 100.0, 0.0, 1.0);
    if (fraction > 0) {
      p.setBrush(colors_->accent);
      p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())), 2, 2);
    }
    p.restore();
    CardText::draw(p, QRectF(area.right() - 18, y + (barRowH - CardText::lineHeight(valueInk)) / 2, 18, 0),
                   QString::number(value), valueInk, 1, Qt::AlignRight);
    y += barRowH + 3.5;
  }

  // From the foot up: the footer, then the season strip above it.
  const CardInk cvInk{.size = 7.5, .weight = 800, .color = colors_->accent};
  const double partnersH = partnersHeight(area.width());
  // The 8 is the gap between the CV line and the partners; it is counted only when there are
  // partners and recurs where their block is placed.
  const double footerH = CardText::lineHeight(cvInk) + (partnersH > 0 ? 8 + partnersH : 0);
  const double footerTop = area.bottom() - footerH;
  CardText::draw(p, QRectF(area.left(), footerTop, area.width(), 0), QStringLiteral("Full CV in the app"), cvInk, 1);
  if (partnersH > 0)
    partnersBlock(p, QRectF(area.left(), footerTop + CardText::lineHeight(cvInk) + 8, area.width(), partnersH), true);

  if (!facts_.season.isEmpty()) {
    const CardInk seasonValue{.size = 13, .weight = 800, .color = colors_->accent, .lineHeight = 1.0};
    const CardInk seasonLabel{.size = 6, .weight = 800, .color = colors_->inkMuted, .spacing = 1.1};
    // The value line is 13 high because its ink has a line height of 1.0; 2 more separate it from
    // the label, which is why the label is drawn 15 down.
    const double inner = 13 + 2 + CardText::lineHeight(seasonLabel);
    // A rule of 1 and padding of 7 at top and bottom, so the columns start 8 below the strip's
    // top.
    const double stripH = 1 + 7 + inner + 7 + 1;
    const double top = footerTop - 10 - stripH;
    const QRectF strip(area.left(), top, area.width(), stripH);
    p.fillRect(QRectF(strip.left(), strip.top(), strip.width(), 1), qorWithOpacity(colors_->ink, 0.14));
    p.fillRect(QRectF(strip.left(), strip.bottom() - 1, strip.width(), 1), qorWithOpacity(colors_->ink, 0.14));
    // The enclosing test rules out a division by zero. Four entries on the 220 wide strip get 55
    // each.
    const double columnW = strip.width() / facts_.season.size();
    for (qsizetype i = 0; i < facts_.season.size(); ++i) {
      const QRectF column(strip.left() + i * columnW, strip.top() + 8, columnW, inner);
      CardText::draw(p, QRectF(column.left(), column.top(), column.width(), 0), facts_.season[i].value, seasonValue, 1,
                     Qt::AlignHCenter);
      CardText::draw(p, QRectF(column.left(), column.top() + 15, column.width(), 0), facts_.season[i].label.toUpper(),
                     seasonLabel, 1, Qt::AlignHCenter);
    }
  }
}

}  // namespace qor
