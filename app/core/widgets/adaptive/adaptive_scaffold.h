#pragma once

#include <QPointer>
#include <QWidget>

namespace qor {

class WindowClassScope;

// The list-and-detail layout. Where its own area is compact it shows one
// pane: the detail when there is one, otherwise the list. Wider, it shows
// both side by side: the list min(45 % of the width, 392 px) wide, a 1 px
// divider in the border colour, and the detail in the rest, or the empty
// state "Select a mail" while nothing is selected.
//
// Each pane is measured on its own (a WindowClassScope), so a list in a
// 392 px pane lays itself out as compact in a wide window. The panes are
// kept, not rebuilt, when the layout switches between one and two panes, so
// the list keeps its scroll position and the detail its input.
//
// Object names: the scaffold "adaptive-scaffold", the panes
// "adaptive-scaffold-list" and "adaptive-scaffold-detail", the divider
// "adaptive-scaffold-divider", the empty state "adaptive-scaffold-empty"
// (its message "mail-empty").
class AdaptiveScaffold : public QWidget {
  Q_OBJECT
 public:
  explicit AdaptiveScaffold(QWidget* list, QWidget* detail = nullptr, QWidget* parent = nullptr);

  QWidget* list() const;
  QWidget* detail() const;
  // A new selection's detail (the previous detail is deleted); null for none.
  void setDetail(QWidget* detail);
  void clearDetail() { setDetail(nullptr); }

  WindowClassScope* listPane() const { return listPane_; }
  WindowClassScope* detailPane() const { return detailPane_; }
  bool showsTwoPanes() const { return twoPanes_; }

  // The list pane's width in a scaffold `width` px wide showing two panes.
  static int listPaneWidth(int width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();

  WindowClassScope* listPane_;
  WindowClassScope* detailPane_;
  QWidget* divider_;
  QWidget* empty_;
  bool twoPanes_ = false;
};

}  // namespace qor
