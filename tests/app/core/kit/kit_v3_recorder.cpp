/*
 * Turns QPainter calls into a list of PaintOp values instead of pixels. QPainter asks the recorder
 * for its paint engine and sends drawing calls there; each draw override first copies the
 * painter's present state through current(), then adds its own geometry or text and appends the
 * result. The recorder owns the engine and reads or clears its list, so operations pile up over
 * successive painters until clear().
 */
#include "tests/app/core/kit/kit_v3_recorder.h"

#include <QPaintEngine>
#include <QTextItem>

namespace qor::test {

class PaintRecorder::Engine : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating missing ones, which would break a call
  // into other drawing calls before it got here.
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Nothing to track: current() reads the state straight from the painter at each call.
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawPath(const QPainterPath& path) override {
    PaintOp op = current(PaintOp::Kind::path);
    op.path = path;
    ops.append(op);
  }
  void drawRects(const QRectF* rects, int count) override {
    PaintOp op = current(PaintOp::Kind::rects);
    for (int i = 0; i < count; ++i) op.path.addRect(rects[i]);
    ops.append(op);
  }
  void drawRects(const QRect* rects, int count) override {
    PaintOp op = current(PaintOp::Kind::rects);
    for (int i = 0; i < count; ++i) op.path.addRect(QRectF(rects[i]));
    ops.append(op);
  }
  void drawLines(const QLineF* lines, int count) override {
    PaintOp op = current(PaintOp::Kind::lines);
    for (int i = 0; i < count; ++i) op.lines.append(lines[i]);
    ops.append(op);
  }
  void drawLines(const QLine* lines, int count) override {
    PaintOp op = current(PaintOp::Kind::lines);
    for (int i = 0; i < count; ++i) op.lines.append(QLineF(lines[i]));
    ops.append(op);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    PaintOp op = current(PaintOp::Kind::polygon);
    op.path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    ops.append(op);
  }
  // Converts and delegates, so integer polygons are recorded once and in the same form.
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QList<QPointF> f;
    for (int i = 0; i < count; ++i) f.append(QPointF(points[i]));
    drawPolygon(f.constData(), count, mode);
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
    PaintOp op = current(PaintOp::Kind::image);
    op.target = r;
    ops.append(op);
  }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    PaintOp op = current(PaintOp::Kind::image);
    op.target = r;
    ops.append(op);
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    PaintOp op = current(PaintOp::Kind::text);
    op.text = item.text();
    op.at = p;
    ops.append(op);
  }

  QList<PaintOp> ops;

 private:
  PaintOp current(PaintOp::Kind kind) const {
    // Valid only while a painter is active on the device, which holds inside the draw calls.
    PaintOp op;
    op.kind = kind;
    const QPainter* p = painter();
    op.transform = p->combinedTransform();
    op.brush = p->brush();
    op.pen = p->pen();
    op.mode = p->compositionMode();
    op.clipped = p->hasClipping();
    return op;
  }
};

PaintRecorder::PaintRecorder(QSize size) : size_(size), engine_(std::make_unique<Engine>()) {}
// Defined here because unique_ptr needs the complete Engine type to delete it.
PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const {
  return engine_.get();
}
const QList<PaintOp>& PaintRecorder::ops() const {
  return engine_->ops;
}
QList<PaintOp> PaintRecorder::ops(PaintOp::Kind kind) const {
  QList<PaintOp> out;
  for (const PaintOp& op : engine_->ops)
    if (op.kind == kind) out.append(op);
  return out;
}
void PaintRecorder::clear() {
  engine_->ops.clear();
}

int PaintRecorder::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // 254 / 960 is 25.4 mm per inch over 96 dots per inch: 240 pixels give 63 mm, rounded down.
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    // Fixed-point form of a ratio of 1; the default 0 would make Qt see a ratio of zero.
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return 0;
  }
}

}  // namespace qor::test
