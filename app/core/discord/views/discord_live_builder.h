#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qor {

// Hides a view's Discord features while the league's Discord is not live:
// holds what `builder` makes for the current flag of DiscordAvailability and
// makes it again whenever the flag changes. The builder may answer null
// (nothing shown). When made it asks DiscordAvailability for a fresh flag
// without waiting for it (not at its first show: a builder with nothing to
// show hides itself and would never be shown); the cache keeps that to one
// reading per freshness period however many builders a screen shows.
class DiscordLiveBuilder : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(QWidget* parent, bool live)>;
  explicit DiscordLiveBuilder(Builder builder, QWidget* parent = nullptr);

  QWidget* current() const { return current_; }
  // Builds again with the current flag (the caller's own data changed).
  void rebuild();

 private:
  Builder builder_;
  QPointer<QWidget> current_;
};

}  // namespace qor
