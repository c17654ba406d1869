#pragma once

#include "lib/base/notifier.h"

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qor {

// An open decoder over one encoded film: frames one after the other, and
// after the last one the film's first frame again.
class RoadFrameDecoder {
 public:
  virtual ~RoadFrameDecoder();
  virtual int frameCount() const = 0;
  // Throws qor::Error when the frame cannot be decoded.
  virtual QCoro::Task<QImage> nextFrame() = 0;
};

// Opens a decoder over the bytes; throws qor::Error when they are no film.
using RoadDecoderOpener = std::function<QCoro::Task<std::shared_ptr<RoadFrameDecoder>>(QByteArray)>;

// An animated image (WebP, GIF) decoded by the platform's image reader,
// each frame off the UI thread.
QCoro::Task<std::shared_ptr<RoadFrameDecoder>> openAnimatedImage(QByteArray bytes);

// What the outside painter draws: the frame, and the following one to lay
// over it at `blend` for a cross-fade.
struct RoadFrame {
  QImage image;
  std::optional<QImage> next;
  double blend = 0;
};

// The road film outside the team car, decoded on demand one frame at a time
// and never more than three frames kept, whatever the film's length. Frame
// numbers count on without end: number k shows the film's frame k modulo
// the frame count. changed() after every decoded frame.
//
// When the road time runs far ahead of the decoder (the view was hidden, or
// a slow machine decodes slower than the film plays), whole films are
// skipped: the kept frames are renumbered by whole films, so they still show
// the right picture, and the decoder goes on from where it is instead of
// working through a backlog of frames nobody will see. The road therefore
// never blanks out while it catches up.
class StreamingRoadLoop : public Notifier {
 public:
  StreamingRoadLoop(QByteArray bytes, bool still, double fps, RoadDecoderOpener open = openAnimatedImage);
  ~StreamingRoadLoop() override;

  // The frame for the road time in seconds; none until a frame is decoded.
  std::optional<RoadFrame> frameAt(double roadTime);
  void dispose();

  int frameCount() const { return state_->frameCount; }
  // The number of the newest decoded frame, -1 before the first.
  qint64 decoded() const { return state_->decoded; }
  int keptFrames() const { return int(state_->frames.size()); }
  bool isDisposed() const { return state_->disposed; }

 private:
  // Shared with the running decode, which may outlive the loop.
  struct State {
    QByteArray bytes;
    double fps = 0;
    bool still = false;
    std::shared_ptr<RoadFrameDecoder> decoder;
    int frameCount = 1;
    std::map<qint64, QImage> frames;
    qint64 decoded = -1;
    bool pumping = false;
    bool disposed = false;
    qint64 wanted = 0;
    std::function<void()> notify;
  };

  static QCoro::Task<> open(std::shared_ptr<State> state, RoadDecoderOpener opener);
  static QCoro::Task<> pump(std::shared_ptr<State> state);
  static void startPump(const std::shared_ptr<State>& state);
  static const QImage* kept(const State& s, qint64 n);

  std::shared_ptr<State> state_;
};

}  // namespace qor
