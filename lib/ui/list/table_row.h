#pragma once

#include "lib/ui/list/list_row.h"

#include <QFont>
#include <QStringList>

namespace qor::ui {

// A table row of plain text cells, one per column, each painted on one line
// (elided) in its column's slot, one line of the application font tall plus
// 10 px above and below; a column the width dropped is not painted. In a
// plain list (no columns) the cells are painted as one line, joined by " · ".
// Screen readers hear every cell, dropped ones included, joined by commas.
// Subclass and override paintCell for cells that are more than text.
class TableRow : public ListRow {
 public:
  explicit TableRow(QStringList cells, QString key = {});

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return key_; }

  QString cellText(int column) const { return cells_.value(column); }

 protected:
  virtual void paintCell(QPainter& painter, int column, const QRect& cell, Qt::Alignment alignment,
                         const ListRowState& state) const;

 private:
  QStringList cells_;
  QString key_;
};

}  // namespace qor::ui
