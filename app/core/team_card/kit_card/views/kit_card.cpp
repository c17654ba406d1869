/*
 * Draws one team card, front or back, at a fixed design size and scales it to the pixel width
 * asked for. Painting has two layers: the content, which is the ground with a front layout or the
 * back, and the overlay of finish and frame. They are kept apart so that a content image can take
 * a new overlay without being drawn again. The fronts share parts such as the crest, number plate
 * and stat row, placed in design units and coloured from the kit. The widget wraps a face and
 * caches its picture until the sheen or the device pixel ratio changes.
 */
#include "app/core/team_card/kit_card/views/kit_card.h"

#include "app/core/team_card/kit_card/views/kit_card_painters.h"
#include "app/core/team_card/kit_card/views/kit_card_text.h"
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/crest/crest_rendition.h"
#include "app/core/theme/qor_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// In design units, and shared by the card's clip and its shadow so that their corners match.
constexpr double kCorner = 14;
constexpr char16_t kMailOutline = 0xe0e1;

// Moves each channel by the share t: 0 gives from, 1 gives to, and 0.12 between 0.1 and 0.9 gives
// 0.196. The result is opaque whatever the alpha of the two colours.
QColor blend(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                          float(from.greenF() + (to.greenF() - from.greenF()) * t),
                          float(from.blueF() + (to.blueF() - from.blueF()) * t), 1.0f);
}

// Runs of whitespace count as one break, and empty parts are dropped, so a blank name gives an
// empty list.
QStringList nameWords(const QString& name) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return name.split(space, Qt::SkipEmptyParts);
}

}  // namespace

// ---- KitCardFace ----

KitCardFace::KitCardFace(TeamIdentity identity, KitCardFacts facts, KitCardDesign design, bool showBack,
                               std::optional<double> sheen)
    : identity_(std::move(identity)),
      facts_(std::move(facts)),
      design_(std::move(design)),
      showBack_(showBack),
      sheen_(sheen),
      kit_(cardKitOf(identity_)),
      colors_(std::make_shared<const KitCardColors>(KitCardColors::of(kit_))) {}

// The layouts below place their parts in these units; pixel sizes come in only through the
// painter's scale.
QSizeF KitCardFace::designSize(KitCardPreset preset) {
  return landscape(preset) ? QSizeF(340, 220) : QSizeF(252, 352);
}

// NaN and infinity count as not given and fall back to the resting value of the side shown. Finite
// values pass through without being limited to a range.
double KitCardFace::sheen() const {
  if (sheen_ && std::isfinite(*sheen_)) return *sheen_;
  return showBack_ ? 0.62 : 0.32;
}

// Keeps the order of the design and leaves out a label that has no fact, so three chosen stats
// with one missing become two wider columns. The fronts test this list for empty before they
// reserve height for the row.
KitCardFactList KitCardFace::stats() const {
  KitCardFactList out;
  for (const QString& label : design_.stats)
    if (auto value = kitCardFactOf(facts_.stats, label)) out.append({label, *value});
  return out;
}

