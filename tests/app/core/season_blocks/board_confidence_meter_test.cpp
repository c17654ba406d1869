/*
 * Checks the board confidence meter: the value it works out from the season objectives, the mood
 * and colour for that value, and the change since the last view. Each view stores its value for
 * the team on the device, and the next one compares against it, showing a badge and sweeping the
 * gauge from the old value to the new. Resetting DeviceMemory plays an app restart, since the
 * stored preferences stay. Time moves only when a test advances the clock.
 */
#include "app/core/moments/device_memory.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "app/core/season_blocks/views/season_block_colors.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QImage>
#include <QPainter>

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

// A settled slate of one objective: its confidence is its final progress.
QList<SeasonObjective> slateAt(int confidence) {
  SeasonObjective o;
  o.id = QStringLiteral("o");
  // Turns the percentage into a share, so 62 becomes 0.62.
  o.finalProgress = confidence / 100.0;
  o.settledAt = QDateTime::fromString(QStringLiteral("2026-06-01T10:00:00Z"), Qt::ISODate);
  return {o};
}

// An open slate: one on-track objective at a progress p gives 60 + 40 p.
QList<SeasonObjective> openAt(double progress) {
  SeasonObjective o;
  o.id = QStringLiteral("o");
  o.progress = progress;
  o.onTrack = true;
  o.hasData = true;
  return {o};
}

class BoardConfidenceMeterTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    DeviceMemory::instance().resetForTesting();
    openWindow({600, 400});
  }
  void TearDown() override {
    closeWindow();
    // Clears the override, so that a test with reduced motion does not affect the ones after it.
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // A new meter, as a new view of the block places it.
  BoardConfidenceMeter* view(QList<SeasonObjective> objectives, bool reason = true) {
    // The old meter goes before the new one is built, so only one is ever in the window. On the
    // first call the pointer is null and the delete does nothing.
    delete meter;
    meter = place(new BoardConfidenceMeter(std::move(objectives), kTeam, reason));
    settle();
    return meter;
  }
  // A QPointer turns null when its widget is destroyed, so a meter that went down with its window
  // is not deleted twice.
  QPointer<BoardConfidenceMeter> meter;
};

TEST_F(BoardConfidenceMeterTest, MoodsAndColoursByBand) {
  struct Band {
    int c;
    const char* mood;
    // A function rather than a colour, so the value is fetched at the moment of the check.
    QColor (*colour)();
  };
  // Tests both edges of each band, such as 80 and 79. Pleased and Watching share the accent
  // colour, so only the mood text tells them apart.
  for (const Band b : {Band{100, "Delighted", &QorColors::success}, Band{80, "Delighted", &QorColors::success},
                       Band{79, "Pleased", &QorColors::accent}, Band{60, "Pleased", &QorColors::accent},
                       Band{59, "Watching", &QorColors::accent}, Band{40, "Watching", &QorColors::accent},
                       Band{39, "Worried", &QorColors::warning}, Band{20, "Worried", &QorColors::warning},
                       Band{19, "Unhappy", &QorColors::error}, Band{0, "Unhappy", &QorColors::error}}) {
    SCOPED_TRACE(b.c);
    DeviceMemory::instance().resetForTesting();
    // Both the memory and its stored copy must go, or the 100 of the first round would count as
    // the previous value for the 80 of the next and start a change.
    prefs.remove(QStringLiteral("qor_moments_mem:board:") + kTeam);
    view(slateAt(b.c));
    EXPECT_EQ(meter->confidence(), b.c);
    auto* mood = shown<QorTextLine>("board-confidence-mood");
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->text(), b.mood);
    EXPECT_EQ(mood->color(), b.colour());
    EXPECT_EQ(meter->gauge()->painter().fill, b.colour());
    EXPECT_EQ(meter->gauge()->painter().track, QorColors::borderSubtle());
    // For 79 this reads "Board confidence 79 of 100, pleased".
    EXPECT_EQ(meter->accessibleName(),
              QStringLiteral("Board confidence %1 of 100, %2").arg(b.c).arg(QString::fromLatin1(b.mood).toLower()));
  }
}

TEST_F(BoardConfidenceMeterTest, NothingStartedReadsWatchingWithTheNoResultReason) {
  SeasonObjective a;
  a.id = QStringLiteral("a");
  SeasonObjective b = a;
  b.id = QStringLiteral("b");
  view({a, b});
  // With no data and nothing settled the meter takes the middle, 50, which falls in the Watching
  // band of 40 to 59.
  EXPECT_EQ(meter->confidence(), 50);
  EXPECT_EQ(textOf("board-confidence-mood"), "Watching");
  EXPECT_EQ(textOf("board-confidence-reason"),
            "No stage scored yet \u2014 the season objectives start with the first result.");
  // Without the reason (the home's desk), and with no objectives nothing at all.
  view({a}, false);
  EXPECT_FALSE(shown("board-confidence-reason"));
  view({});
  EXPECT_EQ(meter->sizeHint(), QSize(0, 0));
  // Without objectives there is no gauge at all, so callers have to check the pointer.
  EXPECT_EQ(meter->gauge(), nullptr);
}

