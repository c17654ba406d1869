#pragma once

#include "app/core/widgets/adaptive/window_class.h"

#include <QWidget>

#include <functional>

class QBoxLayout;

namespace qor {

// A box of two views that lays them out for the window class it stands in:
// `arrange` is called with its layout and the class once it is built, when
// it is shown, when it is resized and when its scope changes class, and
// again only when the class differs from the one it last arranged for.
class WindowClassBox : public QWidget {
  Q_OBJECT
 public:
  using Arrange = std::function<void(QBoxLayout* layout, WindowClass windowClass)>;
  WindowClassBox(QWidget* first, QWidget* second, int spacing, Arrange arrange, QWidget* parent = nullptr);
  QBoxLayout* boxLayout() const { return layout_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();

  QBoxLayout* layout_;
  Arrange arrange_;
  std::optional<WindowClass> arranged_;
};

}  // namespace qor