namespace {

// The clip stays on the painter, so callers wrap this in save and restore. Intersecting keeps a
// clip that the caller's painter already has.
void clipToCard(QPainter& p, QSizeF size) {
  QPainterPath clip;
  clip.addRoundedRect(QRectF(QPointF(0, 0), size), kCorner, kCorner);
  p.setClipPath(clip, Qt::IntersectClip);
}

void smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace

// The overlay has to come second, as it lies over the content. Any change to this order must be
// matched by the image functions, which run the two steps separately.
void KitCardFace::paint(QPainter& p) const {
  paintContent(p);
  paintOverlay(p);
}

void KitCardFace::paintContent(QPainter& p) const {
  const QSizeF size = designSize();
  p.save();
  smooth(p);
  clipToCard(p, size);
  // Fills the whole card first, so whatever the layout leaves uncovered shows the base colour. The
  // clip keeps the corners free.
  p.fillRect(QRectF(QPointF(0, 0), size), colors_->base);
  if (showBack_)
    back(p);
  else
    front(p);
  p.restore();
}

// Sets hints and clip again because paintContent restored the painter, and because imageOver calls
// this step alone.
void KitCardFace::paintOverlay(QPainter& p) const {
  const QSizeF size = designSize();
  p.save();
  smooth(p);
  clipToCard(p, size);
  // The frame follows the finish so that the finish does not cover it.
  FinishPainter(design_.finish, sheen()).paint(p, size);
  FramePainter(kitCardRimGradient(design_.finish, *colors_, size), qorWithOpacity(colors_->ink, 0.14)).paint(p, size);
  p.restore();
}

void KitCardFace::paintShadow(QPainter& p, QSizeF size) {
  // A soft shadow of 0x66000000, offset (0, 8) with a blur of 18: layers of
  // growing rounded rectangles whose alphas add up to the shadow's.
  p.save();
  p.setPen(Qt::NoPen);
  // Expects a painter whose origin is the card's top left corner. The largest layer reaches 9
  // units past the sides and 8 + 9 = 17 below, which the margin around the card must leave room
  // for.
  const QRectF card = QRectF(QPointF(0, 8), size);
  constexpr int layers = 12;
  constexpr double blur = 18;
  for (int i = 0; i < layers; ++i) {
    // Runs from 18 * 0.5 = 9 for the first layer down to 0.75 for the last. The middle is covered
    // by all twelve layers and the rim by the first alone, which makes the soft edge.
    const double grow = blur * (1.0 - double(i) / layers) * 0.5;
    // 0x66 is 102, and 102 / 12 = 8.5 rounds to 9 for each layer. The lower bound of 1 keeps the
    // layers visible if their number is raised.
    p.setBrush(QColor(0, 0, 0, std::max(1, int(std::lround(0x66 / double(layers))))));
    p.drawRoundedRect(card.adjusted(-grow, -grow, grow, grow), kCorner + grow, kCorner + grow);
  }
  p.restore();
}

// pixelWidth is the width of the card alone; with a shadow the image is larger by the scaled
// margin on each side. A width of zero or less gives a null image.
QImage KitCardFace::image(double pixelWidth, bool shadow) const {
  const QSizeF size = designSize();
  const double margin = shadow ? kShadowMargin : 0;
  const double scale = pixelWidth / size.width();
  const QSize pixels(int(std::lround((size.width() + 2 * margin) * scale)),
                     int(std::lround((size.height() + 2 * margin) * scale)));
  if (pixels.isEmpty() || !std::isfinite(scale)) return {};
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and nothing is painted in the margin's outer part or
  // outside the rounded corners.
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  // Scaling before moving keeps the margin in design units: at scale 2 the origin moves by twice
  // the margin in pixels.
  p.scale(scale, scale);
  p.translate(margin, margin);
  // Drawn before the card and outside its clip, which is set only within the paint steps.
  if (shadow) paintShadow(p, size);
  paint(p);
  return out;
}

// The content must come from kitCardContentImage with the same shadow flag and a face of the same
// design size; otherwise the overlay lands shifted or at the wrong scale. It should also have a
// device pixel ratio of 1, since QPainter would scale by that ratio on top.
QImage KitCardFace::imageOver(const QImage& content, bool shadow) const {
  if (content.isNull()) return {};
  const QSizeF size = designSize();
  const double margin = shadow ? kShadowMargin : 0;
  // Recovers the scale from the full image width: 504 pixels for a card of 252 units without a
  // margin gives 2.
  const double scale = content.width() / (size.width() + 2 * margin);
  // Painting on a copy leaves the content unchanged, so it can serve again for the next sheen.
  QImage out = content.copy();
  QPainter p(&out);
  p.scale(scale, scale);
  p.translate(margin, margin);
  paintOverlay(p);
  return out;
}

// The shadow and the content, without the finish: what imageOver starts from.
QImage kitCardContentImage(const KitCardFace& face, double pixelWidth, bool shadow) {
  // Size, scale and margin have to be worked out exactly as in KitCardFace::image, so that this
  // content with imageOver lines up with the picture drawn in one go.
  const QSizeF size = face.designSize();
  const double margin = shadow ? KitCardFace::kShadowMargin : 0;
  const double scale = pixelWidth / size.width();
  const QSize pixels(int(std::lround((size.width() + 2 * margin) * scale)),
                     int(std::lround((size.height() + 2 * margin) * scale)));
  if (pixels.isEmpty() || !std::isfinite(scale)) return {};
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.translate(margin, margin);
  if (shadow) KitCardFace::paintShadow(p, size);
  face.paintContent(p);
  return out;
}

// ---- shared parts ----

void KitCardFace::fabric(QPainter& p, const QRectF& box, double zoom, std::optional<KitCardCrop> crop) const {
  p.save();
  // The fabric painter is given a size but no position, so the origin is moved to the box first.
  p.translate(box.topLeft());
  KitFabricPainter(kit_, crop.value_or(design_.crop), zoom).paint(p, box.size());
  p.restore();
}

void KitCardFace::crest(QPainter& p, const QRectF& square) const {
  // A team that shows an uploaded logo keeps the square empty.
  if (identity_.crest().mode != CrestMode::designed) return;
  CrestPainter::paintCrest(p, square, CrestRendition::of(identity_), std::nullopt, identity_.monogram(),
                           identity_.name());
}

// At least a square of side s, and wider once the digits plus 6 units on each side need more: at s
// = 34, digits 20 wide give 34 and digits 30 wide give 42. The ink must be the one numberPlate
// draws with. Without a number the width is 0, which the right-aligned callers subtract.
double KitCardFace::numberPlateWidth(double s) const {
  if (!facts_.number) return 0;
  const CardInk ink{.size = 0.56 * s, .weight = 900, .color = colors_->ink, .lineHeight = 1.0};
  return std::max(s, CardText::width(QString::number(*facts_.number), ink) + 12);
}

void KitCardFace::numberPlate(QPainter& p, QPointF topLeft, double s) const {
  if (!facts_.number) return;
  const QRectF plate(topLeft, QSizeF(numberPlateWidth(s), s));
  p.save();
  p.setBrush(qorWithOpacity(colors_->base, 0.88));
  p.setPen(QPen(colors_->trim, 1.4));
  // A pen is centred on its path, so insetting by half of 1.4 keeps the stroke inside the plate.
  p.drawRoundedRect(plate.adjusted(0.7, 0.7, -0.7, -0.7), 0.22 * s, 0.22 * s);
  p.restore();
  const CardInk ink{.size = 0.56 * s, .weight = 900, .color = colors_->ink, .lineHeight = 1.0};
  const double lh = CardText::lineHeight(ink);
  CardText::draw(p, QRectF(plate.left(), plate.center().y() - lh / 2, plate.width(), lh),
                 QStringList{QString::number(*facts_.number)}, ink, Qt::AlignHCenter);
}

void KitCardFace::face(QPainter& p, QPointF topLeft) const {
  const QRectF circle(topLeft, QSizeF(92, 92));
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {  // the shadow 0x55000000 at (0, 4), blur 10
    // The layers shrink from 5 units to about 0.83.
    const double grow = 5.0 * (1.0 - i / 6.0);
    // Integer division: 85 / 6 gives an alpha of 14 for each layer.
    p.setBrush(QColor(0, 0, 0, 0x55 / 6));
    p.drawEllipse(circle.translated(0, 4).adjusted(-grow, -grow, grow, grow));
  }
  // The opaque disc hides the part of the shadow beneath it. It is drawn with or without initials,
  // so the layout keeps its centre.
  p.setBrush(blend(colors_->base, colors_->ink, 0.12));
  p.setPen(QPen(colors_->trim, 3));
  p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
  p.restore();
  const CardInk ink{.size = 31.28, .weight = 800, .color = colors_->ink, .lineHeight = 1.0};
  const double lh = CardText::lineHeight(ink);
  CardText::draw(p, QRectF(circle.left(), circle.center().y() - lh / 2, circle.width(), lh),
                 QStringList{facts_.initials.value_or(QString())}, ink, Qt::AlignHCenter);
}

QSizeF KitCardFace::natChipSize() const {
  if (!facts_.nation) return {};
  // Must equal the ink in natChip. The 8 and 3 added here are the paddings of 4 and 1.5 per side
  // that natChip takes off again.
  const CardInk ink{.size = 7, .weight = 800, .color = colors_->ink, .spacing = 0.8};
  return {CardText::width(*facts_.nation, ink) + 8, CardText::lineHeight(ink) + 3};
}

void KitCardFace::natChip(QPainter& p, QPointF topLeft) const {
  if (!facts_.nation) return;
  const QRectF chip(topLeft, natChipSize());
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colors_->inkMuted, 0.8));
  p.drawRoundedRect(chip.adjusted(0.4, 0.4, -0.4, -0.4), 3, 3);
  p.restore();
  const CardInk ink{.size = 7, .weight = 800, .color = colors_->ink, .spacing = 0.8};
  CardText::draw(p, chip.adjusted(4, 1.5, -4, -1.5), QStringList{*facts_.nation}, ink);
}

