#include "app/core/widgets/outside_link.h"

#include "app/core/widgets/snack_bar.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"

#include <QPointer>
#include <QWidget>

namespace qor {

QString outsideLinkFailureText(const QUrl& url, const QString& what) {
  if (!isLaunchableUrl(url)) return QStringLiteral("This link cannot be opened.");
  return QStringLiteral("Could not open a browser. Copy the address of ") + what + QStringLiteral(": ") +
         url.toString(QUrl::FullyEncoded);
}

QWidget* showOutsideLinkFailure(QWidget* page, const QUrl& url, const QString& what) {
  if (!page) return nullptr;
  const QString text = outsideLinkFailureText(url, what);
  if (!isLaunchableUrl(url)) {
    return showSnackBar(page, text);
  }
  const QString address = url.toString(QUrl::FullyEncoded);
  QPointer<QWidget> guard(page);
  return showSnackBar(page, text, QStringLiteral("Copy"), [guard, address] {
    clipboard().setText(address);
    if (guard) showSnackBar(guard, QStringLiteral("Address copied"));
  });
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
