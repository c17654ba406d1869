// The drawn trophy in every form and metal on its engraved plinth (the
// keepsake on its stand), a stack of three behind a medal, the red leader
// jersey's dots, a trophy without a plinth at thumbnail size, and the
// detail sheet's engraving plate.
#include "tools/gallery/gallery_registry.h"

#include "app/core/honours/trophy_engraving.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_engraving_plate.h"
#include "app/core/theme/qor_colors.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Goes through Trophy::fromRow with a JSON row instead of setting fields directly. Placement and
// jersey are QJsonValue so that they can be null. toInt() turns a null placement into 0, so a
// custom cup gets the id "cup-0" while its placement field stays null.
Trophy trophy(const char* form, QJsonValue placement, const char* category, QJsonValue jersey = {}) {
  // Compared as text, because == on two char pointers would compare addresses. A custom trophy
  // gets its own title and a null award_key.
  const bool custom = QString::fromLatin1(category) == u"custom";
  return Trophy::fromRow(QJsonObject{{"id", QStringLiteral("%1-%2").arg(form).arg(placement.toInt())},
                                     {"title", custom ? "Club founded" : "Autumn Series champions"},
                                     {"category", category},
                                     {"form", form},
                                     {"placement", placement},
                                     {"jersey", jersey},
                                     {"season", "Season 3"},
                                     {"team_name", "Harbour Flyers"},
                                     {"achieved_at", "2025-11-02"},
                                     {"award_key", custom ? QJsonValue(QJsonValue::Null) : QJsonValue("league:division:1")}});
}

// The defaults give one trophy on its plinth at 96 by 112. Count comes last, so a stack has to
// spell out size and plinth too.
QWidget* art(const Trophy& t, QSize size = {96, 112}, bool plinth = true, int count = 1) {
  return new TrophyArt(TrophyArtSpec{.trophy = t, .color = QColor(0x15, 0x65, 0xC0), .onPlinth = plinth, .size = size,
                                     .count = count, .drawnOnly = true});
}

// Four rows of five trophies, one row per form, then a row of six special cases and the engraving
// plate.
QWidget* forms() {
  using namespace ui;
  auto* page = new Page;
  std::vector<Item> rows;
  for (const char* form : {"cup", "medal", "jersey", "shield"}) {
    std::vector<Item> row;
    // Only the jersey form gets a colour here; the others pass null.
    for (int place = 1; place <= 4; ++place)
      row.push_back(Item(art(trophy(form, place, "league", QString::fromLatin1(form) == u"jersey" ? QJsonValue("yellow") : QJsonValue()))));
    row.push_back(Item(art(trophy(form, QJsonValue(), "custom"))));
    // The row is moved from, which is fine because each pass declares a new one.
    rows.push_back(Item(Row{gap(8), std::move(row), Stretch{}}));
  }
  std::vector<Item> extras;
  extras.push_back(Item(art(trophy("medal", 1, "league"), {96, 112}, true, 3)));
  extras.push_back(Item(art(trophy("jersey", 2, "league", "red"))));
  extras.push_back(Item(art(trophy("jersey", 3, "league", "green"))));
  // No jersey colour given, so the field is null, unlike the yellow one above.
  extras.push_back(Item(art(trophy("jersey", 1, "league"))));
  extras.push_back(Item(art(trophy("cup", 1, "league"), {40, 44}, false)));
  extras.push_back(Item(art(trophy("medal", 12, "league"), {40, 44}, false)));
  rows.push_back(Item(Row{gap(8), std::move(extras), Stretch{}}));
  // The metal is passed by hand, not derived from the cup's placement, so change both together.
  rows.push_back(Item(new TrophyEngravingPlate(TrophyEngraving::of(trophy("cup", 1, "league")), TrophyMetal::gold)));
  rows.push_back(Item(Stretch{}));
  Column{padding(16), gap(12), std::move(rows)}.into(page);
  return page;
}

// Constructing this object registers the page. Height stays 0, so the page's own layout decides
// it.
const GalleryRegistration trophyArt{QStringLiteral("trophy-art"), forms};

}  // namespace
}  // namespace qor::gallery
