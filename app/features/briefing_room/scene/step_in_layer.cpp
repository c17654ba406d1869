/*
 * Plays a short clip as a cover over the bus scene and relights it pixel by pixel. A change of the
 * motion reaches onMotion, which repaints and, if the clip is behind, starts advance; that
 * coroutine decodes video and data frames in pairs and puts the newest pair on screen. paintEvent
 * hands the pair, the lights and the kit texture to StepInPainter, whose configure fills the
 * inputs stepInPixel reads by number. The layer and its coroutine share one Run, whose flags
 * settle which of the two drops the decoders when the step ends or the layer is deleted.
 */
#include "app/features/briefing_room/scene/step_in_layer.h"

#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_kit_layer.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QApplication>
#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace qor {

ClipFrameDecoder::~ClipFrameDecoder() = default;

namespace {

// ---------------------------------------------------------------- the image reader's decoder

class ImageClipDecoder : public ClipFrameDecoder, public std::enable_shared_from_this<ImageClipDecoder> {
 public:
  explicit ImageClipDecoder(QByteArray bytes) : bytes_(std::move(bytes)) {
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
  }

  // One call at a time: reader_ has a single position, so the caller awaits a frame before asking
  // for the next. shared_from_this needs the object to be owned by a shared_ptr, as
  // startImageClipDecoder makes it.
  QCoro::Task<QImage> next() override {
    // Held until the frame is back: the pool thread reads through this object.
    const std::shared_ptr<ImageClipDecoder> self = shared_from_this();
    QFuture<QImage> work = QtConcurrent::run(&ImageClipDecoder::readOne, self.get());
    QImage frame = co_await work;
    if (frame.isNull()) throw Error(QStringLiteral("DecodeError"), QStringLiteral("The clip has no further frame"));
    co_return frame;
  }

 private:
  // Runs on the pool thread. A failed read comes back as a null image, and next() turns it into
  // the error. RGBA8888 fixes the byte order that bilinear reads.
  static QImage readOne(ImageClipDecoder* self) {
    const QImage image = self->reader_.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
  }

