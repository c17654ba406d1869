#pragma once

#include <QString>
#include <QUrl>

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

// The line shown when `url` could not be opened.
QString outsideLinkFailureText(const QUrl& url, const QString& what);

}  // namespace qor
