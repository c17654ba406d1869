/*
 * Checks the reading of the cabinet manifest and the loading of its plates. manifest() builds a
 * good manifest whose parts can be swapped; it goes straight to CabinetMeta::fromJson, or as the
 * bytes of cabinet.json into a map of files. readerOf() turns that map into the reader the plates
 * load through, and the count of reads tells a shared set from a fresh load. The shared plates and
 * the test reader outlive a single test, so the CabinetPlatesShared fixture clears them.
 */
#include "app/core/honours/cabinet/cabinet_meta.h"
#include "app/core/honours/cabinet/views/cabinet_plates.h"
#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The defaults make a bay of 100 x 160 px at 100 px a metre, that is 1 m wide and 1.6 m high, with
// rows of two points and one, so three places a bay.
QJsonObject manifest(QJsonValue size = QJsonArray{100, 160}, QJsonValue pxPerM = 100, QJsonValue capWidth = 0.125,
                     QJsonValue slots = QJsonArray{QJsonArray{QJsonArray{0.2, 0.3}, QJsonArray{0.8, 0.3}},
                                                   QJsonArray{QJsonArray{0.5, 0.9}}}) {
  // An undefined value leaves its key out of a QJsonObject, which is how the "cap width missing"
  // case drops width_m.
  return QJsonObject{{"env", QJsonObject{{"bay", QJsonObject{{"size", size}, {"px_per_m", pxPerM}}},
                                         {"cap", QJsonObject{{"width_m", capWidth}}},
                                         {"slots", slots}}}};
}

QByteArray bytesOf(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

TEST(CabinetMeta, ReadsTheManifest) {
  const CabinetMeta meta = CabinetMeta::fromJson(manifest());
  EXPECT_EQ(meta.baySize, QSizeF(100, 160));
  EXPECT_DOUBLE_EQ(meta.pxPerM, 100);
  EXPECT_DOUBLE_EQ(meta.capWidthM, 0.125);
  EXPECT_DOUBLE_EQ(meta.heightM(), 1.6);
  ASSERT_EQ(meta.slots.size(), 2);
  EXPECT_EQ(meta.slots[0][1], QPointF(0.8, 0.3));
  EXPECT_EQ(meta.perBay(), 3);

  // Rows of 3, 4 and 0 points: an empty row is allowed.
  QJsonArray three, four;
  for (int i = 0; i < 3; ++i) three.append(QJsonArray{0.1 * i, 0.5});
  for (int i = 0; i < 4; ++i) four.append(QJsonArray{0.2 * i, 0.7});
  // The places of a bay are summed over its rows: 3 + 4 + 0 = 7.
  EXPECT_EQ(CabinetMeta::fromJson(manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{three, four, QJsonArray{}}))
                .perBay(),
            7);
  // Longer lists read their first two numbers.
  EXPECT_EQ(CabinetMeta::fromJson(manifest(QJsonArray{100, 160, 7})).baySize, QSizeF(100, 160));
}