  // The order matters: members are destroyed in reverse, so the reader goes before its buffer and
  // the buffer before the bytes.
  QByteArray bytes_;
  QBuffer buffer_;
  QImageReader reader_;
};

// ---------------------------------------------------------------- the program's sampling

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator*(Rgb a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
Rgb operator*(Rgb a, Rgb b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Rgb mix(Rgb a, Rgb b, float t) {
  return a * (1 - t) + b * t;
}

// Bilinear at uv (0..1, clamped), straight colour; black for no image.
Rgb bilinear(const QImage* image, double u, double v, float* alpha = nullptr) {
  if (!image || image->isNull()) return {};
  const int w = image->width(), h = image->height();
  // Pixel centres lie at half steps. With w = 4, u = 0.5 gives x = 1.5, an even blend of columns 1
  // and 2; u = 0 gives x = -0.5, which the clamps below turn into column 0 alone.
  const double x = std::clamp(u, 0.0, 1.0) * w - 0.5, y = std::clamp(v, 0.0, 1.0) * h - 0.5;
  const int x0 = std::clamp(int(std::floor(x)), 0, w - 1), y0 = std::clamp(int(std::floor(y)), 0, h - 1);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float fx = float(std::clamp(x - x0, 0.0, 1.0)), fy = float(std::clamp(y - y0, 0.0, 1.0));
  const uchar* r0 = image->constScanLine(y0);
  const uchar* r1 = image->constScanLine(y1);
  float out[4];
  for (int c = 0; c < 4; ++c) {
    const float top = r0[4 * x0 + c] * (1 - fx) + r0[4 * x1 + c] * fx;
    const float bottom = r1[4 * x0 + c] * (1 - fx) + r1[4 * x1 + c] * fx;
    out[c] = (top * (1 - fy) + bottom * fy) / 255.0f;
  }
  if (alpha) *alpha = out[3];
  return {out[0], out[1], out[2]};
}

// Squaring stands in for the display curve and toDisplay's root undoes it: 0.5 becomes 0.25 and
// comes back as 0.5. The lighting sums are done on the squared values.
Rgb toLinear(Rgb c) {
  return {c.r * c.r, c.g * c.g, c.b * c.b};
}
float toDisplay(float x) {
  return std::sqrt(std::clamp(x, 0.0f, 1.0f));
}

// The numbers given to f() are positions in the array that StepInPainter::configure fills, and the
// sampler numbers follow its setImageSampler calls, so both functions must change together.
FragmentColor stepInPixel(const FragmentInput& in) {
  const FragmentShader& s = in.shader;
  auto f = [&s](int i) { return s.floatUniform(i); };
  const double u = in.fragCoord.x() / in.size.width(), v = in.fragCoord.y() / in.size.height();
  const QImage* videoImage = s.imageSampler(0);
  const Rgb video = toLinear(bilinear(videoImage, u, v));
  const Rgb data = bilinear(s.imageSampler(1), u, v);
  const float glass = data.r, strip = data.g, trim = data.b;

  // The cabin's own light scaled like the house lights, the strips in the
  // LED tint, the trim in the team's colour.
  Rgb c = video * f(2);
  c = mix(c, video * Rgb{f(13), f(14), f(15)} * (f(3) * 1.4f), strip);
  // The weights add up to 1, so a grey pixel keeps its value: 0.5 grey gives 0.5, and the trim
  // tint is then scaled by 0.8.
  const float lum = 0.3f * video.r + 0.59f * video.g + 0.11f * video.b;
  Rgb trimColour = Rgb{f(16), f(17), f(18)} * (lum * 1.6f);
  // Without a kit, sampler 2 holds the video frame, and this flag keeps it out. The kit is read at
  // one fixed point, so it adds one colour to the whole trim.
  if (f(27) > 0.5f)
    trimColour = mix(trimColour, toLinear(bilinear(s.imageSampler(2), 0.25, 0.45)) * (lum * 1.6f), 0.3f);
  // With configure's 0.62 in slot 28, a full trim mark still leaves 38 % of the colour below.
  c = mix(c, trimColour, trim * f(28));

  // The glass: the view outside and the sky, tinted for the time of day.
  const float night = f(8);
  const float window = f(4) * f(9) * (night > 0.5f ? f(5) * 4 : 1.0f);
  const Rgb tint{f(10), f(11), f(12)};
  Rgb through = video;
  if (f(21) > 0) {
    const Rgb outside = toLinear(bilinear(s.imageSampler(3), u, v)) * f(19);
    // The sky's upper 60 % is stretched over the full height. Its weight falls from 1 at the top
    // to 0.5 at v = 0.25, and from the middle down only the outside view is left.
    const Rgb sky = toLinear(bilinear(s.imageSampler(4), u, v * 0.6)) * f(20);
    through = mix(video, mix(outside, sky, float(std::clamp(1 - v * 2, 0.0, 1.0))), f(21));
  }
  // Overcast greys the view, rain darkens it.
  const float grey = 0.3f * f(23);
  const float throughLum = 0.3f * through.r + 0.59f * through.g + 0.11f * through.b;
  through = mix(through, Rgb{throughLum, throughLum, throughLum}, grey) * (1 - 0.15f * f(24));
  // Mixed in last, so the glass wins where its mark overlaps a strip or the trim.
  c = mix(c, through * tint * window, glass);

  c = c * (f(22) * f(26));
  return {toDisplay(c.r), toDisplay(c.g), toDisplay(c.b), 1};
}

}  // namespace

std::shared_ptr<ClipFrameDecoder> startImageClipDecoder(QByteArray bytes) {
  return std::make_shared<ImageClipDecoder>(std::move(bytes));
}

void registerBusStepInProgram() {
  FragmentProgram::registerAsset(StepInClip::shaderAsset(), &stepInPixel);
}

// ---------------------------------------------------------------- painter

namespace {

double scaleOf(const StepInRef& ref, const QString& name) {
  return ref.scales.value(name, 1.0);
}

}  // namespace

void StepInPainter::configure(FragmentShader& shader, QSizeF canvas) const {
  const StepInRef& ref = clip->ref();
  const QString& time = frame.timeOfDay;
  const PlateLights& l = frame.lights;
  const std::array<double, 3> windowTint = ref.windowTint.value(time, {1, 1, 1});
  const std::array<double, 4> weather = plateWeatherVector(frame.weather);
  const bool kit = !kitTexture.isNull();
  // Slot k is what stepInPixel reads as f(k): a new value in the middle shifts all that follow.
  // Night takes the dusk window scale and corrects it through slot 5.
  const double floats[29] = {
      canvas.width(),
      canvas.height(),
      scaleOf(ref, QStringLiteral("house")),
      scaleOf(ref, QStringLiteral("led")),
      time == u"day" ? scaleOf(ref, QStringLiteral("win_day")) : scaleOf(ref, QStringLiteral("win_dusk")),
      time == u"night" ? ref.nightFromDusk : 1.0,
      time == u"day" ? 1.0 : 0.0,
      time == u"dusk" ? 1.0 : 0.0,
      time == u"night" ? 1.0 : 0.0,
      l.window,
      windowTint[0],
      windowTint[1],
      windowTint[2],
      frame.ledTint[0] * l.led,
      frame.ledTint[1] * l.led,
      frame.ledTint[2] * l.led,
      frame.paletteTint[0],
      frame.paletteTint[1],
      frame.paletteTint[2],
      outside ? outside->scale : 1.0,
      outside ? outside->skyScale : 1.0,
      outside ? ref.glassTint : 0.0,
      l.exposure,
      weather[0],
      weather[1],
      clock,
      1,
      kit ? 1.0 : 0.0,
      0.62,
  };
  for (int i = 0; i < 29; ++i) shader.setFloat(i, float(floats[i]));
  shader.setImageSampler(0, videoFrame);
  shader.setImageSampler(1, dataFrame);
  shader.setImageSampler(2, kit ? kitTexture : videoFrame);
  shader.setImageSampler(3, outside ? outside->image : videoFrame);
  shader.setImageSampler(4, outside ? outside->skyImage : videoFrame);
}

void StepInPainter::paint(QPainter& p, QSizeF size) const {
  if (!clip || size.isEmpty()) return;
  FragmentShader shader(clip->program());
  configure(shader, size);
  // It repaints every frame of the step: shaded at half the device pixels
  // (the clip is smaller still) and drawn scaled up.
  const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // At a pixel ratio of 2, a size of 800 x 450 is shaded at 800 x 450 instead of 1600 x 900.
  // Rounding up and the floor of 1 keep a tiny layer from asking for an empty picture.
  const QSize pixels(std::max(1, int(std::ceil(size.width() * ratio / 2))),
                     std::max(1, int(std::ceil(size.height() * ratio / 2))));
  const QImage picture = shader.render(pixels);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(QPointF(0, 0), size), picture);
  p.restore();
}

bool StepInPainter::shouldRepaint(const StepInPainter& old) const {
  return videoFrame.cacheKey() != old.videoFrame.cacheKey() || dataFrame.cacheKey() != old.dataFrame.cacheKey() ||
         kitTexture.cacheKey() != old.kitTexture.cacheKey() || !(frame == old.frame) || outside != old.outside ||
         clock != old.clock;
}

// ---------------------------------------------------------------- layer

// What the layer and its decoding runs share. A run holds it (and through
// it the decoders and frames) until it ends, so the layer may release or go
// away while a frame is still being decoded.
struct BusStepInLayer::Run {
  std::shared_ptr<StepInClip> clip;
  ClipDecoderFactory decoders;
  QPointer<BusMotion> motion;
  BusStepInLayer* layer = nullptr;  // none once the layer is gone