double KitCardFace::brandLine(QPainter& p, const QRectF& row, const std::optional<QString>& right) const {
  const CardInk left{.size = 7, .weight = 800, .color = colors_->inkMuted, .spacing = 1.6};
  const QString brand = QStringLiteral("QORVANE RACING");
  const double brandWidth = CardText::width(brand, left);
  CardText::draw(p, QRectF(row.left(), row.top(), brandWidth + 1, CardText::lineHeight(left)), QStringList{brand}, left);
  if (right) {
    const CardInk ink{.size = 7, .weight = 700, .color = colors_->inkMuted, .spacing = 1.0};
    // The brand is measured first, and the right text gets what remains after a gap of 8, on one
    // line. In a row of 224 a brand 90 wide leaves 126; a row too narrow leaves 0 rather than a
    // negative width.
    const double free = std::max(0.0, row.width() - brandWidth - 8);
    const QStringList line = CardText::lines(*right, ink, free, 1);
    CardText::draw(p, QRectF(row.right() - free, row.top(), free, CardText::lineHeight(ink)), line, ink, Qt::AlignRight);
  }
  return CardText::lineHeight(left);
}

// Adds the value line, a gap of 3 and the caption of 7.475. Dividers raise it to at least 24,
// their own height: v = 14 gives 24.475, while v = 13 gives 23.475 and becomes 24. Fronts must
// reserve the row with the same v and divided that they pass to statRow.
double KitCardFace::statRowHeight(double v, bool divided) {
  const double column = v * 1.0 + 3 + 6.5 * 1.15;
  return divided ? std::max(column, 24.0) : column;
}

