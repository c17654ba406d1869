#pragma once

#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qor {

// The largest image file a logo is made from; a larger one is refused by
// its size on disk, before a byte of it is read.
inline constexpr qint64 kLogoFileMaxBytes = 20 * 1024 * 1024;

// The bytes of a picked logo file. Throws LogoRejected ("That image is
// larger than 20 MB", "Could not read that image") for a file too large on
// disk, one that grew past the limit while it was read, a missing or
// unreadable one and an empty one.
QByteArray readPickedLogoFile(const QString& path);

// A PickLogo through the app's file dialog over `context` for PNG, JPG,
// JPEG and WebP images: none when cancelled (or `context` went away), else
// readPickedLogoFile of the chosen file.
KitSponsorCallbacks::PickLogo logoFilePicker(QPointer<QWidget> context);

}  // namespace qor
