#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace qor::streamdeck {

// One page of a profile: key names by (column, row), column 0 at the left
// and row 0 at the top, and dial names by dial index.
struct StreamDeckPage {
  QString name;
  QMap<std::pair<int, int>, QString> keys;
  QMap<int, QString> dials;
};

// The radio profile's pages of a model.
QList<StreamDeckPage> streamDeckLayout(StreamDeckModel model);
// The race profile's pages: the radio pages (the last with a next-page key)
// and then the Calls pages.
QList<StreamDeckPage> streamDeckRaceLayout(StreamDeckModel model);
// The Calls pages alone.
QList<StreamDeckPage> streamDeckCallsLayout(StreamDeckModel model);

// "call:<word>:<target>", the target "all", "role:<role>" or "slot:<n>".
QString callKeyId(const QString& word, const QString& target);
// The word and the target object ({"all": true}, {"role": r} or {"slot": n}).
std::pair<QString, QJsonObject> parseCallKey(const QString& keyName);
// The canonical JSON text of {"call": word, "target": target}.
QString streamDeckCallBody(const QString& keyName);

// The action of a named key for the team; none when the team lacks the
// channel or sound it needs. "unknown key <name>" for a name no rule knows.
std::optional<QJsonObject> keyAction(const QString& keyName, const StreamDeckTeam& team);
// The action of a call key: a request through the HTTP-request plugin.
QJsonObject callAction(const QString& keyName, const StreamDeckCalls& calls);
// The action of a dial; "unknown dial <name>" for another name.
QJsonObject dialAction(const QString& dialName);

// The HTTP-request plugin the call keys need.
QString httpPluginName();
QString httpPluginId();

}  // namespace qor::streamdeck
