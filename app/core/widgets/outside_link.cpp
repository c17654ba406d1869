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

bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what) {
  bool opened = false;
  try {
    opened = launchUrl(url);
  } catch (...) {
    opened = false;
  }
  if (opened || !page) return opened;
  const QString text = outsideLinkFailureText(url, what);
  if (!isLaunchableUrl(url)) {
    showSnackBar(page, text);
    return false;
  }
  const QString address = url.toString(QUrl::FullyEncoded);
  QPointer<QWidget> guard(page);
  showSnackBar(page, text, QStringLiteral("Copy"), [guard, address] {
    clipboard().setText(address);
    if (guard) showSnackBar(guard, QStringLiteral("Address copied"));
  });
  return false;
}

}  // namespace qor
