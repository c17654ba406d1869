/*
 * Draws the team share card on a fixed nominal canvas, from back to front, and exports it as a
 * PNG. Each text is first measured by layOut(), directly or through fit() or nameText(), and then
 * placed by draw(), so the measured heights decide where the next text starts. paint() scales the
 * nominal drawing to a given size, while the exporter paints it unscaled into an image. The
 * drawing itself is synchronous, so whatever it needs must be loaded beforehand.
 */
#include "app/features/team_share/views/share_card_painter.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/crest/crest_rendition.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/team_share/services/team_share_links.h"
#include "app/features/team_share/views/share_qr.h"
#include "lib/base/error.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace qor {

namespace {

// The text column runs from 464 to 464 + 688 = 1152, which is also the right edge the brand is
// aligned to.
constexpr double kColumnLeft = 464;
constexpr double kColumnWidth = 688;
constexpr double kCrestLeft = 464;
// The crest's right edge, 464 + 104 = 568, plus a gap of 24.
constexpr double kAfterCrest = 592;
const QRectF kCrestArea(464, 48, 104, 104);

// One laid-out text of the card.
struct CardText {
  QFont font;
  QColor color;
  QStringList lines;
  // The width is that of the widest line; the height is lineBox times the number of lines.
  double width = 0;
  double height = 0;
  double lineBox = 0;
  bool truncated = false;  // it needed more lines than it was given
};

// Sizes are in pixels, so the layout does not depend on the device's resolution. An absent or
// empty family keeps the default font.
QFont cardFont(const std::optional<QString>& family, int size, int weight, double spacing) {
  QFont font;
  if (family && !family->isEmpty()) font.setFamily(*family);
  font.setPixelSize(size);
  font.setWeight(static_cast<QFont::Weight>(weight));
  if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  font.setKerning(true);
  return font;
}

// Measures a text without painting it. Without maxWidth it stays on one line, however wide, and
// maxLines has no effect; with maxWidth it wraps, and lines beyond maxLines are folded into an
// ellipsis.
CardText layOut(const QString& text, const std::optional<QString>& family, int size, int weight, const QColor& color,
                std::optional<double> maxWidth = std::nullopt, std::optional<int> maxLines = std::nullopt,
                double spacing = 0) {
  CardText out;
  out.font = cardFont(family, size, weight, spacing);
  out.color = color;
  out.lineBox = 1.1 * size;
  const QFontMetricsF metrics(out.font);
  if (!maxWidth) {
    out.lines << text;
  } else {
    QTextLayout layout(text, out.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    QList<int> starts;
    QList<int> lengths;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(*maxWidth);
      starts << line.textStart();
      lengths << line.textLength();
    }
    layout.endLayout();
    const int allowed = maxLines ? *maxLines : static_cast<int>(starts.size());
    for (int i = 0; i < std::min<int>(allowed, static_cast<int>(starts.size())); ++i) {
      // The last allowed line takes all the remaining text, which is then elided to the width. If
      // a text breaks into five lines and two are allowed, line two starts at starts[1] and runs
      // to the end of the text before the cut.
      const bool last = i == allowed - 1 && starts.size() > allowed;
      QString piece = last ? text.mid(starts[i]) : text.mid(starts[i], lengths[i]);
      if (last) piece = metrics.elidedText(piece.trimmed(), Qt::ElideRight, *maxWidth);
      out.lines << piece.trimmed();
    }
    out.truncated = starts.size() > allowed;
    // At least one line remains, so the height is never zero and later texts can be stacked below
    // it.
    if (out.lines.isEmpty()) out.lines << QString();
  }
  for (const QString& line : out.lines) out.width = std::max(out.width, metrics.horizontalAdvance(line));
  out.height = out.lineBox * static_cast<double>(out.lines.size());
  return out;
}

void draw(QPainter& p, const CardText& text, double x, double y) {
  p.setFont(text.font);
  p.setPen(text.color);
  const QFontMetricsF metrics(text.font);
  // y is the top of the block, but drawText expects a baseline. With a line box of 44, an ascent
  // of 30 and a descent of 10, the glyphs are centred with 2 above them and the baseline lies at
  // 32.
  const double inset = (text.lineBox - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
  for (qsizetype i = 0; i < text.lines.size(); ++i)
    p.drawText(QPointF(x, y + static_cast<double>(i) * text.lineBox + inset), text.lines[i]);
}

// One line in weight 600 from `start` down to `least` in steps of 2; cut
// with "…" when it is still wider than the column.
CardText fit(const QString& text, const std::optional<QString>& family, const QColor& color, int start, int least) {
  int size = start;
  CardText laid = layOut(text, family, size, 600, color);
  // These layouts have no width limit, so laid.width is the natural width. The distance from start
  // to least must be even, or the last step would go below least.
  while (laid.width > kColumnWidth && size > least) {
    size -= 2;
    laid = layOut(text, family, size, 600, color);
  }
  if (laid.width > kColumnWidth) laid = layOut(text, family, size, 600, color, kColumnWidth, 1);
  return laid;
}

// t is the share of black: at 0.45 a channel of 200 becomes 110. The result is always opaque.
QColor mixTowardBlack(const QColor& c, double t) {
  return QColor::fromRgbF(static_cast<float>(c.redF() * (1 - t)), static_cast<float>(c.greenF() * (1 - t)),
                          static_cast<float>(c.blueF() * (1 - t)), 1.0F);
}

CardText nameText(const ShareCardData& data, const std::optional<QString>& family, const QColor& ink) {
  CardText laid;
  // Takes the largest size that fits two lines and a height of 120. One line at 88 is 96.8 high
  // and passes; two lines at 56 are 123.2 and do not, so a wrapped name ends up at 48, where two
  // lines take 105.6. The result at 48 is kept even if it had to be cut.
  for (const int size : {88, 80, 72, 64, 56, 48}) {
    laid = layOut(data.name(), family, size, 800, ink, kColumnWidth, 2);
    if (!laid.truncated && laid.height <= 120) break;
  }
  return laid;
}

bool crestIsDesigned(const TeamIdentity& identity) {
  return identity.crest().mode == CrestMode::designed;
}

}  // namespace

// The data must not be null, since painting dereferences it unchecked; a null logo is allowed and
// means that no image is available.
ShareCardPainter::ShareCardPainter(std::shared_ptr<const ShareCardData> data, std::optional<QString> fontFamily,
                                   std::shared_ptr<const QImage> logo)
    : data_(std::move(data)), fontFamily_(std::move(fontFamily)), logo_(std::move(logo)) {}

void ShareCardPainter::paint(QPainter& painter, const QSizeF& size) const {
  painter.save();
  // Each axis is scaled on its own, so a size with another aspect ratio stretches the card.
  painter.scale(size.width() / kWidth, size.height() / kHeight);
  paintNominal(painter);
  painter.restore();
}

bool ShareCardPainter::shouldRepaint(const ShareCardPainter& previous) const {
  // Data and logo are compared by pointer, not by content. Changing a card therefore means passing
  // a new object.
  return !(previous.data_ == data_ && previous.fontFamily_ == fontFamily_ && previous.logo_ == logo_);
}

// Must agree with the crest step in paintNominal(): the pill moves right only if a crest is really
// drawn. In logo mode without a usable image it starts at 464, where the crest would have been.
double ShareCardPainter::tagPillLeft() const {
  const TeamIdentity& identity = data_->identity;
  if (crestIsDesigned(identity)) return kAfterCrest;
  if (identity.crest().mode == CrestMode::logo && logo_ && !logo_->isNull()) return kAfterCrest;
  return kCrestLeft;
}

bool ShareCardPainter::drawsTagPill() const {
  if (!data_->tag()) return false;
  const TeamIdentity& identity = data_->identity;
  // A designed crest with the monogram emblem replaces the pill; other crests keep it.
  return !(crestIsDesigned(identity) && identity.crest().emblem == u"monogram");
}

int ShareCardPainter::nameSize() const {
  // The colour has no influence on the layout, so white will do here.
  return nameText(*data_, fontFamily_, Qt::white).font.pixelSize();
}

void ShareCardPainter::paintNominal(QPainter& p) const {
  const ShareCardData& data = *data_;
  const TeamIdentity& identity = data.identity;
  const QColor primary = identity.primaryColor();
  // A secondary colour that gives no valid colour falls back to the app's primary one.
  const QColor accent = hexToColor(identity.secondaryHex()).value_or(QorColors::primary());
  const QColor ink = TeamIdentity::onColor(primary);
  const QColor softInk = qorWithOpacity(ink, 0.72);
  const QColor deep = mixTowardBlack(primary, 0.45);
  const bool logoCrest = identity.crest().mode == CrestMode::logo;
  const bool hasLogo = logoCrest && logo_ && !logo_->isNull();

  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::NoPen);

