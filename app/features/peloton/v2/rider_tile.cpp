/*
 * Draws one rider card and tells which part of it lies under a point. A tile is built from the
 * rider's view, its compare and busy flags and a Shows record of the actions on offer; the methods
 * here read that state and do not change it. partRect() is the single source for where the action
 * buttons sit: paint() draws into its rectangles and hit() tests against them. Both must get the
 * same hover flag, because the offer button can depend on it. The card is laid out from the top
 * down to the figures, while the action row hangs from the bottom edge, so heightFor() has to
 * leave room for both.
 */
#include "app/features/peloton/v2/rider_tile.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kStar = 0xe838;
constexpr char16_t kStarOutline = 0xe83a;
constexpr char16_t kAddCircleOutline = 0xe148;
constexpr char16_t kCheckCircle = 0xe86c;
constexpr char16_t kMoreHoriz = 0xe5d3;

constexpr qreal kButton = 44;
constexpr qreal kActionInset = 4;

// The text, badges and figures are placed from the band's lower edge, so changing these heights
// moves them all.
qreal bandHeight(bool narrow) {
  return narrow ? 52 : 64;
}
qreal avatarSize(bool narrow) {
  return narrow ? 40 : 48;
}

QString figure(std::optional<qint64> value) {
  return value ? QString::number(*value) : QStringLiteral("—");
}

// The width can come out negative when a chip and the age take up a short line; it is then treated
// as 0.
QString elided(const QString& text, const QFont& font, qreal width) {
  return QFontMetricsF(font).elidedText(text, Qt::ElideRight, qMax<qreal>(0, width));
}

// The team line: the tag, "No team" without a team, else the team's name.
QString teamLineOf(const PelotonRiderView& view) {
  // A tag of blanks counts as no tag. A rider with a team id but neither tag nor name gets an
  // empty line, which accessibleText() leaves out.
  if (view.entry.teamTag && !view.entry.teamTag->trimmed().isEmpty()) return view.entry.teamTag->trimmed();
  if (!view.entry.teamId) return QStringLiteral("No team");
  return view.entry.teamName.value_or(QString());
}

}  // namespace

