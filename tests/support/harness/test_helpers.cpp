#include "tests/support/harness/test_helpers.h"

#include "lib/net/curl_http_client.h"
#include "tests/support/fake_backend/fake_held_replies.h"

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QThread>

#include <cstdio>
#include <ctime>

namespace qor::test {

bool replyOnItsWay() {
  return net::transfersInProgress() > heldReplies().load();
}

namespace detail {

void pumpUntil(const std::function<bool()>& done, VirtualClock* clock, int realTimeoutMs) {
  // The cap is a guard against a test that hangs, not a deadline: it is
  // counted in the time this thread ran, so a machine busy with other work
  // only makes the wait take longer.
  const RunningTime ran;
  int idleRounds = 0;
  while (!done() && ran.elapsedMs() < realTimeoutMs) {
    QCoreApplication::sendPostedEvents();
    const bool had = QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents);
    if (done()) break;
    if (had) {
      idleRounds = 0;
      continue;
    }
    // Nothing happened: give real sockets a moment before moving virtual
    // time, and wait for as long as a reply is on its way. On a real clock a
    // local server answers long before any of the app's timers is due; a
    // loaded machine must not let a slow answer carry virtual time past a
    // deadline. A reply that never comes runs into realTimeoutMs.
    if (clock && ++idleRounds >= 3) {
      idleRounds = 0;
      if (!replyOnItsWay() && clock->advanceToNextTimer()) continue;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  if (clock && !done() && replyOnItsWay()) {
    std::fprintf(stderr, "[Test] gave up after %d ms of running time with %d replies on their way\n", realTimeoutMs,
                 net::transfersInProgress() - heldReplies().load());
  }
}

}  // namespace detail

qint64 RunningTime::nowNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
