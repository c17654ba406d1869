#pragma once

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <memory>

// A canvas that keeps every drawing call made on it, with the painter state
// at the time, so that tests can ask what was drawn where and in which paint.
namespace qor::test {

struct PaintOp {
  enum class Kind { path, rects, lines, polygon, image, text };
  Kind kind = Kind::path;
  QTransform transform;  // local to device
  QBrush brush;
  QPen pen;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  bool clipped = false;
  QPainterPath path;    // path ops: the path; rects and polygons as a path
  QList<QLineF> lines;  // line ops
  QRectF target;        // image ops: where the image goes (local)
  QString text;         // text ops
  QPointF at;           // text ops: the baseline start (local)

  // Where a local point lands on the canvas.
  QPointF map(QPointF local) const { return transform.map(local); }
};

// What a recorder kept, as a value.
struct PaintLog {
  QList<PaintOp> all;

  const QList<PaintOp>& ops() const { return all; }
  QList<PaintOp> ops(PaintOp::Kind kind) const {
    QList<PaintOp> out;
    for (const PaintOp& op : all)
      if (op.kind == kind) out.append(op);
    return out;
  }
  QList<PaintOp> texts() const { return ops(PaintOp::Kind::text); }
};

class PaintRecorder : public QPaintDevice {
 public:
  explicit PaintRecorder(QSize size = QSize(240, 250));
  ~PaintRecorder() override;

  QPaintEngine* paintEngine() const override;
  const QList<PaintOp>& ops() const;
  QList<PaintOp> ops(PaintOp::Kind kind) const;
  QList<PaintOp> texts() const { return ops(PaintOp::Kind::text); }
  void clear();
  PaintLog log() const { return {ops()}; }

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  class Engine;
  QSize size_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace qor::test
