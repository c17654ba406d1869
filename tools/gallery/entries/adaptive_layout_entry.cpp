// The adaptive kit: the list-and-detail scaffold, the sortable table in its
// table, card, loading and sideways forms, and the responsive grid.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_scaffold.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/core/widgets/adaptive/adaptive_table_rows.h"
#include "app/core/widgets/adaptive/responsive_grid.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

// One sample rider, shared by the tables and the mail list below. The texts are plain char
// pointers to UTF-8 literals, so the table is constant data and each use converts them with
// QString::fromUtf8.
struct GalleryRider {
  const char* name;
  const char* team;
  const char* nation;
  int points;
};

// Kept in falling order of points by hand, 412 down to 241: nothing here sorts, and the tables
// print the rank as index + 1, so a rider put in the wrong place would get a wrong rank. Names
// must stay unique because riderTable() uses them as row keys, and mailList() reads the first six
// entries.
const GalleryRider kRiders[] = {
    {"Marta Quell", "Harbour CC", "NO", 412},  {"Ines Dor", "Velo Nord", "FR", 389},
    {"Teo Brandt", "Ridge Racing", "DE", 371}, {"Lia Varga", "Harbour CC", "HU", 344},
    {"Oskar Lind", "Velo Nord", "SE", 317},    {"Nadia Perrault", "Ridge Racing", "CA", 290},
    {"Jon Aske", "Harbour CC", "DK", 262},     {"Rosa Imbert", "Velo Nord", "ES", 241},
};
constexpr int kRiderCount = int(std::size(kRiders));

// Builds a column from literals so that the column lists below read as tables. A width of
// std::nullopt gives no fixed width, as for "Rider", while the others pass pixels. A column that
// can be sorted names a key, and "points" is the same key the tables hand to setSorting().
AdaptiveColumn column(const char* label, std::optional<int> width, int priority, Qt::Alignment align = Qt::AlignLeft,
                      const char* sortKey = "") {
  AdaptiveColumn c;
  c.label = QString::fromUtf8(label);
  c.width = width;
  c.priority = priority;
  c.alignment = align;
  c.sortKey = QString::fromUtf8(sortKey);
  return c;
}

QList<AdaptiveColumn> riderColumns() {
  return {column("#", 44, 0), column("Rider", std::nullopt, 0, Qt::AlignLeft, "name"), column("Team", 180, 1),
          column("Nation", 96, 2, Qt::AlignHCenter), column("Points", 88, 0, Qt::AlignRight, "points")};
}

// Builds the table that the sorted and loading entries share; each call returns a new one that the
// caller must give a parent. Its callbacks capture nothing and index the static kRiders, so they
// stay valid after this function returns. The tap and sort callbacks are empty: using the header
// never reorders the data.
AdaptiveTable* riderTable() {
  auto* table = new AdaptiveTable(riderColumns());
  table->setRowKey([](int r) { return QString::fromUtf8(kRiders[r].name); });
  table->setTapCallback([](int) {});
  table->setSorting(QStringLiteral("points"), true, [](QString) {});
  // Rows are given as a count and two builders for the same index: the cells of the wide form, and
  // a card for the narrow one. The cells must follow the order of riderColumns(): rank, rider,
  // team, nation, points.
  table->setRows(
      kRiderCount,
      [](int r) {
        const GalleryRider& x = kRiders[r];
        return QStringList{QString::number(r + 1), QString::fromUtf8(x.name), QString::fromUtf8(x.team),
                           QString::fromUtf8(x.nation), QString::number(x.points)};
      },
      [](int r) {
        const GalleryRider& x = kRiders[r];
        return std::make_unique<AdaptiveCardRow>(QString::fromUtf8(x.name),
                                                 QString::fromUtf8(x.team) + QStringLiteral(" · ") + x.nation,
                                                 QString::number(x.points));
      });
  return table;
}

// Wraps a widget in a host that fills its own background. Adding the child to the host's layout
// reparents it, so deleting the host deletes the child too. The side margins are zero to leave the
// child the full width.
QWidget* padded(QWidget* child) {
  auto* host = new QWidget;
  host->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->addWidget(child);
  return host;
}

// Registered while static objects are constructed, before a QApplication exists. No widget may be
// created that early, so the entry passes a function that builds it later; the entries below do
// the same.
const GalleryRegistration sortedTable{QStringLiteral("adaptive-table-sorted"),
                                      [] {
                                        AdaptiveTable* table = riderTable();
                                        table->list()->setCurrentIndex(1);
                                        return padded(table);
                                      },
                                      520};

const GalleryRegistration loadingTable{QStringLiteral("adaptive-table-loading"),
                                       [] {
                                         AdaptiveTable* table = riderTable();
                                         // Set after riderTable() has supplied its eight rows, so
                                         // the loading form is shown by a table that already has
                                         // data.
                                         table->setLoading(true, 5, QStringLiteral("Loading standings"));
                                         return padded(table);
                                       },
                                       400};

