/*
 * Checks the file through which a running hub makes its port, process id and protocol known, and
 * the folder it is kept in. Hubs are started and stopped on the fixture's temporary folder and the
 * file is compared byte for byte. The folder tests change XDG_RUNTIME_DIR and the profile for the
 * whole process, so they put both back at the end.
 */
#include "lib/deck/deck_hub_discovery.h"
#include "lib/base/local_profile.h"
#include "lib/base/log.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace qor::deck::test {
namespace {

using DeckHubDiscoveryTest = DeckHubTest;

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(DeckHubDiscoveryTest, StartWritesTheFileWholeAndAlone) {
  startHub();
  const QString path = QDir(dir.path()).filePath(QStringLiteral("deck-hub.json"));
  EXPECT_EQ(hub->discoveryFile(), path);
  EXPECT_EQ(readAll(path), QByteArray("{\"port\":") + QByteArray::number(port) +
                               ",\"pid\":" + QByteArray::number(QCoreApplication::applicationPid()) +
                               ",\"protocol\":1,\"started_at\":\"2026-01-01T00:00:00.000Z\"}");
  // Written under another name and moved into place: nothing else is left.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"deck-hub.json"});
}

TEST_F(DeckHubDiscoveryTest, StopDeletesOnlyAFileThatIsStillItsOwn) {
  auto first = makeHub();
  auto second = makeHub();
  ASSERT_TRUE(qor::test::run(first->start()));
  // Both hubs use the same folder and file name, so this start replaces the first hub's file.
  ASSERT_TRUE(qor::test::run(second->start()));
  const QString path = *second->discoveryFile();
  const QByteArray live = readAll(path);
  // The port tells whose file it is: it has to be the second hub's before the first one stops.
  ASSERT_TRUE(live.contains(QByteArray("\"port\":" + QByteArray::number(*second->port()))));

  // The first hub's file was replaced by the second's: stopping it leaves that one alone.
  qor::test::run(first->stop());
  EXPECT_EQ(readAll(path), live);
  qor::test::run(second->stop());
  EXPECT_FALSE(QFile::exists(path));

  // A hub that goes away without a stop (the app quits) takes its file too.
  auto third = makeHub();
  ASSERT_TRUE(qor::test::run(third->start()));
  ASSERT_TRUE(QFile::exists(path));
  third.reset();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DeckHubDiscoveryTest, StartFailsCleanlyWithoutAFolderItCanWrite) {
  LogCapture logs;
  // A plain file named QOR stands where a folder would be needed, so QOR/deck cannot be created
  // under it.
  QFile blocker(QDir(dir.path()).filePath(QStringLiteral("QOR")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  struct Case {
    const char* name;
    // An empty text stands for "no folder" and is turned into nullopt when the server is made.
    std::optional<QString> folder;
    // Null where no log line is asked for.
    const char* log;
  };
  for (const Case& c :
       {Case{"no folder", QString(), nullptr},
        Case{"folder under a file", blocker.fileName() + QStringLiteral("/deck"), "[DeckHub] discovery file: "}}) {
    logs.clear();
    DeckHubServer server([this] { return fetchKeys(); }, c.folder && c.folder->isEmpty() ? std::nullopt : c.folder);
    EXPECT_FALSE(qor::test::run(server.start())) << c.name;
    EXPECT_FALSE(server.port()) << c.name;
    EXPECT_TRUE(!c.log || logs.contains(QString::fromUtf8(c.log))) << c.name;
    // Stopping a hub whose start failed has to finish as well.
    qor::test::run(server.stop());
  }
  // Folders and hidden files count here too, so a leftover temporary file or half-made folder
  // would show.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{"QOR"});
}

TEST_F(DeckHubDiscoveryTest, TheFolderIsTheUsersOwn) {
  // Empty when the variable was unset; it then stays unset at the end.
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
  EXPECT_EQ(defaultDeckHubDir(), dir.path() + QStringLiteral("/QOR"));
  qunsetenv("XDG_RUNTIME_DIR");
  const std::optional<QString> fallback = defaultDeckHubDir();
  ASSERT_TRUE(fallback);
  // Without the variable there is still a folder, but one outside the directory it named.
  EXPECT_FALSE(fallback->startsWith(dir.path()));
  if (!saved.isEmpty()) qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(DeckHubDiscoveryTest, ANamedProfileHasAFolderOfItsOwn) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  const QString savedName = QCoreApplication::applicationName();
  qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
  useLocalProfile(savedName, QStringLiteral("rider"));
  EXPECT_EQ(defaultDeckHubDir(), dir.path() + QStringLiteral("/QOR-rider"));
  qunsetenv("XDG_RUNTIME_DIR");
  // Taken while the profile is still on. The next call switches it off, so the comparison sets the
  // profile's fallback against the plain one.
  const std::optional<QString> fallback = defaultDeckHubDir();
  useLocalProfile(savedName, QString());
  EXPECT_NE(fallback, defaultDeckHubDir());
  if (!saved.isEmpty()) qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace qor::deck::test
