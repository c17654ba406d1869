/*
 * Paints sponsors, team name, monogram and crest over the pattern art. The kit is first sanitised
 * and bundled with the art and the painter into one context, which the front, back and sleeve
 * painters share. A mark on the art samples the ground under its slot, chooses an ink and, where
 * none reads well, lays a plate before the text or logo goes on top. Sleeves in one solid colour
 * and the collar skip the sampling, since their ground is known. Text and logos are finally scaled
 * to fit their slot.
 */
#include "app/core/kit/v3/kit_v3_marks.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor::kitv3marks {

namespace {

const QColor kInkDark = QColor::fromRgb(0x12, 0x12, 0x12);
constexpr int kBold = 700;
constexpr int kBlack = 900;
// Below this contrast against a thin line of the art, an ink would melt into it.
constexpr double kLineContrast = 1.6;
// A bare mark needs at least this much contrast on its ground.
constexpr double kBareContrast = 2.6;

// The lowest contrast decides. An empty list gives infinity, so art without thin lines passes
// every threshold.
double worstContrast(const QColor& c, const QList<QColor>& against) {
  double worst = std::numeric_limits<double>::infinity();
  for (const QColor& s : against) worst = std::min(worst, kitContrast(c, s));
  return worst;
}

// Everything one side's marks share.
struct Context {
  // Borrowed references: a context is valid only while the objects it was built from live, which
  // is the length of one paintMarks call.
  QPainter& p;
  const KitV3Look& look;
  const KitV3& kit;
  const KitV3PatternArt& art;
  KitSide side;
  const KitV3Marks& marks;
  const QPainterPath& silhouette;
  double aspect;

  bool chevron() const { return kit.pattern() == KitV3Pattern::chevron; }
  // The chevron pattern has its own heights for most marks; each call gives the chevron's value
  // first.
  double pick(double ifChevron, double otherwise) const { return chevron() ? ifChevron : otherwise; }

  // The accent comes first, and the order matters: pickInk keeps the earlier of two equally
  // readable colours.
  QList<QColor> palette() const {
    QList<QColor> out{kit.accent()};
    out.append(kit.colors());
    return out;
  }
  QColor colour(qsizetype i) const {
    const QList<QColor>& c = kit.colors();
    if (c.isEmpty()) return kit.accent();
    return c[std::min(i, c.size() - 1)];
  }
  // The art is flipped on the back but the marks are not, so a slot's position has to be flipped
  // before the art is asked about it.
  bool mirrored() const { return side == KitSide::back && kitV3PatternInfo(kit.pattern()).mirrorsOnBack; }
};

void pill(const Context& c, const Slot& slot, const QColor& plate) {
  c.p.save();
  // The scale comes after the rotation, so the aspect stretches the pill along its own height
  // whichever way it is turned. A slot of 26 by 10 gets a pill of 34 by 16.
  c.p.translate(slot.center);
  c.p.rotate(qRadiansToDegrees(slot.angle));
  c.p.scale(1, c.aspect);
  const double w = slot.width + 0.8 * slot.height;
  const double h = 1.6 * slot.height;
  QPainterPath path;
  path.addRoundedRect(QRectF(-w / 2, -h / 2, w, h), 0.35 * slot.height, 0.35 * slot.height);
  c.p.fillPath(path, kitFill(plate));
  c.p.restore();
}

void band(const Context& c, const Slot& slot, const QColor& plate, const QColor& edge) {
  const double h = 1.9 * slot.height;
  // 400 units centred on the slot overshoot the 240-unit frame on both sides; the clip cuts the
  // band to the jersey's edge.
  const QRectF rect(slot.center.x() - 200, slot.center.y() - h / 2, 400, h);
  c.p.save();
  QPainterPath clip = c.silhouette;
  // With solid sleeves the band stops where the sleeves begin.
  if (c.kit.solidSleeves()) clip = clip.subtracted(KitV3Cut::raglan(true)).subtracted(KitV3Cut::raglan(false));
  // Intersecting keeps a clip the caller has already set.
  c.p.setClipPath(clip, Qt::IntersectClip);
  c.p.fillRect(rect, kitFill(plate));
  c.p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1.6), edge);
  c.p.fillRect(QRectF(rect.left(), rect.bottom() - 1.6, rect.width(), 1.6), edge);
  c.p.restore();
}

