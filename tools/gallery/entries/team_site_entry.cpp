// The team site's cards: the trophy cabinet on its shelves (league awards in
// their metals with engraved riders, the team's own keepsake, a long title),
// the empty cabinet of an editor (its text, the automatic-honours line and
// "Add trophy") and of a member, the card without a team, and the media
// gallery's tiles.
#include "tools/gallery/gallery_registry.h"

#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_surface.h"
#include "app/features/team_site/views/media_gallery_card.h"
#include "app/features/team_site/views/trophy_cabinet_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace qor::gallery {
namespace {

// Registers two gallery pages: a cabinet filled with five trophies, and a column of cards in their
// empty states. trophy() goes through Trophy::fromRow(), so the samples take the form of database
// rows before they become trophies. Both pages fill a TrophyCabinetInputs and move it into a
// cabinet, which is why a separate one is filled for each cabinet. Page paints the app background
// behind the cards.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

Trophy trophy(const char* id, const char* title, const char* category, const char* form, QJsonValue placement,
              QJsonValue season) {
  // The award key depends on the category: "custom" gets a JSON null, while everything else, the
  // "zrl" trophy included, gets the same placeholder key. Placement and season are taken as JSON
  // values so that a caller can pass a null, as the founding shield does for its placement.
  return Trophy::fromRow(QJsonObject{{"id", id},
                                     {"title", title},
                                     {"category", category},
                                     {"form", form},
                                     {"placement", placement},
                                     {"season", season},
                                     {"award_key", QString::fromLatin1(category) == u"custom"
                                                       ? QJsonValue(QJsonValue::Null)
                                                       : QJsonValue(QStringLiteral("league:x"))}});
}

QWidget* shelves() {
  using namespace ui;
  auto* page = new Page;
  TrophyCabinetInputs in;
  // The placements are 1, 3, 2, 4 and none, so the shelves show the first three places, one below
  // them and an item that was not won by rank.
  in.trophies = {trophy("1", "Autumn Series champions", "league", "cup", 1, "Autumn 2025"),
                 trophy("2", "Coastal Classic podium", "league", "medal", 3, "Autumn 2025"),
                 trophy("3", "Points jersey", "league", "jersey", 2, "Spring 2025"),
                 trophy("4", "ZRL round podium with a title far too long for its tile", "zrl", "cup", 4, "ZRL S3"),
                 trophy("5", "Club founded", "custom", "shield", QJsonValue::Null, "2021")};
  in.plinth = QColor(0x1F, 0x6F, 0xD1);
  // Names are matched to trophies by id, so these keys must equal the ids given above. Only
  // trophies 1 and 2 have riders; the other three have no entry.
  in.winners = {{QStringLiteral("1"), {QStringLiteral("Mara Lind"), QStringLiteral("Tomas Reyes")}},
                {QStringLiteral("2"), {QStringLiteral("Cleo Petit")}}};
  in.teamName = QStringLiteral("Harbour Flyers");
  in.emptyText = QStringLiteral("No trophies yet.");
  Column{padding(16), gap(12), new QorSurface(new TrophyCabinet(std::move(in))), Stretch{}}.into(page);
  return page;
}

QWidget* emptyCabinets() {
  using namespace ui;
  auto* page = new Page;
  // Has no parent yet. It travels as a pointer inside the editor's inputs and can serve one
  // cabinet only, since a widget has a single parent.
  auto* add = new QPushButton(QStringLiteral("Add trophy"));
  qorSetButtonKind(add, QorButtonKind::text);
  TrophyCabinetInputs editor;
  editor.plinth = QorColors::accent();
  editor.emptyText = QStringLiteral("No trophies yet. Add your team's own items (club events, the founding) here.");
  editor.emptyAction = add;
  // The argument is an optional bool: the editor's cabinet passes true and the member's passes no
  // value.
  editor.autoLine = trophyAutoLine(true);
  // Sets no emptyAction, so the member's cabinet gets no button, and its text points to the owner
  // instead. As in the editor's inputs, no trophies are assigned.
  TrophyCabinetInputs member;
  member.plinth = QorColors::accent();
  member.emptyText = QStringLiteral("No trophies yet. The team owner adds them in My Team \u2192 Edit.");
  member.autoLine = trophyAutoLine(std::nullopt);
  // The last two cards are given std::nullopt where a value could be, which is the case without a
  // team.
  Column{padding(16), gap(12), new QorSurface(new TrophyCabinet(std::move(editor))),
         new QorSurface(new TrophyCabinet(std::move(member))), new TrophyCabinetCard(std::nullopt, false),
         new MediaGalleryCard(std::nullopt), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration teamSiteShelves{QStringLiteral("team-site-cabinet"), shelves};
const GalleryRegistration teamSiteEmpty{QStringLiteral("team-site-empty"), emptyCabinets};

}  // namespace
}  // namespace qor::gallery
