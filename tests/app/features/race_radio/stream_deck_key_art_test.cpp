// Key faces drawn offscreen: 144 by 144 PNGs, the same bytes for the same
// face, the captions of call keys; a few are written under QOR_TEST_OUTPUT
// to look at.
#include "app/features/race_radio/services/stream_deck_key_art.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace qor::streamdeck {
namespace {

QString outputDir() {
  QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
  QDir().mkpath(dir);
  return dir;
}

TEST(StreamDeckKeyArtTest, FacesAreSquarePngsWithStableBytes) {
  test::run(loadKeyArtFonts());
  const QStringList keys{"talk", "priority", "mute", "team_radio", "vol_down", "to_rider", "sound_call_crash"};
  QSet<QByteArray> seen;
  for (const QString& key : keys) {
    const QList<DeckFace> faces = streamDeckFaces(key);
    ASSERT_FALSE(faces.isEmpty()) << key.toStdString();
    for (qsizetype i = 0; i < faces.size(); ++i) {
      const QByteArray png = renderKeyFacePng(faces[i]);
      ASSERT_TRUE(png.startsWith("\x89PNG")) << key.toStdString();
      const QImage image = QImage::fromData(png, "PNG");
      EXPECT_EQ(image.size(), QSize(144, 144)) << key.toStdString();
      // Drawing twice must give the same bytes, since an image in the profile archive is named
      // from a hash of its bytes and a wavering picture would change its name.
      EXPECT_EQ(renderKeyFacePng(faces[i]), png) << key.toStdString();
      seen.insert(png);
      QFile file(outputDir() + QStringLiteral("/deck_face_%1_%2.png").arg(key).arg(i + 1));
      // The written picture is there for the eye: if the file cannot be opened, the test goes on
      // without it.
      if (file.open(QIODevice::WriteOnly)) file.write(png);
    }
  }
  // Equal pictures collapse in the set, so two faces that drew alike would lower the count. Seven
  // keys give more than seven faces because a key such as mute has one per state.
  EXPECT_EQ(seen.size(), 9);  // every face its own picture
  // The look shows: a muted key is red, its unmuted face dark.
  const QImage muted = QImage::fromData(renderKeyFacePng(streamDeckFaces("mute").at(1)), "PNG");
  // Index 1 is the muted state and 0 the unmuted one. PNG loses nothing, so the background near
  // the corner can be compared by exact colour.
  EXPECT_EQ(muted.pixelColor(2, 2), QColor(0xF8, 0x51, 0x49));
  const QImage on = QImage::fromData(renderKeyFacePng(streamDeckFaces("mute").at(0)), "PNG");
  EXPECT_EQ(on.pixelColor(2, 2), QColor(0x0D, 0x11, 0x17));
}

TEST(StreamDeckKeyArtTest, CallFacesNameTheTarget) {
  // Key and address are left empty because the captions need just the slot names. Slot 3 shows its
  // number and the first name in capitals; slot 4 has a name in a Chinese character and slot 7 has
  // none, and both fall back to the slot number.
  const StreamDeckCalls calls{QString(), QUrl(), {{3, QStringLiteral("Tove Marsh")}, {4, QStringLiteral("\u674e")}}};
  const struct {
    const char* key;
    const char16_t* title;
    const char16_t* caption;
    DeckFaceStyle style;
  } cases[] = {{"call:cancel:all", u"CANCEL", u"LAST CALL", DeckFaceStyle::plain},
               {"call:attack:all", u"ATTACK", u"ALL", DeckFaceStyle::plain},
               {"call:crash:all", u"CRASH", u"ALL", DeckFaceStyle::alert},
               {"call:pace:role:climber", u"PACE", u"CLIMBERS", DeckFaceStyle::plain},
               {"call:get_ready:role:road_captain", u"GET\nREADY", u"ROAD CAPT.", DeckFaceStyle::plain},
               {"call:follow:slot:3", u"FOLLOW", u"3 \u00b7 TOVE", DeckFaceStyle::plain},
               {"call:sit_in:slot:4", u"SIT IN", u"SLOT 4", DeckFaceStyle::plain},
               {"call:move_up:slot:7", u"MOVE\nUP", u"SLOT 7", DeckFaceStyle::plain}};
  for (const auto& c : cases)
    EXPECT_EQ(callFace(QString::fromLatin1(c.key), calls),
              (DeckFace{QString::fromUtf16(c.title), QString::fromUtf16(c.caption), c.style}))
        << c.key;
  QFile file(outputDir() + QStringLiteral("/deck_face_call_follow_3.png"));
  if (file.open(QIODevice::WriteOnly)) file.write(renderKeyFacePng(callFace("call:follow:slot:3", calls)));
}

}  // namespace
}  // namespace qor::streamdeck