// Every manifest the scene could not stand trophies in is refused, so the
// view shows the flat cabinet instead of looping or reading past a list.
TEST(CabinetMeta, RefusesHostileManifests) {
  const QJsonArray empties{QJsonArray{}, QJsonArray{}};
  struct Case {
    const char* what;
    QJsonObject json;
  };
  // Apart from the last, the cases start from the good manifest and swap in a bad part. The bay
  // must come out one metre wide: 100 px at 50 px a metre would be 2 m. Empty rows are refused
  // only when no row has a point, since the test above accepts one beside filled rows.
  const Case cases[] = {
      {"all rows empty", manifest(QJsonArray{100, 160}, 100, 0.125, empties)},
      {"no rows", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{})},
      {"size of one number", manifest(QJsonArray{100})},
      {"size as text", manifest("100x160")},
      {"zero width", manifest(QJsonArray{0, 160}, 0)},
      {"zero height", manifest(QJsonArray{100, 0})},
      {"px_per_m as text", manifest(QJsonArray{100, 160}, "100")},
      {"px_per_m zero", manifest(QJsonArray{100, 160}, 0)},
      {"bay not a metre wide", manifest(QJsonArray{100, 160}, 50)},
      {"cap width zero", manifest(QJsonArray{100, 160}, 100, 0)},
      {"cap width missing", manifest(QJsonArray{100, 160}, 100, QJsonValue::Undefined)},
      {"slots not a list", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonObject{})},
      {"row not a list", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{1})},
      {"short point", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{QJsonArray{QJsonArray{0.5}}})},
      {"point of text", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{QJsonArray{QJsonArray{"a", 0.5}}})},
      {"point outside the bay", manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{QJsonArray{QJsonArray{3, 0.5}}})},
      {"no env", QJsonObject{{"bay", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(CabinetMeta::fromJson(c.json), Error);
  }
}

// Plates from a reader over a map of files: PNG pictures stand in for the
// WebP plates (the decoder reads both).
struct Files {
  QHash<QString, QByteArray> bytes;
  // Counts attempts, as it goes up before the name is looked up; a missing file is counted too.
  int reads = 0;
};

// Both parameters are taken by value, so the coroutine keeps the map and the name alive for as
// long as it runs.
QCoro::Task<QByteArray> readFrom(std::shared_ptr<Files> files, QString name) {
  ++files->reads;
  const auto it = files->bytes.constFind(name);
  if (it == files->bytes.cend()) throw Error(QStringLiteral("Exception"), QStringLiteral("missing ") + name);
  co_return *it;
}

// The pictures are twice the size the manifest states, 200 px against 100, so a width taken from
// the picture instead of the manifest would show up in the tests.
std::shared_ptr<Files> goodFiles() {
  auto files = std::make_shared<Files>();
  files->bytes.insert(QStringLiteral("cabinet.json"), bytesOf(manifest()));
  files->bytes.insert(QStringLiteral("bay_back.webp"), test::pngBytes(200, 320));
  files->bytes.insert(QStringLiteral("bay_shelves.webp"), test::pngBytes(200, 320));
  files->bytes.insert(QStringLiteral("cap_left.webp"), test::pngBytes(25, 320));
  return files;
}

// The reader shares the map rather than copying it, so a test can change a file after handing the
// reader over.
CabinetPlates::Reader readerOf(std::shared_ptr<Files> files) {
  return [files](QString name) { return readFrom(files, std::move(name)); };
}

TEST(CabinetPlates, DecodesAtTheScaledWidth) {
  const auto plates = test::run(CabinetPlates::load(readerOf(goodFiles()), 0.75));
  ASSERT_TRUE(plates);
  // The height follows the picture's own proportions: 75 x 320 / 200 = 120.
  EXPECT_EQ(plates->bayBack.size(), QSize(75, 120));  // the bay's 100 px width times 0.75
  EXPECT_EQ(plates->bayShelves.width(), 75);
  EXPECT_EQ(plates->capLeft.width(), 9);  // 0.125 m x 100 px/m x 0.75 = 9.375
  EXPECT_EQ(plates->meta.perBay(), 3);
}

TEST(CabinetPlates, AnyBadPartFailsTheWholeLoad) {
  struct Case {
    const char* what;
    const char* file;
    QByteArray bytes;  // empty: the file is missing
  };
  // Each case spoils one file of a good set. The JSON list parses but is not an object, and the
  // bytes ff and fe never occur in valid UTF-8.
  const Case cases[] = {
      {"missing cap", "cap_left.webp", {}},
      {"undecodable shelves", "bay_shelves.webp", "not a picture"},
      {"malformed JSON", "cabinet.json", "{\"env\": "},
      {"JSON list", "cabinet.json", "[1, 2]"},
      {"not UTF-8", "cabinet.json", "{\"env\": \"\xff\xfe\"}"},
      {"empty rows", "cabinet.json",
       bytesOf(manifest(QJsonArray{100, 160}, 100, 0.125, QJsonArray{QJsonArray{}, QJsonArray{}}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto files = goodFiles();
    if (c.bytes.isEmpty()) files->bytes.remove(QString::fromLatin1(c.file));
    else files->bytes.insert(QString::fromLatin1(c.file), c.bytes);
    // Any standard exception will do here, a wider check than the Error asked for in the manifest
    // cases.
    EXPECT_THROW(test::run(CabinetPlates::load(readerOf(files), 0.5)), std::exception);
  }
  // A scale that leaves no pixel to decode.
  EXPECT_THROW(test::run(CabinetPlates::load(readerOf(goodFiles()), 0.001)), Error);
}

class CabinetPlatesShared : public ::testing::Test {
 protected:
  // Plates held from an earlier test would otherwise be handed out without touching this test's
  // reader.
  void SetUp() override { CabinetPlates::resetForTesting(); }
  void TearDown() override {
    // The empty reader takes the test's own one out. TheShippedPlatesLoad sets no reader and would
    // otherwise read the fake files if it ran later.
    CabinetPlates::setAssetReaderForTesting({});
    CabinetPlates::resetForTesting();
  }
};

TEST_F(CabinetPlatesShared, OneLoadAScaleAndAFailureIsTriedAgain) {
  auto files = goodFiles();
  CabinetPlates::setAssetReaderForTesting(readerOf(files));
  const auto a = test::run(CabinetPlates::fromAssets(0.5));
  const auto b = test::run(CabinetPlates::fromAssets(0.5));
  EXPECT_EQ(a.get(), b.get());  // one object for both cabinets
  EXPECT_EQ(files->reads, 4);   // the manifest and three pictures, once
  // Another scale gets its own set, and the one already handed out keeps its size: 75 px here
  // against 50 px for the first.
  const auto wide = test::run(CabinetPlates::fromAssets(0.75));
  EXPECT_NE(wide.get(), a.get());
  EXPECT_EQ(wide->bayBack.width(), 75);
  EXPECT_EQ(a->bayBack.width(), 50);

  auto broken = goodFiles();
  broken->bytes.remove(QStringLiteral("cap_left.webp"));
  CabinetPlates::setAssetReaderForTesting(readerOf(broken));
  // Without this the good set held for 0.5 would be returned, and the broken reader would never be
  // asked.
  CabinetPlates::resetForTesting();
  EXPECT_THROW(test::run(CabinetPlates::fromAssets(0.5)), Error);
  // Repaired in the shared map, with no reset in between, so the load that follows succeeds only
  // if the failure was not kept.
  broken->bytes.insert(QStringLiteral("cap_left.webp"), test::pngBytes(25, 320));
  EXPECT_TRUE(test::run(CabinetPlates::fromAssets(0.5)));  // the failed load was forgotten
}

TEST_F(CabinetPlatesShared, TheShippedPlatesLoad) {
  const auto plates = test::run(CabinetPlates::fromAssets(0.5));
  ASSERT_TRUE(plates);
  EXPECT_GE(plates->meta.perBay(), 1);
  EXPECT_NEAR(plates->meta.bayWidthM(), 1.0, 1e-9);
  // The expected width comes from the manifest just loaded, so the test holds for other bay sizes
  // as long as the bay stays one metre wide.
  EXPECT_EQ(plates->bayBack.width(), int(std::lround(plates->meta.baySize.width() * 0.5)));
  EXPECT_FALSE(plates->capLeft.isNull());
}

}  // namespace
}  // namespace qor
