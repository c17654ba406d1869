#pragma once

#include <QObject>

#include <functional>

namespace qor {

// Sees every key press and pointer press of the application without
// consuming it (the event still reaches its widget) and calls back. It
// listens from construction until it is destroyed.
class GlobalPressWatch : public QObject {
  Q_OBJECT
 public:
  explicit GlobalPressWatch(std::function<void()> onPress, QObject* parent = nullptr);
  ~GlobalPressWatch() override;

  // Stops listening and calling back; then it may be deleted later, also
  // from inside its own callback.
  void stop();
  // Stops and deletes itself once the current event is done.
  void dispose();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onPress_;
};

}  // namespace qor
