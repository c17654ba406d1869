/*
 * Converts mention values to the JSON array kept with a message and back again. Both directions
 * share the word list in mentionRoleWords: encoding uses it to set the type of an entry, while
 * decoding needs it just for bare texts, since an object carries its own type.
 */
#include "app/core/messaging/mention_codec.h"

#include <QJsonObject>

namespace qor {

const QStringList& mentionRoleWords() {
  static const QStringList words{QStringLiteral("everyone"), QStringLiteral("team"), QStringLiteral("riders"),
                                 QStringLiteral("captains"), QStringLiteral("management")};
  return words;
}

// The match is exact and case sensitive: "team" is written as a role, "Team" as a rider.
QJsonArray encodeMentions(const QStringList& values) {
  QJsonArray out;
  for (const QString& v : values) {
    const bool role = mentionRoleWords().contains(v);
    out.append(QJsonObject{{QStringLiteral("type"), role ? QStringLiteral("role") : QStringLiteral("rider")},
                           {QStringLiteral("value"), v}});
  }
  return out;
}

DecodedMentions decodeMentions(const QJsonValue& stored) {
  DecodedMentions out;
  if (!stored.isArray()) return out;
  for (const QJsonValue& element : stored.toArray()) {
    if (element.isObject()) {
      const QJsonObject o = element.toObject();
      const QJsonValue value = o.value(QStringLiteral("value"));
      if (!value.isString()) continue;
      // The object's own type decides here, so anything but "role", a missing type included,
      // counts as a rider.
      if (o.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("role"))) {
        out.roleWords.append(value.toString());
      } else {
        out.riderIds.append(value.toString());
      }
    } else if (element.isString()) {
      const QString text = element.toString();
      if (mentionRoleWords().contains(text)) {
        out.roleWords.append(text);
      } else {
        out.riderIds.append(text);
      }
    }
  }
  return out;
}

}  // namespace qor
