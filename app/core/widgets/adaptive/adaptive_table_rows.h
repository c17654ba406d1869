#pragma once

#include "lib/ui/list/table_row.h"

#include <QString>

#include <memory>

namespace qor {

// A data row of an adaptive table: text cells exactly `height` tall, each
// vertically centred and aligned by its column, over a hairline in the subtle
// border colour.
class AdaptiveTableRow : public ui::TableRow {
 public:
  AdaptiveTableRow(QStringList cells, QString key, int height);

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;

 private:
  int height_;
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
