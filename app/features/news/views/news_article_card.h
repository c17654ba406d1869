#pragma once

#include "app/features/home/home_api.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace qor {

class MessageBody;

// One news item as a bordered card: its category chip and date, its title
// and its text. A long article shows its first 200 characters until it is
// opened; a tap anywhere on its card (or Space or Return while it has the
// focus) opens or closes it.
// Other cards do not react to taps.
class NewsArticleCard : public QWidget {
  Q_OBJECT
 public:
  // `key` tells the item apart ("news-article-" + key); `onToggle` hears a
  // tap on a long article, and the owner answers with setOpened.
  NewsArticleCard(const NewsItem& item, const QString& key, bool opened, std::function<void()> onToggle,
                  QWidget* parent = nullptr);

  bool isLong() const { return long_; }
  bool isOpened() const { return opened_; }
  void setOpened(bool opened);
  // The text the body shows now.
  const QString& shownBody() const { return shownBody_; }
  // Only a long article's card reacts to taps (and to Space and Return).
  bool isTappable() const { return long_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showBody();

  QString body_;
  QString shownBody_;
  bool long_ = false;
  bool opened_ = false;
  QVBoxLayout* bodyHost_ = nullptr;
  QPointer<MessageBody> bodyView_;
  QLabel* more_ = nullptr;
  std::function<void()> onToggle_;
};

}  // namespace qor
