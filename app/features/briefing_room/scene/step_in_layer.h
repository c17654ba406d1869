#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/plate_lights.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace qor {

class BusMotion;

// The frames of one animated image, decoded one at a time in order.
class ClipFrameDecoder {
 public:
  virtual ~ClipFrameDecoder();
  // The next frame (RGBA8888, straight). Throws qor::Error past the last
  // frame or when a frame cannot be decoded.
  virtual QCoro::Task<QImage> next() = 0;
};

// Starts a decoder on encoded clip bytes.
using ClipDecoderFactory = std::function<std::shared_ptr<ClipFrameDecoder>(QByteArray bytes)>;

// The image reader's decoder: each frame is decoded on a pool thread. The
// decoder must outlive the frame it is decoding, so whoever awaits next()
// holds the decoder (a shared pointer) until the frame has arrived.
std::shared_ptr<ClipFrameDecoder> startImageClipDecoder(QByteArray bytes);

// One frame of the step-in through the step-in shader: 29 floats (canvas,
// the step-in's scales and tints for the time of day, the frame's lights and
// tints, the outside view, exposure, weather, clock, the kit flag) and five
// samplers (video, data, kit texture, outside, sky; the video frame stands
// in for a missing one).
struct StepInPainter {
  // The clip's step-in program and its reference (scales and tints).
  std::shared_ptr<const StepInClip> clip;
  QImage videoFrame;
  QImage dataFrame;
  QImage kitTexture;  // null: no kit
  PlateFrame frame;
  std::shared_ptr<const StepInOutside> outside;
  double clock = 0;

  void configure(FragmentShader& shader, QSizeF canvas) const;
  void paint(QPainter& p, QSizeF size) const;
  // Frames, texture and outside view by object, the light input by value,
  // the clock by value.
  bool shouldRepaint(const StepInPainter& old) const;
};

// The step into the bus: plays the plate set's step-in clip over the scene
// in step with the motion's step-in, through the step-in shader with the
// room's lights, the kit texture and the step-in's outside view, and fades
// it out at the end of the step. Frames are decoded on demand, strictly in
// order, one pair at a time; only the newest decoded pair shows. Once the
// cover is gone (the step ended or was skipped) the layer frees its
// decoders, frames and texture and draws nothing more: it plays once. A
// layer made before its host starts the step (the motion still at its end)
// waits for the step instead of treating it as over.
//
// A decode that is under way when the layer releases or is deleted keeps
// its decoders and frames alive until it ends (they are shared with the
// run); the run then drops them and touches nothing of the layer.
class BusStepInLayer : public QWidget {
 public:
  struct Config {
    std::shared_ptr<StepInClip> clip;
    BusMotion* motion = nullptr;
    TeamIdentity identity = TeamIdentity::fallback(QString());
    PlateFrame frame;
    std::shared_ptr<const StepInOutside> outside;
  };

  // `decoders` replaces the image reader's decoder (tests).
  explicit BusStepInLayer(Config config, QWidget* parent = nullptr, ClipDecoderFactory decoders = {});
  ~BusStepInLayer() override;

  // A rebuild of the scene: the clip and the motion stay those of creation.
  void set(TeamIdentity identity, PlateFrame frame, std::shared_ptr<const StepInOutside> outside);

  // The clip frame for a clip position 0..1: position x (frames - 1) to the
  // nearest whole number, clamped to the frames.
  static int targetFor(double stepVideo, int frames);
  int target() const;

  int shownIndex() const;
  bool advancing() const;
  bool failed() const;
  // Whether the cover has gone and everything was let go.
  bool released() const;
  bool hasDecoders() const;
  // The pair on screen; null images when nothing shows.
  QImage shownVideoFrame() const;
  QImage shownDataFrame() const;
  // What the next paint draws and at which opacity; none for nothing.
  std::optional<StepInPainter> painter();
  double opacity() const;
  // The kit texture for the identity, painted once per identity; null when
  // it cannot be painted (the shader then leaves the kit out).
  QImage kitTexture();
  int texturesPainted() const { return painted_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Run;
  void onMotion();
  void release();
  static QCoro::Task<> advance(std::shared_ptr<Run> run);

  std::shared_ptr<Run> run_;
  QPointer<BusMotion> motion_;
  TeamIdentity identity_;
  PlateFrame frame_;
  std::shared_ptr<const StepInOutside> outside_;
  QImage cachedTexture_;
  QString cachedKey_;
  int painted_ = 0;
};

// The step-in program ("shaders/bus_stepin.frag"): the clip's video frame
// lit for the moment. The data frame marks the window glass (R), the LED
// strips (G) and the team trim (B): the glass shows the outside view and
// the sky tinted for the time of day, the strips take the LED tint, the
// trim the palette tint and a hint of the kit; the house and window scales
// shape the rest, and the last input (28) is how strongly the clip's own
// light is kept under the room's.
void registerBusStepInProgram();

}  // namespace qor
