#pragma once

#include <QString>

namespace qor {

// The file beside the app module that holds the pictures only some pages
// show (the bus, cabinet and jersey plates, the trophy sprites, the team
// car's plates and films) and the emoji font: a Qt binary resource, so
// once it is registered every ":/assets/..." and ":/qor/fonts/..." path
// reads as if it were compiled in.
inline constexpr char kAssetPackFile[] = "qor_assets.rcc";

// Where the app looks for the pack: the app module's own folder, never the
// working folder or a path from the environment.
QString assetPackPath();

// Registers the pack at `path` with Qt's resources. False, with one
// "[Assets]" log line naming the file, when it is missing or is no resource
// pack; the pages that read its pictures then fall back as they do for any
// picture that does not load. Registering the same file twice is one
// registration.
bool registerAssetPack(const QString& path);

// Registers the pack beside the module the first time anything asks (start-up
// does, before the fonts), unless one is registered already (test programs
// register the built one by its path). True when a pack is registered.
bool ensureAssetPack();

}  // namespace qor
