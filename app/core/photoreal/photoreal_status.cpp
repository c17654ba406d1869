#include "app/core/photoreal/photoreal_status.h"

#include "app/core/photoreal/leader_jersey_painter.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/photoreal/photoreal_trophy_shader.h"

#include <QStringList>

namespace qor {

namespace {

bool& trophiesSwitch() {
  static bool on = false;
  return on;
}

}  // namespace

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
}

}  // namespace qor
