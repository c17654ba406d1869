// The kit's choice chips: a wrap of plain chips, and chips that lead with a
// Material icon, each selected and not.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

#include <vector>

namespace qor::gallery {
namespace {

// Two rows of sample chips, one plain and one with icons, are drawn on the app background. chips()
// walks a table of labels, optional icons and selected flags, makes one QorChoiceChip for each
// cell, and puts each row in a Wrap inside a Column.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

QWidget* chips() {
  using namespace ui;
  const struct {
    const char* label;
    std::optional<char16_t> icon;
    bool selected;
  } rows[][4] = {
      {{"All 6", std::nullopt, true}, {"League 4", std::nullopt, false}, {"ZRL 1", std::nullopt, false},
       {"Team's own 1", std::nullopt, false}},
      {{"All 6", std::nullopt, false}, {"League 4", char16_t(0xf20c), true}, {"ZRL 1", char16_t(0xe7ef), false},
       {"Team's own 1", char16_t(0xe83a), false}},
  };
  auto* page = new Page;
  std::vector<Item> lines;
  // Counts on across both rows, giving gallery-chip-0 to gallery-chip-7. Restarting it for each
  // row would give two chips the same name.
  int n = 0;
  for (const auto& row : rows) {
    std::vector<Item> wrap;
    for (const auto& c : row) {
      auto* chip = new QorChoiceChip(QString::fromUtf8(c.label), QStringLiteral("gallery-chip-%1").arg(n++));
      // An empty optional means no icon call at all, which is how the first row stays plain.
      if (c.icon) chip->setLeadingIcon(*c.icon);
      chip->setSelected(c.selected);
      wrap.push_back(Item(chip));
    }
    lines.push_back(Item(Wrap{gap(8, 8), std::move(wrap)}));
  }
  Column{padding(16, 12), gap(12), std::move(lines), Stretch{}}.into(page);
  return page;
}

const GalleryRegistration choiceChipEntry{QStringLiteral("choice-chip"), chips, 140};

}  // namespace
}  // namespace qor::gallery
