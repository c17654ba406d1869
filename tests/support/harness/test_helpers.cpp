#include "tests/support/harness/test_helpers.h"

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QThread>

namespace qor::test {

namespace detail {

void pumpUntil(const std::function<bool()>& done, VirtualClock* clock, int realTimeoutMs) {
  QElapsedTimer real;
  real.start();
  int idleRounds = 0;
  while (!done() && real.elapsed() < realTimeoutMs) {
    QCoreApplication::sendPostedEvents();
    const bool had = QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents);
    if (done()) break;
    if (had) {
      idleRounds = 0;
      continue;
    }
    // Nothing happened: give real sockets a moment before moving virtual time.
    if (clock && ++idleRounds >= 3) {
      idleRounds = 0;
      if (clock->advanceToNextTimer()) continue;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}

}  // namespace detail

bool waitUntil(const std::function<bool()>& done, int realTimeoutMs) {
  detail::pumpUntil(done, nullptr, realTimeoutMs);
  return done();
}

void pumpEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray pngBytes(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return pngBytes(image);
}

QString grabToPng(QWidget* widget, const QString& name) {
  QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
  QDir().mkpath(dir);
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  widget->grab().save(path);
  return path;
}

}  // namespace qor::test
