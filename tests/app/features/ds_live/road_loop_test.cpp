// The road film outside the team car: frames decoded on demand, three kept,
// whole films skipped when the road runs ahead, also on a decoder slower
// than the film, and nothing kept once the loop is disposed. On virtual
// time: the fake decoder's frames arrive after a virtual delay.
#include "app/features/ds_live/car/road_loop.h"

#include "app/features/ds_live/car/car_assets.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// A film of `count` frames whose frame i is a 1 x 1 image of red level i.
class FakeDecoder : public RoadFrameDecoder {
 public:
  FakeDecoder(int count, Micros perFrame) : count_(count), perFrame_(perFrame) {}
  int frameCount() const override { return count_; }
  QCoro::Task<QImage> nextFrame() override { return decode(this); }

  int decodedFrames = 0;
  int failAt = -1;  // the decode that throws

 private:
  static QCoro::Task<QImage> decode(FakeDecoder* self) {
    co_await delay(self->perFrame_);
    if (self->decodedFrames == self->failAt) throw Error(QStringLiteral("Exception"), QStringLiteral("broken frame"));
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(self->decodedFrames % self->count_, 0, 0));
    ++self->decodedFrames;
    co_return image;
  }

  int count_;
  Micros perFrame_;
};

int filmFrameOf(const QImage& image) {
  return qRed(image.pixel(0, 0));
}

class RoadLoopTest : public test::VirtualTimeTest {
 protected:
  // Opens after `openIn` of virtual time; the decoder stays reachable through `decoder`.
  RoadDecoderOpener opener(int count, Micros perFrame, Micros openIn = 10ms) {
    return [this, count, perFrame, openIn](QByteArray) { return open(this, count, perFrame, openIn); };
  }
  static QCoro::Task<std::shared_ptr<RoadFrameDecoder>> open(RoadLoopTest* self, int count, Micros perFrame,
                                                             Micros openIn) {
    co_await delay(openIn);
    auto made = std::make_shared<FakeDecoder>(count, perFrame);
    self->decoder = made;
    co_return made;
  }

  std::weak_ptr<FakeDecoder> decoder;
};

TEST_F(RoadLoopTest, AStillLoopDecodesOnlyItsFirstFrameAndShowsItAlways) {
  StreamingRoadLoop loop("film", true, 12, opener(36, 20ms));
  EXPECT_FALSE(loop.frameAt(0));
  clock.advance(1s);
  for (double t : {0.0, 2.5, 40.0}) {
    const std::optional<RoadFrame> frame = loop.frameAt(t);
    ASSERT_TRUE(frame) << t;
    EXPECT_EQ(filmFrameOf(frame->image), 0);
    EXPECT_FALSE(frame->next);
  }
  clock.advance(1s);
  EXPECT_EQ(decoder.lock()->decodedFrames, 1);
}

TEST_F(RoadLoopTest, AMovingLoopDecodesOneFrameAheadAndCrossFadesToIt) {
  StreamingRoadLoop loop("film", false, 12, opener(36, 20ms));
  int changes = 0;
  QObject::connect(&loop, &Notifier::changed, [&changes] { ++changes; });
  clock.advance(20ms);
  EXPECT_FALSE(loop.frameAt(0)) << "frame 0 is not there yet";
  clock.advance(1s);
  EXPECT_EQ(loop.decoded(), 1) << "frames 0 and 1 by itself, no further";
  EXPECT_EQ(changes, 2);

  // 1.5 frames in: frame 1 with frame 2 half laid over it, once frame 2 is decoded.
  const std::optional<RoadFrame> early = loop.frameAt(1.5 / 12);
  ASSERT_TRUE(early);
  EXPECT_EQ(filmFrameOf(early->image), 1);
  EXPECT_FALSE(early->next);
  clock.advance(100ms);
  const std::optional<RoadFrame> frame = loop.frameAt(1.5 / 12);
  ASSERT_TRUE(frame && frame->next);
  EXPECT_EQ(filmFrameOf(*frame->next), 2);
  EXPECT_DOUBLE_EQ(frame->blend, 0.5);
  EXPECT_LE(loop.keptFrames(), 3);
}

TEST_F(RoadLoopTest, ARoadTimeFarAheadSkipsWholeFilmsAndKeepsShowingTheRoad) {
  StreamingRoadLoop loop("film", false, 12, opener(10, 20ms));
  clock.advance(1s);
  ASSERT_EQ(loop.decoded(), 1);
  // 10 s later: frame 120, while frame 1 is the newest decoded.
  const std::optional<RoadFrame> frame = loop.frameAt(10.0);
  EXPECT_EQ(loop.decoded(), 111) << "the films in between are skipped, not decoded";
  ASSERT_TRUE(frame) << "the kept frames are renumbered, not dropped";
  EXPECT_EQ(filmFrameOf(frame->image), 1);
  clock.advance(1s);
  EXPECT_EQ(loop.decoded(), 121);
  EXPECT_EQ(decoder.lock()->decodedFrames, 12) << "at most a film and one frame to catch up";
  EXPECT_EQ(filmFrameOf(loop.frameAt(10.0)->image), 120 % 10);
  EXPECT_LE(loop.keptFrames(), 3);
}