// The ink of a slot; lays a plate first where no kit colour reads on the art.
Ink inkFor(const Context& c, const Slot& slot) {
  // Shares of the slot's width and height: 7 by 6 points, 42 in all, reaching its very edges.
  static constexpr double kU[] = {-0.5, -0.33, -0.17, 0, 0.17, 0.33, 0.5};
  static constexpr double kV[] = {-0.5, -0.3, -0.1, 0.1, 0.3, 0.5};
  const double ca = std::cos(slot.angle);
  const double sa = std::sin(slot.angle);
  const bool mirror = c.mirrored();
  QList<QColor> samples;
  samples.reserve(42);
  bool busy = false;
  for (double u : kU) {
    for (double v : kV) {
      const double du = u * slot.width;
      const double dv = v * slot.height;
      // Turns the offset with the slot. On a flank turned by -90 degrees, u = 0.5 of width 56 and
      // v = 0.1 of height 7 give (28, 0.7), which becomes (0.7, -28): the point lies above the
      // centre.
      QPointF point = slot.center + QPointF(du * ca - dv * sa, dv * ca + du * sa);
      if (mirror) point.setX(240.0 - point.x());
      samples.append(c.art.groundAt(point));
      if (!busy) busy = c.art.busyAt(point);
    }
  }

  const QList<QColor> palette = c.palette();
  const QList<QColor> lines = c.art.linesOver();
  QList<QColor> candidates;
  for (const QColor& col : palette)
    if (worstContrast(col, lines) >= kLineContrast) candidates.append(col);
  // When every kit colour would vanish against some line, all of them compete again; the score
  // below then calls for a plate.
  if (candidates.isEmpty()) candidates = palette;

  const Ink ink = pickInk(samples, candidates);
  // pickInk can answer with white or near-black, which never went through the line check, so the
  // ink is tested again here. A score of 0 forces the plate.
  const double score = !lines.isEmpty() && worstContrast(ink.color, lines) < kLineContrast ? 0.0 : ink.worst;
  // Two thresholds work together: a kit colour needs 4.0 to be picked at all, while the white or
  // near-black fallback may stand bare from 2.6. White at 3.0 therefore gets no plate.
  if (!busy && score >= kBareContrast) return ink;

  QColor plate;
  // On busy ground the samples point to no single colour, so the plate takes the kit's first one.
  if (busy) {
    plate = c.colour(0);
  } else {
    // The most frequent sample, the earliest seen among equals.
    int best = 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
      const int n = int(std::count(samples.begin(), samples.end(), samples[i]));
      if (n > best) {
        best = n;
        plate = samples[i];
      }
    }
  }
  // The plate hides the thin lines, so the whole palette may compete again, this time against the
  // plate alone.
  const Ink onPlate = pickInk({plate}, palette);
  if (slot.banded)
    band(c, slot, plate, onPlate.color);
  else
    pill(c, slot, plate);
  return onPlate;
}

void textMark(const Context& c, const QString& text, const Slot& slot, bool italic = true, bool wide = false,
              int weight = 800) {
  // Must run before the text is drawn, because it may paint the plate that lies beneath.
  const Ink ink = inkFor(c, slot);
  wordmark(c.p, text, slot.center, ink.color, c.marks.fontFamily, slot.width, slot.height, c.aspect,
           {slot.angle, italic, weight, wide});
}

// The logo of a sponsor, when it has one and it arrived.
std::optional<QImage> imageOf(const Context& c, const KitSponsor& sponsor) {
  const std::optional<QString> key = sponsor.imageKey();
  if (!key) return std::nullopt;
  const auto it = c.marks.sponsorImages.constFind(*key);
  // An image that is absent or null counts as no logo, and the caller falls back to the sponsor's
  // name.
  if (it == c.marks.sponsorImages.constEnd() || it->isNull()) return std::nullopt;
  return *it;
}

