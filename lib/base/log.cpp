/*
 * Tags a line, adds it to each living capture and then prints it. Captures form a stack linked
 * through previous_, with g_capture at the newest.
 */
#include "lib/base/log.h"

#include <QDebug>

namespace qor {

namespace {
LogCapture* g_capture = nullptr;
}

void logLine(QStringView area, QStringView message) {
  const QString line = QLatin1Char('[') + area + QStringLiteral("] ") + message;
  // Nested captures all get the line, the innermost first.
  for (LogCapture* c = g_capture; c; c = c->previous_) c->lines_.append(line);
  qDebug().noquote() << line;
}

LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}

LogCapture::~LogCapture() {
  // Captures end in reverse order of creation.
  g_capture = previous_;
}

bool LogCapture::contains(QStringView fragment) const {
  for (const auto& l : lines_)
    if (l.contains(fragment)) return true;
  return false;
}

}  // namespace qor
