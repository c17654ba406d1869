// The team tools' painted cards: the staff page's owner card and staff tiles
// (with the edit button for those who assign, with role icons for others),
// the edit-team page's trophy rows (league awards by placement, the team's
// own item, one without a detail line) and its add-trophy form, and the team
// vision's section cards (written and empty), and the coach page's rider
// cards (ready and picked, injured with a note, nothing recorded and read-only).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/coach/views/coach_rider_card.h"
#include "app/features/edit_team/views/add_trophy_form.h"
#include "app/features/edit_team/views/trophy_row.h"
#include "app/features/staff/views/staff_tiles.h"
#include "app/features/team_vision/views/vision_section_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// Registers four gallery pages, one for each team tool: staff, trophies, vision and coach. Each
// builder makes its sample data in memory, hands it to the real card widgets and stacks them in a
// Column on a Page, which paints the app background. What a viewer may do is shown through
// callbacks and flags: cards that can be edited get a callback that does nothing, and read-only
// ones get an empty callback.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QorColors::background());
  }
};

// The owner flag is separate from the roles, so an owner needs both the "owner" role and true as
// the last argument; listing the role does not set the flag.
StaffMember member(const char* id, const char* name, QStringList roles, bool owner = false) {
  return StaffMember{QString::fromLatin1(id), QString::fromUtf8(name), std::nullopt, std::move(roles), owner};
}

QWidget* staff() {
  using namespace ui;
  auto* page = new Page;
  // Does nothing, but it is a callable value. The first three cards get it and the last two get an
  // empty {} instead, which is what separates those who assign roles from those who only look.
  auto edit = [] {};
  Column{padding(16), gap(12),
         new StaffMemberCard(member("o", "Mara Lind", {"owner", "manager"}, true), edit),
         new StaffMemberCard(member("c", "Dario Gallo", {"coach"}), edit),
         new StaffMemberCard(member("t", "Tomas Reyes with a very long name that must wrap or cut", {"directeur_sportif", "captain", "press"}), edit),
         new StaffMemberCard(member("o2", "Mara Lind", {"owner"}, true), {}),
         new StaffMemberCard(member("v", "Elin Novak", {"vice_captain"}), {}),
         Stretch{}}
      .into(page);
  return page;
}

// Returns the raw JSON row, since TrophyRowView takes the row itself. Season, date, award and
// placement are JSON values so that each can be null on its own.
QJsonObject trophy(const char* id, const char* title, QJsonValue season, QJsonValue date, QJsonValue award,
                   QJsonValue placement) {
  return QJsonObject{{"id", id}, {"title", title}, {"season", season}, {"achieved_at", date}, {"award_key", award},
                     {"placement", placement}};
}

QWidget* trophies() {
  using namespace ui;
  auto* page = new Page;
  auto remove = [] {};
  // The rows vary one thing at a time: placements 1, 3 and 5 with a league award, then two items
  // without an award key. Rows 3 and 5 have neither season nor date. Row 5 has placement 1 but no
  // award, so a first place is also shown on an item of the team's own.
  Column{padding(16), gap(8),
         new TrophyRowView(trophy("1", "Autumn Series champions", "Autumn 2025", "2025-11-30", "league:1", 1), remove),
         new TrophyRowView(trophy("2", "Coastal Classic podium", "Autumn 2025", "2025-10-12", "league:2", 3), remove),
         new TrophyRowView(trophy("3", "Stage winners", QJsonValue::Null, QJsonValue::Null, "league:3", 5), remove),
         new TrophyRowView(trophy("4", "Club founded", "2021", "2021-04-18", QJsonValue::Null, QJsonValue::Null), remove),
         new TrophyRowView(trophy("5", "Harbour wall ride", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, 1), remove),
         new AddTrophyForm(nullptr),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* vision() {
  using namespace ui;
  auto* page = new Page;
  std::vector<Item> cards;
  // Matched to visionSections() by index, with the second and fourth left empty to show sections
  // nobody has written yet.
  const QStringList texts{QStringLiteral("Race with the wind, never against each other."), QString(),
                          QStringLiteral("Promotion to the Pro Division by 2027, with a squad grown from our own academy."),
                          QString(), QStringLiteral("Everyone rides for the team; results follow the work.")};
  // The section list sets the number of rounds, so texts must have at least as many entries: a
  // sixth section would need a sixth text here, or the index runs past the end.
  for (qsizetype i = 0; i < visionSections().size(); ++i) cards.push_back(new VisionSectionCard(visionSections()[i], texts[i]));
  Column{padding(16), gap(12), std::move(cards), Stretch{}}.into(page);
  return page;
}

QWidget* coach() {
  using namespace ui;
  auto* page = new Page;
  TeamCoachView view;
  view.teamId = QStringLiteral("t");
  view.canViewAvailability = true;
  view.canEditCondition = true;
  view.nextStageId = QStringLiteral("s");
  view.nextStageNumber = 4;
  // Fills only what the three riders have in common; everything else keeps its default until it is
  // set below. The condition is optional, so that a rider with none recorded can be made.
  auto rider = [](const char* id, const char* name, std::optional<QString> condition) {
    CoachRider r;
    r.riderId = QString::fromLatin1(id);
    r.name = QString::fromUtf8(name);
    r.condition = std::move(condition);
    return r;
  };
  // The full case: available, picked in slot 2 and with shared training. The shorter periods fit
  // inside the longer ones (1 of 3 races, 4 of 15 rides, 6.5 of 24 hours), so keep that when
  // changing the numbers.
  CoachRider ready = rider("a", "Ben Ivanova", QStringLiteral("available"));
  ready.specialty = QStringLiteral("time_trialist");
  ready.effective = StageAvailability::yes;
  ready.picked = true;
  ready.slot = 2;
  ready.races28d = 3;
  ready.races14d = 1;
  CoachTraining training;
  training.shared = true;
  training.rides7d = 4;
  training.hours7d = 6.5;
  training.load7d = 310;
  training.rides28d = 15;
  training.hours28d = 24.0;
  training.load28d = 1190;
  ready.training = training;
  CoachRider hurt = rider("b", "Cleo Petit", QStringLiteral("injured"));
  hurt.conditionNotes = QStringLiteral("Wrist, back in two weeks");
  // Set alongside the condition, because nothing here derives the stage availability from it.
  hurt.effective = StageAvailability::injured;
  CoachRider quiet = rider("c", "Dario Gallo", std::nullopt);
  // Gives the rider a training record with nothing filled in, unlike the injured rider, whose
  // training is never assigned.
  quiet.training = CoachTraining{};
  // Copied after the view is complete, so it differs from it in this one permission. The card that
  // uses it also gets an empty callback, so the flag and the callback agree.
  TeamCoachView readOnly = view;
  readOnly.canEditCondition = false;
  Column{padding(16), gap(12), new CoachRiderCard(ready, view, [] {}), new CoachRiderCard(hurt, view, [] {}),
         new CoachRiderCard(quiet, readOnly, {}), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration teamToolsStaff{QStringLiteral("team-tools-staff"), staff};
const GalleryRegistration teamToolsTrophies{QStringLiteral("team-tools-trophies"), trophies};
const GalleryRegistration teamToolsVision{QStringLiteral("team-tools-vision"), vision};
const GalleryRegistration teamToolsCoach{QStringLiteral("team-tools-coach"), coach};

}  // namespace
}  // namespace qor::gallery
