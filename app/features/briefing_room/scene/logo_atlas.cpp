/*
 * Paints a team's art for a list of logo slots into one image, a grid of square cells. For each
 * slot, resolveSlot picks what to show and paintMerchArt turns the slot's tone into two inks,
 * insets a margin and passes on to the crest, mark or word mark painter. One QPainter goes down
 * the whole chain: paintLogoAtlas sets the clip, shift and squeeze of the cell, so the steps below
 * work in an unsqueezed box that starts at (0, 0). Text is sized by measuring it with the same
 * font it is drawn in.
 */
#include "app/features/briefing_room/scene/logo_atlas.h"

#include "app/core/team_identity/crest/crest_geometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

QColor lerpColour(const QColor& a, const QColor& b, double t) {
  // Alpha is mixed like the colour channels: half-transparent black moved 0.35 of the way to
  // opaque white ends at alpha 0.675.
  const auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
  QColor out;
  out.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
              mix(a.alphaF(), b.alphaF()));
  return out;
}

double luminance(const QColor& c) { return TeamIdentity::relativeLuminance(c); }

QStringList wordsOf(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return text.trimmed().split(space, Qt::SkipEmptyParts);
}

// The size is rounded to whole pixels and kept at 1 or more, because Qt rejects a pixel size of
// zero or less.
QFont merchFont(const QString& family, double size, double spacing) {
  QFont font(family);
  // Pixel sizes keep the atlas independent of the screen's resolution.
  font.setPixelSize(std::max(1, int(std::lround(size))));
  font.setWeight(QFont::Black);
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// The first character a reader sees: a whole grapheme, never half a pair.
QString firstGrapheme(const QString& word) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
  const qsizetype end = finder.toNextBoundary();
  // An empty word has no next boundary, and left(1) then yields an empty string.
  return end > 0 ? word.left(end) : word.left(1);
}

// The text of the crest: the tag as stored, else the initials of up to three words.
QString crestText(const TeamIdentity& identity) {
  // A tag of blanks alone counts as none; any other tag is returned untrimmed. Without one, "Red
  // Kite Racing Club" gives "RKR".
  const QString tag = identity.tag().value_or(QString());
  if (!tag.trimmed().isEmpty()) return tag;
  QString initials;
  const QStringList words = wordsOf(identity.name());
  for (int i = 0; i < std::min<qsizetype>(3, words.size()); ++i) initials += firstGrapheme(words.at(i));
  return initials;
}

// One text laid out in lines, measured with the font's own metrics.
struct TextBlock {
  QStringList lines;
  QFont font;
  // The size asked for, not the rounded pixel size of the font, so that two layouts can be
  // compared step by step.
  double fontSize = 0;
  double lineHeight = 0;
  QSizeF size;
};

TextBlock measure(const QStringList& lines, const QString& family, double f) {
  TextBlock block;
  block.lines = lines;
  // The spacing grows with the size, so the text keeps its look while fit shrinks it.
  block.font = merchFont(family, f, 0.04 * f);
  block.fontSize = f;
  const QFontMetricsF metrics(block.font);
  block.lineHeight = 1.05 * f;
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  block.size = QSizeF(width, block.lineHeight * lines.size());
  return block;
}

// The largest size, from 0.6 x the cell's height down by 0.86 at a time, whose
// layout fits; after the 14th layout the last one stands.
TextBlock fit(const QStringList& lines, const QString& family, const QRectF& cell) {
  // One line at this size takes 0.63 of the cell's height, so only its width can force a smaller
  // one. Two lines take 1.26 and need two steps down, to about 0.93.
  double f = 0.6 * cell.height();
  TextBlock block;
  // The bound ends the search for text that never fits: the 14th layout has a size of about 0.08
  // of the cell's height and may still be too wide.
  for (int i = 0; i < 14; ++i) {
    block = measure(lines, family, f);
    if (block.size.width() <= cell.width() && block.size.height() <= cell.height()) break;
    f *= 0.86;
  }
  return block;
}

void drawBlock(QPainter& painter, const TextBlock& block, const QRectF& cell, const QColor& colour) {
  painter.setFont(block.font);
  painter.setPen(colour);
  const double top = cell.center().y() - block.size.height() / 2;
  for (int i = 0; i < block.lines.size(); ++i) {
    // Each line gets the full cell width, so centring works line by line, and text that is still
    // too wide runs over both sides evenly instead of being cut here.
    const QRectF line(cell.left(), top + i * block.lineHeight, cell.width(), block.lineHeight);
    painter.drawText(line, Qt::AlignCenter | Qt::TextDontClip, block.lines.at(i));
  }
}

}  // namespace

