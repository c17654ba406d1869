#pragma once

#include "app/features/briefing_room/models/briefing_slides.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class AdaptiveSheet;
class QorReorderList;
class QorTextLine;

// The sheet in which staff arrange the briefing's slides: switch them on and
// off, put them in order, write, edit and remove note slides and add their
// own line (a caption) under an automatic slide. Every change is made at once
// and reported through `onChanged`; there is no save or cancel for the deck.
//
// Each change is applied to the room's deck as it is at that moment, read
// through `currentDeck`, not to the deck the sheet opened with: a slide step
// made meanwhile (the presenter's deck keys, a follower's event) survives an
// edit here. Without `currentDeck` the sheet's own last deck is the base.
//
// View keys: "deck-row-<id>", "deck-up-<id>", "deck-down-<id>",
// "deck-caption-<id>", "deck-on-<id>", "deck-edit-<id>", "deck-remove-<id>",
// "deck-form-heading", "deck-note-title", "deck-note-text",
// "deck-note-save"; the row label "deck-label-<id>".
class SlideDeckEditor : public QWidget {
  Q_OBJECT
 public:
  using CurrentDeck = std::function<SlideDeck()>;
  using Changed = std::function<void(const SlideDeck&)>;

  enum class Mode { add, edit, caption };

  SlideDeckEditor(SlideDeck deck, CurrentDeck currentDeck, Changed onChanged, QWidget* parent = nullptr);

  // Opens the editor over `context`'s window: a bottom sheet on compact
  // windows, a panel otherwise.
  static AdaptiveSheet* show(QWidget* context, SlideDeck deck, CurrentDeck currentDeck, Changed onChanged);

  // The deck the sheet shows: the last one it reported or was given.
  const SlideDeck& deck() const { return deck_; }
  // Shows a deck that changed elsewhere, without reporting it.
  void setDeck(const SlideDeck& deck);

  Mode mode() const;
  // Applies the form, as "deck-note-save" does.
  void saveNote();

 private:
  void apply(const std::function<SlideDeck(const SlideDeck&)>& change);
  void set(SlideDeck deck);
  void rebuildList();
  void refreshForm();
  void editCaption(const QString& id);
  void editNote(const QString& id);
  void endForm();
  void fitText();

  SlideDeck deck_;
  CurrentDeck currentDeck_;
  Changed onChanged_;
  std::optional<QString> editingNote_;
  std::optional<QString> captionSlide_;

  QorReorderList* list_ = nullptr;
  QLabel* formHeading_ = nullptr;
  QWidget* titleBlock_ = nullptr;
  QLineEdit* titleField_ = nullptr;
  QorTextLine* textLabel_ = nullptr;
  QPlainTextEdit* textField_ = nullptr;
  QLabel* textHelper_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qor
