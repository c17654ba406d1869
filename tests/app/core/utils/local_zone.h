#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qor::test {

// Runs the scope with the process's local time zone set to `zone` (an IANA
// name), restoring the previous zone afterwards. Each test runs in its own
// process under CTest, so this never leaks into a parallel test.
class ScopedLocalZone {
 public:
  explicit ScopedLocalZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedLocalZone() {
    if (had_)
      qputenv("TZ", previous_);
    else
      qunsetenv("TZ");
    tzset();
  }
  ScopedLocalZone(const ScopedLocalZone&) = delete;
  ScopedLocalZone& operator=(const ScopedLocalZone&) = delete;

 private:
  bool had_;
  QByteArray previous_;
};

inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

}  // namespace qor::test
