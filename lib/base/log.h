#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace qor {

// Writes one debug line with its bracketed area tag first: log("Connection", "stall after 15 s")
// prints "[Connection] stall after 15 s". Never pass tokens, passwords or bodies.
void logLine(QStringView area, QStringView message);

namespace detail {
template <class Text>
void withView(const Text& text, const auto& fn) {
  if constexpr (std::is_convertible_v<const Text&, QStringView>) {
    fn(QStringView(text));
  } else {
    const QString s(text);
    fn(QStringView(s));
  }
}
}  // namespace detail

// Takes any text for both: views, QString, string-builder expressions, literals.
template <class Area, class Message>
void log(const Area& area, const Message& message) {
  detail::withView(area, [&](QStringView a) { detail::withView(message, [&](QStringView m) { logLine(a, m); }); });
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