  std::shared_ptr<ClipFrameDecoder> video;
  std::shared_ptr<ClipFrameDecoder> data;
  QImage videoFrame;
  QImage dataFrame;
  // The newest pair decoded, counted from 0. While a run catches up it is ahead of videoFrame and
  // dataFrame.
  int shownIndex = 0;
  // True until both decoders have passed frame 0; a new decoder starts there.
  bool skipFirst = true;
  bool advancing = false;
  bool failed = false;
  bool released = false;
  bool played = false;  // a cover has shown

  // Without a motion the target is the frame already reached, so nothing more is decoded.
  int target() const {
    return motion ? BusStepInLayer::targetFor(motion->stepVideo(), clip->ref().frames) : shownIndex;
  }
  // A run stops at once when the layer has gone or let everything go.
  bool stopped() const { return !layer || released; }
  void dropDecoders() {
    video.reset();
    data.reset();
  }
};

BusStepInLayer::BusStepInLayer(Config config, QWidget* parent, ClipDecoderFactory decoders)
    : QWidget(parent),
      run_(std::make_shared<Run>()),
      motion_(config.motion),
      identity_(std::move(config.identity)),
      frame_(std::move(config.frame)),
      outside_(std::move(config.outside)) {
  setObjectName(QStringLiteral("bus-stepin"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  run_->clip = std::move(config.clip);
  run_->decoders = decoders ? std::move(decoders) : ClipDecoderFactory(&startImageClipDecoder);
  run_->motion = config.motion;
  run_->layer = this;
  run_->videoFrame = run_->clip->firstVideoFrame();
  run_->dataFrame = run_->clip->firstDataFrame();
  if (motion_) connect(motion_, &Notifier::changed, this, &BusStepInLayer::onMotion);
  // Without a cover yet (the step is over, or the host has not started it:
  // the host starts it after building its scene) the layer shows nothing
  // and decodes nothing until a step begins.
  if (motion_ && motion_->stepCover() > 0) onMotion();
}

BusStepInLayer::~BusStepInLayer() {
  run_->layer = nullptr;
  // A run under way still reads its decoders; it drops them when it ends.
  if (!run_->advancing) run_->dropDecoders();
  run_->videoFrame = QImage();
  run_->dataFrame = QImage();
}

void BusStepInLayer::set(TeamIdentity identity, PlateFrame frame, std::shared_ptr<const StepInOutside> outside) {
  identity_ = std::move(identity);
  frame_ = std::move(frame);
  outside_ = std::move(outside);
  if (!run_->released) update();
}

// With 25 frames, 0.5 gives frame 12, and 1.2 gives 29, clamped to 24.
int BusStepInLayer::targetFor(double stepVideo, int frames) {
  if (frames < 1) return 0;
  const double x = std::round(stepVideo * (frames - 1));
  return int(std::clamp(x, 0.0, double(frames - 1)));
}

int BusStepInLayer::target() const {
  return run_->target();
}
int BusStepInLayer::shownIndex() const {
  return run_->shownIndex;
}
bool BusStepInLayer::advancing() const {
  return run_->advancing;
}
bool BusStepInLayer::failed() const {
  return run_->failed;
}
bool BusStepInLayer::released() const {
  return run_->released;
}
bool BusStepInLayer::hasDecoders() const {
  return run_->video || run_->data;
}
QImage BusStepInLayer::shownVideoFrame() const {
  return run_->videoFrame;
}
QImage BusStepInLayer::shownDataFrame() const {
  return run_->dataFrame;
}

double BusStepInLayer::opacity() const {
  return motion_ ? std::max(0.0, motion_->stepCover()) : 0.0;
}

void BusStepInLayer::onMotion() {
  if (!motion_ || motion_->stepCover() <= 0) {
    // Once a step has shown, its end lets everything go for good.
    if (run_->played) release();
    return;
  }
  run_->played = true;
  update();
  // One run at a time may read the decoders. They only go forward, so a motion that steps back
  // starts nothing.
  if (!run_->advancing && !run_->failed && !run_->released && run_->shownIndex < run_->target())
    startDetached(advance(run_));
}

void BusStepInLayer::release() {
  // Taken before anything is cleared, so a repeated release asks for no repaint.
  const bool had = run_->released == false && (!run_->videoFrame.isNull() || hasDecoders() || !cachedTexture_.isNull());
  // For good: a layer plays its clip once.
  run_->released = true;
  if (!run_->advancing) run_->dropDecoders();
  run_->videoFrame = QImage();
  run_->dataFrame = QImage();
  cachedTexture_ = QImage();
  cachedKey_.clear();
  if (had) update();
}

QImage BusStepInLayer::kitTexture() {
  const QString key = busKitIdentityKey(identity_);
  // A null texture does not count as a hit, so it is painted again on the next call.
  if (!cachedTexture_.isNull() && key == cachedKey_) return cachedTexture_;
  cachedTexture_ = QImage();
  cachedKey_ = key;
  cachedTexture_ = paintBusKitTexture(identity_, QApplication::font().family(), 2);
  ++painted_;
  return cachedTexture_;
}

std::optional<StepInPainter> BusStepInLayer::painter() {
  if (!motion_ || motion_->stepCover() <= 0 || !run_->played || run_->released || run_->videoFrame.isNull() ||
      run_->dataFrame.isNull())
    return std::nullopt;
  return StepInPainter{run_->clip, run_->videoFrame, run_->dataFrame, kitTexture(), frame_, outside_, motion_->clock()};
}

void BusStepInLayer::paintEvent(QPaintEvent*) {
  const std::optional<StepInPainter> picture = painter();
  if (!picture) return;
  QPainter p(this);
  const double cover = opacity();
  if (cover < 1) p.setOpacity(cover);
  picture->paint(p, QSizeF(size()));
}

// Static, and holding the Run by value: the coroutine's own copy outlives the layer, which is
// reached through run->layer alone.
QCoro::Task<> BusStepInLayer::advance(std::shared_ptr<Run> run) {
  // Set before the first co_await, so a motion change during the decode cannot start a second run.
  run->advancing = true;
  QImage pendingVideo;
  QImage pendingData;
  try {
    if (!run->video) run->video = run->decoders(run->clip->videoBytes());
    if (!run->data) run->data = run->decoders(run->clip->dataBytes());
    // The run's own holds: a release during a decode cannot free them.
    const std::shared_ptr<ClipFrameDecoder> video = run->video;
    const std::shared_ptr<ClipFrameDecoder> data = run->data;
    bool go = true;
    if (run->skipFirst) {
      // Frame 0 is on screen already as the clip's first frames.
      const QImage firstVideo = co_await video->next();
      // The layer may be released or deleted during any co_await, so stopped() is asked again
      // after each one.
      go = !run->stopped();
      if (go) {
        const QImage firstData = co_await data->next();
        go = !run->stopped();
      }
      if (go) run->skipFirst = false;
    }
    // Fixed for this run. From frame 3 with target 7, four pairs are decoded and only pair 7 is
    // shown; later motion is picked up by the restart at the end.
    const int target = run->target();
    while (go && run->shownIndex < target) {
      QImage nextVideo = co_await video->next();
      if (run->stopped()) break;
      QImage nextData = co_await data->next();
      if (run->stopped()) break;
      // Counted once both frames are in, so video and data stay on the same index.
      ++run->shownIndex;
      pendingVideo = std::move(nextVideo);
      pendingData = std::move(nextData);
    }
  } catch (...) {
    // No further run starts after this. A pair completed before the failure is still shown below.
    run->failed = true;
  }
  run->advancing = false;
  BusStepInLayer* layer = run->layer;
  if (!layer || run->released) {
    // Released or gone while decoding: everything goes now.
    run->dropDecoders();
    co_return;
  }
  if (!run->motion || run->motion->stepCover() <= 0) co_return;
  if (!pendingVideo.isNull() && !pendingData.isNull()) {
    run->videoFrame = std::move(pendingVideo);
    run->dataFrame = std::move(pendingData);
    layer->update();
  }
  // A new run, not a longer loop: each run puts its newest pair on screen before the next catches
  // up with the motion.
  if (!run->failed && run->shownIndex < run->target()) startDetached(advance(run));
}

}  // namespace qor
