#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace qor {

class QorStateText;

// "Nothing here yet": an icon in a soft circle, an optional title, the
// message and optional actions with a last "Retry". The full form centres
// itself in the space it is given; the compact form sits inside cards.
class QorEmptyState : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    char16_t icon = 0xE156;  // inbox
    bool outlinedIcon = false;  // the outlined form of the icon, where the icon font has one
    QString title;
    QString message;
    QString messageKey;
    std::vector<QWidget*> actions;  // taken over
    std::function<void()> onRetry;
    QString retryKey;
    bool compact = false;
    bool scrollable = false;
  };

  explicit QorEmptyState(Options options, QWidget* parent = nullptr);

  QorStateText* messageText() const { return message_; }

 private:
  QorStateText* message_ = nullptr;
};

}  // namespace qor
