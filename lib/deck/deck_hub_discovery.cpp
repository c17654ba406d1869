/*
 * Chooses the folder of the hub's discovery file, builds its JSON, writes it and deletes it. The
 * port and pid that go into the JSON are the ones removal compares, so a caller must pass the same
 * pair to both. Failures to write or delete are thrown, while a file that is absent, unreadable or
 * not a match is left alone without an error.
 */
#include "lib/deck/deck_hub_discovery.h"

#include "lib/base/error.h"
#include "lib/base/local_profile.h"
#include "lib/deck/deck_hub_protocol.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace qor::deck {

namespace {

// A discovery file is a few dozen bytes; anything far larger is not one of ours.
constexpr qint64 kMaxDiscoveryBytes = 4096;

Error fileError(const QString& message) {
  return Error(QStringLiteral("FileSystemException"), message);
}

}  // namespace

std::optional<QString> defaultDeckHubDir() {
  // A named local profile's hub has a folder of its own: the default
  // instance's file, the one plugins read, is never overwritten or deleted by
  // a second instance. The config fallback is per profile already.
  const QString folder = profileScopedName(QStringLiteral("QOR"), localProfile());
#ifdef Q_OS_WIN
  const QString appData = qEnvironmentVariable("APPDATA");
  if (appData.isEmpty()) return std::nullopt;
  return appData + u'\\' + folder;
#else
  // Checked first because on Unix Qt makes up a temporary runtime folder when the variable is
  // unset, and the configuration folder below would then not be reached.
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime + u'/' + folder;
  }
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (config.isEmpty()) return std::nullopt;
  return config;
#endif
}

QByteArray deckHubDiscoveryJson(int port, qint64 pid, UtcTime startedAt) {
  return orderedJsonObject({
      {QStringLiteral("port"), port},
      {QStringLiteral("pid"), pid},
      {QStringLiteral("protocol"), kDeckHubProtocol},
      {QStringLiteral("started_at"), toDateTime(startedAt).toUTC().toString(Qt::ISODateWithMs)},
  });
}

QString writeDeckHubDiscovery(const QString& folder, const QByteArray& content) {
  if (!QDir().mkpath(folder)) throw fileError(QStringLiteral("cannot create ") + folder);
  const QString path = QDir(folder).filePath(kDeckHubFileName);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw fileError(file.errorString());
  if (file.write(content) != content.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw fileError(reason);
  }
  if (!file.commit()) throw fileError(file.errorString());
  return path;
}

void removeDeckHubDiscovery(const QString& path, int port, qint64 pid) {
  QFile file(path);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) return;
  // One byte past the limit is enough to tell that a file is too large without loading the rest:
  // 4097 bytes read means it is left in place.
  const QByteArray bytes = file.read(kMaxDiscoveryBytes + 1);
  file.close();
  if (bytes.size() > kMaxDiscoveryBytes) return;
  // Text that is not a JSON object gives an empty object here, whose missing port and pid fail the
  // number check below.
  const QJsonObject o = QJsonDocument::fromJson(bytes).object();
  const QJsonValue filePort = o.value(QStringLiteral("port"));
  const QJsonValue filePid = o.value(QStringLiteral("pid"));
  if (!filePort.isDouble() || !filePid.isDouble()) return;
  if (filePort.toDouble() != port || filePid.toDouble() != static_cast<double>(pid)) return;
  if (!file.remove()) throw fileError(file.errorString());
}

}  // namespace qor::deck
