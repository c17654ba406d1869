// The roster's painted rows (a captain with a number and a next-stage
// answer, a new arrival, an injured rider, one without figures, a long name
// that must be cut, each with or without the menu's dots) and the role
// chips the staff panel shows.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/roster/views/roster_list.h"
#include "app/features/roster/views/roster_role_chip.h"
#include "app/features/roster/views/roster_row.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Gives each sample the common case, a row with a menu that can be tapped, and callers change only
// what differs. The figures stay optional, so a missing one is kept apart from zero. Names are
// read as UTF-8 and may hold accented letters, while ids are read as Latin-1.
RosterRowData rider(const char* id, const char* name, std::optional<double> zrs, std::optional<qint64> salary,
                    QStringList roles) {
  RosterRowData d;
  d.entry.riderId = QString::fromLatin1(id);
  d.entry.displayName = QString::fromUtf8(name);
  d.entry.zrs = zrs;
  d.entry.salary = salary;
  d.entry.roles = std::move(roles);
  d.hasMenu = true;
  d.tappable = true;
  return d;
}

QWidget* rows() {
  using namespace ui;
  auto* page = new Page;
  auto* list = new RosterList;
  // The list is the model's parent, so the model is deleted together with it.
  auto* model = new ui::ListModel(list);
  std::vector<ui::ListModel::RowPtr> out;
  RosterRowData captain = rider("r1", "Tomas Reyes", 612.4, 975, {"captain"});
  captain.jerseyNumber = 7;
  captain.availability = RosterAvailability{QStringLiteral("S4: Yes"), RosterAvailabilityTone::ok};
  RosterRowData fresh = rider("r2", "Dario Gallo", 540, 900, {});
  fresh.isNew = true;
  fresh.availability = RosterAvailability{QStringLiteral("S4: Maybe"), RosterAvailabilityTone::maybe};
  RosterRowData hurt = rider("r3", "Elin Novak", 498, 1050, {"coach"});
  hurt.availability = RosterAvailability{QStringLiteral("Injured"), RosterAvailabilityTone::out};
  // This row has neither figures nor a menu, so it shows how the layout closes up when those parts
  // are absent.
  RosterRowData bare = rider("r4", "Ines Aalto", std::nullopt, std::nullopt, {});
  bare.hasMenu = false;
  RosterRowData longName =
      rider("r5", "Maximiliana Wilhelmina von Hohenberg-Lichtenstein", 701, 1200, {"deputy_manager", "vice_captain"});
  longName.jerseyNumber = 99;
  // Looping over pointers avoids copying the records. Every change to a sample must come before
  // this point, where the rows are built from them. They are pushed one by one because unique_ptr
  // cannot be moved out of an initializer list.
  for (RosterRowData* d : {&captain, &fresh, &hurt, &bare, &longName})
    out.push_back(std::make_unique<RosterRow>(*d));
  model->setRows(std::move(out));
  list->setModel(model);
  // The chips are given role codes such as vice_captain, not display text, so the wording is left
  // to the chip.
  Column{padding(16), gap(12), list,
         Row{gap(8), new RosterRoleChip(QStringLiteral("captain")), new RosterRoleChip(QStringLiteral("vice_captain")),
             new RosterRoleChip(QStringLiteral("directeur_sportif")), new RosterRoleChip(QStringLiteral("team_doctor")),
             Stretch{}},
         Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration rosterRows{QStringLiteral("my-team-roster-rows"), rows};

}  // namespace
}  // namespace qor::gallery
