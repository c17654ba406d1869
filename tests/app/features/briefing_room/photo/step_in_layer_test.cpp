// The step into the bus: which clip frame the step shows, what the step-in
// shader is handed, the decoding run over the generated clip, and letting go
// of the decoders while a frame is still being decoded.
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/scene/bus_immersion.h"

#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/briefing_room/photo/photo_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <deque>

namespace qor::test {
namespace {

void enter(BusMotion& motion, double value) {
  motion.set({.enter = value});
}

// Decoders whose frames arrive only when the test says so.
struct Gate {
  std::deque<Completer<QImage>> pending;
  int started = 0;
  std::vector<std::weak_ptr<ClipFrameDecoder>> decoders;

  // Delivers the oldest frame asked for (or fails it).
  void deliver(bool ok = true) {
    ASSERT_FALSE(pending.empty());
    Completer<QImage> next = pending.front();
    pending.pop_front();
    if (ok) {
      QImage frame(8, 8, QImage::Format_RGBA8888);
      frame.fill(QColor(10 * int(pending.size()), 20, 30));
      next.complete(frame);
    } else {
      next.fail(std::make_exception_ptr(Error(QStringLiteral("DecodeError"), QStringLiteral("broken frame"))));
    }
  }
  bool decodersAlive() const {
    for (const auto& d : decoders)
      if (!d.expired()) return true;
    return false;
  }
};

class GatedDecoder : public ClipFrameDecoder {
 public:
  explicit GatedDecoder(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  QCoro::Task<QImage> next() override {
    Completer<QImage> frame;
    gate_->pending.push_back(frame);
    QImage image = co_await frame;
    // Reads the decoder after the wait, as a real one does: freed
    // meanwhile, this is a use after free.
    ++decoded_;
    co_return image;
  }

 private:
  std::shared_ptr<Gate> gate_;
  int decoded_ = 0;
};

ClipDecoderFactory gatedDecoders(std::shared_ptr<Gate> gate) {
  return [gate](QByteArray) {
    ++gate->started;
    auto decoder = std::make_shared<GatedDecoder>(gate);
    gate->decoders.push_back(decoder);
    return std::shared_ptr<ClipFrameDecoder>(decoder);
  };
}

class StepInLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plates = generatedPlates(QStringLiteral("desktop"));
    ASSERT_TRUE(plates && plates->stepIn());
    registerBusStepInProgram();
  }
  void TearDown() override { registerBusPlatePrograms(); }

  BusStepInLayer::Config config(BusMotion* motion) {
    return {plates->stepIn(), motion, photoTeam(), PlateFrame{}, nullptr};
  }

