/*
 * Paints four sample kits with fixed sponsors and compares the result with stored pictures. One
 * test runs the whole jersey painter at two sizes, shaded and unshaded, and lays the kits out in
 * one row per picture. The other paints just the pattern and the marks, clipped to the outline, so
 * that a change in the marks can be told from a change in shading or trim.
 */
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_marks.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "tests/app/core/kit/golden_image.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The argument must be a readable hex colour, because the result is dereferenced directly.
QColor hex(const char* h) {
  return *kitV3ColorFromHex(QString::fromLatin1(h));
}

struct GoldenKit {
  // Picks the kits for the marks test and becomes part of the picture name there, so renaming a
  // kit also changes which stored picture is looked up.
  const char* name;
  KitV3 kit;
};

QList<GoldenKit> goldenKits() {
  KitV3Options solid;
  solid.solidSleeves = true;
  solid.chest = KitV3ChestMark::name;
  solid.back = KitV3BackMark::abbr;
  // The order decides the column in which a kit is painted. Adding, removing or moving an entry
  // changes the jersey sheets as a whole.
  return {
      {"plain", KitV3(KitV3Pattern::plain, {hex("#FFFFFF"), hex("#0B1F4B")}, hex("#0B1F4B"))},
      {"chevron_gold", KitV3(KitV3Pattern::chevron, {hex("#111111"), hex("#C9A227")}, hex("#C9A227"))},
      {"camo_solid", KitV3(KitV3Pattern::camo, {hex("#2F4F2F"), hex("#8FBC8F"), hex("#556B2F")}, hex("#E0E0E0"),
                           solid)},
      {"plaid", KitV3(KitV3Pattern::plaid, {hex("#B22222"), hex("#F5F5DC"), hex("#1B1B1B")}, hex("#1B1B1B"))},
  };
}

KitV3Marks goldenMarks() {
  KitV3Marks m;
  // Three wordmarks cover six zones, two each. As wordmarks they need no sponsor images.
  m.sponsors = {KitSponsor(QStringLiteral("Northwind"), {KitSponsorZone::chest, KitSponsorZone::back},
                           KitSponsorKind::wordmark),
                KitSponsor(QStringLiteral("Vela"), {KitSponsorZone::sleeve, KitSponsorZone::side},
                           KitSponsorKind::wordmark),
                KitSponsor(QStringLiteral("Kappa"), {KitSponsorZone::belly, KitSponsorZone::pockets},
                           KitSponsorKind::wordmark)};
  return m;
}

// Front and back of every kit side by side, at one size.
QImage sheet(QSize cell, KitV3Lod lod, bool shaded) {
  const QList<GoldenKit> kits = goldenKits();
  QImage img(int(kits.size()) * 2 * cell.width(), cell.height(), QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x80, 0x86, 0x8C));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  int column = 0;
  for (const GoldenKit& k : kits) {
    for (KitSide side : {KitSide::front, KitSide::back}) {
      p.save();
      // Moving comes before scaling, so the column offset counts in output pixels: 0, 96, 192 and
      // so on for the small cells. After the scale it would shrink along with the drawing.
      p.translate(column++ * cell.width(), 0);
      // The design frame is 240 x 250. A 96 x 100 cell scales it by 0.4 both ways, a 240 x 250
      // cell by 1.
      p.scale(cell.width() / 240.0, cell.height() / 250.0);
      KitV3Painter::paintDesign(p, {k.kit.toJson(), QStringLiteral("Velo Club Nord"), QStringLiteral("VCN")}, side,
                                lod, goldenMarks(), shaded);
      p.restore();
    }
  }
  return img;
}

TEST(KitV3PainterGolden, JerseysMatchTheStoredPictures) {
  struct Case {
    const char* name;
    QSize cell;
    KitV3Lod lod;
    bool shaded;
  };
  for (const Case& c : {Case{"v3_jersey_small", {96, 100}, KitV3Lod::small, false},
                        Case{"v3_jersey_small_shaded", {96, 100}, KitV3Lod::small, true},
                        Case{"v3_jersey_full", {240, 250}, KitV3Lod::full, false},
                        Case{"v3_jersey_full_shaded", {240, 250}, KitV3Lod::full, true}}) {
    // An empty string means that the pictures match; otherwise it holds the description printed on
    // failure.
    const QString diff = test::compareWithGolden(sheet(c.cell, c.lod, c.shaded), QString::fromLatin1(c.name));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

// The marks alone on a calm and on a busy ground, where plates appear.
TEST(KitV3PainterGolden, MarksOnCalmAndBusyGroundsMatchTheStoredPictures) {
  for (const GoldenKit& k : goldenKits()) {
    // Wrapping the name in a QByteArray compares the characters; two plain char pointers would be
    // compared by address.
    if (QByteArray(k.name) != "plain" && QByteArray(k.name) != "plaid") continue;
    QImage img(480, 250, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x80, 0x86, 0x8C));
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, true);
      const KitV3PatternArt art(k.kit);
      const KitV3Look look{k.kit.toJson(), QStringLiteral("Velo Club Nord"), QStringLiteral("VCN")};
      for (KitSide side : {KitSide::front, KitSide::back}) {
        p.save();
        if (side == KitSide::back) p.translate(240, 0);
        const QPainterPath& outline = KitV3Cut::silhouette(side);
        // Set after the move, so the outline is clipped where this side is drawn. The restore
        // below removes it again before the next side.
        p.setClipPath(outline);
        art.paint(p, false);
        kitv3marks::paintMarks(p, look, art.kit(), art, side, goldenMarks(), outline, KitV3Lod::full);
        p.restore();
      }
    }
    const QString diff = test::compareWithGolden(img, QStringLiteral("v3_marks_%1").arg(QLatin1String(k.name)));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

}  // namespace
}  // namespace qor