// Every column kept: wider than 800 px, so the table scrolls sideways there.
const GalleryRegistration sidewaysTable{
    QStringLiteral("adaptive-table-sideways"),
    [] {
      // Every column has a fixed width and priority 0. The widths add up to 44 + 200 + 180 + 96 +
      // 120 + 120 + 88 = 848 px, which is what pushes the table past 800 px; narrowing them by 48
      // px or more would lose the overflow.
      auto* table = new AdaptiveTable({column("#", 44, 0), column("Rider", 200, 0), column("Team", 180, 0),
                                       column("Nation", 96, 0, Qt::AlignHCenter), column("Stages", 120, 0),
                                       column("Sprint", 120, 0, Qt::AlignRight),
                                       column("Points", 88, 0, Qt::AlignRight, "points")});
      table->setKeepAllColumns(true);
      table->setSorting(QStringLiteral("points"), false, [](QString) {});
      table->setRows(
          kRiderCount,
          [](int r) {
            const GalleryRider& x = kRiders[r];
            // Seven cells for the seven columns, in the same order. Stages and sprint are made up
            // from the index: row 0 gives 6 and 40, row 2 gives 4 and 54, row 3 gives 6 and 61.
            return QStringList{QString::number(r + 1),      QString::fromUtf8(x.name),  QString::fromUtf8(x.team),
                               QString::fromUtf8(x.nation), QString::number(6 - r % 3), QString::number(40 + r * 7),
                               QString::number(x.points)};
          },
          [](int r) { return std::make_unique<AdaptiveCardRow>(QString::fromUtf8(kRiders[r].name)); });
      return padded(table);
    },
    360};

QWidget* mailList() {
  auto* list = new ui::PaintedList;
  list->setObjectName(QStringLiteral("gallery-mail-list"));
  // Parented to the list, so the model is destroyed with it.
  auto* model = new ui::ListModel(list);
  std::vector<ui::ListModel::RowPtr> rows;
  const char* subjects[] = {"Race plan for Saturday", "Kit order arrived", "Lineup for round 4",
                            "Welcome to Harbour CC",  "Transfer offer",    "Recon ride on Sunday"};
  // The bound must match the number of subjects and not exceed kRiderCount, since the same index
  // picks the sender.
  for (int i = 0; i < 6; ++i) {
    // The minutes run 10, 17, 24 up to 45. The formula holds up to index 7 (59); index 8 would
    // print 12:66.
    rows.push_back(std::make_unique<AdaptiveCardRow>(QString::fromUtf8(subjects[i]), QString::fromUtf8(kRiders[i].name),
                                                     QStringLiteral("12:%1").arg(10 + i * 7)));
  }
  // The rows are unique_ptrs and cannot be copied, so the vector is moved and must not be used
  // afterwards.
  model->setRows(std::move(rows));
  list->setModel(model);
  // Starts from the list's current style so that only the three colours set here change. Selection
  // and hover become transparent, leaving the list no visible highlight of its own.
  ui::ListStyle style = list->listStyle();
  style.background = QorColors::background();
  style.selected = Qt::transparent;
  style.hover = Qt::transparent;
  list->setListStyle(style);
  return list;
}

// The message shown beside mailList(). Its subject repeats the first mail's text by hand, so
// change both together for the two panes to agree.
QWidget* mailDetail() {
  auto* detail = new QWidget;
  auto* layout = new QVBoxLayout(detail);
  layout->setContentsMargins(24, 24, 24, 24);
  auto* subject = new QLabel(QStringLiteral("Race plan for Saturday"));
  // Without this QLabel guesses the format and would render text that looks like markup as rich
  // text.
  subject->setTextFormat(Qt::PlainText);
  QorType::headingStyle(QorColors::textPrimary()).applyTo(subject);
  auto* body = new QLabel(QStringLiteral("Marta leads out the final sprint; Ines covers the early breaks."));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  QorType::bodyStyle(QorColors::textSecondary()).applyTo(body);
  layout->addWidget(subject);
  layout->addWidget(body);
  // Takes up the spare height, keeping both labels at the top.
  layout->addStretch(1);
  return detail;
}

const GalleryRegistration scaffold{QStringLiteral("adaptive-scaffold"),
                                   [] { return new AdaptiveScaffold(mailList(), mailDetail()); }, 420};
// Passes no detail widget, which gives the scaffold's form with nothing selected.
const GalleryRegistration scaffoldEmpty{QStringLiteral("adaptive-scaffold-nothing-selected"),
                                        [] { return new AdaptiveScaffold(mailList()); }, 420};

const GalleryRegistration grid{QStringLiteral("responsive-grid"), [] {
                                 auto* tiles = new ResponsiveGrid({220, 4, 12, 12, true});
                                 const char* labels[] = {"Points",  "Stage wins", "Podiums", "Races",
                                                         "Jerseys", "Rank",       "Form"};
                                 QList<QWidget*> list;
                                 // Seven tiles do not divide evenly into two, three or four
                                 // columns, so such a grid ends in a partly filled row. The bound
                                 // must match the labels.
                                 for (int i = 0; i < 7; ++i) {
                                   // Sample values fall by 53 a tile, from 412 to 94, and bear no
                                   // relation to their labels.
                                   list.append(new QorStatTile(QString::fromUtf8(labels[i]), 412 - i * 53, {}, true));
                                 }
                                 tiles->setTiles(list);
                                 auto* host = new QWidget;
                                 host->setAutoFillBackground(true);
                                 auto* layout = new QVBoxLayout(host);
                                 layout->setContentsMargins(16, 16, 16, 16);
                                 layout->addWidget(tiles);
                                 return host;
                               }};

}  // namespace
}  // namespace qor::gallery
