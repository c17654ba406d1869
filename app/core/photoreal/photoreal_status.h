#pragma once

#include "app/core/kit/kit_enums.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class QWidget;

namespace qor {

class TeamIdentity;
struct KitRendition;

// Whether photoreal drawing (shader-coloured plates) is on for the app, and
// per item whether it was drawn photoreal or fell back to the flat drawing.
// Items are free texts the callers choose ("jersey " + a team's name).
class PhotorealStatus {
 public:
  static PhotorealStatus& instance();

  bool isInstalled() const { return installed_; }
  // The item was drawn photoreal: it is shown and loses its fallback.
  void ok(const QString& item);
  // Records the first line of `reason` as the item's fallback (unless the
  // same reason is already recorded) and takes the item off the shown list.
  void fallback(const QString& item, const QString& reason);

  // "off (not installed)", "on (nothing shown yet)", "on", or
  // "fallback (<item>: <reason>; ...)" in the order the items were recorded.
  QString summary() const;

  const QList<QPair<QString, QString>>& fallbacks() const { return fallbacks_; }
  const QSet<QString>& shown() const { return shown_; }

  // Tests: back to the state before installPhotoreal.
  void resetForTesting();

 private:
  friend void installPhotoreal();
  bool installed_ = false;
  QList<QPair<QString, QString>> fallbacks_;  // in recording order
  QSet<QString> shown_;
};

// Whether trophies and honour pins are drawn photoreal.
bool photorealTrophiesOn();

// Switches photoreal drawing on for the rest of the run; synchronous, loads nothing.
void installPhotoreal();

// The live-kit jersey installPhotoreal gives the kit hero: the photoreal
// torso of the side, animated, or null where the team's jersey does not fit
// the photoreal renderer (an uploaded-logo crest on the kit).
QWidget* photorealLiveKitJersey(const TeamIdentity& identity, const KitRendition& rendition, KitSide side,
                                QWidget* parent);

}  // namespace qor
