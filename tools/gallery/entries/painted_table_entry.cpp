// The painted list's table form: columns of lower priority drop as the width shrinks.
#include "tools/gallery/entries/gallery_list_style.h"
#include "tools/gallery/gallery_registry.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"

namespace qor::gallery {
namespace {

// Fills a table with eight made-up riders and registers it with the gallery. The loop turns each
// name into a row of six cells, the model takes the rows, and the table gets its style, its
// columns and then the model before a current row is picked. Cells and columns meet by position,
// so a change to the cell list in the loop needs the same change in setColumns.
QWidget* buildTable() {
  auto* table = new ui::PaintedList;
  auto* model = new ui::ListModel(table);
  const QStringList names{QStringLiteral("Marta Quell"), QStringLiteral("Ines Dor"),   QStringLiteral("Teo Brandt"),
                          QStringLiteral("Lia Varga"),   QStringLiteral("Oskar Lind"), QStringLiteral("Nadia Perrault"),
                          QStringLiteral("Jon Aske"),    QStringLiteral("Rosa Imbert")};
  const QStringList teams{QStringLiteral("Harbour CC"), QStringLiteral("Velo Nord"), QStringLiteral("Ridge Racing")};
  std::vector<ui::ListModel::RowPtr> rows;
  for (int i = 0; i < names.size(); ++i) {
    // Each place costs 23 points, so points and gap add up to 412: the last rider, i = 7, has 251
    // and -161. The leader gets a dash, where the formula would print -0.
    const int points = 412 - i * 23;
    rows.push_back(std::make_unique<ui::TableRow>(
        QStringList{QString::number(i + 1), names[i], teams[i % 3], QString::number(4 + i % 3), QString::number(points),
                    i == 0 ? QStringLiteral("—") : QStringLiteral("-%1").arg(i * 23)},
        names[i]));
  }
  model->setRows(std::move(rows));
  table->setListStyle(galleryListStyle());
  table->setColumns({{QStringLiteral("#"), 32, 10, 0},
                     {QStringLiteral("Rider"), 140, 9, 2},
                     {QStringLiteral("Team"), 120, 3, 1},
                     {QStringLiteral("Races"), 56, 2, 0, Qt::AlignRight},
                     {QStringLiteral("Points"), 64, 8, 0, Qt::AlignRight},
                     {QStringLiteral("Gap"), 64, 4, 0, Qt::AlignRight}});
  table->setModel(model);
  table->setCurrentIndex(1);
  return table;
}

const GalleryRegistration registration{QStringLiteral("painted-table"), buildTable, 360};

}  // namespace
}  // namespace qor::gallery