// ---------------------------------------------------------------- grid

LogoAtlasGrid LogoAtlasGrid::of(int slots) {
  LogoAtlasGrid grid;
  // No slots still give one cell, so the atlas never has a zero size. Five slots give 4 columns
  // and (5 + 3) / 4 = 2 rows.
  const int n = std::max(1, slots);
  grid.cols = std::clamp(n, 1, 4);
  grid.rows = (n + grid.cols - 1) / grid.cols;
  return grid;
}

// The integer division must come before the multiplication: with 4 columns, slot 6 starts at (2 x
// 256, 1 x 256) = (512, 256).
QRect LogoAtlasGrid::cell(int slot) const { return QRect(slot % cols * kCell, slot / cols * kCell, kCell, kCell); }

// ---------------------------------------------------------------- colours and art

QColor luminous(const QColor& colour) {
  if (luminance(colour) > 0.5) return colour;
  // The lift is a single step, not a search for a luminance above 0.5: black becomes a 35 % grey.
  return lerpColour(colour, QColor(Qt::white), 0.35);
}

MerchInk inkFor(const QString& tone, const TeamIdentity& identity) {
  const QColor p = identity.primaryColor();
  const QColor s = identity.secondaryColor();
  const QColor a = identity.accentColor();
  // A very pale accent gives way to the secondary colour, which is taken without a check of its
  // own.
  if (tone == u"light") return MerchInk{p, luminance(a) > 0.7 ? s : a};
  if (tone == u"dark") {
    // The brighter of accent and secondary, the secondary on a tie; it is lifted and then muted
    // towards grey.
    const QColor l = luminance(a) > luminance(s) ? a : s;
    QColor second(Qt::white);
    second.setAlphaF(0.78f);
    return MerchInk{lerpColour(luminous(l), QColor(0x9E, 0x9E, 0x9E), 0.22), second};
  }
  // Any tone other than "light" and "dark", an empty one included, ends here.
  return MerchInk{luminous(a), luminous(s)};
}

bool hasCrest(const TeamIdentity& identity) {
  if (!identity.logoUrl().value_or(QString()).trimmed().isEmpty()) return true;
  // The plain crest is derived from the same name, so a team whose crest equals it counts as
  // having none, however it came by it.
  return !(identity.crest() == TeamIdentity::fallback(identity.name()).crest());
}

MerchArt resolveSlot(const LogoSlotRef& slot, const TeamIdentity& identity) {
  QStringList sponsors;
  // Blank names go first, so that "sponsor:k" counts only real ones: with "", "A", "B",
  // "sponsor:1" is A.
  for (const QString& name : identity.sponsors()) {
    const QString t = name.trimmed();
    if (!t.isEmpty()) sponsors << t;
  }
  if (slot.source == u"sponsors") {
    if (!sponsors.isEmpty()) return SponsorArt{sponsors.mid(0, 3)};
  } else if (slot.source.startsWith(QLatin1String("sponsor:"))) {
    bool ok = false;
    int k = slot.source.mid(8).toInt(&ok);
    // A number that cannot be read counts as 1, and one out of range falls back to the first
    // sponsor below: "sponsor:5" with two sponsors gives the first.
    if (!ok) k = 1;
    if (k >= 1 && k <= sponsors.size()) return SponsorArt{{sponsors.at(k - 1)}};
    if (!sponsors.isEmpty()) return SponsorArt{{sponsors.first()}};
  }
  // Reached by any other source, and by sponsor slots when the team has no sponsors.
  if (hasCrest(identity)) return MerchCrestArt{};
  return QorMarkArt{};
}

