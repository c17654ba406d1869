#include "app/core/photoreal/photoreal_status.h"

#include "app/core/photoreal/leader_jersey_painter.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/photoreal/photoreal_jersey_fits.h"
#include "app/core/photoreal/photoreal_trophy_shader.h"
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"

#include <QStringList>

namespace qor {

namespace {

bool& trophiesSwitch() {
  static bool on = false;
  return on;
}

}  // namespace

QWidget* photorealLiveKitJersey(const TeamIdentity& identity, const KitRendition& rendition, KitSide side,
                                QWidget* parent) {
  // A jersey that does not fit the photoreal renderer stays flat (and says why in the status).
  if (!photorealJerseyFitsRecorded(identity)) return nullptr;
  PhotorealJerseySettings s;
  s.rendition = rendition;
  s.logos = identity.kit().logos;
  s.monogram = identity.monogram();
  s.crest = kitCrestOf(identity);
  s.sponsors = identity.kit().sponsors;
  s.view = PhotorealJerseyView::of(side);
  s.parameter = 0.35;
  s.animate = true;
  return new PhotorealJersey(std::move(s), parent);
}

PhotorealStatus& PhotorealStatus::instance() {
  static PhotorealStatus status;
  return status;
}

void PhotorealStatus::ok(const QString& item) {
  shown_.insert(item);
  fallbacks_.removeIf([&](const QPair<QString, QString>& f) { return f.first == item; });
}

void PhotorealStatus::fallback(const QString& item, const QString& reason) {
  const QString firstLine = reason.section(u'\n', 0, 0);
  for (auto& f : fallbacks_) {
    if (f.first != item) continue;
    if (f.second == firstLine) return;
    f.second = firstLine;  // keeps the item's place
    shown_.remove(item);
    return;
  }
  fallbacks_.append({item, firstLine});
  shown_.remove(item);
}

QString PhotorealStatus::summary() const {
  if (!installed_) return QStringLiteral("off (not installed)");
  if (fallbacks_.isEmpty()) return shown_.isEmpty() ? QStringLiteral("on (nothing shown yet)") : QStringLiteral("on");
  QStringList parts;
  for (const auto& f : fallbacks_) parts.append(f.first + QStringLiteral(": ") + f.second);
  return QStringLiteral("fallback (") + parts.join(QStringLiteral("; ")) + u')';
}

void PhotorealStatus::resetForTesting() {
  installed_ = false;
  fallbacks_.clear();
  shown_.clear();
  trophiesSwitch() = false;
  setLiveKitJerseyBuilder({});
}

bool photorealTrophiesOn() {
  return trophiesSwitch();
}

void installPhotoreal() {
  PhotorealStatus::instance().installed_ = true;
  trophiesSwitch() = true;
  // The jersey shader is a C++ program: loadable from here on.
  registerPhotorealJerseyProgram();
  // Trophies and pins load their sprites on first use; their program is ready from here.
  registerPhotorealTrophyProgram();
  JerseyArt::setInstance(std::make_shared<PhotorealJerseyArt>(&leaderJerseyFromKey));
  // The kit hero's live view: the photoreal torso of each side.
  setLiveKitJerseyBuilder(&photorealLiveKitJersey);
}

}  // namespace qor
