#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorStateText;
class QorTextLine;

// The parts every race-day card is made of, on the race-day page and in the
// race calls' cards alike, so that they read as one page.

// Wrapping plain text in a palette colour read at paint time.
QorStateText* raceDayText(const QString& text, const QFont& font, std::function<QColor()> color,
                          const QString& key = {});
// One line of plain text cut with an ellipsis.
QorTextLine* raceDayLine(const QString& text, const QFont& font, std::function<QColor()> color,
                         const QString& key = {});
// A caption (12 px) in a weight and letter spacing.
QFont raceDayCaption(int weight, qreal letterSpacing = 0);
// A button of at least 44 by 44 px.
QPushButton* raceDayButton(const QString& text, const QString& key, QorButtonKind kind);
// The title row of a race-day card: the title as an upper-case caption in
// the secondary colour (weight 800, spaced 1.4) filling the width, then the
// trailing view when there is one; `key` names the title's line.
QWidget* raceDayCardTitle(const QString& title, QWidget* trailing = nullptr, const QString& key = {});
// Paints a race-day card's ground: the theme's card decoration, flat inside
// a page, with the accent border on request.
void paintRaceDayCard(QPainter& painter, const QRect& rect, bool accentBorder);

// Puts `next` in `column` in place of `current` (which goes once control
// returns to the event loop, so a button whose click rebuilt it is not
// deleted under its own signal) and makes `next` the current content.
void replaceCardContent(QVBoxLayout* column, QWidget*& current, QWidget* next);

// A full-width card in the race-day look around one content widget. Content
// built anew (setContent) replaces the old, which goes once control returns
// to the event loop, so a button whose click rebuilt the card is not deleted
// under its own signal. The card paints in the active palette.
class RaceDayCard : public QWidget {
  Q_OBJECT
 public:
  RaceDayCard(QWidget* content, const QString& key, bool accentBorder = false, QWidget* parent = nullptr);
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool accent_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

}  // namespace qor
