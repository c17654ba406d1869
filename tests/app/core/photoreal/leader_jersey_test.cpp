// Leader jerseys: the look's palette, generated kit and identity, its
// caption, the texture the leader painter draws, the product mark, the
// drawn hanger and the flat jersey art.
#include "app/core/kit/kit_live.h"
#include "app/core/photoreal/framed_jersey.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/jersey_hanger_painter.h"
#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/photoreal/leader_jersey_painter.h"
#include "app/core/photoreal/product_mark_painter.h"
#include "app/core/team_identity/team_identity.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace qor {
namespace {

QImage blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels; without the fill, paintedPixels would count leftovers.
  image.fill(Qt::transparent);
  return image;
}

// Counts by alpha alone, so black on transparent counts as painted and the faintest antialiased
// edge does too.
int paintedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return n;
}

TEST(LeaderJerseyLookTest, EachKindHasItsPaletteKitAndLines) {
  // The body colour is expected twice, as the kit's first colour and as the identity's primary;
  // the trim likewise as accent and secondary. The ink has a column of its own because it is not
  // always the trim: green and zrl print in white.
  const struct {
    LeaderKind kind;
    const char* body;
    const char* trim;
    QColor ink;
    KitV3Pattern pattern;
    double scale;
    const char* line;
  } cases[] = {
      {LeaderKind::yellow, "#F7CB15", "#141414", QColor(0x14, 0x14, 0x14), KitV3Pattern::sidePanels, 1.0,
       "GENERAL CLASSIFICATION"},
      {LeaderKind::green, "#14A04E", "#10221A", QColor(Qt::white), KitV3Pattern::sidePanels, 1.0,
       "POINTS CLASSIFICATION"},
      {LeaderKind::kom, "#F8F8F6", "#C8102E", QColor(0xC8, 0x10, 0x2E), KitV3Pattern::plain, 1.0,
       "MOUNTAINS CLASSIFICATION"},
      {LeaderKind::white, "#F7F7F5", "#1B2A4A", QColor(0x1B, 0x2A, 0x4A), KitV3Pattern::sidePanels, 1.0,
       "BEST YOUNG RIDER"},
      {LeaderKind::zrl, "#16233F", "#F2F2F2", QColor(Qt::white), KitV3Pattern::chevron, 0.8, "ZWIFT RACING LEAGUE"},
  };
  for (const auto& c : cases) {
    // Adds the line of the jersey to a failure message, since the same expectations run for all
    // five rows.
    SCOPED_TRACE(c.line);
    const LeaderJerseyLook look{c.kind, std::nullopt};
    EXPECT_EQ(look.ink(), c.ink);
    const KitV3 kit = look.kit();
    EXPECT_EQ(kit.pattern(), c.pattern);
    EXPECT_DOUBLE_EQ(kit.scale(), c.scale);
    EXPECT_EQ(kit.colors().size(), 2);
    EXPECT_EQ(kitV3ColorToHex(kit.colors().at(0)), c.body);
    EXPECT_EQ(kitV3ColorToHex(kit.accent()), c.trim);
    EXPECT_EQ(kit.chest(), KitV3ChestMark::none);
    EXPECT_EQ(kit.back(), KitV3BackMark::none);
    EXPECT_EQ(leaderKindLine(c.kind), c.line);
    const TeamIdentity identity = look.identity();
    EXPECT_EQ(identity.name(), "Qorvane Dizuro");
    EXPECT_EQ(identity.tag(), QStringLiteral("QV"));
    EXPECT_EQ(identity.primaryHex(), c.body);
    EXPECT_EQ(identity.secondaryHex(), QString::fromLatin1(c.trim));
    EXPECT_TRUE(identity.kit().v3.has_value()) << "the custom kit carries the generated kit";
    EXPECT_TRUE(identity.kit().sponsors.isEmpty());
    EXPECT_EQ(identity.logoUrl(), std::nullopt);
  }
  // The same jersey gives identities of the same values.
  EXPECT_EQ(leaderJerseyIdentity(LeaderJerseyColour::red).toJson(),
            leaderJerseyIdentity(LeaderJerseyColour::red).toJson());
  // With no colour given, the identity is that of the yellow jersey, as its body colour shows.
  EXPECT_EQ(leaderJerseyIdentity(std::nullopt).primaryHex(), "#F7CB15");
}

