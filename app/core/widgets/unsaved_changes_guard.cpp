#include "app/core/widgets/unsaved_changes_guard.h"

#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_sheet.h"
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
  // In an overlay the layer's own close path asks; no page pop concerns it.
  routing::Router* router = QorModal::of(this) ? nullptr : routing::Router::of(this);
  if (router == router_) return;
  if (auto* old = qobject_cast<routing::Router*>(router_.data()); old && guardId_ >= 0) old->removePopGuard(guardId_);
  router_ = router;
  guardId_ = -1;
  if (!router) return;
  QPointer<UnsavedChangesGuard> self(this);
  guardId_ = router->addPopGuard(this, [self]() { return ask(self); });
}

QCoro::Task<bool> UnsavedChangesGuard::ask(QPointer<UnsavedChangesGuard> guard) {
  if (!guard || !guard->dirty_) co_return true;
  // One question for the whole page: a pop asks every guard of it in turn,
  // and only its first dirty guard speaks for them all.
  if (const QWidget* page = pageOf(guard))
    for (const auto* g : page->findChildren<UnsavedChangesGuard*>())
      if (g->dirty_) {
        if (g != guard) co_return true;
        break;
      }
  co_return co_await confirmLeave(QPointer<QWidget>(guard.data()));
}

QWidget* UnsavedChangesGuard::pageOf(const QWidget* widget) {
  if (QorModal* layer = QorModal::of(widget)) return layer;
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
  if (!context) co_return false;
  // A tap outside the dialog counts as "Keep editing".
  ConfirmDialogTexts texts{.heading = QStringLiteral("Discard unsaved changes?"),
                           .text = QStringLiteral("You have changes that are not saved yet. "
                                                  "Leave and lose them?"),
                           .yes = QStringLiteral("Discard"),
                           .yesKey = QStringLiteral("unsaved-discard"),
                           .no = QStringLiteral("Keep editing"),
                           .noKey = QStringLiteral("unsaved-keep")};
  ConfirmDialogOptions options;
  co_return co_await confirmInDialog(context, std::move(texts), std::move(options));
}

}  // namespace qor