TEST_F(BoardConfidenceMeterTest, ARiseSinceTheLastViewShowsTheBadgeAndSweepsOnce) {
  view(slateAt(55));
  EXPECT_FALSE(shown("board-confidence-delta")) << "the first view on a device";
  EXPECT_FALSE(meter->previous());
  // The next open of the app: the device remembers 55.
  DeviceMemory::instance().resetForTesting();
  view(slateAt(62));
  // The previous value may arrive after the meter is placed, so the test waits for it. An empty
  // optional never equals 55.
  ASSERT_TRUE(waitFor([this] { return meter->previous() == 55; }));
  auto* delta = shown<QorDelta>("board-confidence-delta");
  ASSERT_NE(delta, nullptr);
  // 62 less 55.
  EXPECT_EQ(delta->value(), 7);
  EXPECT_EQ(textOf("board-confidence-mood"), "Pleased");
  BoardConfidenceGauge* gauge = meter->gauge();
  EXPECT_TRUE(gauge->isSweeping());
  // The clock has not moved yet, so the sweep still stands at its start, the old value.
  EXPECT_NEAR(gauge->shownConfidence(), 55, 0.5);
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_GT(gauge->shownConfidence(), 55);
  EXPECT_LT(gauge->shownConfidence(), 62);
  // 620 ms in all, which is past the end of the sweep, while the 300 ms above were still inside
  // it.
  clock.advance(std::chrono::milliseconds(320));
  EXPECT_FALSE(gauge->isSweeping());
  EXPECT_DOUBLE_EQ(gauge->shownConfidence(), 62);
  // The badge collapses to its arrow after 2 s.
  clock.advance(std::chrono::milliseconds(2100));
  EXPECT_TRUE(delta->isSettled());
  // Once the sweep ended, the gauge does not repaint by itself.
  settle();
  // Counted after settling, so that paints still pending from the sweep don't show up as new ones.
  const int paints = gauge->paintCount();
  clock.advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_EQ(gauge->paintCount(), paints);

  DeviceMemory::instance().resetForTesting();
  // The second view stored 62, so this one finds an equal value and reports no change.
  view(slateAt(62));
  settle();
  EXPECT_FALSE(shown("board-confidence-delta")) << "the view after that sees no change";
  EXPECT_FALSE(meter->previous());
}

TEST_F(BoardConfidenceMeterTest, WithMotionReducedTheBadgeShowsAndTheGaugeJumps) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  view(slateAt(40));
  DeviceMemory::instance().resetForTesting();
  view(slateAt(30));
  ASSERT_TRUE(waitFor([this] { return meter->previous() == 40; }));
  ASSERT_TRUE(shown<QorDelta>("board-confidence-delta"));
  // A fall is shown as a negative value, 30 less 40. Only the movement is dropped, not the badge.
  EXPECT_EQ(shown<QorDelta>("board-confidence-delta")->value(), -10);
  EXPECT_FALSE(meter->gauge()->isSweeping());
  EXPECT_DOUBLE_EQ(meter->gauge()->shownConfidence(), 30);
}

TEST_F(BoardConfidenceMeterTest, AStoredValueThatIsNoNumberLeavesNoPreviousValue) {
  // The inner quotes make this a stored string and not a number. It is written before the first
  // view, so the meter meets it when it looks up the last value.
  prefs.setString(QStringLiteral("qor_moments_mem:board:") + kTeam, QStringLiteral("\"high\""));
  view(slateAt(70));
  settle();
  EXPECT_FALSE(meter->previous());
  EXPECT_FALSE(shown("board-confidence-delta"));
}

TEST(MeterPainter, TheMarkerStaysInsideAndTheFillInsideTheTrack) {
  // On a width of 200 the marker keeps 4 pixels from either end, and a share above 1, such as 1.7,
  // is held at the right limit of 196.
  EXPECT_DOUBLE_EQ(MeterPainter::markerX(0, 200), 4);
  EXPECT_DOUBLE_EQ(MeterPainter::markerX(1, 200), 196);
  EXPECT_DOUBLE_EQ(MeterPainter::markerX(1.7, 200), 196);
  EXPECT_DOUBLE_EQ(MeterPainter::markerX(0.5, 200), 100);
  // A full gauge: the corner pixels of the track's rounded ends stay clear.
  QImage image(200, 14, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared first; whatever alpha is found later
  // comes from the painter.
  image.fill(Qt::transparent);
  QPainter p(&image);
  MeterPainter{1.0, Qt::red, Qt::transparent}.paint(p, 200, 14);
  p.end();
  // The limit of 40 leaves room for the faint edge of smoothed curves. The last check, in the
  // middle of the bar, proves that something was painted at all.
  EXPECT_LT(qAlpha(image.pixel(0, 13)), 40);
  EXPECT_LT(qAlpha(image.pixel(199, 8)), 40);
  EXPECT_LT(qAlpha(image.pixel(199, 13)), 40);
  EXPECT_GT(qAlpha(image.pixel(100, 11)), 0);
}

TEST_F(BoardConfidenceMeterTest, TheMeterFitsBothWidthsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    const bool dark = palette == &QorPalette::dark();
    for (const int width : {600, 1280}) {
      window->resize(width, 200);
      // A progress of 0.3 gives 60 + 12 = 72, so the meter is drawn in the Pleased band.
      view(openAt(0.3));
      QWidget* gauge = meter->gauge();
      EXPECT_EQ(gauge->height(), 14);
      // Maps the gauge's right edge into the window's coordinates, so margins around it count too.
      EXPECT_LE(gauge->mapTo(window.get(), QPoint(gauge->width(), 0)).x(), width);
      grabAsShown(QStringLiteral("board_confidence_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The palette is shared by the whole program, so dark is put back for the tests that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
