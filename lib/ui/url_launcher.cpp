/*
 * Checks a link's scheme and host before handing it to the launcher in use, and logs both refusals
 * and failures to open.
 */
#include "lib/ui/url_launcher.h"

#include "lib/base/log.h"

#include <QDesktopServices>

namespace qor {

UrlLauncher::~UrlLauncher() = default;

bool SystemUrlLauncher::open(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

bool isLaunchableUrl(const QUrl& url) {
  if (!url.isValid()) return false;
  // QUrl keeps schemes lower-case already; compare without case anyway.
  const QString scheme = url.scheme();
  // Accepted before the host check, since a mailto URL has no host.
  if (scheme.compare(u"mailto", Qt::CaseInsensitive) == 0) return true;
  if (scheme.compare(u"http", Qt::CaseInsensitive) == 0 || scheme.compare(u"https", Qt::CaseInsensitive) == 0)
    return !url.host().isEmpty();
  return false;
}

bool launchUrl(const QUrl& url) {
  if (!isLaunchableUrl(url)) {
    // The scheme is cut to 32 characters, so a malformed link cannot flood the log.
    const QString scheme = url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme().left(32);
    log(u"UrlLauncher", QString(QStringLiteral("refused a link with scheme ") + scheme));
    return false;
  }
  if (!urlLauncher().open(url)) {
    log(u"UrlLauncher", QStringLiteral("the system could not open a %1 link").arg(url.scheme()));
    return false;
  }
  return true;
}

namespace {
UrlLauncher* g_testLauncher = nullptr;
}

UrlLauncher& urlLauncher() {
  // Looked up on every call, so a test's launcher takes effect at once; it must outlive its use
  // here.
  if (g_testLauncher) return *g_testLauncher;
  static SystemUrlLauncher system;
  return system;
}

void setUrlLauncherForTesting(UrlLauncher* launcher) {
  g_testLauncher = launcher;
}

}  // namespace qor
