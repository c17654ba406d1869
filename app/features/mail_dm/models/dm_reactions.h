#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qor {

// A message's reactions: emoji -> the ids of the riders who reacted with it.
using DmReactions = QMap<QString, QStringList>;

// The reaction object as a stored row holds it: entries whose value is a
// list, keeping only the text ids; anything but an object gives none.
DmReactions dmReactionsFromRow(const QJsonValue& value);

// The answer of the reaction toggle: entries whose value is a list, every
// item turned into text (7 reads as "7"); anything but an object gives none.
DmReactions reactionsFromJson(const QJsonValue& value);

}  // namespace qor
