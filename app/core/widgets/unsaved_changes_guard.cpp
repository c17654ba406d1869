#include "app/core/widgets/unsaved_changes_guard.h"

#include "app/core/widgets/app_shell/shell_stand_ins.h"
#include "lib/base/async.h"
#include "lib/routing/navigator_view.h"
#include "lib/routing/router.h"

#include <QEvent>
#include <QSet>
#include <QVBoxLayout>

namespace qor {

namespace {
// The pages whose question is open now.
QSet<const QWidget*>& asking() {
  static QSet<const QWidget*> pages;
  return pages;
}
}  // namespace

UnsavedChangesGuard::UnsavedChangesGuard(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("unsaved-changes-guard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
}

UnsavedChangesGuard::~UnsavedChangesGuard() {
  if (auto* router = qobject_cast<routing::Router*>(router_.data()); router && guardId_ >= 0)
    router->removePopGuard(guardId_);
}

bool UnsavedChangesGuard::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) registerWithRouter();
  return QWidget::event(event);
}

void UnsavedChangesGuard::registerWithRouter() {
  routing::Router* router = routing::Router::of(this);
  if (!router || router == router_) return;
  if (auto* old = qobject_cast<routing::Router*>(router_.data()); old && guardId_ >= 0) old->removePopGuard(guardId_);
  router_ = router;
  QPointer<UnsavedChangesGuard> self(this);
  guardId_ = router->addPopGuard(this, [self]() { return ask(self); });
}

QCoro::Task<bool> UnsavedChangesGuard::ask(QPointer<UnsavedChangesGuard> guard) {
  if (!guard || !guard->dirty_) co_return true;
  co_return co_await confirmLeave(QPointer<QWidget>(guard.data()));
}

QWidget* UnsavedChangesGuard::pageOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (qobject_cast<routing::NavigatorView*>(w->parentWidget())) return const_cast<QWidget*>(w);
  return nullptr;
}

QCoro::Task<bool> UnsavedChangesGuard::confirmLeave(QPointer<QWidget> context) {
  const QWidget* page = context ? pageOf(context) : nullptr;
  if (!page) co_return true;
  bool anyDirty = false;
  for (const auto* g : page->findChildren<UnsavedChangesGuard*>())
    if (g->dirty_) anyDirty = true;
  if (!anyDirty) co_return true;
  if (asking().contains(page)) co_return false;
  asking().insert(page);
  bool answer = false;
  try {
    answer = co_await confirmDiscardChanges(context);
  } catch (...) {
    asking().remove(page);
    throw;
  }
  asking().remove(page);
  co_return answer;
}

QCoro::Task<bool> UnsavedChangesGuard::confirmDiscardChanges(QPointer<QWidget> context) {
  Completer<bool> answer;
  if (!context) co_return false;
  ShellQuestion question;
  question.title = QStringLiteral("Discard unsaved changes?");
  question.text = QStringLiteral("You have changes that are not saved yet. Leave and lose them?");
  question.cancelLabel = QStringLiteral("Keep editing");
  question.cancelKey = QStringLiteral("unsaved-keep");
  question.confirmLabel = QStringLiteral("Discard");
  question.confirmKey = QStringLiteral("unsaved-discard");
  showShellDialog(context, question, [answer](bool discard) mutable { answer.complete(discard); });
  co_return co_await answer;
}

}  // namespace qor
