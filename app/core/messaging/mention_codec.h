#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

namespace qor {

// The group words a stored mention may name.
const QStringList& mentionRoleWords();

// The mentions kept with a message: [{"type": "role"|"rider", "value": v}].
QJsonArray encodeMentions(const QStringList& values);

struct DecodedMentions {
  QStringList riderIds;
  QStringList roleWords;

  bool operator==(const DecodedMentions&) const = default;
};

// Reads a stored mention list; bare texts are accepted too, anything that
// does not fit is skipped, and a value that is not a list gives nothing.
DecodedMentions decodeMentions(const QJsonValue& stored);

}  // namespace qor