QPainterPath merchShape(CrestShape shape, const QRectF& r) {
  const double w = r.width(), h = r.height();
  const QPointF c = r.center();
  const double l = r.left() + 0.1 * w, rr = r.right() - 0.1 * w;
  QPainterPath path;
  switch (shape) {
    case CrestShape::circle: path.addEllipse(r.adjusted(0.04 * w, 0.04 * w, -0.04 * w, -0.04 * w)); return path;
    case CrestShape::square:
      path.addRoundedRect(r.adjusted(0.06 * w, 0.06 * w, -0.06 * w, -0.06 * w), 0.08 * w, 0.08 * w);
      return path;
    case CrestShape::diamond:
      path.moveTo(c.x(), r.top());
      path.lineTo(r.right(), c.y());
      path.lineTo(c.x(), r.bottom());
      path.lineTo(r.left(), c.y());
      path.closeSubpath();
      return path;
    case CrestShape::hex:
      // Corners at 30, 90, 150 degrees and on give a point at top and bottom and upright sides.
      // The radius comes from the width alone, so the hexagon stays regular in a rect that is not
      // square.
      for (int k = 0; k < 6; ++k) {
        const double t = (30.0 + 60.0 * k) * std::numbers::pi / 180.0;
        const QPointF p = c + QPointF(w / 2 * std::cos(t), w / 2 * std::sin(t));
        if (k == 0) path.moveTo(p);
        else path.lineTo(p);
      }
      path.closeSubpath();
      return path;
    case CrestShape::banner:
      path.moveTo(l, r.top());
      path.lineTo(rr, r.top());
      path.lineTo(rr, r.bottom());
      // The middle of the lower edge is pulled up, which cuts the notch between the banner's two
      // tails.
      path.lineTo(c.x(), r.bottom() - 0.16 * h);
      path.lineTo(l, r.bottom());
      path.closeSubpath();
      return path;
    case CrestShape::shield:
      path.moveTo(l, r.top() + 0.06 * h);
      path.lineTo(rr, r.top() + 0.06 * h);
      path.lineTo(rr, r.top() + 0.5 * h);
      path.quadTo(QPointF(r.right() - 0.12 * w, r.bottom() - 0.12 * h), QPointF(c.x(), r.bottom()));
      path.quadTo(QPointF(r.left() + 0.12 * w, r.bottom() - 0.12 * h), QPointF(l, r.top() + 0.5 * h));
      path.closeSubpath();
      return path;
    default: return crestShapePath(shape, r.size()).translated(r.topLeft());
  }
}

void paintMerchCrest(QPainter& painter, const QRectF& q, const TeamIdentity& identity, const MerchInk& ink,
                     const QString& fontFamily) {
  const QPainterPath outline = merchShape(identity.crest().shape, q);
  painter.fillPath(outline, identity.primaryColor());
  // The stroke is centred on the outline, so half of it lies outside the shape; the margin in
  // paintMerchArt leaves room for it.
  painter.strokePath(outline, QPen(ink.main, 0.05 * q.width()));

  const QString raw = crestText(identity);
  // The length is in UTF-16 units and includes blanks of the stored tag. In a 194.56 px square,
  // three units give a 54 px font and four give 43 px.
  const double size = (raw.size() <= 3 ? 0.28 : 0.22) * q.height();
  painter.setFont(merchFont(fontFamily, size, 1));
  painter.setPen(ink.main);
  const QRectF box(q.center().x() - 0.4 * q.width(), q.top() + 0.02 * q.height(), 0.8 * q.width(), q.height());
  painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, raw.toUpper());
}

