/*
 * Keeps one replaceable maker per kind of hero in a function-local static and hands out closures
 * that look the maker up when they are called, not when they are created. A hero requested before
 * its maker is installed can therefore still draw later; while the slot is empty it returns null.
 */
#include "app/core/moments/qor_moment_heroes.h"

#include "app/core/utils/season_objective.h"

namespace qor {

namespace {

// Built on first use, so a setter called from another file's static initialiser still finds a
// constructed slot.
QorMomentHeroes::WelcomeMaker& welcomeMaker() {
  static QorMomentHeroes::WelcomeMaker maker;
  return maker;
}

QorMomentHeroes::SeasonReportMaker& seasonReportMaker() {
  static QorMomentHeroes::SeasonReportMaker maker;
  return maker;
}

QorMomentHeroes::NewSigningMaker& newSigningMaker() {
  static QorMomentHeroes::NewSigningMaker maker;
  return maker;
}

}  // namespace

void QorMomentHeroes::setNewSigningMaker(NewSigningMaker maker) {
  newSigningMaker() = std::move(maker);
}

void QorMomentHeroes::setWelcomeMaker(WelcomeMaker maker) {
  welcomeMaker() = std::move(maker);
}

void QorMomentHeroes::setSeasonReportMaker(SeasonReportMaker maker) {
  seasonReportMaker() = std::move(maker);
}

QorMomentHero QorMomentHeroes::welcome(QString teamId, QString teamName) {
  return [teamId, teamName](QWidget* parent) -> QWidget* {
    const auto& maker = welcomeMaker();
    return maker ? maker(parent, teamId, teamName) : nullptr;
  };
}

QorMomentHero QorMomentHeroes::seasonReport(QList<SeasonObjective> objectives) {
  // Captured by value, so the hero can be called after the request's arguments are gone.
  return [objectives](QWidget* parent) -> QWidget* {
    const auto& maker = seasonReportMaker();
    return maker ? maker(parent, objectives) : nullptr;
  };
}

QorMomentHero QorMomentHeroes::newSigning(QString teamId, QString teamName, QString riderId, QString riderName) {
  return [teamId, teamName, riderId, riderName](QWidget* parent) -> QWidget* {
    const auto& maker = newSigningMaker();
    return maker ? maker(parent, teamId, teamName, riderId, riderName) : nullptr;
  };
}

}  // namespace qor