void sponsorMark(const Context& c, KitSponsorZone zone, const Slot& slot) {
  const KitSponsor* sponsor = c.marks.at(zone);
  if (!sponsor) return;
  if (const std::optional<QImage> image = imageOf(c, *sponsor)) {
    inkFor(c, slot);  // for its plate alone
    logo(c.p, *image, slot.center, slot.width, slot.height, slot.angle, c.aspect);
    return;
  }
  textMark(c, sponsor->name(), slot);
}

void chestMark(const Context& c) {
  const double chestY = c.pick(114, 72);
  const Slot monogramSlot{{152, chestY}, 26, 10, 0, false};
  switch (c.kit.chest()) {
    case KitV3ChestMark::abbr: {
      textMark(c, c.look.monogram, monogramSlot, false, false, kBlack);
      c.p.save();
      c.p.translate(152, chestY + 8.5);
      c.p.scale(1, c.aspect);
      // Three bars of 6 units side by side, from -9 to 9, under the monogram. A kit of two colours
      // repeats its second one in the last bar.
      const QColor bars[] = {c.colour(1), c.kit.accent(), c.kit.colors().size() > 2 ? c.colour(2) : c.colour(1)};
      for (int i = 0; i < 3; ++i) {
        const double left = -9 + 6 * i;
        c.p.fillRect(QRectF(QPointF(left, -1), QPointF(left + 6, 1.2)), kitFill(bars[i]));
      }
      c.p.restore();
      break;
    }
    case KitV3ChestMark::crest:
      // Without a crest painter the monogram takes its place. The crest itself is drawn straight
      // on the art, with no ink or plate chosen for it.
      if (!c.marks.crest) {
        textMark(c, c.look.monogram, monogramSlot, false, false, kBlack);
        break;
      }
      c.p.save();
      c.p.translate(152, chestY);
      c.p.scale(1, c.aspect);
      c.marks.crest(c.p, QRectF(-11, -11, 22, 22));
      c.p.restore();
      break;
    case KitV3ChestMark::name:
      textMark(c, c.look.teamName, {{148, chestY}, 52, 7, 0, false}, false, true, kBold);
      break;
    case KitV3ChestMark::none:
      break;
  }
}

void front(const Context& c, KitV3Lod lod) {
  sponsorMark(c, KitSponsorZone::chest, {{120, c.pick(140, 112)}, 100, 20, 0, true});
  chestMark(c);
  // Small pictures stop after the chest sponsor and the chest mark.
  if (lod == KitV3Lod::small) return;
  sponsorMark(c, KitSponsorZone::belly, {{120, c.pick(206, 178)}, 74, 12, 0, true});
  // Along the flanks there is room for a name only, never a logo.
  if (const KitSponsor* side = c.marks.at(KitSponsorZone::side)) {
    // The two flanks mirror each other about x = 120. At low x the name reads upwards, on the
    // other side downwards.
    textMark(c, side->name(), {{67, 168}, 56, 7, -M_PI / 2, false}, false, true, kBold);
    textMark(c, side->name(), {{173, 168}, 56, 7, M_PI / 2, false}, false, true, kBold);
  }
}

void back(const Context& c, KitV3Lod lod) {
  const Slot backSponsor{{120, c.pick(140, 92)}, 100, 18, 0, true};
  if (lod == KitV3Lod::small) {
    sponsorMark(c, KitSponsorZone::back, backSponsor);
    return;
  }
  // The heights are tight. On a chevron kit the monogram's pill is 17.6 high around 114 and ends
  // at 122.8, while the sponsor's band, 34.2 high around 140, begins at 122.9. Moving or enlarging
  // either makes them overlap.
  const QPointF markAt(120, c.pick(114, 62));
  switch (c.kit.back()) {
    case KitV3BackMark::name:
      textMark(c, c.look.teamName, {markAt, 74, 9, 0, false}, false, true, kBold);
      break;
    case KitV3BackMark::abbr:
      textMark(c, c.look.monogram, {markAt, 40, 11, 0, false}, false, false, kBlack);
      break;
    case KitV3BackMark::none:
      break;
  }
  sponsorMark(c, KitSponsorZone::back, backSponsor);
  sponsorMark(c, KitSponsorZone::pockets, {{120, 207}, 84, 12, 0, true});
}