void KitCardFace::statRow(QPainter& p, const QRectF& row, double v, bool divided) const {
  const KitCardFactList pairs = stats();
  if (pairs.isEmpty()) return;
  // Columns share the width evenly, whatever their text needs; the early return above keeps this
  // from dividing by zero.
  const double columnWidth = row.width() / pairs.size();
  const double contentHeight = v + 3 + 6.5 * 1.15;
  const double height = statRowHeight(v, divided);
  const CardInk value{.size = v, .weight = 800, .color = colors_->accent, .lineHeight = 1.0};
  const CardInk caption{.size = 6.5, .weight = 800, .color = colors_->inkMuted, .spacing = 1.2};
  for (qsizetype i = 0; i < pairs.size(); ++i) {
    const double x = row.left() + i * columnWidth;
    // Starting at the second column puts dividers between columns only, half a unit either side of
    // the boundary.
    if (divided && i > 0) p.fillRect(QRectF(x - 0.5, row.top() + (height - 24) / 2, 1, 24), qorWithOpacity(colors_->ink, 0.16));
    const double top = row.top() + (height - contentHeight) / 2;
    const double inner = std::max(0.0, columnWidth - 4);
    CardText::draw(p, QRectF(x + 2, top, inner, v), pairs[i].value, value, 1, Qt::AlignHCenter);
    // The pair's label is the lookup key; the facts may supply another caption for it. Upper case
    // is applied after the lookup, because the key has to match as written.
    const QString label = kitCardFactOf(facts_.statLabels, pairs[i].label).value_or(pairs[i].label).toUpper();
    CardText::draw(p, QRectF(x + 2, top + v + 3, inner, 6.5 * 1.15), label, caption, 1, Qt::AlignHCenter);
  }
}

void KitCardFace::keyline(QPainter& p, const QRectF& band, bool vertical) const {
  const double total = vertical ? band.width() : band.height();
  // The three stripes share the band's thickness 4 : 1 : 2, so a band of 7 units gets stripes of
  // 4, 1 and 2.
  const double unit = total / 7;
  const QColor colors[] = {colors_->trim, colors_->trimAlt, colors_->trim};
  const double parts[] = {4 * unit, 1 * unit, 2 * unit};
  double at = 0;
  for (int i = 0; i < 3; ++i) {
    const QRectF stripe = vertical ? QRectF(band.left() + at, band.top(), parts[i], band.height())
                                   : QRectF(band.left(), band.top() + at, band.width(), parts[i]);
    p.fillRect(stripe, colors[i]);
    at += parts[i];
  }
}

