/*
 * Checks the path from a trophy record to its picture: which sprite is named, what is engraved on
 * it, where things lie within it and which resolution is drawn. Most tests run a table of inputs
 * with written-out results through plain functions, so they need no window, share no changing
 * state and can run in any order. The description tests start from one well-formed JSON object and
 * damage it one key at a time, so a refusal can be traced to that key.
 */
#include "app/core/honours/photoreal/photoreal_trophy_sprites.h"
#include "app/core/honours/trophy_engraving.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

namespace S = PhotorealTrophySprites;

// Fills in an id when the row has none, so the tables list just the fields that decide the result.
Trophy row(QJsonObject fields) {
  if (!fields.contains("id")) fields.insert("id", "t1");
  return Trophy::fromRow(fields);
}

TEST(PhotorealTrophySprites, NamesEverySpriteByFormMetalFaceAndStack) {
  struct Case {
    const char* what;
    QJsonObject row;
    // The size of the stack. It changes the name for stage and ZRL medals: three stage wins give
    // stack_gold_stage. Custom medals, sprint medals and cups keep their single name at counts of
    // 4, 3 and 2.
    int count;
    // Also checked for forms whose name does not carry it: the colourless pewter jersey has the
    // face "qor" but the name jersey_pewter_zrl.
    const char* face;
    const char* name;
  };
  // Placements 1, 2 and 3 give gold, silver and bronze; a league trophy with placement 5 or none
  // is pewter, and a custom one is a keepsake. The rows also fix which field wins: a yellow jersey
  // titled "Sprint" is still gc, and the role "member" turns a stage medal's face into the crest.
  const Case cases[] = {
      {"a gold stage win alone",
       {{"form", "medal"}, {"category", "league"}, {"placement", 1}, {"award_key", "league:stage:s4"}, {"title", "Stage 4"}},
       1, "stage", "medal_gold_stage"},
      {"the same as the first of a stack of three",
       {{"form", "medal"}, {"category", "league"}, {"placement", 1}, {"award_key", "league:stage:s4"}, {"title", "Stage 4"}},
       3, "stage", "stack_gold_stage"},
      {"a ZRL podium stack",
       {{"form", "medal"}, {"category", "zrl"}, {"placement", 2}, {"award_key", "zrl:r1"}, {"title", "ZRL podium"}},
       2, "zrl", "stack_silver_zrl"},
      {"a ZRL season medal alone",
       {{"form", "medal"}, {"category", "zrl"}, {"placement", 2}, {"award_key", "zrl:season:s"}, {"title", "Spring"}},
       1, "zrl", "medal_silver_zrl"},
      {"a custom medal, even stacked",
       {{"form", "medal"}, {"category", "custom"}, {"title", "Club ride"}}, 4, "crest", "medal_keepsake_crest"},
      {"a member's medal of a league stage",
       {{"form", "medal"}, {"category", "league"}, {"placement", 1}, {"award_key", "league:stage:s2"},
        {"title", "Stage 2"}, {"role", "member"}},
       1, "crest", "medal_gold_crest"},
      {"a stack of sprint medals is no stack sprite",
       {{"form", "medal"}, {"category", "league"}, {"placement", 3}, {"jersey", "green"}, {"title", "Points"}},
       3, "sprint", "medal_bronze_sprint"},
      {"mountains by title", {{"form", "medal"}, {"category", "league"}, {"title", "Mountains classification"}}, 1,
       "kom", "medal_pewter_kom"},
      {"the league's own mark", {{"form", "medal"}, {"category", "league"}, {"placement", 1}, {"title", "Founders Cup"}},
       1, "qor", "medal_gold_qor"},
      {"gc by jersey before title",
       {{"form", "medal"}, {"category", "league"}, {"placement", 1}, {"jersey", "yellow"}, {"title", "Sprint"}}, 1,
       "gc", "medal_gold_gc"},
      {"leader by title", {{"form", "medal"}, {"category", "league"}, {"placement", 2}, {"title", "Race Leader"}}, 1,
       "gc", "medal_silver_gc"},
      {"a gold jersey", {{"form", "jersey"}, {"category", "league"}, {"placement", 1}, {"jersey", "yellow"}}, 1, "gc",
       "jersey_gold_frame"},
      {"a silver yellow jersey", {{"form", "jersey"}, {"category", "league"}, {"placement", 2}, {"jersey", "yellow"}},
       1, "gc", "jersey_silver_yellow"},
      {"a bronze red jersey", {{"form", "jersey"}, {"category", "league"}, {"placement", 3}, {"jersey", "red"}}, 1,
       "kom", "jersey_bronze_kom"},
      {"a custom jersey", {{"form", "jersey"}, {"category", "custom"}}, 1, "crest", "jersey_keepsake_frame"},
      {"a pewter jersey without colour", {{"form", "jersey"}, {"category", "league"}, {"placement", 5}}, 1, "qor",
       "jersey_pewter_zrl"},
      {"a cup", {{"form", "cup"}, {"category", "league"}, {"placement", 1}}, 1, "qor", "cup_gold"},
      {"a form missing is a cup", {{"category", "zrl"}, {"placement", 3}}, 2, "zrl", "cup_bronze"},
      {"a keepsake shield", {{"form", "shield"}, {"category", "custom"}}, 1, "crest", "shield_keepsake"},
  };
  for (const Case& c : cases) {
    const Trophy t = row(c.row);
    EXPECT_EQ(S::medalFace(t), QString::fromUtf8(c.face)) << c.what;
    EXPECT_EQ(S::name(t, c.count), QString::fromUtf8(c.name)) << c.what;
  }
}

