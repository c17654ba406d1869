#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace qor {

// The light groups of the bus plates, each lit by its own pass image. The
// order is the order of the passes in the manifest's file list and of the
// shader's samplers.
enum class LightGroup { ambient, down, led, window, screen, board, galley };

inline constexpr std::array<LightGroup, 7> kLightGroups{LightGroup::ambient, LightGroup::down,   LightGroup::led,
                                                       LightGroup::window,  LightGroup::screen, LightGroup::board,
                                                       LightGroup::galley};

// "ambient", "down", ...: the group's key in "plates.json".
QString lightGroupName(LightGroup group);
// "LightGroup.ambient", ...
QString toString(LightGroup group);

// The keys of every object of one JSON text in the order the text lists
// them, by the object's path ("" the root, "/windows", "/stepin/outside/_sky").
// QJsonObject sorts its keys; a manifest's first window, terrain and pass are
// the first ones written, so the reader asks this for the written order.
using JsonKeyOrder = QHash<QString, QStringList>;
// Empty when the text cannot be walked (the readers then take the sorted order).
JsonKeyOrder jsonKeyOrder(const QByteArray& text);

// One image of a plate set with its intensity factor for the shaders.
struct PassRef {
  QString file;
  double scale = 1;  // above 0

  // {"file": text, "scale": number above 0}; none for anything else.
  static std::optional<PassRef> fromJson(const QJsonValue& json);
  bool operator==(const PassRef&) const = default;
};

// Named passes in the order the manifest lists them.
using NamedPasses = QList<std::pair<QString, PassRef>>;
// Terrain -> passes by time of day, in manifest order; every inner list non-empty.
using TerrainPasses = QList<std::pair<QString, NamedPasses>>;

// Four corners, top-left, top-right, bottom-right, bottom-left.
using PlateQuad = std::array<QPointF, 4>;

// Where the photoreal jersey plates of the kit are painted.
struct KitLayerRef {
  QString dir;   // a sub-folder of the set folder
  QRectF rect;   // normalised

  static std::optional<KitLayerRef> fromJson(const QJsonValue& json);
};

// One logo cell of the logo layer.
struct LogoSlotRef {
  QString id;
  QString source = QStringLiteral("crest");
  QString tone = QStringLiteral("dark");
  double aspect = 1;  // width to height on the furnishing, 0.1..10

  // None without a text "id". Throws a type error for an "aspect" that is
  // present and no number.
  static std::optional<LogoSlotRef> fromJson(const QJsonValue& json);
};

// Where team logos are printed on the furnishings.
struct LogoLayerRef {
  static constexpr int kMaxSlots = 15;

  QRectF rect;  // normalised
  QString uvFile;
  QString slotFile;
  QString shadeFile;
  QList<LogoSlotRef> slots;  // 1 to 15, manifest order

  // None for a layer without a valid "rect", a two-entry "size", text "uv",
  // "slot" and "shade", an array "slots" or with no or more than 15 valid
  // slots. Throws a type error for a non-number slot "aspect", and, for a
  // layer with 1 to 15 slots, for non-number "size" entries or a present
  // non-number "diffuse_scale" or "gloss_scale".
  static std::optional<LogoLayerRef> fromJson(const QJsonValue& json);
  // uv, slot and shade files.
  QStringList files() const { return {uvFile, slotFile, shadeFile}; }
};

// Read for its checks only: nothing of it reaches the scene.
struct JerseyLayerRef {
  // Throws a type error when "rect", "uv", "shade" and "diffuse_scale" are
  // valid and "sheen_scale" is present and no number.
  static std::optional<JerseyLayerRef> fromJson(const QJsonValue& json);
};

// The views through the bus windows.
struct OutsideRef {
  static constexpr double kDefaultTint = 0.42;

  TerrainPasses views;  // at least one terrain
  double tint = kDefaultTint;  // 0..1

  // From "outside" and "outside_tint"; none when no terrain keeps a pass.
  static std::optional<OutsideRef> fromJson(const QJsonValue& outside, const QJsonValue& tint,
                                            const JsonKeyOrder& order = {}, const QString& path = QStringLiteral("/outside"));
  // The terrain's passes (else "village", else the first terrain), then the
  // daylight's pass (else "day", else the first).
  std::optional<PassRef> of(const QString& terrain, const QString& daylight) const;
};

// The step-in clip and its lighting.
struct StepInRef {
  static constexpr int kMaxFrames = 4096;

  QString file;
  int frames = 2;  // at least 2
  std::optional<QString> dataFile;
  QHash<QString, double> scales;  // "house", "led", "win_day", "win_dusk"
  QHash<QString, std::array<double, 3>> windowTint;
  double glassTint = 0.42;
  double nightFromDusk = 0.1;
  TerrainPasses outside;
  NamedPasses sky;

  // None without a text "file", an "fps" above 0 and "frames" of 2 or more.
  static std::optional<StepInRef> fromJson(const QJsonValue& json, const JsonKeyOrder& order = {},
                                           const QString& path = QStringLiteral("/stepin"));
  // The terrain's passes (else "village", else the first), then the sky's
  // pass (else the first); none without outside terrains.
  std::optional<PassRef> outsideOf(const QString& terrain, const QString& sky) const;
  // The sky pass of that name, else the first, else none.
  std::optional<PassRef> skyOf(const QString& sky) const;
};

// "plates.json" of a plate set: its images, geometry and layers. File names
// are relative to the set folder; geometry is normalised to the plate.
struct PlateManifest {
  QMap<LightGroup, PassRef> passes;
  NamedPasses windows;
  QHash<QString, PlateQuad> quads;
  QHash<QString, QPointF> anchors;
  std::optional<QString> maskFile;
  std::optional<PassRef> glare;
  std::optional<KitLayerRef> kitLayer;
  std::optional<LogoLayerRef> logoLayer;
  std::optional<QString> depthFile;
  std::optional<OutsideRef> outside;
  std::optional<QString> boardMaskFile;
  std::optional<StepInRef> stepIn;

  // None when the value is no object or "width" or "height" is no number
  // above 0. Throws a type error (qor::Error of kind "TypeError") in the
  // few cases the logo and jersey layers name; the loader reads that as an
  // unreadable manifest. `order` gives the written order of the objects'
  // keys (jsonKeyOrder); without it maps read in sorted key order.
  static std::optional<PlateManifest> fromJson(const QJsonValue& json, const JsonKeyOrder& order = {});
  // Decodes the text and reads it in its written key order; none for text
  // that is no JSON. Throws as fromJson does.
  static std::optional<PlateManifest> fromJsonText(const QByteArray& text);

  // The distinct image files of the set, each once at its first place:
  // passes, windows, mask, glare, logo layer files, depth, board mask.
  QStringList files() const;
  // A pass for every light group but the window, a window pass and a mask.
  bool complete() const;
  // The window pass of that time of day, else the first one.
  std::optional<PassRef> windowFor(const QString& timeOfDay) const;
  std::optional<PassRef> anyWindow() const;
  // The named quad scaled by the size (scene pixels), or none.
  std::optional<PlateQuad> quad(const QString& name, QSizeF size) const;
};

}  // namespace qor
