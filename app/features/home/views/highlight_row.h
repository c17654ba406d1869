#pragma once

#include "app/features/home/models/highlight_model.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

// The colour of a scope's tag.
QColor highlightScopeColor(HighlightScope scope);
// The icon of a highlight's icon key; an empty circle for a key it does not know.
char16_t highlightIcon(const QString& iconKey);
// The icon's colour by tier (awareness: the accent for a Discord post).
QColor highlightIconColor(const HomeHighlight& highlight);

// One highlight: icon, scope tag, title and subtitle, the action button and,
// when there is something in it, the "More" menu with "Snooze 24 h" and
// "Report this post". A thin subtle line on top separates it from the row above.
class HighlightRow : public QWidget {
  Q_OBJECT
 public:
  using Callback = std::function<void(const HomeHighlight&)>;
  // `onSnooze` none: the highlight cannot be snoozed (urgent).
  HighlightRow(HomeHighlight highlight, Callback onAction, Callback onSnooze, Callback onReport,
               QWidget* parent = nullptr);

  const HomeHighlight& highlight() const { return highlight_; }
  // A Discord post whose key says so ("discord:…").
  static bool reportable(const HomeHighlight& highlight);
  QPushButton* action() const { return action_; }
  QPushButton* more() const { return more_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void openMenu();

  HomeHighlight highlight_;
  Callback onAction_;
  Callback onSnooze_;
  Callback onReport_;
  QPushButton* action_ = nullptr;
  QPushButton* more_ = nullptr;
};

}  // namespace qor
