#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace qor::streamdeck {

// The canonical JSON of a value in UTF-8: object members sorted by key (code
// units), no white space, strings escaping only the quote, the backslash
// and control characters, whole numbers in decimal. Rebuilding a profile
// thus gives the same bytes.
QByteArray streamDeckJson(const QJsonValue& value);

}  // namespace qor::streamdeck
