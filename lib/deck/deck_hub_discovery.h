#pragma once

#include "lib/base/clock.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The discovery file by which a plugin on this computer finds the hub: one
// compact JSON object {"port", "pid", "protocol", "started_at"} named
// "deck-hub.json" in the user's own folder for it.
namespace qor::deck {

inline const QString kDeckHubFileName = QStringLiteral("deck-hub.json");

// The folder of the discovery file, or nothing where the platform has none:
// "%APPDATA%\QOR" on Windows; elsewhere "QOR" in the user's runtime folder,
// else the app's configuration folder. A named local profile uses "QOR-NAME"
// in place of "QOR" (and its own configuration folder).
std::optional<QString> defaultDeckHubDir();

QByteArray deckHubDiscoveryJson(int port, qint64 pid, UtcTime startedAt);

// Writes the file into `folder` (made with its parents) atomically: the old
// file is replaced only by a complete new one, and a failed write leaves no
// temporary file. Answers its path, or throws qor::Error with the reason.
QString writeDeckHubDiscovery(const QString& folder, const QByteArray& content);

// Deletes the file at `path` only when it names this hub (its "port" and
// "pid"): another instance may have written its own live file since. Throws
// qor::Error when a file of ours cannot be deleted.
void removeDeckHubDiscovery(const QString& path, int port, qint64 pid);

}  // namespace qor::deck
