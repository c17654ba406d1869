#pragma once

#include "lib/routing/shell_context.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace qor {

// A plain frame around the shell's branches until the real app shell (its
// sidebar, rail, phone bar and banners) takes its place: a row with one
// button for each bar route of the current mode, then the branch container.
// Object names: "app-shell", its row "app-shell-bar", each button
// "app-shell-bar-route" with the route in its "route" property.
class AppShell : public QWidget {
  Q_OBJECT
 public:
  explicit AppShell(routing::ShellContext& shell, QWidget* parent = nullptr);
  ~AppShell() override;

  routing::ShellContext* shell() const { return shell_; }

 private:
  void rebuildBar();
  void open(const QString& route);

  QPointer<routing::ShellContext> shell_;
  QWidget* bar_;
  QHBoxLayout* barLayout_;
};

}  // namespace qor
