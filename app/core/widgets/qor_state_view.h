#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class QorStateText;

// One block a screen shows instead of its content: an optional icon, an
// optional title, a message and an optional action button, centred in a
// column with the look of QorStyles::stateView(). Built whole from the
// styles of the moment; the screen base builds a new one after a palette
// change rather than restyling this one.
class QorStateView : public QWidget {
  Q_OBJECT
 public:
  struct Content {
    QChar icon;  // a Material icon glyph; none when null or when the icon font is missing
    std::optional<QColor> iconColor;  // the style's muted colour when none
    QString title;
    QString message;
    QString messageKey;  // objectName of the message text
    QString actionLabel;
    QString actionKey;  // objectName of the action button
    std::function<void()> action;
    char16_t actionIcon = 0;  // a Material icon before the action's label; none when 0
    bool compact = false;
  };

  explicit QorStateView(Content content, QWidget* parent = nullptr);

  // The blocks of the screen base. Keys (object names) in brackets.
  // ["screen-loading"] the kit's spinner (the paceline, which reads
  // "Loading…" only with motion reduced), centred.
  static QWidget* loading(QWidget* parent = nullptr);
  // ["screen-error"] the error line ["load-error-text"] and an outlined
  // "Retry" button ["load-error-retry"].
  static QorStateView* error(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
  // ["screen-empty"] the message ["screen-empty-text"].
  static QorStateView* empty(const QString& message, QWidget* parent = nullptr);
  // ["screen-offline"] "Waiting for connection…" ["waiting-for-connection"]
  // and an outlined "Retry" button ["load-error-retry"].
  static QorStateView* offline(std::function<void()> retry, QWidget* parent = nullptr);

  QorStateText* messageText() const { return message_; }
  QPushButton* actionButton() const { return action_; }

 private:
  QorStateText* message_ = nullptr;
  QPushButton* action_ = nullptr;
};

}  // namespace qor