void paintQorMark(QPainter& painter, const QRectF& q, const QColor& colour) {
  // 232 is the mark's width in its own units: strokes from -100 to 100 plus a round cap of 16 on
  // each side. The mark fills 0.8 of the square.
  const double s = q.width() / 232 * 0.8;
  const QPointF c = q.center();
  const auto at = [&](double x, double y) { return c + QPointF(x * s, y * s); };
  QPen pen(colour, 32 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(at(-100, 80), at(0, -80));
  painter.drawLine(at(100, 80), at(0, -80));
  // Without this the dot would be outlined with the 32 unit pen and grow.
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(at(0, 40), 20 * s, 20 * s);
}

void paintWordmarks(QPainter& painter, const QRectF& r, const QStringList& names, const MerchInk& ink,
                    const QString& fontFamily) {
  const int n = int(names.size());
  // An empty rect must leave here, before its height is used as a divisor.
  if (n == 0 || r.isEmpty()) return;
  // Names stack in boxes that are not clearly wide. Three names in 100 x 100 get gaps of 6 and
  // cells (100 - 12) / 3 = 29.3 high.
  const bool stacked = r.width() / r.height() < 1.6 && n >= 2;
  const double gap = 0.06 * (stacked ? r.height() : r.width());
  const double cellHeight = stacked ? (r.height() - (n - 1) * gap) / n : r.height();
  const double cellWidth = stacked ? r.width() : (r.width() - (n - 1) * gap) / n;
  for (int i = 0; i < n; ++i) {
    const QRectF cell = stacked ? QRectF(r.left(), r.top() + i * (cellHeight + gap), cellWidth, cellHeight)
                                : QRectF(r.left() + i * (cellWidth + gap), r.top(), cellWidth, cellHeight);
    const QString text = names.at(i).toUpper();
    TextBlock block = fit({text}, fontFamily, cell);
    if (text.contains(u' ')) {
      const TextBlock perWord = fit(wordsOf(text), fontFamily, cell);
      // Both layouts start at the same size and shrink by 0.86, so one step of gain (1.16 times)
      // keeps the single line and two steps (1.35 times) switch to a word per line.
      if (perWord.fontSize > 1.25 * block.fontSize) block = perWord;
    }
    drawBlock(painter, block, cell, i % 2 == 0 ? ink.main : ink.second);
    // The divider sits in the middle of the gap before this cell, so the first name has none.
    if (i > 0) {
      QColor line = ink.second;
      line.setAlphaF(line.alphaF() * 0.5f);
      painter.setPen(QPen(line, 2));
      if (stacked) {
        const double y = cell.top() - gap / 2;
        painter.drawLine(QPointF(cell.left() + 0.3 * cell.width(), y), QPointF(cell.right() - 0.3 * cell.width(), y));
      } else {
        const double x = cell.left() - gap / 2;
        painter.drawLine(QPointF(x, cell.top() + 0.25 * cell.height()), QPointF(x, cell.bottom() - 0.25 * cell.height()));
      }
    }
  }
}

void paintMerchArt(QPainter& painter, QSizeF size, const MerchArt& art, const TeamIdentity& identity,
                   const QString& fontFamily, const QImage& logo, const QString& tone) {
  const MerchInk ink = inkFor(tone, identity);
  const double m = 0.12 * std::min(size.width(), size.height());
  const QRectF r(m, m, size.width() - 2 * m, size.height() - 2 * m);
  const double side = std::min(r.width(), r.height());
  // The largest centred square, for the crest and the mark; word marks use the whole inset box.
  const QRectF q(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (std::holds_alternative<MerchCrestArt>(art)) {
    // An uploaded logo is used only when the crest is in logo mode; a null image falls back to the
    // drawn crest.
    if (!logo.isNull() && identity.crest().mode == CrestMode::logo) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      const QSizeF fitted = QSizeF(logo.size()).scaled(q.size(), Qt::KeepAspectRatio);
      painter.drawImage(QRectF(q.center().x() - fitted.width() / 2, q.center().y() - fitted.height() / 2,
                               fitted.width(), fitted.height()),
                        logo);
    } else {
      paintMerchCrest(painter, q, identity, ink, fontFamily);
    }
  } else if (std::holds_alternative<QorMarkArt>(art)) {
    paintQorMark(painter, q, ink.main);
  } else {
    paintWordmarks(painter, r, std::get<SponsorArt>(art).names, ink, fontFamily);
  }
  painter.restore();
}

// ---------------------------------------------------------------- atlas

QImage paintLogoAtlas(const QList<LogoSlotRef>& slots, const TeamIdentity& identity, const QString& fontFamily,
                      const QImage& logo) {
  const LogoAtlasGrid grid = LogoAtlasGrid::of(int(slots.size()));
  QImage atlas(grid.pixelSize(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and cells without a slot are not painted later.
  atlas.fill(Qt::transparent);
  QPainter painter(&atlas);
  for (int i = 0; i < slots.size(); ++i) {
    const LogoSlotRef& slot = slots.at(i);
    const QRect cell = grid.cell(i);
    // A slot read past the manifest reader keeps its cell: never a zero or
    // endless squeeze.
    const double aspect = std::isfinite(slot.aspect) ? std::clamp(slot.aspect, 0.1, 10.0) : 1.0;
    painter.save();
    // The clip is set in atlas pixels, before the shift and squeeze, and keeps overflowing text
    // out of neighbouring cells.
    painter.setClipRect(cell);
    painter.translate(cell.topLeft());
    // The squeeze follows the shift, or the cell's offset would shrink with it. Aspect 2 composes
    // in 512 x 256 and halves the width to 256.
    painter.scale(1.0 / aspect, 1.0);
    paintMerchArt(painter, QSizeF(aspect * LogoAtlasGrid::kCell, LogoAtlasGrid::kCell), resolveSlot(slot, identity),
                  identity, fontFamily, logo, slot.tone);
    painter.restore();
  }
  // Painting ends before the image is returned, as the painter still refers to it.
  painter.end();
  return atlas;
}

QCoro::Task<QImage> buildLogoAtlas(QList<LogoSlotRef> slots, TeamIdentity identity, QString fontFamily, QImage logo) {
  // Text needs the UI thread's fonts: painted here, on the loop, in one go.
  co_return paintLogoAtlas(slots, identity, fontFamily, logo);
}

}  // namespace qor
