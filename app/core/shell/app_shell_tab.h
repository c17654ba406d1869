#pragma once

#include "lib/base/notifier.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QAbstractScrollArea>

#include <functional>
#include <optional>

namespace qor {

// The selected top tab of the shell's current route: the route (matched path)
// and the index (0 is the first tab).
struct AppShellTabState {
  QString route = QStringLiteral("/");
  int index = 0;
  bool operator==(const AppShellTabState&) const = default;
};

// The one process-wide tab selection; the shell and the tab bodies follow it.
ValueNotifier<AppShellTabState>& appShellTab();

// A page whose tabs the shell draws: it follows the tab index of its route
// (a plain text prefix of the tab state's route) and rebuilds its body with
// `build(index)` when that index changes; states of other routes leave it.
class ShellTabBuilder : public QWidget {
  Q_OBJECT
 public:
  using Build = std::function<QWidget*(int index)>;
  ShellTabBuilder(QString routePrefix, Build build, QWidget* parent = nullptr);

  int currentIndex() const { return index_; }
  QWidget* body() const { return body_; }
  std::optional<int> indexFor(const AppShellTabState& state) const;

 private:
  void rebuild();

  QString prefix_;
  Build build_;
  int index_ = 0;
  QPointer<QWidget> body_;
};

// The shell's top tab bar: pills in a row (4 px apart, sideways scroll), or,
// on a compact window with more than five tabs, the "Section" picker.
// Pills: "shell-tab-pill" with the "index" property; picker "shell-tab-picker".
class ShellTopTabBar : public QWidget {
  Q_OBJECT
 public:
  ShellTopTabBar(QStringList labels, int selected, bool compact, std::function<void(int)> onChange,
                 QWidget* parent = nullptr);

  const QStringList& labels() const { return labels_; }
  int selected() const { return selected_; }
  bool showsPicker() const { return picker_; }
  // Moves the selection to `index`; the pills change over 150 ms. The
  // picker form cannot follow: the shell builds it again.
  void setSelected(int index);
  // Whether the row fades out at its start (tabs scrolled away to the
  // left) and at its end (more tabs to the right); neither while every tab fits.
  bool fadesStart() const { return fadesStart_; }
  bool fadesEnd() const { return fadesEnd_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList labels_;
  int selected_;
  void updateFades();

  bool picker_;
  std::function<void(int)> onChange_;
  QPointer<QAbstractScrollArea> scroll_;
  bool fadesStart_ = false;
  bool fadesEnd_ = false;
};

}  // namespace qor
