#pragma once

#include <QString>
#include <QStringList>

namespace qor {

// The compose page for a new message to `to` ("/mail/new?t=…&to=…&name=…").
QString mailComposeRoute(const QStringList& to, const QString& toName = {});
// A rider's CV page: "/rider/<id>/cv" with the id URI-encoded.
QString riderCvRoute(const QString& riderId);
// A rider's profile sheet over the peloton: "/peloton?rider=<id>".
QString riderProfileRoute(const QString& riderId);

}  // namespace qor
