#include "app/features/race_calls/services/stream_deck_profiles.h"

#include "lib/ui/file_dialogs.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace qor {

namespace {

StreamDeckProfiles* appProfiles = nullptr;
StreamDeckProfiles* testProfiles = nullptr;

FileDialogOptions saveOptions(const QString& fileName) {
  FileDialogOptions options;
  options.title = QStringLiteral("Save the Stream Deck profile");
  options.suggestedName = fileName;
  return options;
}

// False when any step fails; a file that is not committed is left as it was.
#ifdef Q_OS_WIN
// The user's own folders keep other accounts out on Windows.
bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
#else
// A race profile holds a call key in the clear, so the file is the owner's
// alone (0600) from its first moment: the bytes go to a temporary file that
// is made owner-only (a file opened by someone else while it was still
// readable would show them the bytes written later), and a rename then puts
// it in place of the old file in one step, whatever that one's mode was.
bool writeWhole(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  if (!temp.open()) return false;
  if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
  if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) return false;
  if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    return false;
  temp.setAutoRemove(false);  // it is the profile now
  return true;
}
#endif

}  // namespace

QList<StreamDeckModel> streamDeckModels() {
  return {StreamDeckModel::plus, StreamDeckModel::mk2, StreamDeckModel::xl};
}

QString streamDeckModelId(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      return QStringLiteral("plus");
    case StreamDeckModel::mk2:
      return QStringLiteral("mk2");
    case StreamDeckModel::xl:
      break;
  }
  return QStringLiteral("xl");
}

QString streamDeckModelLabel(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      return QStringLiteral("Stream Deck +");
    case StreamDeckModel::mk2:
      return QStringLiteral("Stream Deck MK.2");
    case StreamDeckModel::xl:
      break;
  }
  return QStringLiteral("Stream Deck XL");
}

QString streamDeckModelCode(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      return QStringLiteral("20GBD9901");
    case StreamDeckModel::mk2:
      return QStringLiteral("20GBA9901");
    case StreamDeckModel::xl:
      break;
  }
  return QStringLiteral("20GAT9902");
}

StreamDeckGrid streamDeckModelGrid(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      return {4, 2};
    case StreamDeckModel::mk2:
      return {5, 3};
    case StreamDeckModel::xl:
      break;
  }
  return {8, 4};
}

int streamDeckModelDials(StreamDeckModel model) {
  return model == StreamDeckModel::plus ? 4 : 0;
}

StreamDeckProfileError::StreamDeckProfileError(QString text)
    : Error(QStringLiteral("StreamDeckProfileError"), std::move(text)) {}

StreamDeckCalls StreamDeckCalls::make(QString key, QUrl backend, QMap<int, QString> names) {
  return StreamDeckCalls{std::move(key), std::move(backend), std::move(names)};
}

bool StreamDeckCalls::isSecureOrigin(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https") return true;
  if (scheme != u"http") return false;
  const QString host = url.host().toLower();
  if (host == u"localhost" || host.endsWith(u".localhost")) return true;
  if (host == u"::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  const QStringList parts = host.split(u'.');
  if (parts.size() != 4 || parts.front() != u"127") return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.size() > 3) return false;
    for (const QChar c : part)
      if (c < u'0' || c > u'9') return false;
    if (part.toInt() > 255) return false;
  }
  return true;
}

QString StreamDeckCalls::callUrl() const {
  QString base = backend.toString();
  while (base.endsWith(u'/')) base.chop(1);
  return base + QStringLiteral("/functions/v1/race-call");
}

QString StreamDeckProfile::radioFileName(const QString& teamName, StreamDeckModel model) {
  return QStringLiteral("QOR Race Radio - ") + teamName + QStringLiteral(" (") + streamDeckModelLabel(model) +
         QStringLiteral(").streamDeckProfile");
}

QString StreamDeckProfile::raceFileName(const QString& teamName, StreamDeckModel model) {
  return QStringLiteral("QOR Race Calls - ") + teamName + QStringLiteral(" (") + streamDeckModelLabel(model) +
         QStringLiteral(").streamDeckProfile");
}

StreamDeckProfiles::~StreamDeckProfiles() = default;

StreamDeckProfiles& StreamDeckProfiles::instance() {
  if (testProfiles) return *testProfiles;
  // The race radio installs the app's services when the app starts.
  Q_ASSERT(appProfiles);
  return *appProfiles;
}

void StreamDeckProfiles::setAppInstance(StreamDeckProfiles* profiles) {
  appProfiles = profiles;
}

void StreamDeckProfiles::setInstanceForTesting(StreamDeckProfiles* profiles) {
  testProfiles = profiles;
}

QCoro::Task<std::optional<QString>> StreamDeckProfiles::askProfilePath(QWidget* parent, QString fileName) {
  QCoro::Task<std::optional<QString>> asked = fileDialogs().saveFile(parent, saveOptions(fileName));
  std::optional<QString> path = co_await std::move(asked);
  co_return path;
}

QCoro::Task<> StreamDeckProfiles::writeProfileFile(QString path, QByteArray bytes) {
  // Not a profile refusal: the caller shows its own line for a failed write.
  if (!writeWhole(path, bytes))
    throw Error(QStringLiteral("ProfileWriteError"), QStringLiteral("The profile file could not be written."));
  co_return;
}

}  // namespace qor
