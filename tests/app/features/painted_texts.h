#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <QStringList>
#include <QWidget>

namespace qor::test {

// What a widget's painting draws as text, in the order it is drawn: the
// widget renders onto a device whose engine keeps each run of text and
// draws nothing. A painted line that says something other than the widget's
// own words (its accessible name, a getter) shows here.
class PaintedTexts : public QPaintDevice {
 public:
  explicit PaintedTexts(QSize size) : size_(size) {}
  ~PaintedTexts() override = default;

  // Renders `widget` at its size and answers the texts drawn.
  static QStringList of(QWidget* widget) {
    PaintedTexts device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
  }
  // Every text drawn, runs of one line joined in drawing order.
  QStringList texts() const { return engine_.texts; }

  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
      if (!item.text().isEmpty()) texts << item.text();
    }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
  };

  QSize size_;
  mutable Engine engine_;
};

}  // namespace qor::test