  // 1. Background, 2. accent bar, 3. accent band.
  QLinearGradient gradient(QPointF(0, 0), QPointF(kWidth, kHeight));
  gradient.setColorAt(0, primary);
  gradient.setColorAt(1, deep);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), gradient);
  p.fillRect(QRectF(0, 0, 20, kHeight), accent);
  QPolygonF band;
  // Both upright edges are 75.6 high, which makes the band a parallelogram that starts flush with
  // the accent bar.
  band << QPointF(20, 453.6) << QPointF(480, 239.4) << QPointF(480, 315) << QPointF(20, 529.2);
  p.setBrush(qorWithOpacity(accent, 0.18));
  p.drawPolygon(band);

  // 4. Kit, front side.
  {
    // Uses the catalogue as it stands now and does not wait for it. A direct caller of
    // renderImage() with a Zwift kit has to load it first, as render() does.
    const ResolvedKit resolved = resolveKitRendition(identity, ZwiftKitCatalog::instance());
    KitPainter kit;
    kit.rendition = resolved.rendition.forSide(KitSide::front);
    kit.logos = kitSpecOf(identity).logos;
    kit.monogram = identity.monogram();
    kit.quality = KitQuality::shaded;
    kit.fontFamily = fontFamily_;
    kit.side = KitSide::front;
    kit.crest = kitCrestOf(identity);
    if (hasLogo) kit.logoImage = *logo_;
    p.save();
    // The kit paints from its own origin, so it is moved to fill 112 to 368 across and 32 to 352
    // down.
    p.translate(112, 32);
    kit.paint(p, QSizeF(256, 320));
    p.restore();
  }

  // 5. QR code of the whole address.
  if (data.pageUrl) paintShareQr(p, *data.pageUrl);

  // 6. Brand.
  {
    const CardText brand = layOut(ShareCardData::brand().toUpper(), fontFamily_, 22, 800, softInk, std::nullopt,
                                  std::nullopt, 3);
    // Right-aligned by its measured width: a brand 200 wide starts at 952.
    draw(p, brand, 1152 - brand.width, 48);
  }

  // 7. Crest.
  if (hasLogo) {
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(kCrestArea, 24, 24);
    p.setClipPath(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The logo covers the square and the clip cuts off the rest. A 200 by 100 logo grows to 208 by
    // 104 and is placed from x = 412, losing 52 on each side.
    const QSizeF cover = QSizeF(logo_->size()).scaled(kCrestArea.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(kCrestArea.center().x() - cover.width() / 2, kCrestArea.center().y() - cover.height() / 2,
                        cover.width(), cover.height());
    p.drawImage(target, *logo_);
    p.restore();
  } else if (crestIsDesigned(identity)) {
    CrestPainter::paintCrest(p, kCrestArea, CrestRendition::of(identity), fontFamily_, identity.monogram());
  }

  // 8. Tag pill.
  if (drawsTagPill()) {
    const CardText tag = layOut(*data.tag(), fontFamily_, 36, 800, ink, std::nullopt, std::nullopt, 4);
    const double left = tagPillLeft();
    // Centres the pill on y = 100, the middle of the crest. The text is 39.6 high, so the top is
    // 100 - 19.8 - 12 = 68.2.
    const double top = 100 - tag.height / 2 - 12;
    p.save();
    QPen pen(qorWithOpacity(ink, 0.5), 3);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(left, top, tag.width + 40, tag.height + 24), 12, 12);
    p.restore();
    draw(p, tag, left + 20, top + 12);
  }

  // 9. Name, 10. league line, 11. roster.
  const CardText name = nameText(data, fontFamily_, ink);
  draw(p, name, kColumnLeft, 176);
  const CardText league = fit(data.line2(), fontFamily_, softInk, 32, 24);
  draw(p, league, kColumnLeft, 176 + name.height + 12);
  // From here y follows the measured heights. A one-line name at 88 puts the league line at 284.8;
  // at size 32 that line is 35.2 high, so the roster starts at 328.
  double y = 176 + name.height + 12 + league.height + 8;
  const CardText roster = layOut(data.rosterLine(), fontFamily_, 32, 700, ink, kColumnWidth, 1);
  draw(p, roster, kColumnLeft, y);
  y += roster.height + 20;

  // 12. Join pill.
  if (const std::optional<QString> join = data.joinLine()) {
    const QColor onAccent = TeamIdentity::onColor(accent);
    // The limit of 640 leaves room for 24 of padding on each side, so the pill is at most 688
    // wide, the full column.
    const CardText text = layOut(*join, fontFamily_, 36, 800, onAccent, 640, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(kColumnLeft, y, text.width + 48, text.height + 24), 16, 16);
    draw(p, text, kColumnLeft + 24, y + 12);
    y += text.height + 24 + 16;
  }

  // 13. to 15. Address above the beta note.
  const CardText beta = layOut(ShareCardData::betaNote(), fontFamily_, 20, 500, softInk, kColumnWidth, 2);
  if (const std::optional<QString> address = data.displayUrl()) {
    const CardText line = fit(*address, fontFamily_, ink, kShortTeamLinkLive() ? 30 : 24, 16);
    // The address sits 12 above the note, yet never higher than y, so it cannot slide up into the
    // join pill or roster. With a two-line note of 44 and an address of 33 it starts at 501,
    // provided y is smaller.
    draw(p, line, kColumnLeft, std::max(y, 590 - beta.height - 12 - line.height));
  }
  draw(p, beta, kColumnLeft, 590 - beta.height);
  p.restore();
}

