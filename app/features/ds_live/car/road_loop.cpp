#include "app/features/ds_live/car/road_loop.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The image reader over a film. It is only ever used by one decode at a
// time (the loop decodes one frame after the other), on a pool thread.
struct FilmReader {
  QByteArray bytes;
  std::unique_ptr<QBuffer> buffer;
  std::unique_ptr<QImageReader> reader;
  int count = 0;
  int next = 0;

  void rewind() {
    reader.reset();
    buffer = std::make_unique<QBuffer>(&bytes);
    buffer->open(QIODevice::ReadOnly);
    reader = std::make_unique<QImageReader>(buffer.get());
    next = 0;
  }
};

// The work on the pool thread gives its failure back as text: an exception
// thrown there reaches the awaiting side without its type or message.
struct Opened {
  std::shared_ptr<FilmReader> film;
  QString error;
};

struct Read {
  QImage image;
  QString error;
};

Opened openFilm(QByteArray bytes) {
  auto film = std::make_shared<FilmReader>();
  film->bytes = std::move(bytes);
  film->rewind();
  if (!film->reader->canRead()) return {nullptr, QStringLiteral("Invalid image data: ") + film->reader->errorString()};
  film->count = std::max(1, film->reader->imageCount());
  return {std::move(film), {}};
}

Read readFrame(std::shared_ptr<FilmReader> film) {
  if (film->next >= film->count) film->rewind();
  Read out{film->reader->read(), {}};
  if (out.image.isNull()) {
    out.error = QStringLiteral("frame %1 could not be decoded: ").arg(film->next) + film->reader->errorString();
    return out;
  }
  ++film->next;
  return out;
}

class AnimatedImageDecoder : public RoadFrameDecoder {
 public:
  explicit AnimatedImageDecoder(std::shared_ptr<FilmReader> film) : film_(std::move(film)) {}
  int frameCount() const override { return film_->count; }
  QCoro::Task<QImage> nextFrame() override { return decode(film_); }

 private:
  // Holds the reader itself, so a decode still running when the loop lets go
  // of the decoder finishes on a live reader.
  static QCoro::Task<QImage> decode(std::shared_ptr<FilmReader> film) {
    QFuture<Read> reading = QtConcurrent::run(readFrame, film);
    Read got = co_await reading;
    if (got.image.isNull()) throw Error(QStringLiteral("Exception"), got.error);
    co_return got.image;
  }

  std::shared_ptr<FilmReader> film_;
};

}  // namespace

RoadFrameDecoder::~RoadFrameDecoder() = default;

QCoro::Task<std::shared_ptr<RoadFrameDecoder>> openAnimatedImage(QByteArray bytes) {
  QFuture<Opened> opening = QtConcurrent::run(openFilm, std::move(bytes));
  Opened opened = co_await opening;
  if (!opened.film) throw Error(QStringLiteral("Exception"), opened.error);
  co_return std::make_shared<AnimatedImageDecoder>(std::move(opened.film));
}

StreamingRoadLoop::StreamingRoadLoop(QByteArray bytes, bool still, double fps, RoadDecoderOpener opener)
    : state_(std::make_shared<State>()) {
  state_->bytes = std::move(bytes);
  state_->still = still;
  state_->fps = fps;
  state_->notify = [this] { notify(); };
  startDetached(open(state_, std::move(opener)));
}

StreamingRoadLoop::~StreamingRoadLoop() {
  dispose();
}

QCoro::Task<> StreamingRoadLoop::open(std::shared_ptr<State> state, RoadDecoderOpener opener) {
  std::shared_ptr<RoadFrameDecoder> decoder;
  std::optional<QString> failure;
  try {
    QCoro::Task<std::shared_ptr<RoadFrameDecoder>> opening = opener(state->bytes);
    decoder = co_await std::move(opening);
  } catch (const std::exception& e) {
    failure = errorText(e);
  }
  if (failure) {
    log("DsLive", QStringLiteral("road loop: ") + *failure);
    co_return;
  }
  // Disposed while opening: the decoder goes with this frame of the coroutine.
  if (state->disposed || !decoder) co_return;
  state->decoder = std::move(decoder);
  state->frameCount = std::max(1, state->decoder->frameCount());
  startPump(state);
}

void StreamingRoadLoop::startPump(const std::shared_ptr<State>& state) {
  if (!state->decoder || state->pumping || state->disposed) return;
  startDetached(pump(state));
}

QCoro::Task<> StreamingRoadLoop::pump(std::shared_ptr<State> state) {
  state->pumping = true;
  std::shared_ptr<RoadFrameDecoder> decoder = state->decoder;
  while (!state->disposed) {
    const qint64 target = state->still ? 0 : state->wanted + 1;
    if (state->decoded >= target) break;
    std::optional<QString> failure;
    QImage image;
    try {
      QCoro::Task<QImage> decoding = decoder->nextFrame();
      image = co_await std::move(decoding);
    } catch (const std::exception& e) {
      failure = errorText(e);
    }
    if (failure) {
      log("DsLive", QStringLiteral("road loop frame: ") + *failure);
      break;
    }
    if (state->disposed) break;  // the frame is dropped with `image`
    const qint64 n = ++state->decoded;
    state->frames[n] = std::move(image);
    state->frames.erase(state->frames.begin(), state->frames.lower_bound(n - 2));
    if (state->notify) state->notify();
    if (state->still) break;
  }
  state->pumping = false;
}

const QImage* StreamingRoadLoop::kept(const State& s, qint64 n) {
  const auto it = s.frames.find(n);
  return it == s.frames.end() ? nullptr : &it->second;
}

std::optional<RoadFrame> StreamingRoadLoop::frameAt(double roadTime) {
  State& s = *state_;
  if (s.disposed) return std::nullopt;
  if (s.still) {
    if (const QImage* first = kept(s, 0)) return RoadFrame{*first, std::nullopt, 0};
    startPump(state_);
    return std::nullopt;
  }
  const double position = std::max(0.0, roadTime) * s.fps;
  const qint64 n = qint64(std::floor(position));
  if (n > s.wanted) {
    if (n - s.decoded > qint64(s.frameCount) + 1) {
      // Skip whole films: frame k and k + m * count show the same picture,
      // so the kept frames move along with the count instead of being
      // dropped, and the road keeps showing while the decoder catches up.
      const qint64 skip = qint64(s.frameCount) * ((n - s.decoded - 1) / s.frameCount);
      std::map<qint64, QImage> moved;
      for (auto& [k, image] : s.frames) moved.emplace(k + skip, std::move(image));
      s.frames = std::move(moved);
      s.decoded += skip;
    }
    s.wanted = n;
    startPump(state_);
  }
  const QImage* image = kept(s, n);
  if (!image) image = kept(s, n < s.decoded ? n - 1 : s.decoded);
  if (!image) image = kept(s, s.decoded);
  if (!image) return std::nullopt;
  RoadFrame frame{*image, std::nullopt, 0};
  if (const QImage* next = kept(s, n + 1)) {
    frame.next = *next;
    frame.blend = std::clamp(position - double(n), 0.0, 1.0);
  }
  return frame;
}

void StreamingRoadLoop::dispose() {
  State& s = *state_;
  if (s.disposed) return;
  s.disposed = true;
  s.frames.clear();
  s.decoder.reset();
  s.notify = nullptr;
}

}  // namespace qor
