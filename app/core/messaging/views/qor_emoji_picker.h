#pragma once

#include "lib/base/clock.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;

namespace qor {

class EmojiTab;
class GifTab;

// Picks an emoji or a GIF: two tabs, "Emoji" and "GIF" (the GIF tab only
// when GIF search is configured). Whatever is chosen reaches `onPicked` as
// one text: the emoji, or the GIF's https address.
class QorEmojiPicker : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 400;

  explicit QorEmojiPicker(std::function<void(QString)> onPicked, QWidget* parent = nullptr);

  void selectTab(int index);
  int selectedTab() const { return selected_; }
  bool hasGifTab() const { return gif_ != nullptr; }
  EmojiTab* emojiTab() const { return emoji_; }
  GifTab* gifTab() const { return gif_; }

  // Opens the picker as a bottom sheet; the choice, or none when dismissed.
  static QCoro::Task<std::optional<QString>> show(QWidget* context);
  // Turns `button` into a target that shows the picker as a pop-over while
  // the pointer rests on it or on the pop-over.
  static QWidget* hoverTarget(QAbstractButton* button, std::function<void(QString)> onPicked);

 private:
  std::function<void(QString)> onPicked_;
  int selected_ = 0;
  QWidget* tabBar_ = nullptr;
  EmojiTab* emoji_ = nullptr;
  GifTab* gif_ = nullptr;
};

// Where the 340 x 400 pop-over goes for a button at `button` in a window of
// `window` size: above the button, else below it, kept 12 px inside.
QRect pickerPopoverGeometry(std::optional<QRect> button, QSize window);

enum class PickerPlacement { above };

// An icon button that opens the picker as a pop-over on hover; it closes
// 120 ms after the pointer has left both the button and the pop-over, after
// a choice, or when the target goes away.
class HoverPickerTarget : public QWidget {
  Q_OBJECT
 public:
  HoverPickerTarget(QAbstractButton* button, std::function<void(QString)> onPicked,
                    PickerPlacement placement = PickerPlacement::above, QWidget* parent = nullptr);
  ~HoverPickerTarget() override;

  QWidget* popover() const { return popover_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPopover();
  void scheduleHide();
  void removePopover();

  QAbstractButton* button_;
  std::function<void(QString)> onPicked_;
  QPointer<QWidget> popover_;
  bool overButton_ = false;
  bool overPopover_ = false;
  TimerHandle hide_;
};

}  // namespace qor