// The gradient runs corner to corner over the box, so callers pass the box of the text itself.
// Finishes other than foil give none.
std::optional<QGradient> KitCardFace::metalOver(const QRectF& box) const {
  if (design_.finish != KitCardFinish::foil) return std::nullopt;
  QLinearGradient g(box.topLeft(), box.bottomRight());
  const auto& metal = colors_->metal;
  // Spreads the colours evenly from 0 to 1; five would sit at 0, 0.25, 0.5, 0.75 and 1. The
  // division needs at least two colours.
  for (size_t i = 0; i < metal.size(); ++i) g.setColorAt(double(i) / (metal.size() - 1), metal[i]);
  return g;
}

// ---- fronts ----

void KitCardFace::front(QPainter& p) const {
  switch (design_.preset) {
    case KitCardPreset::band:
      bandFront(p);
      return;
    case KitCardPreset::trading:
      tradingFront(p);
      return;
    case KitCardPreset::sash:
      sashFront(p);
      return;
    case KitCardPreset::fullKit:
      fullKitFront(p);
      return;
  }
}

// Fabric takes the left 128 units and the keyline the next 7; the text starts 16 further in, at
// 151, and is 175 wide. The text is measured first and drawn second, because its start depends on
// its total height.
void KitCardFace::bandFront(QPainter& p) const {
  const QSizeF size = designSize();
  fabric(p, QRectF(0, 0, 128, size.height()), 1.05);
  crest(p, QRectF(64 - 39, size.height() / 2 - 39, 78, 78));
  keyline(p, QRectF(128, 0, 7, size.height()), true);

  const QRectF area(135 + 16, 14, size.width() - 135 - 16 - 14, size.height() - 28);
  const CardInk kickerInk{.size = 8, .weight = 800, .color = colors_->accent, .spacing = 1.4};
  const CardInk nameInk{.size = 22, .weight = 900, .color = colors_->ink, .lineHeight = 1.02};
  const CardInk lineInk{.size = 8.5, .weight = 600, .color = colors_->inkMuted};
  const CardInk mottoInk{.size = 8.5, .weight = 500, .color = colors_->ink, .italic = true};
  const QStringList name = CardText::lines(facts_.name, nameInk, area.width(), 2);
  // The motto shows only if the design asks for it, the identity has one and it is not blank once
  // trimmed.
  const bool motto = design_.motto && identity_.motto() && !identity_.motto()->trimmed().isEmpty();
  const QString mottoText = motto ? QStringLiteral("“") + identity_.motto()->trimmed() + QStringLiteral("”") : QString();
  const QStringList mottoLines = motto ? CardText::lines(mottoText, mottoInk, area.width(), 2) : QStringList();

  const double brandH = 7 * 1.15;  // the brand line
  // Each term must match a step of y in the drawing below: the kicker, 3 and the name, 4 and the
  // line, 6 and the motto. A change on one side only puts the block off centre.
  double block = 0;
  if (facts_.kicker) block += CardText::lineHeight(kickerInk);
  block += 3 + CardText::lineHeight(nameInk) * name.size();
  block += 4 + CardText::lineHeight(lineInk);
  if (motto) block += 6 + CardText::lineHeight(mottoInk) * mottoLines.size();
  const double statH = stats().isEmpty() ? 0 : statRowHeight(14, true);
  // Half the space left over, which centres the block between brand and stats: a block of 60 in
  // 192 units, less 8.05 and 24.475, leaves about 49.7 above it. With no room left the block
  // starts right under the brand line.
  const double free = std::max(0.0, (area.height() - brandH - block - statH) / 2);

  brandLine(p, QRectF(area.left(), area.top(), area.width(), brandH));
  double y = area.top() + brandH + free;
  if (facts_.kicker)
    y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), facts_.kicker->toUpper(), kickerInk, 1);
  y += 3;
  const QRectF nameBox(area.left(), y, area.width(), CardText::lineHeight(nameInk) * name.size());
  y += CardText::draw(p, nameBox, name, nameInk, Qt::AlignLeft, metalOver(nameBox));
  y += 4;
  y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), facts_.line, lineInk, 1);
  if (motto) {
    y += 6;
    CardText::draw(p, QRectF(area.left(), y, area.width(), 0), mottoLines, mottoInk);
  }
  // Placed from the bottom edge, independent of y, so the stats stay put however long the name is.
  statRow(p, QRectF(area.left(), area.bottom() - statH, area.width(), statH), 14, true);
}

