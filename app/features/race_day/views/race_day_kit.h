#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

class QorStateText;
class QorTextLine;

// The small parts every race-day card is made of.

// Wrapping plain text in a palette colour read at paint time.
QorStateText* raceDayText(const QString& text, const QFont& font, std::function<QColor()> color,
                          const QString& key = {});
// One line cut with an ellipsis.
QorTextLine* raceDayLine(const QString& text, const QFont& font, std::function<QColor()> color,
                         const QString& key = {});
// A button of at least 44 by 44 px.
QPushButton* raceDayButton(const QString& text, const QString& key, QorButtonKind kind);
// The title row of a race-day card: the title as a bold upper-case caption
// in the secondary colour filling the width, then the trailing view.
QWidget* raceDayCardTitle(const QString& title, QWidget* trailing = nullptr);

// A card in the theme's card look (the accent border on request) holding `content`.
class RaceDayCard : public QWidget {
  Q_OBJECT
 public:
  RaceDayCard(QWidget* content, const QString& key, bool accentBorder = false, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool accent_;
};

}  // namespace qor
