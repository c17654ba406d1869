#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace qor {

// Opens a link outside the app (the system browser or mail program, through
// launchUrl). When it cannot be opened (no browser on this machine, or an
// address the app does not open) the user is not left in silence: the
// message bar of `page`'s window says so and, for an http, https or mailto
// address, shows it with a "Copy" action that puts it on the clipboard.
// `what` names the place in that line ("the page", "the installer").
// True when the link was opened.
bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what = QStringLiteral("the page"));

// A view's replaceable way of handing a link to the system (launchUrl unless
// a test gives another); true when it was opened.
using OutsideLinkLauncher = std::function<bool(const QUrl& url)>;

// The same through `launch` (launchUrl when empty): every place where the
// user clicks to leave the app goes through one of these two, so each one
// answers a missing browser with the address to copy.
bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what, const OutsideLinkLauncher& launch);

// The line for a link that `page` could not open (for a view that opened it
// itself, asynchronously): the failure text and, for an address the app
// opens, a "Copy" action.
void showOutsideLinkFailure(QWidget* page, const QUrl& url, const QString& what);

// The line shown when `url` could not be opened.
QString outsideLinkFailureText(const QUrl& url, const QString& what);

}  // namespace qor
