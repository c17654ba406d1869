#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qor {

class QorStateText;
class QorTextLine;

// The small parts the race-call cards are made of. They look like the rest
// of the race-day page: its title row, its texts and its card.

// Wrapping plain text in a palette colour read at paint time.
QorStateText* callCardText(const QString& text, const QFont& font, std::function<QColor()> color,
                           const QString& key = {});
// One line of plain text cut with an ellipsis.
QorTextLine* callCardLine(const QString& text, const QFont& font, std::function<QColor()> color,
                          const QString& key = {});
// A caption (12 px) in a weight and letter spacing.
QFont callCardCaption(int weight, qreal letterSpacing = 0);
// The title row of a race-day card: the title as an upper-case caption in
// the secondary colour (weight 800, spaced 1.4) filling the width, then
// the trailing view when there is one.
QWidget* callCardTitle(const QString& title, QWidget* trailing = nullptr);

// A full-width card in the theme's card decoration (with the accent border
// on request) whose content is built anew at every rebuild: the old content
// goes once control returns to the event loop, so a button whose click
// rebuilt the card is not deleted under its own signal.
class CallCardFrame : public QWidget {
  Q_OBJECT
 public:
  CallCardFrame(const QString& key, bool accentBorder, QWidget* parent = nullptr);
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
