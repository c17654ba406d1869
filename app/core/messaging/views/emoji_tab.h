#pragma once

#include "app/core/messaging/emoji_table.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;

namespace qor {

class EmojiCategoryBar;
class EmojiGrid;

// The picker's emoji page: a category bar, the grid (recently used first),
// a bottom bar with the search button and the skin tones, and the search.
class EmojiTab : public QWidget {
  Q_OBJECT
 public:
  explicit EmojiTab(std::function<void(QString)> onPicked, QWidget* parent = nullptr);

  void showCategory(EmojiCategory category);
  EmojiCategory category() const { return category_; }
  void search(const QString& text);
  // The emoji shown now, in order.
  QStringList shownEmoji() const;
  void pick(const QString& emoji);
  void setSkinTone(int tone);  // 0 none, 1..5 the five modifiers

  // The recently used emoji, newest first (kept per device).
  static QStringList recent();
  static QString withTone(const QString& emoji, int tone);

 private:
  void refill();

  std::function<void(QString)> onPicked_;
  EmojiCategory category_ = EmojiCategory::smileys;
  QString query_;
  int tone_ = 0;
  EmojiCategoryBar* bar_ = nullptr;
  EmojiGrid* grid_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QWidget* searchRow_ = nullptr;
};

}  // namespace qor
