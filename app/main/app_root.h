#pragma once

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace qor {

// The module's root widget: empty until start-up puts the root view in.
class AppRoot : public QWidget {
  Q_OBJECT
 public:
  explicit AppRoot(QWidget* parent = nullptr);
  ~AppRoot() override;
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  // Runs `fn` once, after the first frame with the root view has been drawn
  // (the first paint of the root view or of any widget in it).
  void afterFirstFrame(std::function<void()> fn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(bool on);

  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
  std::vector<std::function<void()>> afterFrame_;
  bool watching_ = false;
};

}  // namespace qor
