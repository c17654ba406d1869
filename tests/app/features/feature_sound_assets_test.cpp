// Every sound the app names is one it ships: the names come from the code
// that plays them, and each must resolve in the compiled resources.
#include "app/core/audio/qt_audio_backend.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "tests/support/harness/test_helpers.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace qor {
namespace {

// The assets as the players ask for them.
QStringList namedSounds() {
  QStringList names;
  for (QorSoundId id : allQorSounds()) names.append(qorSoundAsset(id));
  for (LiveRadioSound sound : allLiveRadioSounds()) names.append(assetPathOf(sound));
  names << CarAmbience::engineHum() << CarAmbience::convoyChatter() << BusAmbience::asset();
  return names;
}

// Every whole asset path written in the app's sources, so a sound named
// somewhere the list above does not reach is checked too.
QSet<QString> soundPathsInSources() {
  static const QRegularExpression path(QStringLiteral("\"(assets/sounds/[A-Za-z0-9_/]+\\.[a-z0-9]+)\""));
  QSet<QString> found;
  QDirIterator files(QStringLiteral(QOR_SOURCE_DIR "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (const auto& match : path.globalMatch(text)) found.insert(match.captured(1));
  }
  return found;
}

TEST(FeatureSoundAssetsTest, EverySoundTheAppNamesIsInItsResources) {
  registerSoundResources();
  const QStringList named = namedSounds();
  QSet<QString> all(named.begin(), named.end());
  const QSet<QString> written = soundPathsInSources();
  EXPECT_GE(written.size(), 8) << "the source walk finds the sounds";
  all.unite(written);
  for (const QString& asset : all) {
    SCOPED_TRACE(asset.toStdString());
    EXPECT_NO_THROW(test::run(requireSoundAsset(asset)));
    QFile file(QStringLiteral(":/") + asset);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(12);
    if (asset.endsWith(QStringLiteral(".wav"))) {
      EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
    } else if (asset.endsWith(QStringLiteral(".mp3"))) {
      EXPECT_TRUE(head.startsWith("ID3") || (static_cast<uchar>(head[0]) == 0xFF && (head[1] & 0xE0) == 0xE0));
    } else if (asset.endsWith(QStringLiteral(".m4a"))) {
      // An MPEG-4 file whose track is AAC audio.
      EXPECT_EQ(head.mid(4, 4), "ftyp");
      EXPECT_TRUE(file.readAll().contains("mp4a"));
    } else {
      ADD_FAILURE() << "a sound of a kind the app does not play";
    }
  }
}

}  // namespace
}  // namespace qor
