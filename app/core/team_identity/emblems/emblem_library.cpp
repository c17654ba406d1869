/*
 * Holds the emblem catalogue and places emblem outlines in a target rectangle, either painted or
 * as a path. Two sources work side by side: names, labels and categories come from the catalogue
 * through an index by id, while outlines come from emblemPath. An id therefore has to be present
 * in both to be known and drawable. The picker combines the catalogue with the separate list of
 * ids the server accepts. The catalogue and its index are built on first use and then kept for the
 * life of the process.
 */
#include "app/core/team_identity/emblems/emblem_library.h"

#include "app/core/team_identity/emblems/emblem_paths.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace qor {

namespace {

// Maps the 24-unit box into the rectangle, centred and with its proportions kept. Each QTransform
// call acts before the ones already made, so a point is first moved by -12, then scaled, then
// moved to the centre. For a rectangle of 48 by 96 at the origin the scale is 2, and box corner
// (0, 0) goes to (-12, -12), (-24, -24) and finally (0, 24).
QTransform fit(const QRectF& rect, bool mirror) {
  const double s = std::min(rect.width(), rect.height()) / 24;
  QTransform t;
  t.translate(rect.center().x(), rect.center().y());
  // A negative x scale reflects the emblem. The box centre is at the origin at this stage, so the
  // reflected emblem stays in the same place.
  t.scale(mirror ? -s : s, s);
  t.translate(-12, -12);
  return t;
}

// Ids must be unique in the catalogue, since a later entry with the same id would replace the
// earlier one here. The reference is to one static map, which is why iterators from separate calls
// can be compared.
const QHash<QString, EmblemInfo>& byId() {
  static const QHash<QString, EmblemInfo> map = [] {
    QHash<QString, EmblemInfo> out;
    for (const EmblemInfo& e : EmblemLibrary::catalogue()) out.insert(e.id, e);
    return out;
  }();
  return map;
}

}  // namespace

QString emblemCategoryText(EmblemCategory category) {
  // There is no default case, so a compiler with switch warnings enabled can point out a category
  // that was added to the enum but not here.
  switch (category) {
    case EmblemCategory::bike:
      return QStringLiteral("EmblemCategory.bike");
    case EmblemCategory::kit:
      return QStringLiteral("EmblemCategory.kit");
    case EmblemCategory::race:
      return QStringLiteral("EmblemCategory.race");
    case EmblemCategory::classic:
      return QStringLiteral("EmblemCategory.classic");
    case EmblemCategory::retired:
      return QStringLiteral("EmblemCategory.retired");
  }
  // Reached only by a value outside the enum's named members; the result is a null string.
  return {};
}

const QList<EmblemInfo>& EmblemLibrary::catalogue() {
  using C = EmblemCategory;
  // The order of the rows is the order in the picker. Retiring an emblem means changing its
  // category and keeping its row: without the row, contains and label would no longer know ids
  // already stored in crests. A new row also needs a builder to be drawn and an entry in serverIds
  // to be offered.
  static const QList<EmblemInfo> list{
      {QStringLiteral("winged_wheel"), QStringLiteral("Winged wheel"), C::bike},
      {QStringLiteral("wheel"), QStringLiteral("Wheel"), C::bike},
      {QStringLiteral("chainring"), QStringLiteral("Chainring"), C::bike},
      {QStringLiteral("sprocket"), QStringLiteral("Sprocket"), C::bike},
      {QStringLiteral("crankset"), QStringLiteral("Crankset"), C::bike},
      {QStringLiteral("bicycle"), QStringLiteral("Bicycle"), C::bike},
      {QStringLiteral("rider"), QStringLiteral("Rider"), C::bike},
      {QStringLiteral("handlebar"), QStringLiteral("Drop bars"), C::bike},
      {QStringLiteral("saddle"), QStringLiteral("Saddle"), C::bike},
      {QStringLiteral("jersey"), QStringLiteral("Jersey"), C::kit},
      {QStringLiteral("cap"), QStringLiteral("Cycling cap"), C::kit},
      {QStringLiteral("helmet"), QStringLiteral("Helmet"), C::kit},
      {QStringLiteral("bidon"), QStringLiteral("Bidon"), C::kit},
      {QStringLiteral("stopwatch"), QStringLiteral("Stopwatch"), C::kit},
      {QStringLiteral("echelon"), QStringLiteral("Echelon"), C::race},
      {QStringLiteral("sprint"), QStringLiteral("Sprint"), C::race},
      {QStringLiteral("polka"), QStringLiteral("Polka dots"), C::race},
      {QStringLiteral("finish_flag"), QStringLiteral("Finish flag"), C::race},
      {QStringLiteral("flamme_rouge"), QStringLiteral("Flamme rouge"), C::race},
      {QStringLiteral("km_marker"), QStringLiteral("Km stone"), C::race},
      {QStringLiteral("cobbles"), QStringLiteral("Cobbles"), C::race},
      {QStringLiteral("hairpins"), QStringLiteral("Hairpins"), C::race},
      {QStringLiteral("summit"), QStringLiteral("Summit"), C::race},
      {QStringLiteral("mountains"), QStringLiteral("Mountains"), C::race},
      {QStringLiteral("pennant"), QStringLiteral("Pennant"), C::race},
      {QStringLiteral("compass"), QStringLiteral("Compass"), C::race},
      {QStringLiteral("laurel"), QStringLiteral("Laurel"), C::classic},
      {QStringLiteral("wings"), QStringLiteral("Wings"), C::classic},
      {QStringLiteral("wing"), QStringLiteral("Wing"), C::classic},
      {QStringLiteral("star"), QStringLiteral("Star"), C::classic},
      {QStringLiteral("lightning"), QStringLiteral("Lightning"), C::classic},
      {QStringLiteral("arrow"), QStringLiteral("Arrow"), C::classic},
      {QStringLiteral("peak"), QStringLiteral("Peak"), C::retired},
      {QStringLiteral("wind"), QStringLiteral("Wind"), C::retired},
      {QStringLiteral("flame"), QStringLiteral("Flame"), C::retired},
      {QStringLiteral("crown"), QStringLiteral("Crown"), C::retired},
      {QStringLiteral("shield"), QStringLiteral("Shield"), C::retired},
      {QStringLiteral("trophy"), QStringLiteral("Trophy"), C::retired},
      {QStringLiteral("gear"), QStringLiteral("Gear"), C::retired},
      {QStringLiteral("diamond"), QStringLiteral("Diamond"), C::retired},
      {QStringLiteral("wave"), QStringLiteral("Wave"), C::retired},
      {QStringLiteral("sun"), QStringLiteral("Sun"), C::retired},
      {QStringLiteral("eagle"), QStringLiteral("Eagle"), C::retired},
      {QStringLiteral("wolf"), QStringLiteral("Wolf"), C::retired},
      {QStringLiteral("bull"), QStringLiteral("Bull"), C::retired},
      {QStringLiteral("lion"), QStringLiteral("Lion"), C::retired},
      {QStringLiteral("shark"), QStringLiteral("Shark"), C::retired},
      {QStringLiteral("horse"), QStringLiteral("Horse"), C::retired},
  };
  return list;
}

