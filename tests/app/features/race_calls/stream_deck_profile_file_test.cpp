// The profile file on disk: a race profile carries the call key in the clear,
// so it is written for its owner's eyes only, new or in place of an older one.
#include "app/features/race_calls/services/stream_deck_profiles.h"
#include "app/features/race_calls/views/race_deck_card.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Only the file services every Stream Deck service shares.
class FileOnlyProfiles final : public StreamDeckProfiles {
 public:
  QCoro::Task<StreamDeckTeam> team(QString) override { co_return StreamDeckTeam{}; }
  QCoro::Task<StreamDeckProfile> build(StreamDeckTeam, StreamDeckModel, std::shared_ptr<DeckFaceCache>,
                                       StreamDeckCalls) override {
    co_return StreamDeckProfile{};
  }
  QCoro::Task<> loadKeyArtFonts() override { co_return; }
};

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST(StreamDeckProfileFileTest, TheProfileIsTheOwnersAloneNewOrReplacingAnOlderFile) {
  FileOnlyProfiles profiles;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    std::optional<QFileDevice::Permissions> older;  // a file already there, with this mode
  };
  const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
  const Case cases[] = {{"new file", std::nullopt}, {"over a file anyone may read", everyone}};
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".streamDeckProfile"));
    if (c.older) {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly)) << c.name;
      old.write("older profile");
      old.close();
      ASSERT_TRUE(QFile::setPermissions(path, *c.older)) << c.name;
    }
    run(profiles.writeProfileFile(path, QByteArray("archive with qorrc_key")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_EQ(file.readAll(), "archive with qorrc_key") << c.name;
#ifndef Q_OS_WIN
    const QFileDevice::Permissions mode = QFileInfo(path).permissions();
    EXPECT_TRUE(mode.testFlag(QFileDevice::ReadOwner) && mode.testFlag(QFileDevice::WriteOwner)) << c.name;
    EXPECT_EQ(mode & kOthers, QFileDevice::Permissions()) << c.name << ": 0" << std::oct << int(mode);
#endif
  }
  // Nothing of the writing is left beside the profiles.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  // A write error reaches the caller as a plain error (the card says its connection line).
  EXPECT_THROW(run(profiles.writeProfileFile(dir.filePath("missing/x.streamDeckProfile"), "archive")), Error);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The line after a download says what the file holds.
TEST(StreamDeckProfileFileTest, TheSavedLineSaysTheFileCarriesTheCallKey) {
  for (const int revoked : {0, 1})
    EXPECT_TRUE(RadeVaziCard::savedText(QStringLiteral("p.streamDeckProfile"), revoked)
                    .endsWith(QStringLiteral("Keep the file to yourself: it carries your call key.")))
        << revoked;
}

}  // namespace
}  // namespace qor::test