QImage ShareCardExporter::renderImage(const ShareCardData& data, const std::optional<QString>& fontFamily,
                                      const std::optional<QImage>& logo) {
  const ShareCardPainter painter(std::make_shared<const ShareCardData>(data), fontFamily,
                                 logo ? std::make_shared<const QImage>(*logo) : nullptr);
  QImage image(static_cast<int>(ShareCardPainter::kWidth), static_cast<int>(ShareCardPainter::kHeight),
               QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared before painting.
  image.fill(Qt::transparent);
  QPainter p(&image);
  painter.paintNominal(p);
  p.end();
  return image;
}

// The arguments are taken by value because the coroutine can suspend while the catalogue loads,
// and references to the caller's objects might not outlive that.
QCoro::Task<QByteArray> ShareCardExporter::render(ShareCardData data, std::optional<QString> fontFamily,
                                                  std::optional<QImage> logo) {
  // A Zwift kit draws from the catalogue: it is read before the card.
  if (kitSpecOf(data.identity).source == KitSource::zwift) co_await ZwiftKitCatalog::instance().ensureLoaded();
  QByteArray png;
  {
    const QImage image = renderImage(data, fontFamily, logo);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed save and an empty result both throw, so a caller never receives empty bytes.
    if (!image.save(&buffer, "PNG") || png.isEmpty())
      throw Error(QStringLiteral("ShareCardError"), QStringLiteral("The share card could not be encoded"));
  }
  co_return png;
}

}  // namespace qor
