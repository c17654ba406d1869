#pragma once

#include "lib/base/clock.h"

#include <QString>

#include <chrono>
#include <functional>

namespace qor {

// The search of the mail list: what is typed in the search line and the
// query the list is read with. A change applies once typing pauses for
// kDelay, and only when the trimmed text differs from the query; Enter
// applies at once, even unchanged (read again).
class MailSearch {
 public:
  static constexpr Micros kDelay = std::chrono::milliseconds(400);

  // `applied` runs each time a query applies.
  explicit MailSearch(std::function<void()> applied) : applied_(std::move(applied)) {}

  const QString& text() const { return text_; }
  const QString& query() const { return query_; }

  void edit(const QString& text);
  void submit();
  // Text and query empty, nothing waiting; `applied` does not run.
  void clear();

 private:
  void apply(const QString& text, bool always);

  std::function<void()> applied_;
  QString text_;
  QString query_;
  TimerHandle timer_;
};

}  // namespace qor