// Collects the attributes that have a value, sorts them highest first and cuts the list to
// `count`. The stable sort keeps equal ratings in the order of kPelotonAttributes: 70, 85, 85 with
// a count of 2 gives the second and third, in that order. A negative count gives an empty list,
// and fewer come back when fewer are known.
QList<std::pair<QString, int>> riderBestAttributes(const PelotonRiderView& view, int count) {
  QList<std::pair<QString, int>> all;
  for (const PelotonAttribute& attribute : kPelotonAttributes) {
    if (const std::optional<int> value = view.stats.attr(QString::fromLatin1(attribute.code)))
      all.append({QString::fromLatin1(attribute.code), *value});
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return all.mid(0, qMax(0, count));
}

RiderTile::RiderTile(PelotonRiderView view, bool inCompare, Shows shows, bool followBusy,
                     std::optional<PelotonPillSpec> cornerPill)
    : view_(std::move(view)),
      inCompare_(inCompare),
      shows_(std::move(shows)),
      followBusy_(followBusy),
      cornerPill_(std::move(cornerPill)) {}

// An action is shown exactly when its callback is set.
RiderTile::Shows RiderTile::showsOf(const RiderTileActions& actions) {
  Shows shows;
  shows.follow = static_cast<bool>(actions.onFollow);
  shows.compare = static_cast<bool>(actions.onCompare);
  shows.offer = static_cast<bool>(actions.onOffer);
  shows.more = static_cast<bool>(actions.onMore);
  shows.offerLabel = actions.offerLabel;
  return shows;
}

// Part of the height is fixed and part grows with the text. At scale 1 a compact tile is 56 + 184
// = 240 px and a wide one 68 + 176 = 244; at 1.5 the compact tile is 332. Scales outside 1 to 2
// are clamped, so 0.8 gives the height of 1 and 3 that of 2.
int RiderTile::heightFor(bool compactWindow, qreal textScale) {
  const qreal s = std::clamp(textScale, 1.0, 2.0);
  return int(std::lround(compactWindow ? 56 + 184 * s : 68 + 176 * s));
}

// Riders without a team show the offer button all the time, others only under the pointer; a
// narrow tile has no room for it and leaves it out.
bool RiderTile::offerShown(const QRectF& tile, bool hovered) const {
  return shows_.offer && !isNarrow(tile.width()) && (!view_.entry.teamId || hovered);
}

// Gives the rectangle of a part in the coordinates of `tile`, or an empty one for a part that is
// not shown. On a tile from 0,0 that is 300 px wide and 240 high, the action row starts at 240 - 4
// - 44 = 192, follow spans x 4 to 48, compare 48 to 92 and more 252 to 296.
QRectF RiderTile::partRect(RiderTilePart part, const QRectF& tile, bool hovered) const {
  const qreal rowTop = tile.bottom() - kActionInset - kButton;
  qreal x = tile.left() + kActionInset;
  switch (part) {
    case RiderTilePart::none:
      return {};
    case RiderTilePart::tile:
      return tile;
    case RiderTilePart::follow:
      return shows_.follow ? QRectF(x, rowTop, kButton, kButton) : QRectF();
    case RiderTilePart::compare:
      if (!shows_.compare) return {};
      // Compare moves right only when follow is there; otherwise it takes the first place.
      if (shows_.follow) x += kButton;
      return QRectF(x, rowTop, kButton, kButton);
    case RiderTilePart::more:
      return shows_.more ? QRectF(tile.right() - kActionInset - kButton, rowTop, kButton, kButton) : QRectF();
    case RiderTilePart::offer: {
      if (!offerShown(tile, hovered)) return {};
      const QString label = shows_.offerLabel.isEmpty() ? QStringLiteral("Offer") : shows_.offerLabel;
      // The label is measured in the font paint() uses, plus 8 px on each side, and the button is
      // never narrower than kButton. A label 40 px wide gives 56; one of 20 px gives 44 instead of
      // 36.
      const qreal width = QFontMetricsF(QorType::font(12, 700)).horizontalAdvance(label) + 8 + 8;
      const qreal right = shows_.more ? tile.right() - kActionInset - kButton : tile.right() - kActionInset;
      return QRectF(right - qMax<qreal>(width, kButton), rowTop, qMax<qreal>(width, kButton), kButton);
    }
  }
  return {};
}

// The buttons are tested before the tile, which contains them. A hidden part has an empty
// rectangle, and that contains no point.
RiderTilePart RiderTile::hit(const QPointF& point, const QRectF& tile, bool hovered) const {
  if (!tile.contains(point)) return RiderTilePart::none;
  for (RiderTilePart part :
       {RiderTilePart::follow, RiderTilePart::compare, RiderTilePart::offer, RiderTilePart::more}) {
    if (partRect(part, tile, hovered).contains(point)) return part;
  }
  return RiderTilePart::tile;
}

// paint() also draws the offer button's label from here, so its fallback text has to match the one
// partRect() measures.
QString RiderTile::toolTip(RiderTilePart part) const {
  switch (part) {
    case RiderTilePart::follow:
      return view_.followed ? QStringLiteral("Following") : QStringLiteral("Follow");
    case RiderTilePart::compare:
      return inCompare_ ? QStringLiteral("Remove from compare") : QStringLiteral("Add to compare");
    case RiderTilePart::more:
      return QStringLiteral("More");
    case RiderTilePart::offer:
      return shows_.offerLabel.isEmpty() ? QStringLiteral("Offer") : shows_.offerLabel;
    case RiderTilePart::tile:
    case RiderTilePart::none:
      break;
  }
  return {};
}

QString RiderTile::accessibleText() const {
  QStringList parts{view_.name()};
  const QString team = teamLineOf(view_);
  if (!team.isEmpty()) parts << team;
  if (view_.stats.age) parts << QStringLiteral("age %1").arg(*view_.stats.age);
  if (view_.jerseyNumber) parts << QStringLiteral("Number %1").arg(*view_.jerseyNumber);
  if (view_.followed) parts << QStringLiteral("followed");
  if (inCompare_) parts << QStringLiteral("in compare");
  return parts.join(QStringLiteral(", "));
}

void RiderTile::paint(QPainter& painter, const QRectF& outer, bool hovered, bool lift) const {
  const bool narrow = isNarrow(outer.width());
  // Everything below is placed from `tile`, so lifting moves the whole drawing up 2 px, the action
  // buttons included.
  const QRectF tile = hovered && lift ? outer.translated(0, -2) : outer;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  // Shadow, then the frame.
  QColor shadow = QorColors::isDark() ? QColor::fromRgba(0x40000000) : QColor::fromRgba(0x14000000);
  // Two layers of half the shadow's opacity imitate a soft edge, the larger and lower one first.
  // Under the pointer they sit 10 and 5 px down, otherwise 4 and 2.
  const qreal drop = hovered ? 10 : 4;
  for (int i = 2; i >= 1; --i) {
    QColor layer = shadow;
    layer.setAlphaF(shadow.alphaF() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(layer);
    painter.drawRoundedRect(tile.translated(0, drop * i / 2).adjusted(-i, -i / 2.0, i, i), 12 + i, 12 + i);
  }
  QPainterPath frame;
  frame.addRoundedRect(tile, 12, 12);
  painter.fillPath(frame, QorColors::surface());

  // The fabric band, clipped to the rounded top.
  const qreal band = bandHeight(narrow);
  painter.save();
  // The band is a plain rectangle; the clip gives it the card's rounded upper corners and ends
  // with the restore below.
  painter.setClipPath(frame);
  const QRectF bandRect(tile.left(), tile.top(), tile.width(), band);
  paintPelotonFabric(painter, bandRect, view_.identity);
  painter.fillRect(QRectF(tile.left(), tile.top() + band - 3, tile.width(), 3), pelotonFabricTrim(view_.identity));
  painter.restore();

  // Crest or "FREE AGENT", the jersey number, the corner pill.
  if (view_.identity) {
    // A rider with a team id but no identity gets neither crest nor pill, since "FREE AGENT" would
    // be untrue.
    const qreal crest = narrow ? 24 : 28;
    paintPelotonCrest(painter, QRectF(tile.left() + 8, tile.top() + 8, crest, crest), *view_.identity);
  } else if (!view_.entry.teamId) {
    paintPelotonPill(&painter, QPointF(tile.left() + 8, tile.top() + 8),
                     {QStringLiteral("FREE AGENT"), QorColors::success(), std::nullopt, true, false});
  }
  if (view_.jerseyNumber) {
    const QFont font = QorType::font(12, 700);
    const QString number = QString::number(*view_.jerseyNumber);
    const qreal w = QFontMetricsF(font).horizontalAdvance(number) + 12;
    const QRectF box(tile.right() - 8 - w, tile.top() + 8, w, 20);
    QColor ground = pelotonFabricBase(view_.identity);
    ground.setAlphaF(0.88f);
    painter.setPen(QPen(pelotonFabricTrim(view_.identity), 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(box, 6, 6);
    // Dark digits on a light ground and white ones on a dark ground keep the number readable on
    // the team's colour.
    painter.setPen(TeamIdentity::relativeLuminance(ground) > 0.4 ? QColor(0x11, 0x11, 0x11) : QColor(Qt::white));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, number);
  }
  if (cornerPill_) {
    // The call without a painter serves only to get the pill's width, needed to align its right
    // edge 8 px inside the tile.
    const qreal w = paintPelotonPill(nullptr, {}, *cornerPill_);
    paintPelotonPill(&painter, QPointF(tile.right() - 8 - w, tile.top() + band - 8 - kPelotonPillHeight), *cornerPill_);
  }

  // Avatar over the band's lower edge, ringed in the surface colour.
  const qreal avatar = avatarSize(narrow);
  // Centred on the band's lower edge: on a narrow tile the 40 px avatar runs from 52 - 20 = 32 to
  // 72 px below the top.
  const QRectF avatarRect(tile.left() + 12, tile.top() + band - avatar / 2, avatar, avatar);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QorColors::surface());
  painter.drawEllipse(avatarRect.adjusted(-3, -3, 3, 3));
  paintPelotonAvatar(painter, avatarRect, view_.name(), view_.entry.id);

  // Name, then nationality, team line and age.
  const qreal textLeft = avatarRect.right() + 10;
  const qreal textWidth = tile.right() - 10 - textLeft;
  const QFont nameFont = QorType::font(14, 700);
  painter.setFont(nameFont);
  painter.setPen(QorColors::textPrimary());
  painter.drawText(QRectF(textLeft, tile.top() + band + 2, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   elided(view_.name(), nameFont, textWidth));
  qreal x = textLeft;
  const qreal lineTop = tile.top() + band + 22;
  const QFont caption = QorType::font(12, 500);
  const QString nat = pelotonNatCodes(view_.entry.location);
  if (!nat.isEmpty()) {
    const qreal w = QFontMetricsF(caption).horizontalAdvance(nat) + 8;
    const QRectF chip(x, lineTop + 1, w, 16);
    painter.setPen(QPen(QorColors::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setPen(QorColors::textSecondary());
    painter.setFont(caption);
    painter.drawText(chip, Qt::AlignCenter, nat);
    // The team line starts after the chip, or at the name's left edge when there is none.
    x += w + 4;
  }
  // The age is measured before the team text is shortened, so a long team name loses letters while
  // the age stays whole and follows directly after it.
  const QString age = view_.stats.age ? QStringLiteral(" · %1").arg(*view_.stats.age) : QString();
  const qreal ageWidth = QFontMetricsF(caption).horizontalAdvance(age);
  painter.setFont(caption);
  painter.setPen(QorColors::textSecondary());
  const QString team = elided(teamLineOf(view_), caption, tile.right() - 10 - x - ageWidth);
  const qreal teamWidth = QFontMetricsF(caption).horizontalAdvance(team);
  painter.drawText(QRectF(x, lineTop, teamWidth + 1, 18), Qt::AlignLeft | Qt::AlignVCenter, team);
  if (!age.isEmpty()) {
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRectF(x + teamWidth, lineTop, ageWidth + 1, 18), Qt::AlignLeft | Qt::AlignVCenter, age);
  }

  // Category badge and specialty pill.
  const qreal badgesTop = tile.top() + band + qMax(avatar / 2, 40.0) + 4;
  // Half the avatar is 20 or 24 px, so the 40 px down to the end of the text line decides: badges
  // start 44 px under the band, at 96 px on a narrow tile and 108 on a wide one.
  paintPelotonCatBadge(painter, QRectF(tile.left() + 12, badgesTop + 1, 22, 22), view_.category);
  if (const std::optional<PelotonPillSpec> spec = pelotonSpecPill(view_.entry.specialty)) {
    painter.save();
    // Cuts a long specialty pill 12 px before the tile's right edge.
    painter.setClipRect(QRectF(tile.left() + 40, badgesTop, tile.width() - 52, kPelotonPillHeight));
    paintPelotonPill(&painter, QPointF(tile.left() + 40, badgesTop), *spec);
    painter.restore();
  }

  // The figures row: vELO, ZRS and the best attributes, equal shares.
  struct Stat {
    QString label;
    QString value;
    QColor color;
  };
  // vELO and ZRS are listed even without a value, so the list is never empty and the division for
  // `share` below is sound. ZRS is rounded to a whole number, 612.5 to 613.
  QList<Stat> stats{
      {QStringLiteral("vELO"), figure(view_.velo ? std::optional<qint64>(*view_.velo) : std::nullopt),
       QorColors::textPrimary()},
      {QStringLiteral("ZRS"),
       figure(view_.entry.zrs ? std::optional<qint64>(std::llround(*view_.entry.zrs)) : std::nullopt),
       QorColors::textPrimary()},
  };
  for (const auto& [code, value] : riderBestAttributes(view_, narrow ? 1 : 2))
    stats.append({code, QString::number(value), pelotonTileAttrColor(value)});
  const qreal statsTop = badgesTop + kPelotonPillHeight + 8;
  // Fewer known attributes mean fewer and wider columns. Four figures on a 264 px tile get (264 -
  // 24) / 4 = 60 px each, 4 of them left as a gap.
  const qreal share = (tile.width() - 24) / stats.size();
  const QFont valueFont = QorType::font(14, 700);
  for (int i = 0; i < stats.size(); ++i) {
    const QRectF cell(tile.left() + 12 + share * i, statsTop, share - 4, 36);
    // Recognises the dash that figure() returns; the two texts must stay the same or missing
    // values lose their muted colour.
    const bool missing = stats[i].value == u"—";
    painter.setFont(valueFont);
    painter.setPen(missing ? QorColors::textMuted() : stats[i].color);
    painter.drawText(QRectF(cell.left(), cell.top(), cell.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                     elided(stats[i].value, valueFont, cell.width()));
    painter.setFont(caption);
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRectF(cell.left(), cell.top() + 20, cell.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                     elided(stats[i].label, caption, cell.width()));
  }

  // Divider and action row.
  const qreal rowTop = tile.bottom() - kActionInset - kButton;
  painter.fillRect(QRectF(tile.left(), rowTop - 4, tile.width(), 1), QorColors::borderSubtle());
  if (shows_.follow) {
    QColor color = view_.followed ? QorColors::jerseyYellow() : QorColors::textMuted();
    // Busy dims the star and nothing more: partRect() and hit() do not look at followBusy_.
    if (followBusy_) color.setAlphaF(0.4f);
    drawMaterialIcon(painter, partRect(RiderTilePart::follow, tile, hovered), view_.followed ? kStar : kStarOutline, 20,
                     color);
  }
  if (shows_.compare) {
    drawMaterialIcon(painter, partRect(RiderTilePart::compare, tile, hovered),
                     inCompare_ ? kCheckCircle : kAddCircleOutline, 20,
                     inCompare_ ? QorColors::primary() : QorColors::textMuted());
  }
  if (const QRectF offer = partRect(RiderTilePart::offer, tile, hovered); !offer.isEmpty()) {
    painter.setFont(QorType::font(12, 700));
    painter.setPen(QorColors::primary());
    painter.drawText(offer, Qt::AlignCenter, toolTip(RiderTilePart::offer));
  }
  if (shows_.more) {
    drawMaterialIcon(painter, partRect(RiderTilePart::more, tile, hovered), kMoreHoriz, 20, QorColors::textMuted());
  }

  // The border last, over the band.
  painter.setBrush(Qt::NoBrush);
  // The outline is inset by half its pen width, 1 px for the 2 px pen and 0.5 for the 1 px pen, so
  // the stroke stays inside the tile.
  if (inCompare_) {
    painter.setPen(QPen(QorColors::primary(), 2));
    painter.drawRoundedRect(tile.adjusted(1, 1, -1, -1), 11, 11);
  } else {
    painter.setPen(QPen(QorColors::border(), 1));
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  painter.restore();
}

}  // namespace qor
