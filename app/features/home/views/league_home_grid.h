#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qor {

// The league home's grid ("league-home-grid"): laid out from the width it
// is given, wide from 900 px. The blocks are built by the screen for the
// current layout; a resize across 900 px builds them again for the other.
// The page's scroll bar is always reserved, so showing it cannot move the
// width back across the switch.
class LeagueHomeGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideWidth = 900;
  using Build = std::function<QWidget*(bool wide)>;

  explicit LeagueHomeGrid(Build build, QWidget* parent = nullptr);

  bool wide() const { return wide_; }
  // Builds the blocks again (the screen's state changed).
  void rebuild();
  QWidget* body() const { return body_; }

  static bool wideFor(int width) { return width >= kWideWidth; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Build build_;
  bool wide_ = false;
  bool built_ = false;
  QPointer<QWidget> body_;
};

}  // namespace qor