void sleeveMarks(const Context& c) {
  const KitSponsor* sponsor = c.marks.at(KitSponsorZone::sleeve);
  if (!sponsor) return;
  for (bool left : {true, false}) {
    // Along the sleeve, between the shoulder and the cuff.
    QPointF a(52, 74);
    QPointF b(24, 124);
    if (!left) {
      a = KitV3Cut::mirrored(a);
      b = KitV3Cut::mirrored(b);
    }
    // A little nearer the shoulder than the cuff: (39.12, 97) on the first arm.
    const QPointF center = 0.54 * a + 0.46 * b;
    // The first arm runs by (-28, 50), about 119 degrees, which is turned back to about -61. The
    // mirrored arm gives about 61 and stays as it is.
    double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    // Text never stands upside down.
    if (angle > M_PI / 2)
      angle -= M_PI;
    else if (angle < -M_PI / 2)
      angle += M_PI;
    const Slot slot{center, 34, 9, angle, false};
    if (!c.kit.solidSleeves()) {
      sponsorMark(c, KitSponsorZone::sleeve, slot);
      continue;
    }
    // A solid sleeve is one known colour: no plate is ever needed.
    const Ink ink = pickInk({c.kit.accent()}, c.kit.colors());
    if (const std::optional<QImage> image = imageOf(c, *sponsor))
      logo(c.p, *image, center, slot.width, slot.height, angle, c.aspect);
    else
      wordmark(c.p, sponsor->name(), center, ink.color, c.marks.fontFamily, slot.width, slot.height, c.aspect,
               {angle, true, 800, false});
  }
}

}  // namespace

Ink pickInk(const QList<QColor>& samples, const QList<QColor>& candidates) {
  std::optional<Ink> taken;
  for (const QColor& c : candidates) {
    const double worst = worstContrast(c, samples);
    // Only a strictly better colour replaces the one held: scores of 5, 7 and 7 yield the second.
    // Candidates below 4.0 never count, however few there are.
    if (worst >= 4.0 && (!taken || worst > taken->worst)) taken = Ink{c, worst};
  }
  if (taken) return *taken;
  const QColor white(Qt::white);
  const double onWhite = worstContrast(white, samples);
  const double onDark = worstContrast(kInkDark, samples);
  // The fallback's worst contrast may itself be low; it is returned so that the caller can decide
  // on a plate. White wins a tie.
  return onWhite >= onDark ? Ink{white, onWhite} : Ink{kInkDark, onDark};
}

void paintMarks(QPainter& p, const KitV3Look& look, const KitV3& kit, const KitV3PatternArt& art, KitSide side,
                const KitV3Marks& marks, const QPainterPath& silhouette, KitV3Lod lod, double aspect, bool sleeves) {
  if (lod == KitV3Lod::tiny) return;
  // The kit is read as the painters read it: padded colours, numbers in range.
  const KitV3 safe = kit.sanitised();
  // The context refers to safe, not to the caller's kit, so safe has to outlive it. An aspect that
  // is not finite is taken as 1, which leaves the marks unstretched.
  const Context c{p, look, safe, art, side, marks, silhouette, std::isfinite(aspect) ? aspect : 1.0};
  if (side == KitSide::front)
    front(c, lod);
  else
    back(c, lod);
  // Sleeve marks appear only at full detail, and only when the caller asks for sleeves.
  if (lod == KitV3Lod::full && sleeves) sleeveMarks(c);
}