void KitCardFace::tradingFront(QPainter& p) const {
  const QSizeF size = designSize();
  fabric(p, QRectF(0, 0, size.width(), 168), 1.15);
  keyline(p, QRectF(0, 168, size.width(), 7), false);
  crest(p, QRectF(12, 12, 40, 40));
  numberPlate(p, QPointF(size.width() - 12 - numberPlateWidth(34), 12), 34);
  // Centred at x = 80 and reaching from 110.96 to 202.96, the disc overlaps both fabric and
  // keyline, so it must be drawn after them. The text area starts 5.52 below it.
  face(p, QPointF((size.width() - 92) / 2, 110.96));

  const QRectF area(14, 208.48, size.width() - 28, size.height() - 208.48 - 12);
  const QStringList words = nameWords(facts_.name);
  // The first word goes on the small line and the others on the big one: "Ann Lee Moe" gives ANN
  // over LEE MOE. value(0) returns an empty string when there are no words.
  const QString first = words.value(0).toUpper();
  const QString rest = words.mid(1).join(QLatin1Char(' ')).toUpper();
  const CardInk smallInk{.size = 9, .weight = 700, .color = colors_->inkMuted, .spacing = 2.4};
  const CardInk bigInk{.size = 22, .weight = 900, .color = colors_->ink, .spacing = 0.6, .lineHeight = 1.05};
  const CardInk lineInk{.size = 8.5, .weight = 700, .color = colors_->accent};
  double y = area.top();
  y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), first, smallInk, 1, Qt::AlignHCenter);
  const QStringList big = CardText::lines(rest, bigInk, area.width(), 1);
  const QRectF bigBox(area.left(), y, area.width(), CardText::lineHeight(bigInk));
  // The name is centred, so the metal spans the text's own width and not the row's; across the
  // whole row a short name would show just the middle colours.
  const double bigWidth = std::min(area.width(), CardText::width(big.value(0), bigInk));
  y += CardText::draw(p, bigBox, big, bigInk, Qt::AlignHCenter,
                      metalOver(QRectF(bigBox.center().x() - bigWidth / 2, bigBox.top(), bigWidth, bigBox.height())));
  y += 4;
  // The nation chip, a gap of 6 and the line, centred as one row.
  const QSizeF chip = natChipSize();
  const double lineH = CardText::lineHeight(lineInk);
  const double rowH = std::max(chip.height(), lineH);
  // The line gets what the chip and the gap leave: a chip 30 wide in 224 leaves 188. If the line
  // then needs 100, the row is 136 wide and starts at 14 + 44 = 58.
  const double lineRoom = std::max(0.0, area.width() - chip.width() - 6);
  const QStringList line = CardText::lines(facts_.line, lineInk, lineRoom, 1);
  const double lineWidth = std::min(lineRoom, CardText::width(line.value(0), lineInk));
  const double rowWidth = chip.width() + 6 + lineWidth;
  const double rowLeft = area.left() + (area.width() - rowWidth) / 2;
  natChip(p, QPointF(rowLeft, y + (rowH - chip.height()) / 2));
  CardText::draw(p, QRectF(rowLeft + chip.width() + 6, y + (rowH - lineH) / 2, lineWidth + 1, lineH), line, lineInk);

  const double brandH = 7 * 1.15;
  const double statH = stats().isEmpty() ? 0 : statRowHeight(16, true);
  // Stacked from the bottom up: the brand line ends at the area's lower edge and the stats end 8
  // units above it.
  const double brandTop = area.bottom() - brandH;
  brandLine(p, QRectF(area.left(), brandTop, area.width(), brandH), identity_.name().toUpper());
  statRow(p, QRectF(area.left(), brandTop - 8 - statH, area.width(), statH), 16, true);
}

