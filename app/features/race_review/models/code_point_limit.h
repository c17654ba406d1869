#pragma once

#include <QString>

namespace qor {

// Unicode code points of `text` (a surrogate pair counts once).
qsizetype codePointCount(const QString& text);

// `text` as it is when it has at most `limit` code points; otherwise its
// longest start of whole user-perceived characters that stays within the
// limit, so an emoji or a flag is kept whole or dropped whole.
QString limitCodePoints(const QString& text, qsizetype limit);

}  // namespace qor
