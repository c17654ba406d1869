/*
 * Builds the sheet that lists the trophies of one stack as tappable rows. The static show hands
 * AdaptiveSheet a builder, which creates the widget inside its own scroll container; the
 * constructor then lays out an optional season line and one row per trophy. A click on a row opens
 * the detail sheet with the same api and plinth colour. The api is held as a plain pointer and not
 * owned, so it must outlive the sheet.
 */
#include "app/core/honours/views/trophy_stack_sheet.h"

#include "app/core/honours/trophy_engraving.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_sheet_scroll.h"
#include "app/core/honours/views/trophy_detail_sheet.h"
#include "app/core/honours/views/trophy_tap_area.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

// The chevron at a row's end.
class Chevron : public QWidget {
 public:
  // The fixed size equals the 20 px icon size used in paintEvent, so the icon fills the widget.
  Chevron() { setFixedSize(20, 20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), materialicon::chevronRight, 20, QorColors::textMuted());
  }
};

}  // namespace

TrophyStackSheet::TrophyStackSheet(TrophyStack stack, QColor plinthColor, QHash<QString, QStringList> winners,
                                   TrophyApi& api, QWidget* parent)
    : QWidget(parent), stack_(std::move(stack)), plinth_(plinthColor), winners_(std::move(winners)), api_(&api) {
  setObjectName(QStringLiteral("trophy-stack"));
  using namespace ui;
  std::vector<Item> items;
  // Reads the member, because the parameter was already moved from in the initialiser list.
  const Trophy& first = stack_.first();
  // The first trophy alone supplies this line. The team is added only beside a season: "Spring"
  // and "Reds" give "Spring · Reds", while a stack without a season gets neither the line nor the
  // spacer.
  if (first.season) {
    QStringList parts{*first.season};
    if (first.teamName) parts << *first.teamName;
    items.push_back(Item(qorFlowLabel(parts.join(QStringLiteral(" · ")), QorType::bodyStyle(QorColors::textMuted()),
                                      QStringLiteral("trophy-stack-season"))));
    items.push_back(Item(Space{8}));
  }
  for (const Trophy& t : stack_.trophies) items.push_back(Item(row(t)));
  Column{padding(16, 0, 16, 0), std::move(items)}.into(this);
}

// Fills the visible cells and the spoken list side by side, so a part added to one needs adding to
// the other.
QWidget* TrophyStackSheet::row(const Trophy& trophy) {
  auto* area = new TrophyTapArea;
  area->setObjectName(QStringLiteral("trophy-stack-row-") + trophy.id);
  area->setMinimumHeight(56);
  QStringList spoken{trophy.title};
  auto* art = new TrophyArt(TrophyArtSpec{.trophy = trophy, .color = plinth_, .size = QSize(40, 44)});
  using namespace ui;
  std::vector<Item> text;
  text.push_back(Item(qorPlainLabel(trophy.title, QorType::bodyStyle(QorColors::textPrimary(), 700))));
  if (trophy.note) {
    text.push_back(Item(qorPlainLabel(*trophy.note, QorType::captionStyle(QorColors::textSecondary()))));
    spoken << *trophy.note;
  }
  // An id that is missing from the map and an id with an empty list both skip the line, so no
  // blank label takes up height.
  if (const auto names = winners_.constFind(trophy.id); names != winners_.constEnd() && !names->isEmpty()) {
    text.push_back(Item(qorPlainLabel(names->join(QStringLiteral(", ")), QorType::captionStyle(QorColors::textPrimary(), 600))));
    spoken << names->join(QStringLiteral(", "));
  }
  std::vector<Item> cells{Item(art), Item(Space{16}), grow(Item(Column{std::move(text)}), 1)};
  if (trophy.achievedAt) {
    cells.push_back(Item(Space{8}));
    cells.push_back(Item(qorPlainLabel(trophyDate(*trophy.achievedAt), QorType::captionStyle(QorColors::textMuted()))));
    spoken << trophyDate(*trophy.achievedAt);
  }
  cells.push_back(Item(new Chevron));
  Row{padding(4, 6), std::move(cells)}.into(area);
  // The row is one button to assistive technology, so its name carries all the texts, for example
  // "Cup, Stage 2, Ann, Bo" followed by the date.
  area->setAccessibleName(spoken.join(QStringLiteral(", ")));
  // The handler keeps its own trophy, as the reference parameter is gone by the time of a click.
  // Passing this as the context drops the connection when the sheet is destroyed, which keeps api_
  // and plinth_ valid inside the lambda.
  const Trophy copy = trophy;
  connect(area, &QAbstractButton::clicked, this, [this, copy] { TrophyDetailSheet::show(this, *api_, plinth_, copy); });
  return area;
}

AdaptiveSheet* TrophyStackSheet::show(QWidget* context, TrophyApi& api, QColor plinthColor, TrophyStack stack,
                                      QHash<QString, QStringList> winners, std::function<void()> closed) {
  // Captured as a pointer, so the builder refers to the caller's api and not to a copy.
  TrophyApi* service = &api;
  const QString title = stack.label();
  return AdaptiveSheet::show(
      context,
      [service, plinthColor, stack, winners](AdaptiveSheet*) -> QWidget* {
        // The content brings its own scrolling, which is why the options below turn the sheet's
        // off.
        return new TrophySheetScroll(new TrophyStackSheet(stack, plinthColor, winners, *service));
      },
      AdaptiveSheetOptions{.title = title, .maxWidth = 520, .scrollable = false},
      [closed](std::optional<QVariant>) {
        // The callback defaults to an empty std::function, and calling an empty one throws.
        if (closed) closed();
      });
}

}  // namespace qor