void KitCardFace::sashFront(QPainter& p) const {
  const QSizeF size = designSize();
  p.save();
  // The sash clip is for the fabric alone. It is dropped before the edge, crest and text are
  // drawn, which would otherwise be cut along the sash.
  p.setClipPath(SashClipper::sash(size), Qt::IntersectClip);
  fabric(p, QRectF(QPointF(0, 0), size), 1.02);
  p.restore();
  SashEdgePainter(colors_).paint(p, size);
  crest(p, QRectF(size.width() - 18 - 58, 18, 58, 58));

  const QRectF area(18, 16, 200, size.height() - 32);
  const CardInk brandInk{.size = 7, .weight = 800, .color = colors_->inkMuted, .spacing = 1.6};
  const CardInk kickerInk{.size = 8.5, .weight = 800, .color = colors_->accent, .spacing = 1.4};
  const CardInk nameInk{.size = 21, .weight = 900, .color = colors_->ink, .lineHeight = 1.05};
  const CardInk lineInk{.size = 9, .weight = 600, .color = colors_->ink};
  const CardInk contactInk{.size = 7.5, .weight = 600, .color = colors_->inkMuted};
  const QStringList name = CardText::lines(facts_.name, nameInk, area.width(), 2);
  const double brandH = CardText::lineHeight(brandInk);
  // Sums the same steps that y takes below; the gap of 10 after the line counts even when there is
  // no contact. The contact row is at least as high as its glyph of 10.
  double block = 0;
  if (facts_.kicker) block += CardText::lineHeight(kickerInk);
  block += 3 + CardText::lineHeight(nameInk) * name.size() + 3 + CardText::lineHeight(lineInk) + 10;
  if (facts_.contact) block += std::max(10.0, CardText::lineHeight(contactInk));
  const double statH = stats().isEmpty() ? 0 : statRowHeight(13, true);
  const double free = std::max(0.0, (area.height() - brandH - block - statH) / 2);

  CardText::draw(p, QRectF(area.left(), area.top(), area.width(), brandH), QStringLiteral("QORVANE RACING"), brandInk, 1);
  double y = area.top() + brandH + free;
  if (facts_.kicker)
    y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), facts_.kicker->toUpper(), kickerInk, 1);
  y += 3;
  const QRectF nameBox(area.left(), y, area.width(), CardText::lineHeight(nameInk) * name.size());
  y += CardText::draw(p, nameBox, name, nameInk, Qt::AlignLeft, metalOver(nameBox));
  y += 3;
  y += CardText::draw(p, QRectF(area.left(), y, area.width(), 0), facts_.line, lineInk, 1);
  y += 10;
  if (facts_.contact) {
    const double rowH = std::max(10.0, CardText::lineHeight(contactInk));
    CardText::glyph(p, QPointF(area.left(), y + (rowH - 10) / 2), 10, kMailOutline, colors_->inkMuted, false);
    // The text starts 14 in, past the glyph of 10 and a gap of 4, and both are centred on the
    // row's height.
    CardText::draw(p, QRectF(area.left() + 14, y + (rowH - CardText::lineHeight(contactInk)) / 2, area.width() - 14, 0),
                   *facts_.contact, contactInk, 1);
  }
  statRow(p, QRectF(area.left(), area.bottom() - statH, 170, statH), 13, true);
}

