#include "app/core/widgets/outside_link.h"

#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/routing/navigator_view.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// What the message was raised for: the sheet or page that holds the view
// that asked (the view itself outside any), or, for a whole window, the sheet
// or dialog on top, else the page the window shows (the innermost page a
// router view shows).
QWidget* ownerOf(QWidget* page) {
  QWidget* window = page->window();
  if (page != window) {
    for (QWidget* at = page; at && at != window; at = at->parentWidget()) {
      if (qobject_cast<QorModal*>(at)) return at;
      auto* view = qobject_cast<routing::NavigatorView*>(at->parentWidget());
      if (view && view->currentPage() == at) return at;
    }
    return page;
  }
  if (QorModal* layer = QorModal::topmost(window)) return layer;
  QWidget* owner = nullptr;
  for (routing::NavigatorView* view : window->findChildren<routing::NavigatorView*>()) {
    QWidget* shown = view->currentPage();
    if (!view->isVisible() || !shown || !shown->isVisible()) continue;
    if (!owner || owner->isAncestorOf(view)) owner = shown;
  }
  return owner;
}

// Takes the message away once what it was raised for goes: hidden (the next
// page shown in its place, the sheet closed) or destroyed.
class OwnerTie : public QObject {
 public:
  OwnerTie(QWidget* bar, QWidget* owner) : QObject(bar), bar_(bar) {
    owner->installEventFilter(this);
    connect(owner, &QObject::destroyed, bar, [bar] { bar->deleteLater(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && bar_) bar_->deleteLater();
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> bar_;
};

QWidget* tiedToOwner(QWidget* bar, QWidget* page) {
  if (!bar) return bar;
  if (QWidget* owner = ownerOf(page)) new OwnerTie(bar, owner);
  return bar;
}

}  // namespace

QString outsideLinkFailureText(const QUrl& url, const QString& what) {
  if (!isLaunchableUrl(url)) return QStringLiteral("This link cannot be opened.");
  return QStringLiteral("Could not open a browser. Copy the address of ") + what + QStringLiteral(": ") +
         url.toString(QUrl::FullyEncoded);
}

QWidget* showOutsideLinkFailure(QWidget* page, const QUrl& url, const QString& what) {
  if (!page) return nullptr;
  const QString text = outsideLinkFailureText(url, what);
  if (!isLaunchableUrl(url)) {
    return tiedToOwner(showSnackBar(page, text), page);
  }
  const QString address = url.toString(QUrl::FullyEncoded);
  QPointer<QWidget> guard(page);
  return tiedToOwner(showSnackBar(page, text, QStringLiteral("Copy"),
                                  [guard, address] {
                                    clipboard().setText(address);
                                    if (guard) showSnackBar(guard, QStringLiteral("Address copied"));
                                  }),
                     page);
}

QWidget* showLinkMessage(QWidget* page, const QString& text) {
  if (!page) return nullptr;
  return tiedToOwner(showSnackBar(page, text), page);
}

bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what, const OutsideLinkLauncher& launch,
                     QPointer<QWidget>* failureBar) {
  bool opened = false;
  try {
    opened = launch ? launch(url) : launchUrl(url);
  } catch (...) {
    opened = false;
  }
  QWidget* bar = opened ? nullptr : showOutsideLinkFailure(page, url, what);
  if (failureBar) *failureBar = bar;
  return opened;
}

bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what) {
  return openOutsideLink(page, url, what, OutsideLinkLauncher());
}

}  // namespace qor
