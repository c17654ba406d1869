/*
 * Builds the in-app route strings for composing mail and for opening a rider's CV or profile. Each
 * function only formats text; navigating is left to the caller.
 */
#include "app/core/widgets/people/person_menu_routes.h"

#include <QUrl>
#include <QUrlQuery>

namespace qor {

QString mailComposeRoute(const QStringList& to, const QString& toName) {
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("t"), QStringLiteral("plain"));
  if (!to.isEmpty()) query.addQueryItem(QStringLiteral("to"), to.join(QLatin1Char(',')));
  if (!toName.isEmpty()) query.addQueryItem(QStringLiteral("name"), toName);
  return QStringLiteral("/mail/new?") + query.toString(QUrl::FullyEncoded);
}

// The encoding keeps a slash or question mark inside the id from splitting the path: "a/b" gives
// "/rider/a%2Fb/cv".
QString riderCvRoute(const QString& riderId) {
  return QStringLiteral("/rider/") + QString::fromLatin1(QUrl::toPercentEncoding(riderId)) + QStringLiteral("/cv");
}

QString riderProfileRoute(const QString& riderId) {
  return QStringLiteral("/peloton?rider=") + QString::fromLatin1(QUrl::toPercentEncoding(riderId));
}

}  // namespace qor
