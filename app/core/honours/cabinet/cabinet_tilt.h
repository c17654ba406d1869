#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// Device tilt as look offsets of the cabinet's eye. No platform this app
// runs on supports it, so the support check answers no and no tilt runs;
// the transformation stays for a platform that answers yes.

// Raw accelerometer samples (the first two axes) turned into look offsets:
// the first five samples only set a baseline and give (0, 0); later ones
// ask for an offset from the baseline (across negated, each axis divided by
// 3 and clamped to -1..1, scaled to +-0.04 across and +-0.02 up and down)
// that the output approaches by 15 % a sample.
class CabinetTiltFilter {
 public:
  QPointF next(const QPointF& sample);

 private:
  std::optional<QPointF> baseline_;
  QPointF smoothed_;
  int count_ = 0;
};

// A stream of look offsets: a source feeds samples (errors are dropped) and
// the stream emits one offset a sample.
class CabinetLookStream : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void feed(const QPointF& sample);
  // A sensor error: swallowed, the stream goes on.
  void feedError() {}

 Q_SIGNALS:
  void look(QPointF offset);

 private:
  CabinetTiltFilter filter_;
};

// Whether the device supports tilt; replaceable (tests). Answers false.
std::function<bool()>& cabinetTiltSupported();
// Connects the platform's accelerometer to a stream; replaceable. Nothing
// is connected by default.
std::function<void(CabinetLookStream&)>& cabinetAccelerometer();
// The look stream of the device tilt, or none when tilt is not supported.
std::unique_ptr<CabinetLookStream> cabinetTiltLook();

}  // namespace qor