TEST(PhotorealTrophySprites, CartoucheAndRimFollowTheFace) {
  struct Case {
    const char* what;
    QJsonObject row;
    // An empty optional means that no cartouche is drawn, which differs from an empty text.
    std::optional<QString> cartouche;
  };
  const QJsonObject stage{{"form", "medal"}, {"category", "league"}, {"award_key", "league:stage:s"}};
  // Takes the object by value and returns the changed copy, so the shared stage and zrl rows stay
  // as they are and calls can be nested to set several fields.
  const auto with = [](QJsonObject o, const char* key, const char* value) {
    o.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return o;
  };
  const QJsonObject zrl{{"form", "medal"}, {"category", "zrl"}, {"award_key", "zrl:r"}};
  // The source of the text depends on the face: a stage takes the number from its title, ZRL a
  // capital category letter from the note or title, and a custom medal the team tag. "Founders Cup
  // 2" shows that a number in the title is not enough without the stage face.
  const Case cases[] = {
      {"a stage number", with(stage, "title", "Stage 12"), QStringLiteral("12")},
      {"a prologue has none", with(stage, "title", "Prologue"), std::nullopt},
      {"the category in the note", with(with(zrl, "title", "ZRL podium"), "note", "Category B · 4th"), QStringLiteral("B")},
      {"a lone letter in the title", with(zrl, "title", "ZRL A2 podium"), QStringLiteral("A")},
      {"lower case is no category", with(with(zrl, "title", "ZRL podium"), "note", "category c"), std::nullopt},
      {"neither", with(zrl, "title", "ZRL podium"), std::nullopt},
      {"the team's own carries the tag",
       {{"form", "medal"}, {"category", "custom"}, {"team_tag", "HCC"}, {"title", "Club"}}, QStringLiteral("HCC")},
      {"without a tag none", {{"form", "medal"}, {"category", "custom"}, {"title", "Club"}}, std::nullopt},
      {"other faces none", {{"form", "medal"}, {"category", "league"}, {"title", "Founders Cup 2"}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(S::medalCartouche(row(c.row)), c.cartouche) << c.what;

  const Trophy t = row({{"title", "Stage 4"}});
  TrophyEngraving e;
  e.namesLine = QStringLiteral("Ann, Mia · Harbour CC");
  e.headline = QStringLiteral("Stage 4 — Winner");
  e.seasonLine = QStringLiteral("2025");
  // The middle part is the trophy's title, "Stage 4", and not the longer headline of the
  // engraving.
  EXPECT_EQ(S::rim(e, t), QStringLiteral("Ann, Mia · Harbour CC · Stage 4 · 2025"));
  e.namesLine.reset();
  e.seasonLine.reset();
  // Parts that are not set vanish together with their separator, leaving no stray dot at either
  // end.
  EXPECT_EQ(S::rim(e, t), QStringLiteral("Stage 4"));
}

QJsonArray pt(double x, double y) { return QJsonArray{x, y}; }
// Four corners as fractions of the sprite's width and height, going round the shape in order.
QJsonArray quad4() { return QJsonArray{pt(0.3, 0.8), pt(0.7, 0.8), pt(0.7, 0.9), pt(0.3, 0.9)}; }
// Three points, where a quad has four. The refusal cases use this difference to put a shape of the
// wrong length in a valid place.
QJsonArray face3() { return QJsonArray{pt(0.5, 0.4), pt(0.7, 0.4), pt(0.5, 0.25)}; }
// Six is the number of frames a full sweep holds, matching the indexes up to 5 that
// photorealSweepPick() returns. Other counts are passed to build lists that are too short.
QJsonArray frames(const QJsonArray& each, int n = 6) {
  QJsonArray out;
  for (int i = 0; i < n; ++i) out.append(each);
  return out;
}

// The smallest description with each part present. It must stay valid, since the refusal cases
// below change one key of it and would otherwise pass for the wrong reason.
QJsonObject goodDescription() {
  return QJsonObject{
      {"files", QJsonArray{"cup_gold_front_256.webp"}},
      {"size", QJsonArray{256, 320}},
      {"plate_quad", QJsonObject{{"front", quad4()}}},
      {"pin_face_quad", QJsonObject{{"front", quad4()}}},
      {"medal_face", QJsonObject{{"medal_gold_stage_front", face3()}}},
      {"frame_slot", QJsonObject{{"jersey_gold_frame_front", quad4()}}},
      {"sweeps", QJsonObject{{"medal_gold_stage", QJsonObject{{"quads", frames(quad4())}, {"faces", frames(face3())}}},
                             {"jersey_gold_frame", QJsonObject{{"quads", frames(quad4())}, {"slots", frames(quad4(), 3)}}}}},
  };
}

// Sets `path` (keys joined by "/") in a copy of the description.
QJsonObject edited(const QString& path, const QJsonValue& value) {
  const QStringList keys = path.split(u'/');
  // A std::function, because the lambda has to call itself. It walks down one key per level and
  // rebuilds the objects on the way back up.
  std::function<QJsonValue(QJsonValue, int)> put = [&](QJsonValue at, int i) -> QJsonValue {
    QJsonObject o = at.toObject();
    if (i == keys.size() - 1) {
      // An undefined value stands for "key missing", so the same table can cover both absent and
      // wrong keys.
      if (value.isUndefined()) o.remove(keys[i]);
      else o.insert(keys[i], value);
    } else {
      // QJson objects are values, so a changed child must be inserted into its parent again. For
      // "plate_quad/front" the new front goes into a copy of plate_quad, and that copy into a copy
      // of the whole.
      o.insert(keys[i], put(o.value(keys[i]), i + 1));
    }
    return o;
  };
  return put(goodDescription(), 0).toObject();
}

TEST(PhotorealTrophyDescription, ReadsTheKeysItNeedsAndRefusesEverythingShortOrMalformed) {
  const PhotorealTrophyDescription d = PhotorealTrophyDescription::fromJson(goodDescription());
  EXPECT_TRUE(S::has(d, "cup_gold_front_256"));
  EXPECT_FALSE(S::has(d, "cup_gold_front_512"));
  // Width over height: 256 / 320 = 0.8, the same ratio the fitting test uses.
  EXPECT_DOUBLE_EQ(S::aspect(d), 0.8);
  EXPECT_EQ(S::quad(d, "plate_quad").size(), 4);
  EXPECT_EQ(S::quad(d, "pin_face_quad").at(2), QPointF(0.7, 0.9));
  // An unknown key gives an empty list and no error, so callers can ask without checking first.
  EXPECT_TRUE(S::quad(d, "other").isEmpty());
  EXPECT_TRUE(S::slot(d, "jersey_gold_frame_front"));
  EXPECT_FALSE(S::slot(d, "cup_gold_front"));
  EXPECT_EQ(d.sweeps.value("medal_gold_stage").quads.size(), 6);
  EXPECT_EQ(d.sweeps.value("medal_gold_stage").faces.size(), 6);
  EXPECT_EQ(d.sweeps.value("jersey_gold_frame").slots.size(), 3) << "a short slot list is allowed";
  // Optional parts may be missing; an empty faces list is none.
  QJsonObject bare = goodDescription();
  for (const char* k : {"medal_face", "frame_slot", "sweeps"}) bare.remove(k);
  EXPECT_NO_THROW(PhotorealTrophyDescription::fromJson(bare));
  // An empty list is accepted as "no faces", whereas a list of four is refused below: it is all
  // six or none.
  EXPECT_TRUE(PhotorealTrophyDescription::fromJson(edited("sweeps/medal_gold_stage/faces", QJsonArray{}))
                  .sweeps.value("medal_gold_stage")
                  .faces.isEmpty());

  // JSON text cannot express infinity, but a QJsonValue built in memory can hold it, so the number
  // check is tried with it directly.
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* path;
    QJsonValue value;
  };
  // Covers missing keys, wrong types, wrong lengths and numbers out of range such as 0, -1, 1e9
  // and 1e300. In the last row the slot list may be short, so the refusal must come from its
  // second entry, which has three points.
  const Case hostile[] = {
      {"files", QJsonValue::Undefined},
      {"files", "cup.webp"},
      {"files", QJsonArray{"a.webp", 3}},
      {"size", QJsonValue::Undefined},
      {"size", QJsonArray{256}},
      {"size", QJsonArray{256, 0}},
      {"size", QJsonArray{-1, 320}},
      {"size", QJsonArray{"256", 320}},
      {"size", QJsonArray{1e9, 320}},
      {"plate_quad", QJsonValue::Undefined},
      {"plate_quad", QJsonArray{}},
      {"plate_quad/front", QJsonValue::Undefined},
      {"plate_quad/front", QJsonArray{pt(0, 0), pt(1, 0), pt(1, 1)}},
      {"plate_quad/front", QJsonArray{pt(0, 0), pt(1, 0), pt(1, 1), QJsonArray{1}}},
      {"plate_quad/front", QJsonArray{pt(0, 0), pt(1, 0), pt(1, 1), QJsonArray{"0", 1}}},
      {"plate_quad/front", QJsonArray{pt(0, 0), pt(1, 0), pt(1, 1), pt(1e300, 1)}},
      {"pin_face_quad", QJsonValue::Undefined},
      {"pin_face_quad/front", QJsonArray{pt(0, 0), pt(1, 0), pt(1, 1), pt(inf, 1)}},
      {"medal_face", QJsonArray{}},
      {"medal_face/medal_gold_stage_front", QJsonArray{pt(0.5, 0.4), pt(0.7, 0.4)}},
      {"frame_slot/jersey_gold_frame_front", face3()},
      {"sweeps", "none"},
      {"sweeps/medal_gold_stage", QJsonArray{}},
      {"sweeps/medal_gold_stage/quads", QJsonValue::Undefined},
      {"sweeps/medal_gold_stage/quads", frames(quad4(), 5)},
      {"sweeps/medal_gold_stage/quads", frames(face3())},
      {"sweeps/medal_gold_stage/faces", frames(face3(), 4)},
      {"sweeps/medal_gold_stage/faces", QJsonObject{}},
      {"sweeps/jersey_gold_frame/slots", QJsonArray{quad4(), face3()}},
  };
  for (const Case& c : hostile) {
    // The value is wrapped in an array for the message because a QJsonDocument holds an array or
    // an object, not a bare value.
    EXPECT_THROW(PhotorealTrophyDescription::fromJson(edited(c.path, c.value)), Error)
        << c.path << " = " << QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
  }
}

TEST(PhotorealTrophySweep, PicksTheTwoFramesAroundTheYaw) {
  struct Case {
    double yaw;
    PhotorealSweepPick pick;
  };
  // Frames lie 10 degrees apart with yaw 0 at index 3, so the position is yaw / 10 + 3, held
  // between 1 and 5. Yaw 3 gives 3.3: frames 3 and 4, mixed at 0.3. At 20 and beyond both indexes
  // are 5, so the second never runs past the last frame. A yaw that is not a number counts as 0.
  const Case cases[] = {
      {-35, {1, 2, 0}}, {-25, {1, 2, 0}}, {-20, {1, 2, 0}}, {-15, {1, 2, 0.5}}, {0, {3, 4, 0}},
      {3, {3, 4, 0.3}}, {5, {3, 4, 0.5}}, {19, {4, 5, 0.9}}, {20, {5, 5, 0}},  {90, {5, 5, 0}},
      {std::nan(""), {3, 4, 0}},
  };
  for (const Case& c : cases) {
    const PhotorealSweepPick p = photorealSweepPick(c.yaw);
    EXPECT_EQ(p.i0, c.pick.i0) << c.yaw;
    EXPECT_EQ(p.i1, c.pick.i1) << c.yaw;
    EXPECT_NEAR(p.t, c.pick.t, 1e-9) << c.yaw;
  }
  const SpritePoints a{{0, 0}, {10, 0}, {10, 10}};
  const SpritePoints b{{10, 0}, {20, 10}};
  // At 0.3 the first point goes from (0, 0) to (3, 0) and the second from (10, 0) to (13, 3). The
  // third has no partner in b and stays at (10, 10).
  EXPECT_EQ(lerpPoints(a, b, 0.3), (SpritePoints{{3, 0}, {13, 3}, {10, 10}})) << "from's length; missing stay";
  EXPECT_TRUE(lerpPoints({}, b, 0.5).isEmpty());
}

TEST(PhotorealTrophySprites, FitsTheSpriteBoxAndPicksTheResolution) {
  // The height limits here: 200 high at ratio 0.8 is 160 wide, leaving 20 on each side. In the 100
  // by 300 box the width limits, giving a height of 125 and a top at 300 - 125 = 175.
  EXPECT_EQ(fit(QSizeF(200, 200), 0.8), QRectF(20, 0, 160, 200)) << "centred across";
  EXPECT_EQ(fit(QSizeF(100, 300), 0.8), QRectF(0, 175, 100, 125)) << "standing on the bottom edge";
  EXPECT_TRUE(fit(QSizeF(0, 300), 0.8).isEmpty());
  EXPECT_TRUE(fit(QSizeF(100, 100), 0).isEmpty());
  EXPECT_TRUE(fit(QSizeF(100, 100), std::nan("")).isEmpty());
  // Maps fractions into the fitted rectangle, offset included: x is 20 + 0.5 * 160 = 100 and y is
  // 0.5 * 200 = 100.
  EXPECT_EQ(pointsIn(QRectF(20, 0, 160, 200), {{0.5, 0.5}, {1, 1}}), (QList<QPointF>{{100, 100}, {180, 200}}));

  // The choice goes by size times pixel ratio, and the large sprite is used strictly above 300:
  // 160 * 2 = 320 takes 512, while exactly 300 stays at 256. A ratio of 0 or not a number is
  // treated as 1.
  EXPECT_EQ(photorealSpriteResolution(160, 2), 512);
  EXPECT_EQ(photorealSpriteResolution(160, 1.5), 256) << "240 is not above 300";
  EXPECT_EQ(photorealSpriteResolution(52, 6), 512);
  EXPECT_EQ(photorealSpriteResolution(52, 5), 256);
  EXPECT_EQ(photorealSpriteResolution(301, 0), 512) << "an unknown ratio counts as 1";
  EXPECT_EQ(photorealSpriteResolution(300, std::nan("")), 256);
}

}  // namespace
}  // namespace qor