void KitCardFace::fullKitFront(QPainter& p) const {
  const QSizeF size = designSize();
  fabric(p, QRectF(QPointF(0, 0), size), 1.02);
  crest(p, QRectF(14, 14, 48, 48));
  numberPlate(p, QPointF(size.width() - 14 - numberPlateWidth(30), 14), 30);

  const CardInk kickerInk{.size = 7.5, .weight = 800, .color = colors_->accent, .spacing = 1.3};
  const CardInk nameInk{.size = 17, .weight = 900, .color = colors_->ink};
  const CardInk lineInk{.size = 8, .weight = 600, .color = colors_->inkMuted};
  double column = CardText::lineHeight(nameInk) + CardText::lineHeight(lineInk);
  if (facts_.kicker) column += CardText::lineHeight(kickerInk);
  const double statH = stats().isEmpty() ? 0 : statRowHeight(12, false);
  // The taller of the text column and the stats sets the height, and the other is centred against
  // it. Content of 40 makes a plate of 3 + 10 + 40 + 10 = 63.
  const double content = std::max(column, statH);
  const double plateH = 3 + 10 + content + 10;
  const QRectF plate(14, size.height() - 14 - plateH, size.width() - 28, plateH);
  p.save();
  QPainterPath rounded;
  rounded.addRoundedRect(plate, 8, 8);
  // Clipping to the rounded plate lets the trim strip along the top follow its corners.
  p.setClipPath(rounded, Qt::IntersectClip);
  p.fillRect(plate, qorWithOpacity(colors_->base, 0.94));
  p.fillRect(QRectF(plate.left(), plate.top(), plate.width(), 3), colors_->trim);
  p.restore();

  const QRectF inner = plate.adjusted(12, 3 + 10, -12, -10);
  // Keeps the right 120 units for the stats, so a long name is held to the rest and does not run
  // into them.
  const double columnWidth = std::max(0.0, inner.width() - 120);
  double y = inner.top() + (content - column) / 2;
  if (facts_.kicker)
    y += CardText::draw(p, QRectF(inner.left(), y, columnWidth, 0), facts_.kicker->toUpper(), kickerInk, 1);
  const QRectF nameBox(inner.left(), y, columnWidth, CardText::lineHeight(nameInk));
  const QStringList name = CardText::lines(facts_.name, nameInk, columnWidth, 1);
  y += CardText::draw(p, nameBox, name, nameInk, Qt::AlignLeft, metalOver(nameBox));
  CardText::draw(p, QRectF(inner.left(), y, columnWidth, 0), facts_.line, lineInk, 1);
  statRow(p, QRectF(inner.right() - 120, inner.top() + (content - statH) / 2, 120, statH), 12, false);
}

// ---- KitCard ----

KitCard::KitCard(TeamIdentity identity, KitCardFacts facts, KitCardDesign design, bool showBack, double width,
                 std::optional<double> sheen, bool shadow, QWidget* parent)
    : QWidget(parent),
      card_(std::move(identity), std::move(facts), std::move(design), showBack, sheen),
      width_(std::isfinite(width) && width > 0 ? width : 340),
      shadow_(shadow) {
  // Lets whatever lies behind the widget show through at the rounded corners and in the shadow's
  // margin.
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(card_.facts().name);
}

// width_ is the card's width without the shadow margin. It is always finite and positive, since
// the constructor replaces other values with 340.
double KitCard::scale() const {
  return width_ / card_.designSize().width();
}

QRectF KitCard::cardRect() const {
  const double margin = shadow_ ? KitCardFace::kShadowMargin * scale() : 0;
  const QSizeF size = card_.designSize() * scale();
  return QRectF(QPointF(margin, margin), size);
}

QSize KitCard::sizeHint() const {
  const QRectF r = cardRect();
  // The left and top offsets equal the margin, so adding them to the right and bottom edges counts
  // it on both sides: a card of 340 with a margin of 20 gives 360 + 20 = 380. Rounding up keeps a
  // fraction from being cut off.
  return QSize(int(std::ceil(r.right() + r.left())), int(std::ceil(r.bottom() + r.top())));
}

void KitCard::setSheen(std::optional<double> sheen) {
  // The sheen is fixed when a face is built, so a new face replaces the old one with everything
  // else copied.
  card_ = KitCardFace(card_.identity(), card_.facts(), card_.design(), card_.showBack(), sheen);
  // Without this, paintEvent would go on drawing the cached picture with the old sheen.
  picture_ = QImage();
  update();
}

void KitCard::paintEvent(QPaintEvent*) {
  const double dpr = devicePixelRatioF();
  const double pixelWidth = width_ * dpr;
  // The ratio can change while the widget lives, for example on a move to another screen; the
  // cached picture would then be drawn at the wrong resolution.
  if (picture_.isNull() || std::abs(picture_.devicePixelRatio() - dpr) > 1e-6) {
    picture_ = card_.image(pixelWidth, shadow_);
    // Set after the rendering, which works in plain pixels. A width of 340 at ratio 2 renders 680
    // pixels for the card, and the tag makes it cover 340 again.
    picture_.setDevicePixelRatio(dpr);
  }
  QPainter p(this);
  p.drawImage(QPointF(0, 0), picture_);
}

}  // namespace qor
