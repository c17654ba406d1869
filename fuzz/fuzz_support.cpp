#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QEvent>

namespace qor::fuzz {

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void runPosted() {
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  // The readers log what they refuse; at thousands of inputs a second that
  // is noise, and writing it costs more than the parsing.
  qInstallMessageHandler(dropMessage);
  static int argc = 1;
  static char name[] = "qor_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

void pumpOnce(VirtualClock& clock) {
  runPosted();
  QCoreApplication::processEvents();
  clock.advanceToNextTimer();
}

InputScope::InputScope() {
  setUp();
  clock_.install();
}

InputScope::~InputScope() {
  runPosted();
}

}  // namespace qor::fuzz