// A machine that decodes a frame in 150 ms plays a 12 fps film (83 ms a
// frame) behind the road time: the loop skips films as it falls behind, and
// the road never blanks out while it does.
TEST_F(RoadLoopTest, ADecoderSlowerThanTheFilmSkipsFilmsWithoutBlankingTheRoad) {
  StreamingRoadLoop loop("film", false, 12, opener(8, 150ms));
  double t = 0;
  int blank = 0;
  int shown = 0;
  qint64 lastDecoded = -1;
  for (int tick = 0; tick < 1200; ++tick) {  // 19.2 s of 16 ms frames
    clock.advance(16ms);
    t += 0.016;
    const std::optional<RoadFrame> frame = loop.frameAt(t);
    if (loop.decoded() < 0) continue;
    ++shown;
    if (!frame) {
      ++blank;
      continue;
    }
    const qint64 n = qint64(std::floor(t * 12));
    EXPECT_LE(n - loop.decoded(), 8 + 1) << "tick " << tick;
    EXPECT_EQ(filmFrameOf(frame->image), int(std::min(n, loop.decoded()) % 8)) << "the picture matches its number";
    EXPECT_LE(loop.keptFrames(), 3);
    EXPECT_GE(loop.decoded(), lastDecoded);
    lastDecoded = loop.decoded();
  }
  EXPECT_GT(shown, 1000);
  EXPECT_EQ(blank, 0);
  loop.dispose();  // the decode still running finishes on the test's clock, not after it
  clock.advance(1s);
  EXPECT_TRUE(decoder.expired());
}

TEST_F(RoadLoopTest, DisposingWhileOpeningOrDecodingKeepsNothing) {
  {
    StreamingRoadLoop loop("film", false, 12, opener(8, 20ms, 50ms));
    clock.advance(10ms);
    loop.dispose();
    clock.advance(1s);
    EXPECT_TRUE(decoder.expired()) << "the decoder opened after disposal is released";
    EXPECT_FALSE(loop.frameAt(1));
  }
  {
    StreamingRoadLoop loop("film", false, 12, opener(8, 100ms, 10ms));
    clock.advance(50ms);  // the first frame is being decoded
    loop.dispose();
    clock.advance(1s);
    EXPECT_EQ(loop.keptFrames(), 0);
    EXPECT_EQ(loop.decoded(), -1);
    EXPECT_TRUE(decoder.expired());
  }
  {
    auto loop = std::make_unique<StreamingRoadLoop>("film", false, 12, opener(8, 100ms, 10ms));
    clock.advance(50ms);
    loop.reset();  // going away mid-decode stores nothing after it
    clock.advance(1s);
    EXPECT_TRUE(decoder.expired());
  }
}

TEST_F(RoadLoopTest, AFilmThatDoesNotOpenOrDecodeIsLoggedAndShowsNoRoad) {
  LogCapture logs;
  {
    StreamingRoadLoop loop("film", false, 12, [](QByteArray) { return openAnimatedImage("not a film"); });
    ASSERT_TRUE(test::waitUntil([&] { return logs.contains(u"[DsLive] road loop: Exception: Invalid image data"); }))
        << logs.lines().join('\n').toStdString();
    EXPECT_FALSE(loop.frameAt(1));
  }
  StreamingRoadLoop loop("film", false, 12, opener(8, 20ms));
  clock.advance(15ms);
  decoder.lock()->failAt = 1;
  clock.advance(1s);
  EXPECT_TRUE(logs.contains(u"[DsLive] road loop frame: Exception: broken frame"))
      << logs.lines().join('\n').toStdString();
  EXPECT_EQ(loop.decoded(), 0);
  EXPECT_TRUE(loop.frameAt(0));
}

// The shipped film through the platform's reader: its frames, then the first again.
TEST(AnimatedRoadFilmTest, DecodesFrameByFrameAndStartsAgainAfterTheLast) {
  ResourceCarAssetBundle assets;
  const QByteArray bytes = test::run(assets.read(QStringLiteral("assets/team_car/road/loop_day.webp")));
  const std::shared_ptr<RoadFrameDecoder> film = test::run(openAnimatedImage(bytes));
  ASSERT_EQ(film->frameCount(), 36);
  QImage first;
  for (int i = 0; i <= 36; ++i) {
    const QImage frame = test::run(film->nextFrame());
    ASSERT_EQ(frame.size(), QSize(384, 160)) << i;
    if (i == 0) first = frame;
    if (i == 36) {
      EXPECT_EQ(frame.convertToFormat(QImage::Format_ARGB32), first.convertToFormat(QImage::Format_ARGB32));
    }
  }
}

}  // namespace
}  // namespace qor
