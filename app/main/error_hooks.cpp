#include "app/main/error_hooks.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace qor {

namespace {

QString stackTrace() {
#if defined(__GLIBC__)
  void* frames[48];
  const int n = backtrace(frames, 48);
  char** symbols = backtrace_symbols(frames, n);
  QStringList lines;
  for (int i = 1; symbols && i < n; ++i) lines << QString::fromLocal8Bit(symbols[i]);
  std::free(symbols);
  return lines.join(QLatin1Char('\n'));
#else
  return QStringLiteral("(no stack trace on this platform)");
#endif
}

void logUnhandled(std::exception_ptr error) {
  log(u"QOR", u"Unhandled error: " + errorText(error) + u"\n" + stackTrace());
}

}  // namespace

void reportToolkitError(std::exception_ptr error) {
  // The toolkit's own report first (a warning, not fatal), then our line.
  qWarning("An error was thrown while delivering an event");
  log(u"QOR", u"Qt error: " + errorText(error));
}

bool QorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportToolkitError(std::current_exception());
    return false;
  }
}

void installErrorHooks() {
  setUnhandledErrorHook(&logUnhandled);
  // Last resort for an exception that escapes everything: log it before the runtime ends the process.
  static std::terminate_handler previous = std::set_terminate([] {
    if (auto error = std::current_exception()) logUnhandled(error);
    if (previous) previous();
    std::abort();
  });
}

}  // namespace qor
