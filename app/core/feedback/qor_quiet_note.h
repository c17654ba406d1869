#pragma once

#include "lib/ui/motion/animation.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;

namespace qor {

// An inline card that states an outcome calmly: an information icon (or a
// leading view), a bold title over the explanation, and an optional action
// and close button. With a close button the action sits under the text;
// without one it sits at the row's end. It fades in over 150 ms when first
// shown (at once when motion is reduced). View keys: "quiet-note",
// "quiet-note-action", "quiet-note-close".
class QorQuietNote : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString body;
    QWidget* leading = nullptr;  // taken over; the information icon when none
    std::optional<QString> actionLabel;
    std::function<void()> onAction;
    std::function<void()> onClose;
  };

  explicit QorQuietNote(Options options, QWidget* parent = nullptr);
  ~QorQuietNote() override;

  // Shows the note without its fade when it first appears (a page that is
  // rebuilt with the note already on it, a still picture).
  void skipEntrance() { shownOnce_ = true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Options options_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  Animation fadeIn_;
  bool shownOnce_ = false;
};

}  // namespace qor