TEST(LeaderJerseyLookTest, TheCaptionNamesTheSeasonAndAddsTheYearItLacks) {
  const QDateTime won2025(QDate(2025, 6, 1), QTime(20, 0));
  // The year comes from the date and is added only to a season that does not contain it: "2025"
  // stays as it is, "Season 3" becomes "Season 3 · 2025". With no season the year stands alone,
  // and with neither there is no caption.
  const struct {
    std::optional<QString> season;
    std::optional<QDateTime> date;
    std::optional<QString> caption;
  } cases[] = {
      {QStringLiteral("2025"), won2025, QStringLiteral("2025")},
      {QStringLiteral("Season 3"), won2025, QStringLiteral("Season 3 · 2025")},
      {std::nullopt, won2025, QStringLiteral("2025")},
      {QStringLiteral("Season 3"), std::nullopt, QStringLiteral("Season 3")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LeaderJerseyLook::won(LeaderKind::yellow, c.season, c.date).caption, c.caption);
  const LeaderJerseyLook a{LeaderKind::kom, QStringLiteral("Season 3")};
  // The key must carry both the kind and the caption, or the look read back would not equal a. A
  // key without a caption is valid too, while an unknown kind gives nullopt instead of some
  // default look.
  EXPECT_EQ(LeaderJerseyLook::fromKey(a.toKey()), a);
  EXPECT_EQ(LeaderJerseyLook::fromKey(QStringLiteral("zrl")), (LeaderJerseyLook{LeaderKind::zrl, std::nullopt}));
  EXPECT_EQ(LeaderJerseyLook::fromKey(QStringLiteral("polka")), std::nullopt);
  EXPECT_NE(a, (LeaderJerseyLook{LeaderKind::kom, std::nullopt}));
  // Equal looks must hash alike, or a look built anew would miss its entry in a hash table.
  EXPECT_EQ(qHash(a), qHash(LeaderJerseyLook{LeaderKind::kom, QStringLiteral("Season 3")}));
}

TEST(LeaderJerseyPainterTest, TheTextureHoldsBothPanelsAtItsScale) {
  const LeaderJerseyLook look{LeaderKind::yellow, QStringLiteral("Season 3")};
  // At scale 1 the texture is 480 × 250 pixels, so 1.5 gives 720 × 375 and 2.5 gives 1200 × 625.
  EXPECT_EQ(LeaderJerseyPainter::uvTexture(look, std::nullopt, 1.5).size(), QSize(720, 375));
  EXPECT_EQ(LeaderJerseyPainter::uvTexture(look, std::nullopt, 2.5).size(), QSize(1200, 625));
  EXPECT_TRUE(LeaderJerseyPainter::uvTexture(look, std::nullopt, 0).isNull()) << "nothing to draw at no size";
}

TEST(LeaderJerseyPainterTest, OnlyTheMountainsJerseyHasRedDots) {
  // (−10 + 17 × 8, 10 × 14.79 − 6) is a dot of the front's eleventh row, on the chest below the print.
  const QPoint dot(126, int(10 * 17 * 0.87 - 6));
  // The rows of dots lie 17 × 0.87 = 14.79 apart, so the y of the chosen dot is 147.9 − 6 = 141.9,
  // cut to 141. The comparison is for the exact colour, so the pixel must lie well inside the dot,
  // clear of its antialiased edge.
  const QColor red = QColor::fromRgba(LeaderJerseyPainter::komRed);
  const QImage kom = LeaderJerseyPainter::uvTexture({LeaderKind::kom, std::nullopt}, std::nullopt, 1);
  const QImage yellow = LeaderJerseyPainter::uvTexture({LeaderKind::yellow, std::nullopt}, std::nullopt, 1);
  EXPECT_EQ(kom.pixelColor(dot), red);
  // The same pixel on the yellow jersey is the control: red there would mean that the dots are not
  // tied to the kind.
  EXPECT_NE(yellow.pixelColor(dot), red);
}

TEST(LeaderJerseyPainterTest, ABlankCaptionPrintsNothingButTheMountainsPlateStays) {
  // At scale 1 the back panel is the right half of the texture, from x = 240. The strip compared
  // is 20 pixels high, from y = 160, where the caption is printed.
  auto back = [](LeaderKind kind, std::optional<QString> caption) {
    return LeaderJerseyPainter::uvTexture({kind, std::move(caption)}, std::nullopt, 1).copy(240, 160, 240, 20);
  };
  EXPECT_EQ(back(LeaderKind::yellow, QStringLiteral("   ")), back(LeaderKind::yellow, std::nullopt));
  EXPECT_NE(back(LeaderKind::yellow, QStringLiteral("Season 3")), back(LeaderKind::yellow, std::nullopt));
  // Both captions are blank or absent, yet the images differ: a caption of spaces still brings the
  // plate, and no caption at all leaves it out.
  EXPECT_NE(back(LeaderKind::kom, QStringLiteral("   ")), back(LeaderKind::kom, std::nullopt));
}

TEST(LeaderJerseyPainterTest, OneTextureBuilderPerLookAndFontFamily) {
  // The builders are kept for the whole process and other tests may have added some, so the counts
  // are taken relative to this one.
  const int before = leaderJerseyTextureCount();
  const LeaderJerseyLook look{LeaderKind::green, QStringLiteral("Season 9")};
  const auto a = leaderJerseyTextures(look, QStringLiteral("Inter"));
  // A separate look object with equal values has to find the same builder, which shows that the
  // lookup goes by value.
  const auto b = leaderJerseyTextures(LeaderJerseyLook{LeaderKind::green, QStringLiteral("Season 9")},
                                      QStringLiteral("Inter"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(leaderJerseyTextureCount(), before + 1);
  // The same look in another font family needs its own builder, as the printed text would differ.
  EXPECT_NE(leaderJerseyTextures(look, QStringLiteral("Roboto")), a);
  EXPECT_EQ(leaderJerseyTextureCount(), before + 2);
  // Checks both the handle and the function it holds, because the next line calls through them.
  ASSERT_TRUE(a && *a);
  EXPECT_EQ((*a)(1.0)->size(), QSize(480, 250));
}

TEST(QorMarkPainterTest, DrawsOutTheLegsThenPopsTheDot) {
  // Each call paints into a fresh transparent image, so one progress value leaves nothing behind
  // for the next.
  auto draw = [](double progress, QSize box = {512, 512}) {
    QImage image = blank(box.width(), box.height());
    QPainter p(&image);
    QorMarkPainter{Qt::black, progress}.paint(p, QRectF(QPointF(0, 0), QSizeF(box)));
    return image;
  };
  EXPECT_EQ(paintedPixels(draw(0)), 0);
  // The dot's centre is clear of the legs: it shows only in the last 30 %.
  EXPECT_EQ(qAlpha(draw(0.7).pixel(256, 300)), 0);
  // The dot is centred at (256, 300) in a 512 box. The check below it is 24 pixels from that
  // centre, outside the radius of 20.
  EXPECT_GT(qAlpha(draw(1).pixel(256, 300)), 0);
  EXPECT_EQ(qAlpha(draw(1).pixel(256, 300 + 24)), 0) << "a dot of radius 20";
  // Half-length legs at 0.35: the foot of a leg is still bare.
  EXPECT_EQ(qAlpha(draw(0.35).pixel(156, 340)), 0);
  // The foot at (156, 340) was bare at 0.35 and is covered at 0.7, so the legs are complete before
  // the dot begins.
  EXPECT_GT(qAlpha(draw(0.7).pixel(156, 340)), 0);
  // Progress beyond 1 is treated as 1, so an animation that overshoots draws the finished mark.
  EXPECT_EQ(draw(1.8), draw(1));
  // Centred in a wide box at its shorter side: 60 / 512 of its size.
  const QImage wide = draw(1, {120, 60});
  // The mark is 60 pixels wide in a box of 120, so it spans x = 30 to 90 with its centre at 60.
  // The dot's y is 300 × 60 / 512 = 35.2, cut to 35. The point at x = 10 is left of the mark and
  // must be bare.
  EXPECT_GT(qAlpha(wide.pixel(60, int(300 * 60.0 / 512))), 0);
  EXPECT_EQ(qAlpha(wide.pixel(10, 30)), 0);
  EXPECT_EQ(paintedPixels(draw(1, {0, 0})), 0);
}

TEST(HangerPainterTest, TheHookRisesAndCurlsToItsTipAboveTheBar) {
  const QSizeF box(200, 250);
  const QPainterPath hook = HangerPainter::hookPath(box);
  // The path starts at the bar end, at y = 58.75, and finishes at y = 28.75. As y grows downwards,
  // the tip is 30 pixels higher.
  EXPECT_EQ(hook.pointAtPercent(0), QPointF(100, 0.235 * 250));
  const QPointF tip = hook.currentPosition();
  EXPECT_NEAR(tip.x(), 100, 0.01);  // arcs are drawn as curves: within a hundredth of a pixel
  EXPECT_NEAR(tip.y(), 0.115 * 250, 0.01);
  // The curl passes through its turning point on the right.
  bool through = false;
  // The path is sampled at 201 points, which need not fall exactly on the turning point (109, 35);
  // hence the tolerance of 0.6 pixels.
  for (int i = 0; i <= 200; ++i) {
    const QPointF at = hook.pointAtPercent(i / 200.0);
    through = through || (std::abs(at.x() - 109) < 0.6 && std::abs(at.y() - 35) < 0.6);
  }
  EXPECT_TRUE(through);
  const QRectF bar = HangerPainter::barPath(box).boundingRect();
  // The bar covers the middle half of the box: 25 % and 75 % of 200 are 50 and 150.
  EXPECT_NEAR(bar.left(), 50, 1e-6);
  EXPECT_NEAR(bar.right(), 150, 1e-6);
  QImage none = blank(1, 1);
  QPainter p(&none);
  HangerPainter().paint(p, QSizeF(0.5, 0.5));
  // Painting has to be finished before the pixels of the image are read.
  p.end();
  EXPECT_EQ(paintedPixels(none), 0);
}

TEST(FlatJerseyArtTest, HangsTheLiveKitUnderItsHangerFrontOrBack) {
  const FlatJerseyArt art;
  EXPECT_EQ(art.hook(), QPointF(0.5, 0.135));
  const TeamIdentity team = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  for (const bool back : {false, true}) {
    // The widget has no parent to delete it, so the test owns it. The KitLive found below is its
    // child and goes with it.
    std::unique_ptr<QWidget> hanger(art.hanger(team, back, true, QStringLiteral("yellow")));
    hanger->resize(200, 250);
    // Qt holds back the resize event of a hidden widget until it is shown, so the child's position
    // and size are read only after this.
    hanger->show();
    auto* kit = hanger->findChild<KitLive*>();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->settings().side, back ? KitSide::back : KitSide::front) << "a leader look changes nothing flat";
    // 10 % in from each side, 21 % from the top, 4 % from the bottom.
    EXPECT_EQ(kit->mapTo(hanger.get(), QPoint(0, 0)), QPoint(20, 52));
    // The width is 200 less 20 on each side. The top is 0.21 × 250 = 52.5, cut to 52, and the
    // bottom margin is 10, which leaves 250 − 52 − 10 = 188.
    EXPECT_EQ(kit->size(), QSize(160, 188));
  }
}

TEST(FramedJerseyTest, HoldsTheLeaderJerseyOrTheTeamsOwnKit) {
  std::unique_ptr<QWidget> yellow(framedJersey(LeaderJerseyLook{LeaderKind::yellow, QStringLiteral("2025")}, std::nullopt));
  auto* jersey = qobject_cast<PhotorealJersey*>(yellow.get());
  ASSERT_NE(jersey, nullptr);
  // The property joins the kind and the caption with a line break; a look without a caption, like
  // the white one below, shows the kind alone.
  EXPECT_EQ(jersey->property("leaderLook").toString(), QStringLiteral("yellow\n2025"));
  EXPECT_EQ(jersey->settings().view, PhotorealJerseyView::flatFront);
  EXPECT_FALSE(jersey->settings().animate);
  std::unique_ptr<QWidget> nobody(framedJersey(std::nullopt, std::nullopt));
  EXPECT_EQ(nobody->property("leaderLook").toString(), QStringLiteral("white")) << "no team: a white leader jersey";
  const TeamIdentity designed = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  std::unique_ptr<QWidget> own(framedJersey(std::nullopt, designed));
  EXPECT_NE(qobject_cast<PhotorealJersey*>(own.get()), nullptr);
  // A property that was never set reads as an invalid QVariant, so this tells the team's own kit
  // from a leader jersey.
  EXPECT_FALSE(own->property("leaderLook").isValid());
}

}  // namespace
}  // namespace qor
