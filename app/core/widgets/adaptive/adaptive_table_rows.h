#pragma once

#include "lib/ui/list/table_row.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qor {

// A data row of an adaptive table: text cells exactly `height` tall, each
// vertically centred and aligned by its column, over a hairline in the subtle
// border colour.
class AdaptiveTableRow : public ui::TableRow {
 public:
  // Paints one shown column's cell of a row; the shown columns' painters, by shown index (none for text).
  using CellPainter = std::function<void(QPainter& painter, const QRect& cell, int row)>;
  using CellPainters = std::shared_ptr<const std::vector<CellPainter>>;

  AdaptiveTableRow(QStringList cells, QString key, int height, int row = -1, CellPainters painters = {});

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;

 protected:
  void paintCell(QPainter& painter, int column, const QRect& cell, Qt::Alignment alignment,
                 const ui::ListRowState& state) const override;

 private:
  int height_;
  int row_;
  CellPainters painters_;
};

// A card of the compact form: the card builder's row with 8 px below it; a
// tappable card lights up under the pointer (yellow-jersey tint, corners of
// 12) and shows the keyboard focus as a rounded ring.
class AdaptiveCardSlot : public ui::ListRow {
 public:
  AdaptiveCardSlot(std::unique_ptr<ui::ListRow> card, QString key, bool tappable);

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return key_; }

  const ui::ListRow* card() const { return card_.get(); }

 private:
  std::unique_ptr<ui::ListRow> card_;
  QString key_;
  bool tappable_;
};

// The plain card most compact forms want: the app's card box with a title,
// an optional muted line below it and an optional trailing value.
class AdaptiveCardRow : public ui::ListRow {
 public:
  AdaptiveCardRow(QString title, QString subtitle = {}, QString trailing = {}, QString key = {});

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return key_; }

 private:
  QString title_;
  QString subtitle_;
  QString trailing_;
  QString key_;
};

}  // namespace qor