// The id is looked up among the outlines and not in the catalogue. The painter's state is saved
// only after that lookup succeeds, so a failed call has nothing to restore.
bool EmblemLibrary::paint(QPainter& painter, const QString& id, const QRectF& rect, const QColor& colour) {
  const auto path = emblemPath(id);
  if (!path) return false;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The true combines the fit with the painter's present transform instead of replacing it, so the
  // rectangle is read in the caller's own coordinates.
  painter.setTransform(fit(rect, false), true);
  painter.fillPath(*path, colour);
  painter.restore();
  return true;
}

// Mapping produces a new path, so the caller may change the result without touching the shared
// outline behind it.
std::optional<QPainterPath> EmblemLibrary::pathIn(const QString& id, const QRectF& rect, bool mirror) {
  const auto path = emblemPath(id);
  if (!path) return std::nullopt;
  return fit(rect, mirror).map(*path);
}

// Answers from the catalogue, so "none" and "monogram" are not contained although a crest may name
// them.
bool EmblemLibrary::contains(const QString& id) {
  return byId().contains(id);
}

// For example, "handlebar" gives "Drop bars", while "monogram" comes back unchanged.
QString EmblemLibrary::label(const QString& id) {
  const auto it = byId().constFind(id);
  return it == byId().constEnd() ? id : it->label;
}

// Returns a copy of the entry, or nothing for an unknown id.
std::optional<EmblemInfo> EmblemLibrary::info(const QString& id) {
  const auto it = byId().constFind(id);
  if (it == byId().constEnd()) return std::nullopt;
  return *it;
}

PickerChoices<QString> EmblemLibrary::pickerChoices(const std::optional<QString>& current) {
  QStringList active, retired;
  // One pass keeps the catalogue order within both lists. The present catalogue splits into 32
  // active and 16 retired emblems, and as the server list holds all 32 active ids, the picker
  // offers every one of them.
  for (const EmblemInfo& e : catalogue()) (e.category == EmblemCategory::retired ? retired : active).append(e.id);
  const std::optional<QString> known = current && contains(*current) ? current : std::nullopt;
  return pickerChoicesOf<QString>(active, retired, serverIds(), known);
}

// Kept by hand, apart from the catalogue. pickerChoices drops an active emblem whose id is absent
// here, so a new emblem needs an entry in both. The order has no effect on the picker, which only
// tests whether an id is present.
QStringList EmblemLibrary::serverIds() {
  return {QStringLiteral("mountains"),    QStringLiteral("peak"),       QStringLiteral("wheel"),
          QStringLiteral("chainring"),    QStringLiteral("wing"),       QStringLiteral("wings"),
          QStringLiteral("lightning"),    QStringLiteral("flame"),      QStringLiteral("star"),
          QStringLiteral("crown"),        QStringLiteral("shield"),     QStringLiteral("trophy"),
          QStringLiteral("gear"),         QStringLiteral("diamond"),    QStringLiteral("wave"),
          QStringLiteral("wind"),         QStringLiteral("sun"),        QStringLiteral("arrow"),
          QStringLiteral("eagle"),        QStringLiteral("wolf"),       QStringLiteral("bull"),
          QStringLiteral("lion"),         QStringLiteral("shark"),      QStringLiteral("horse"),
          QStringLiteral("winged_wheel"), QStringLiteral("sprocket"),   QStringLiteral("crankset"),
          QStringLiteral("bicycle"),      QStringLiteral("rider"),      QStringLiteral("echelon"),
          QStringLiteral("hairpins"),     QStringLiteral("summit"),     QStringLiteral("cobbles"),
          QStringLiteral("finish_flag"),  QStringLiteral("flamme_rouge"), QStringLiteral("km_marker"),
          QStringLiteral("bidon"),        QStringLiteral("cap"),        QStringLiteral("helmet"),
          QStringLiteral("laurel"),       QStringLiteral("polka"),      QStringLiteral("sprint"),
          QStringLiteral("pennant"),      QStringLiteral("compass"),    QStringLiteral("saddle"),
          QStringLiteral("handlebar"),    QStringLiteral("stopwatch"),  QStringLiteral("jersey")};
}

}  // namespace qor
