#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

class QorCollapsibleSection;

// The pieces every section of the race radio page is made of.

// Puts `text` on the clipboard, then (when `page` sits in a window that
// shows messages) takes the showing message away and shows "Copied " and
// `what`, or the text itself without one.
void copyRadioText(QWidget* page, const QString& text, const QString& what = {});

// A text with light mark-up: "**" around bold, "*" around italic; the rest
// is plain text (never read as rich text), wrapping to the width.
QLabel* radioMarkup(const QString& text, const QString& key = {}, bool secondary = false);
// Markup texts as bullets.
QWidget* radioPoints(const QStringList& points, const QString& key = {});
// A caption ("ANSWERS") in bold, spaced 1.2.
QWidget* radioCaption(const QString& text, const QString& key = {});

// The "STAFF" tag: an accent caption in a rounded accent outline.
QWidget* radioTag();
// A key or button name in a small bordered box.
QWidget* keyCap(const QString& text, const QString& key = {});
// A tinted rounded tile around `content`.
QWidget* radioTile(QWidget* content);
// A word and its meaning on a tinted tile.
QWidget* wordTile(const QString& word, const QString& meaning);
// A copy icon button of 44 x 44 with the tooltip "Copy " and `what`.
QWidget* radioCopyButton(const QString& tooltip, std::function<void()> copy, const QString& key = {});

// A section of the page: the icon, the title, the STAFF tag when marked, the
// intro (a markup text) and the body. Open on its card, or folding: then a
// collapsible card that starts closed, builds its body only while open,
// shows the intro's summary while closed, and opens when the page demands it.
struct RadioSectionOptions {
  char16_t icon = 0;
  QString title;
  std::optional<QString> intro;
  bool staffTag = false;
  QString key;
  std::function<QList<QWidget*>()> body;
};

class RadioSection : public QWidget {
  Q_OBJECT
 public:
  // `folds`: the page folds it (its demand starts none).
  RadioSection(RadioSectionOptions options, bool folds, QWidget* parent = nullptr);

  bool folds() const { return fold_ != nullptr; }
  // The page's demand: true opens the section; none leaves it to the user.
  void setOpenDemand(std::optional<bool> open);
  bool isOpen() const;
  QorCollapsibleSection* fold() const { return fold_; }

 private:
  QorCollapsibleSection* fold_ = nullptr;
  std::optional<bool> demand_;
};

// A keybind row: the action (with the STAFF tag when marked), its hint, and
// the combination as a key cap with a copy button, beside the texts, or
// below them in a compact window.
class KeyComboRow : public QWidget {
  Q_OBJECT
 public:
  KeyComboRow(const QString& action, const QString& hint, const QString& combination, bool staff,
              const QString& key = {}, QWidget* parent = nullptr);

 private:
  void place();
  QWidget* texts_;
  QWidget* combo_;
  bool compact_ = false;
  bool placed_ = false;
};

// A line to type, selectable, in a light box with a copy button ("Copy the "
// and its kind: "command" or "line").
QWidget* commandLine(const QString& text, const QString& kind);
// Views as numbered steps (a 24 px outlined circle with the number, from 1).
QWidget* numberedSteps(const QList<QWidget*>& steps, const QString& key = {});
// A step: the markup text, its command lines, then the note.
QWidget* radioStep(const QString& text, const QList<QWidget*>& commands, const std::optional<QString>& note = {});

// A table of controls: the headings (upper-cased), then per row the control
// as a key cap in the first column (`firstWidth` px) and its actions in
// equal columns, each row after a thin divider.
struct ControlRow {
  QString control;
  QStringList actions;
};
QWidget* controlTable(const QStringList& headings, const QList<ControlRow>& rows, int firstWidth,
                      const QString& key = {});

// A thin divider line.
QWidget* radioDivider();

}  // namespace qor

namespace qor {

// A full-width card tinted with the accent, in a thin accent border, around
// one content view that can be replaced (the old one goes once control
// returns to the event loop).
class RadioTintCard : public QWidget {
  Q_OBJECT
 public:
  explicit RadioTintCard(const QString& key, QWidget* parent = nullptr);
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_ = nullptr;
};

}  // namespace qor
