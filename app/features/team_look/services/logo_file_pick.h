#pragma once

#include "app/core/team_identity/logo_intake.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qor {

// The largest file a pick reads. A file over it is refused by its size on
// disk, before a byte of it is read; the intake (prepareLogoPng) then holds
// what is read to its own, smaller limit with the same words.
inline constexpr qint64 kLogoFileMaxBytes = 20 * 1024 * 1024;

// The bytes of a picked logo file. Refused as well when it grew past
// kLogoFileMaxBytes while it was read. Throws LogoRejected with the
// intake's own texts: too large, "Could not read that file" (missing, a
// folder, unreadable) and "That file is empty".
QByteArray readPickedLogoFile(const QString& path);

// A PickLogo through the app's file dialog over `context` for PNG, JPG,
// JPEG and WebP images: none when cancelled (or `context` went away), else
// readPickedLogoFile of the chosen file. The crest and the kit's sponsors
// both pick through it.
KitSponsorCallbacks::PickLogo logoFilePicker(QPointer<QWidget> context);

}  // namespace qor
