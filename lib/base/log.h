#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace qor {

// Writes one debug line with its bracketed area tag first: log("Connection", "stall after 15 s")
// prints "[Connection] stall after 15 s". Never pass tokens, passwords or bodies.
void logLine(QStringView area, QStringView message);

// Takes any text: views, QString, string-builder expressions, UTF-8 literals.
template <class Message>
void log(QStringView area, const Message& message) {
  if constexpr (std::is_convertible_v<const Message&, QStringView>) {
    logLine(area, message);
  } else {
    logLine(area, QString(message));
  }
}

// Collects every log line written while it lives (tests); lines still reach the debug output.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& lines() const { return lines_; }
  bool contains(QStringView fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void logLine(QStringView, QStringView);
  QStringList lines_;
  LogCapture* previous_;
};

}  // namespace qor
