#pragma once

#include "lib/ui/list/list_row.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRect;
class QVBoxLayout;

namespace qor {

namespace ui {
class ListModel;
class PaintedList;
struct TableColumn;
}  // namespace ui

// One column of an adaptive table. A column without a width shares what is
// left by its flex and counts as 120 px when widths are added up. Priority 0
// is always shown; the others in ascending priority while they fit.
struct AdaptiveColumn {
  QString label;
  std::optional<int> width;
  int flex = 1;
  int priority = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  QString sortKey;  // empty: the column does not sort
  // Paints a row's cell in place of its text (a badge, a crest, a bar); none
  // for the text. The painter has the table's font and text colour.
  std::function<void(QPainter& painter, const QRect& cell, int row)> paintCell;
};

// A list of records as a table on medium and expanded areas and as a list of
// cards on compact ones (the class of the area it sits in, WindowClassScope).
//
// The table form is the kit's painted table: a header strip of the columns
// chosen for the width (by priority, or all of them and a sideways scroll
// with keepAllColumns), sortable headers (a click, or the keyboard: Up from
// the first row, Left/Right, Enter) that hand the column's sort key to the
// owner, who sorts the rows and sets the indicator again; rows exactly
// rowHeight tall, highlighted under the pointer and tappable when there is a
// tap callback. While loading it shows skeleton rows under the same header
// (wide) or skeleton cards (compact); with no rows and an empty text, that
// text. Shrink-wrapped it is as tall as its rows (inside an outer scroll
// view); otherwise it fills its space and scrolls by itself, and each form
// keeps its own scroll position ("<storage id>-table", "<storage id>-cards"):
// rows, columns or an order given anew in the same form keep the place.
//
// Object names: "adaptive-table", its list "adaptive-table-list", the empty
// text "adaptive-table-empty", the loading form "adaptive-table-loading".
class AdaptiveTable : public QWidget {
  Q_OBJECT
 public:
  // A row's texts in column order (all columns, shown or not).
  using Cells = std::function<QStringList(int row)>;
  // A row's card in the compact form (AdaptiveCardRow, or any list row).
  using Card = std::function<std::unique_ptr<ui::ListRow>(int row)>;
  using RowKey = std::function<QString(int row)>;
  using Tap = std::function<void(int row)>;
  using Sort = std::function<void(QString sortKey)>;

  AdaptiveTable(QList<AdaptiveColumn> columns, int horizontalInset = 16, QWidget* parent = nullptr);
  ~AdaptiveTable() override;

  void setRows(int count, Cells cells, Card card);
  void setRowKey(RowKey key);
  void setTapCallback(Tap tap);
  // The sort key the rows are sorted by now (empty for none), its direction,
  // and what a sortable header does (none: headers do not sort).
  void setSorting(QString currentKey, bool descending, Sort onSort);
  void setEmptyText(QString text);
  void setKeepAllColumns(bool keep);
  void setRowHeight(int height);
  void setShrinkWrap(bool shrink);
  void setStorageId(QString id);
  // Skeleton rows (or cards) in place of the rows; `label` is what assistive technology hears.
  void setLoading(bool loading, int placeholders = 6, QString label = QStringLiteral("Loading"));

  // The sum of the columns' widths, 120 for a column without one.
  static int minTotalWidth(const QList<AdaptiveColumn>& columns);
  // The columns to show in `available` px: by ascending priority (declared
  // order among equals), priority 0 always, any other while the running
  // total plus its width fits (a later, narrower one may still fit); in
  // declared order.
  static QList<int> visibleColumns(const QList<AdaptiveColumn>& columns, int available);

  enum class Form { table, cards, empty, loading };
  Form form() const { return form_; }
  QList<int> shownColumns() const { return shown_; }
  bool showsCards() const { return form_ == Form::cards || (form_ == Form::loading && compact_); }
  // The table form scrolls sideways: every column kept in a width too short for them.
  bool scrollsSideways() const;
  int rowHeight() const { return rowHeight_; }
  int horizontalInset() const { return inset_; }
  ui::PaintedList* list() const { return list_; }
  QWidget* loadingView() const { return loading_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  void rebuildRows();
  void rebuildLoading();
  void applyStyle();
  std::vector<ui::TableColumn> tableColumns() const;
  QString storageKey(Form form) const;

  QList<AdaptiveColumn> columns_;
  int inset_;
  int rowHeight_ = 52;
  bool keepAll_ = false;
  bool shrink_ = false;
  int count_ = 0;
  Cells cellsOf_;
  Card cardOf_;
  RowKey keyOf_;
  Tap tap_;
  QString sortKey_;
  bool descending_ = false;
  Sort onSort_;
  QString emptyText_;
  QString storageId_ = QStringLiteral("adaptive");
  bool loadingFlag_ = false;
  int placeholders_ = 6;
  QString loadingLabel_ = QStringLiteral("Loading");

  Form form_ = Form::table;
  bool compact_ = false;
  QList<int> shown_;
  bool rowsBuilt_ = false;
  // The form the rows were last built for; none before the first build.
  std::optional<Form> builtForm_;
  QList<int> builtColumns_;
  bool loadingBuilt_ = false;
  bool loadingCompact_ = false;
  QList<int> loadingColumns_;
  QHash<QString, int> scrollMemory_;

  QVBoxLayout* layout_;
  ui::PaintedList* list_;
  ui::ListModel* model_;
  QWidget* empty_;
  QWidget* loading_ = nullptr;
};

}  // namespace qor
