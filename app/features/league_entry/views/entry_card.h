#pragma once

#include "app/core/widgets/qor_state_text.h"

#include <QString>
#include <QWidget>

namespace qor {

// The card of the League-entry views: the standard card box with 18 px
// inside left and right and 14 px above and below. Its content is a column
// the caller fills through the layout builder (`Column{...}.into(card)` is
// not used: the card lays its own column out; put widgets with add()).
class EntryCard : public QWidget {
  Q_OBJECT
 public:
  explicit EntryCard(const QString& objectName, QWidget* parent = nullptr);

  // Adds `widget` below what the card holds, `spaceAbove` px under it;
  // an alignment keeps the widget at its own width.
  void add(QWidget* widget, int spaceAbove = 0, Qt::Alignment alignment = {});

  // The card title: 18 px, weight 800, primary text colour.
  static QorStateText* title(const QString& text);
  // The card body: 14 px in the muted text colour, wrapping.
  static QorStateText* body(const QString& text, const QString& objectName = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
