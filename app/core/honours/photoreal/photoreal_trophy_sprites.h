#pragma once

#include "app/core/honours/trophy.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

namespace qor {

struct TrophyEngraving;

// Points of a sprite as fractions of its width and height.
using SpritePoints = QList<QPointF>;

// One turned trophy's points per frame: frame n at index n (1 to 5).
struct PhotorealSweepEntry {
  QList<SpritePoints> quads;  // the plate's four corners
  QList<SpritePoints> faces;  // the medal face's three points; empty for other forms
  QList<SpritePoints> slots;  // the frame slot's four corners; may end early
};

// The sprite description ("assets/photoreal/trophies/sprites.json"), read
// strictly once: every list a view indexes has the length it needs, and
// every number is finite, so nothing read from it later can reach past a
// list or paint at infinity. A description that is short or malformed in
// any part fails as a whole, and every photoreal trophy shows its drawn form.
struct PhotorealTrophyDescription {
  QSet<QString> files;  // file names with ".webp"
  QSizeF size;          // of every sprite canvas
  SpritePoints plateQuad;
  SpritePoints pinFaceQuad;
  QHash<QString, SpritePoints> medalFaces;  // "<sprite name>_front" -> centre, right, top
  QHash<QString, SpritePoints> frameSlots;  // "<sprite name>_front" -> four corners
  QHash<QString, PhotorealSweepEntry> sweeps;  // sprite name -> frames

  // Throws qor::Error ("FormatException") naming the first fault: a
  // missing "files", "size", "plate_quad" or "pin_face_quad"; a value of
  // the wrong JSON type; a size that is not two positive numbers; a quad
  // without four points, a face without three; a sweep without "quads" for
  // frames 1 to 5 or with "faces" that stop short of frame 5; a point that
  // is not two finite numbers within -16..16 (fractions of the sprite).
  static PhotorealTrophyDescription fromJson(const QJsonObject& json);
};

// The photoreal trophies' catalogue. Its loads (the description, the
// sprite images and the program) live beside the views
// (views/photoreal_trophy_sprite_cache.h); these parts are plain rules.
namespace PhotorealTrophySprites {

// The face struck on a medal: "crest", "stage", "zrl", "kom", "sprint", "gc" or "qor".
QString medalFace(const Trophy& trophy);
// The sprite name of a trophy shown for a stack of `count` ("cup_gold",
// "medal_silver_zrl", "stack_gold_stage", "jersey_bronze_kom", ...).
QString name(const Trophy& trophy, int count);
// "gold", "silver", "bronze", "pewter" or "keepsake".
QString metalName(TrophyMetal metal);
// The text in the middle of a medal: a stage number, a ZRL category
// letter or the team tag, by the face.
std::optional<QString> medalCartouche(const Trophy& trophy);
// The text round a medal's rim: names (else the title), the title after
// names, the season; joined by " · ".
QString rim(const TrophyEngraving& engraving, const Trophy& trophy);

// Whether the description lists "<name>.webp".
bool has(const PhotorealTrophyDescription& sprites, const QString& name);
// Width over height of the sprites.
double aspect(const PhotorealTrophyDescription& sprites);
// "plate_quad" or "pin_face_quad": its four front corners (none for another key).
SpritePoints quad(const PhotorealTrophyDescription& sprites, const QString& key);
// The frame slot under "<sprite name>_front"; none for sprites without a frame.
std::optional<SpritePoints> slot(const PhotorealTrophyDescription& sprites, const QString& key);

}  // namespace PhotorealTrophySprites

// The largest box of `aspect` (width over height) inside `size`, centred
// across and standing on the bottom edge; empty for an empty size or an
// aspect that is not positive.
QRectF fit(QSizeF size, double aspect);

// Fraction points into the pixels of `box`.
QList<QPointF> pointsIn(const QRectF& box, const SpritePoints& fractions);

// The sweep's frame pair for a yaw in degrees: frames 1 to 5 stand for
// -20, -10, 0, 10 and 20 degrees.
struct PhotorealSweepPick {
  int i0 = 3;
  int i1 = 3;
  double t = 0;
  bool operator==(const PhotorealSweepPick&) const = default;
};
// A yaw that is not finite counts as 0.
PhotorealSweepPick photorealSweepPick(double yaw);
// Point by point from `from` towards `to` by t; the result has from's
// length (points missing from `to` stay where they are).
SpritePoints lerpPoints(const SpritePoints& from, const SpritePoints& to, double t);

// The sprite size a view asks for: 512 when its width in device pixels
// (a pixel ratio that is unknown or not positive counts as 1) is above 300.
int photorealSpriteResolution(double width, double devicePixelRatio);

}  // namespace qor
