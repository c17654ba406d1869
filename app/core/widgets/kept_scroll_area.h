#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <optional>

namespace qor {

// A frameless, see-through vertical scroll area whose content a page
// replaces when its data changes, without losing the reader's place: the
// new content opens at the old scroll position (held until the new content
// is tall enough to reach it, or until the user scrolls), and the keyboard
// focus moves to the widget of the same name in the new content. A page
// keeps one of these for its life instead of building a scroll area per
// rebuild, so a silent reload never jumps to the top.
class QorKeptScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit QorKeptScrollArea(QWidget* parent = nullptr);

  // Puts `content` in place of the current one. The old content is hidden
  // and deleted later, so a rebuild started from inside it is safe.
  void replaceContent(QWidget* content);
  // Holds the view at `y` as a replacement would: reached as soon as the
  // content is tall enough, given up once the user scrolls. For a page that
  // builds a new area and remembers where the old one stood.
  void holdAt(int y);
  // Where the last replacement wants the view, while it still waits for
  // the content to grow to it.
  std::optional<int> pendingPosition() const { return pending_; }

 protected:
  // The focus leaving a view that goes (a card rebuilt after its button was
  // pressed) moves on without scrolling to where it lands: the page keeps its
  // place under the pointer. Tab and Backtab still bring the next view into sight.
  bool focusNextPrevChild(bool next) override;

 private:
  void restore();

  std::optional<int> pending_;
  int pendingX_ = 0;
  bool restoring_ = false;
};

}  // namespace qor