  std::shared_ptr<PhotoPlates> plates;
};

TEST(StepInTargetTest, ClipPositionToFrame) {
  struct Case {
    double stepVideo;
    int frames;
    int target;
  };
  for (const Case& c : {Case{0, 2, 0}, Case{0.49, 2, 0}, Case{0.5, 2, 1}, Case{1, 2, 1}, Case{0.5, 10, 5},
                        Case{0.05, 10, 0}, Case{0.06, 10, 1}, Case{1, 10, 9}, Case{1.5, 10, 9}, Case{-1, 10, 0}}) {
    EXPECT_EQ(BusStepInLayer::targetFor(c.stepVideo, c.frames), c.target) << c.stepVideo << " of " << c.frames;
  }
}

// The shader's inputs for the time of day, the lights and the outside view.
TEST_F(StepInLayerTest, PainterHandsTheShaderItsInputs) {
  const std::shared_ptr<StepInClip> clip = plates->stepIn();
  const StepInRef& ref = clip->ref();
  QImage sky(4, 4, QImage::Format_RGBA8888);
  sky.fill(Qt::blue);
  QImage out(4, 4, QImage::Format_RGBA8888);
  out.fill(Qt::green);
  const auto outside = std::make_shared<const StepInOutside>(StepInOutside{out, 0.8, sky, 0.6});
  QImage kit(4, 4, QImage::Format_RGBA8888);
  kit.fill(Qt::red);

  struct Case {
    QString time;
    bool withOutside;
    bool withKit;
  };
  for (const Case& c : {Case{"day", true, true}, Case{"dusk", false, false}, Case{"night", true, false}}) {
    PlateFrame frame;
    frame.timeOfDay = c.time;
    frame.weather = QStringLiteral("rain");
    frame.lights.window = 0.7;
    frame.lights.led = 0.5;
    frame.lights.exposure = 1.2;
    frame.ledTint = {1, 0.5, 0.25};
    frame.paletteTint = {0.3, 0.4, 0.5};
    const StepInPainter painter{clip,
                                clip->firstVideoFrame(),
                                clip->firstDataFrame(),
                                c.withKit ? kit : QImage(),
                                frame,
                                c.withOutside ? outside : nullptr,
                                3.5};
    FragmentShader shader(clip->program());
    painter.configure(shader, QSizeF(640, 400));
    const auto f = [&](int i) { return double(shader.floatUniform(i)); };
    const std::string at = c.time.toStdString();
    EXPECT_EQ(f(0), 640) << at;
    EXPECT_EQ(f(1), 400);
    EXPECT_FLOAT_EQ(f(2), ref.scales.value("house", 1));
    EXPECT_FLOAT_EQ(f(4), ref.scales.value(c.time == u"day" ? "win_day" : "win_dusk", 1)) << at;
    EXPECT_FLOAT_EQ(f(5), c.time == u"night" ? ref.nightFromDusk : 1) << at;
    EXPECT_EQ(f(6) + 2 * f(7) + 3 * f(8), c.time == u"day" ? 1 : c.time == u"dusk" ? 2 : 3) << at;
    EXPECT_FLOAT_EQ(f(9), 0.7);
    const std::array<double, 3> tint = ref.windowTint.value(c.time, {1, 1, 1});
    EXPECT_FLOAT_EQ(f(10), tint[0]) << at;
    EXPECT_FLOAT_EQ(f(12), tint[2]) << at;
    EXPECT_FLOAT_EQ(f(13), 0.5);
    EXPECT_FLOAT_EQ(f(14), 0.25);
    EXPECT_FLOAT_EQ(f(18), 0.5);
    EXPECT_FLOAT_EQ(f(19), c.withOutside ? 0.8 : 1) << at;
    EXPECT_FLOAT_EQ(f(20), c.withOutside ? 0.6 : 1) << at;
    EXPECT_FLOAT_EQ(f(21), c.withOutside ? ref.glassTint : 0) << at;
    EXPECT_FLOAT_EQ(f(22), 1.2);
    EXPECT_EQ(f(23), 1);
    EXPECT_EQ(f(24), 1);
    EXPECT_FLOAT_EQ(f(25), 3.5);
    EXPECT_EQ(f(26), 1);
    EXPECT_EQ(f(27), c.withKit ? 1 : 0) << at;
    EXPECT_FLOAT_EQ(f(28), 0.62);
    // Missing images take the video frame's place.
    const QImage video = clip->firstVideoFrame().convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(*shader.imageSampler(2) == video, !c.withKit) << at;
    EXPECT_EQ(*shader.imageSampler(3) == video, !c.withOutside) << at;
    EXPECT_EQ(*shader.imageSampler(4) == video, !c.withOutside) << at;
  }
  // A step-in without a night window tint gives white.
  StepInRef bare = ref;
  bare.windowTint.clear();
  EXPECT_EQ(bare.windowTint.value(QStringLiteral("night"), {1, 1, 1}), (std::array<double, 3>{1, 1, 1}));

  // A new clock or a new frame repaints; the same inputs do not.
  const StepInPainter a{clip, clip->firstVideoFrame(), clip->firstDataFrame(), QImage(), PlateFrame{}, nullptr, 1};
  StepInPainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.clock = 1.1;
  EXPECT_TRUE(b.shouldRepaint(a));
  b = a;
  b.videoFrame = clip->firstVideoFrame().copy();
  EXPECT_TRUE(b.shouldRepaint(a));
}

// The generated clip played through the image reader's decoders: frames are
// decoded up to the step's frame, shown, faded and then let go of.
TEST_F(StepInLayerTest, PlaysTheClipFadesAndLetsGo) {
  BusMotion motion;
  enter(motion, 0);
  BusStepInLayer layer(config(&motion));
  layer.resize(480, 300);
  const int frames = plates->stepIn()->ref().frames;
  EXPECT_EQ(layer.shownIndex(), 0);
  EXPECT_FALSE(layer.hasDecoders()) << "frame 0 comes with the clip";
  ASSERT_TRUE(layer.painter());
  EXPECT_EQ(layer.shownVideoFrame().cacheKey(), plates->stepIn()->firstVideoFrame().cacheKey());

  QImage before = layer.shownVideoFrame();
  for (double e : {0.3, 0.6, 0.82}) {
    enter(motion, e);
    ASSERT_TRUE(waitUntil([&] { return !layer.advancing() && layer.shownIndex() == layer.target(); }));
    EXPECT_EQ(layer.shownIndex(), BusStepInLayer::targetFor(e / 0.82, frames)) << e;
    EXPECT_FALSE(layer.failed());
    EXPECT_NE(layer.shownVideoFrame().cacheKey(), before.cacheKey()) << "a newer pair shows at " << e;
    before = layer.shownVideoFrame();
  }
  EXPECT_EQ(layer.shownIndex(), frames - 1);

  // Fading: the last frame at the cover's opacity.
  enter(motion, 0.88);
  EXPECT_NEAR(layer.opacity(), 1 - Curve01::standard(0.5), 1e-9);
  EXPECT_NEAR(layer.opacity(), 0.122, 0.01);
  ASSERT_TRUE(layer.painter());
  QImage picture(480, 300, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::black);
  layer.render(&picture);
  EXPECT_GT(qGray(picture.pixel(240, 150)), 0) << "the faded frame is drawn";
  EXPECT_EQ(layer.texturesPainted(), 1);

  // The cover is gone: decoders, frames and texture go; nothing more shows.
  enter(motion, 1);
  EXPECT_TRUE(layer.released());
  EXPECT_FALSE(layer.hasDecoders());
  EXPECT_TRUE(layer.shownVideoFrame().isNull());
  EXPECT_FALSE(layer.painter());
  enter(motion, 0.5);
  EXPECT_FALSE(layer.advancing()) << "a layer plays its clip once";
  EXPECT_FALSE(layer.hasDecoders());
}

TEST_F(StepInLayerTest, ALayerMadeAfterTheStepWaitsForOne) {
  auto gate = std::make_shared<Gate>();
  BusMotion motion;
  enter(motion, 1);
  BusStepInLayer layer(config(&motion), nullptr, gatedDecoders(gate));
  EXPECT_FALSE(layer.painter());
  enter(motion, 1);
  motion.set({.clock = 2});
  EXPECT_EQ(gate->started, 0);
  EXPECT_FALSE(layer.hasDecoders());
  // The host builds its scene before it starts the step: the step then plays.
  enter(motion, 0);
  EXPECT_TRUE(layer.painter());
  EXPECT_EQ(gate->started, 0) << "frame 0 comes with the clip";
  enter(motion, 0.5);
  EXPECT_EQ(gate->started, 2);
  enter(motion, 1);
  EXPECT_TRUE(layer.released());
  gate->deliver();
  pumpEvents();
  EXPECT_FALSE(gate->decodersAlive());
}

// Skip or close while a frame is being decoded: the decoders stay with the
// run until the frame arrives, then go; nothing of the layer is touched.
TEST_F(StepInLayerTest, LettingGoWhileAFrameIsDecoded) {
  enum class Step { skip, close, skipThenClose, fail };
  for (Step step : {Step::skip, Step::close, Step::skipThenClose, Step::fail}) {
    SCOPED_TRACE(int(step));
    auto gate = std::make_shared<Gate>();
    BusMotion motion;
    enter(motion, 0);
    auto* layer = new BusStepInLayer(config(&motion), nullptr, gatedDecoders(gate));
    enter(motion, 0.5);
    ASSERT_TRUE(layer->advancing());
    EXPECT_EQ(gate->started, 2);
    // Frame 0 of both clips is passed over, then frame 1 is under way.
    gate->deliver();
    gate->deliver();
    ASSERT_EQ(gate->pending.size(), 1u);

    if (step == Step::fail) {
      gate->deliver(false);
      EXPECT_TRUE(layer->failed());
      EXPECT_FALSE(layer->advancing());
      EXPECT_EQ(layer->shownIndex(), 0);
      EXPECT_TRUE(layer->painter()) << "the last shown pair stays";
      enter(motion, 0.7);
      EXPECT_FALSE(layer->advancing()) << "no decoding after a failure";
      delete layer;
      EXPECT_FALSE(gate->decodersAlive());
      continue;
    }
    if (step == Step::skip || step == Step::skipThenClose) {
      motion.skip();
      enter(motion, 1);
      EXPECT_TRUE(layer->released());
      EXPECT_FALSE(layer->painter());
      EXPECT_TRUE(gate->decodersAlive()) << "the run still reads them";
    }
    if (step == Step::close || step == Step::skipThenClose) {
      delete layer;
      layer = nullptr;
      EXPECT_TRUE(gate->decodersAlive());
    }
    // The frame arrives after all: the run ends and lets go.
    gate->deliver();
    pumpEvents();
    EXPECT_TRUE(gate->pending.empty()) << "no further frame is asked for";
    EXPECT_FALSE(gate->decodersAlive());
    if (layer) {
      EXPECT_FALSE(layer->advancing());
      EXPECT_FALSE(layer->painter());
      delete layer;
    }
  }
}

}  // namespace
}  // namespace qor::test
