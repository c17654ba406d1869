#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QPushButton>
#include <QString>

namespace qor {

// One row of a list of results that opens what it names (a user, a team): a
// text button of the kit in a tone, with an optional leading Material icon,
// whose label reads from its start and, where the row is narrower than the
// text, ends in "…". It takes the width of the row it sits in and asks for
// none of its own, so a long name never widens a card. The whole text is its
// accessible name and, while it is cut, shows as a plain tooltip on hover
// (unless a tooltip of its own is set); text() is the label as for any kit
// button ("&" doubled).
class QorRowButton : public QPushButton {
  Q_OBJECT
 public:
  QorRowButton(const QString& text, const QString& key, QorButtonTone tone = QorButtonTone::accent, char16_t icon = 0,
               int iconSize = 18, QWidget* parent = nullptr);

  // The whole text, as given.
  const QString& fullText() const { return text_; }
  // The text as drawn at the current width: the whole text, or its start
  // followed by "…".
  QString shownText() const;
  bool isElided() const { return shownText() != text_; }

  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the label may run: the button less its padding and the icon.
  QRect textRect() const;
  QorButtonStyle look() const;

  QString text_;
};

}  // namespace qor