void collarMark(QPainter& p, const KitV3Look& look, const KitV3& kit, const KitV3Marks& marks) {
  const KitV3 safe = kit.sanitised();
  // Measured against the accent alone, without sampling the art or laying a plate.
  const Ink ink = pickInk({safe.accent()}, safe.colors());
  const KitSponsor* sponsor = marks.at(KitSponsorZone::collar);
  const QString text = sponsor ? sponsor->name() : look.monogram;
  wordmark(p, text, QPointF(120, 26.5), ink.color, marks.fontFamily, 30, 5.5, 1, {0, false, kBold, true});
}

void wordmark(QPainter& p, const QString& text, QPointF center, const QColor& color,
              const std::optional<QString>& fontFamily, double width, double height, double verticalScale,
              const WordmarkStyle& style) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return;
  const QString shown = style.wide ? trimmed.toUpper() : trimmed;
  QFont font;
  if (fontFamily && !fontFamily->isEmpty()) font.setFamily(*fontFamily);
  // Text is always measured and drawn at 40 pixels and then scaled by the painter, so its
  // proportions do not depend on the slot's size.
  font.setPixelSize(40);
  font.setWeight(QFont::Weight(std::clamp(style.weight, 1, 1000)));
  font.setLetterSpacing(QFont::AbsoluteSpacing, style.wide ? 6 : -1.2);
  font.setKerning(true);
  const QFontMetricsF metrics(font);
  const double laidOut = metrics.horizontalAdvance(shown);
  // Text that takes no room (zero-width characters) has nothing to fit.
  if (!(laidOut > 0) || !std::isfinite(laidOut)) return;
  const double lineHeight = 40.0;
  const double slant = style.italic ? 0.2 : 0.0;
  const double measured = laidOut + slant * lineHeight;
  // The tighter side decides. Text measuring 160 in a slot of 100 by 20 gets min(0.625, 0.5) = 0.5
  // and comes out 80 wide and 20 high.
  const double fit = std::min(width / measured, height / lineHeight);
  // A zero or non-finite scale would leave the painter without a usable transform, so nothing is
  // drawn.
  if (!(fit > 0) || !std::isfinite(fit) || !std::isfinite(verticalScale) || verticalScale == 0) return;

  p.save();
  p.translate(center);
  p.rotate(qRadiansToDegrees(style.angle));
  p.scale(fit, verticalScale * fit);
  // With y growing downwards, the negative shear moves the top of the letters to the right.
  if (style.italic) p.shear(-0.2, 0);
  p.setFont(font);
  p.setPen(color);
  // The slant adds 8 to the measured width, and half of it is given back here: a run of 152
  // measures 160 and starts at -76, so it stays centred.
  const double left = -measured / 2 + slant * lineHeight / 2;
  const double top = -lineHeight / 2 - 0.02 * lineHeight;
  // The glyphs share the line box in the proportion of the face's ascent and descent.
  const double extent = metrics.ascent() + metrics.descent();
  // An ascent of 36 and a descent of 12 put the baseline 30 below the top, at 9.2. A face
  // reporting no extent uses 0.8 of the line instead.
  const double baseline = top + (extent > 0 ? metrics.ascent() * lineHeight / extent : lineHeight * 0.8);
  p.drawText(QPointF(left, baseline), shown);
  p.restore();
}

void logo(QPainter& p, const QImage& image, QPointF center, double width, double height, double angle,
          double verticalScale) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  // A logo may be a quarter taller than the slot. An image of 200 by 100 in a slot of 100 by 20
  // gets min(0.5, 0.25) and is drawn 50 by 25.
  const double fit = std::min(width / image.width(), 1.25 * height / image.height());
  if (!(fit > 0) || !std::isfinite(fit) || !std::isfinite(verticalScale)) return;
  p.save();
  p.translate(center);
  p.rotate(qRadiansToDegrees(angle));
  p.scale(1, verticalScale);
  // Set after the save, so the caller's render hints return with the restore.
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const double w = image.width() * fit;
  const double h = image.height() * fit;
  p.drawImage(QRectF(-w / 2, -h / 2, w, h), image);
  p.restore();
}

}  // namespace qor::kitv3marks
