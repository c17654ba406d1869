#pragma once

#include <QPointer>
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
// The message goes with what it was raised for: `page` (or, for a whole
// window, its sheet or dialog on top, else the page it shows) hidden or gone.
// True when the link was opened.
bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what = QStringLiteral("the page"));

// A view's replaceable way of handing a link to the system (launchUrl unless
// a test gives another); true when it was opened.
using OutsideLinkLauncher = std::function<bool(const QUrl& url)>;

// The same through `launch` (launchUrl when empty): every place where the
// user clicks to leave the app goes through one of these two, so each one
// answers a missing browser with the address to copy. `failureBar`, when
// given, receives the message bar shown for a link that did not open (null
// when it opened): a view whose wait for that link ends takes the bar away.
bool openOutsideLink(QWidget* page, const QUrl& url, const QString& what, const OutsideLinkLauncher& launch,
                     QPointer<QWidget>* failureBar = nullptr);

// The line for a link that `page` could not open (for a view that opened it
// itself, asynchronously): the failure text and, for an address the app
// opens, a "Copy" action. The bar it showed (null without a page).
QWidget* showOutsideLinkFailure(QWidget* page, const QUrl& url, const QString& what);

// A plain message bar (no action) on `page`'s window, taken away with what it
// was raised for, as the failure line above is; null without a page.
QWidget* showLinkMessage(QWidget* page, const QString& text);

// The line shown when `url` could not be opened.
QString outsideLinkFailureText(const QUrl& url, const QString& what);

}  // namespace qor
