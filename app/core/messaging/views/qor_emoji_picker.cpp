/*
 * Builds the emoji and GIF picker and offers it in two ways: as a modal sheet that show awaits,
 * and as a pop-over that HoverPickerTarget opens while the pointer is over a button. In both, a
 * choice travels from a tab through the picker's onPicked_ to a callback that closes the
 * surrounding sheet or pop-over and passes the choice on. The selected tab lives in the picker;
 * the tab bar only reads it when painting and sets it on a click. The pop-over belongs to the
 * button's window, so HoverPickerTarget has to remove it itself.
 */
#include "app/core/messaging/views/qor_emoji_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/messaging/views/emoji_tab.h"
#include "app/core/messaging/views/gif_tab.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kIconEmoji = 0xEA22;  // emoji_emotions
constexpr char16_t kIconGif = 0xE908;    // gif
constexpr int kPopoverWidth = 340;
constexpr int kPopoverHeight = 400;
constexpr int kMargin = 12;

// Draws one or two equal tabs and keeps no selection of its own: it asks the picker while
// painting, so selectTab has to trigger a repaint. The picker is also its parent, so the plain
// pointer stays valid.
class TabBar : public QWidget {
 public:
  TabBar(QorEmojiPicker* picker, bool withGif, QWidget* parent) : QWidget(parent), picker_(picker), gif_(withGif) {
    setObjectName(QStringLiteral("emoji-picker-tabs"));
    setFixedHeight(QorSize::tapTarget);
    setCursor(Qt::PointingHandCursor);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    const int tabs = gif_ ? 2 : 1;
    const double w = double(width()) / tabs;
    for (int i = 0; i < tabs; ++i) {
      const bool chosen = picker_->selectedTab() == i;
      const QColor colour = chosen ? QorColors::primary() : QorColors::textMuted();
      const QString label = i == 0 ? QStringLiteral("Emoji") : QStringLiteral("GIF");
      const QFont font = QorType::font(14, chosen ? 600 : 400);
      const double textW = QFontMetricsF(font).horizontalAdvance(label);
      // Centres the icon (16), the gap (6) and the label as one group. In a tab 170 wide with a
      // label of 40, the group is 62 wide and starts 54 in; the label follows at x + 22.
      const double x = i * w + (w - (16 + 6 + textW)) / 2;
      drawMaterialIcon(p, QRectF(x, (height() - 16) / 2.0, 16, 16), i == 0 ? kIconEmoji : kIconGif, 16, colour);
      p.setFont(font);
      p.setPen(colour);
      p.drawText(QRectF(x + 22, 0, textW + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
      if (chosen) p.fillRect(QRectF(i * w, height() - 2, w, 2), QorColors::primary());
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The right half selects the GIF tab only when there is one; with a single tab the whole width
    // means index 0.
    picker_->selectTab(gif_ && e->position().x() > width() / 2.0 ? 1 : 0);
    update();
  }

 private:
  QorEmojiPicker* picker_;
  bool gif_;
};

class Divider : public QWidget {
 public:
  explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::border()); }
};

// The pop-over's frame: surface, outline, 12 px corners (content clipped)
// and a soft shadow.
class PopoverFrame : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  void resizeEvent(QResizeEvent*) override {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    // A child widget would otherwise paint over the rounded corners. The mask depends on the size,
    // so it is rebuilt on each resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
};

}  // namespace

QorEmojiPicker::QorEmojiPicker(std::function<void(QString)> onPicked, QWidget* parent)
    : QWidget(parent), onPicked_(std::move(onPicked)) {
  setObjectName(QStringLiteral("qor-emoji-picker"));
  setFixedHeight(kHeight);
  // Asked once through a temporary client; the answer decides both the number of tabs drawn and
  // whether a GIF page is created, so the two cannot disagree.
  const bool withGif = GifSearchClient(GifSearchClient::fromBuildSettings()).isEnabled();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  tabBar_ = new TabBar(this, withGif, this);
  column->addWidget(tabBar_);
  column->addWidget(new Divider(this));
  auto* pages = new QStackedLayout();
  auto pickedRelay = [this](QString choice) {
    // Calling an empty std::function throws, so a picker without a callback just drops the choice.
    if (onPicked_) onPicked_(std::move(choice));
  };
  emoji_ = new EmojiTab(pickedRelay, this);
  // The order of the pages has to match the tab indexes: emoji is 0 and GIF is 1.
  pages->addWidget(emoji_);
  if (withGif) {
    gif_ = new GifTab(pickedRelay, GifSearchClient::fromBuildSettings(), this);
    pages->addWidget(gif_);
  }
  column->addLayout(pages, 1);
}

void QorEmojiPicker::selectTab(int index) {
  // Index 1 is accepted only when the GIF page exists; other values leave the selection unchanged.
  if (index < 0 || index > (gif_ ? 1 : 0)) return;
  selected_ = index;
  if (auto* pages = findChild<QStackedLayout*>()) pages->setCurrentIndex(index);
  tabBar_->update();
}

QCoro::Task<std::optional<QString>> QorEmojiPicker::show(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) {
    QPointer<QorModal> sheet(&modal);
    return new QorEmojiPicker([sheet](QString choice) {
      // Closing the sheet with the choice is what hands the result to the awaiting show. The
      // guarded pointer turns a choice made after the sheet is gone into no action.
      if (sheet) sheet->close(QVariant(choice));
    });
  };
  QCoro::Task<std::optional<QString>> sheet = showQorSheet<QString>(context, std::move(builder));
  co_return co_await std::move(sheet);
}

QWidget* QorEmojiPicker::hoverTarget(QAbstractButton* button, std::function<void(QString)> onPicked) {
  // The button is moved into the new widget by its layout, so the caller places the returned
  // widget where the button would have gone.
  return new HoverPickerTarget(button, std::move(onPicked));
}

// Prefers a place above the button, then below it, then clamps to the window. In a 1000 x 800
// window, a 40 x 40 button at (900, 700) gives left 1000 - 340 - 12 = 648 and top 700 - 400 - 8 =
// 292; with its top at 100 the space above is too small, so the top becomes 100 + 40 + 8 = 148.
QRect pickerPopoverGeometry(std::optional<QRect> button, QSize window) {
  if (!button || !button->isValid()) return QRect(kMargin, kMargin, kPopoverWidth, kPopoverHeight);
  const int W = window.width(), H = window.height();
  int left = button->left();
  if (left + kPopoverWidth > W - kMargin) left = W - kPopoverWidth - kMargin;
  if (left < kMargin) left = kMargin;
  int top = button->top() - kPopoverHeight - 8;
  if (top < kMargin) top = button->top() + button->height() + 8;
  if (top + kPopoverHeight > H - kMargin) top = H - kPopoverHeight - kMargin;
  // The lower bound comes last, so in a window too small for the pop-over its top edge stays
  // visible and the bottom is cut off.
  if (top < kMargin) top = kMargin;
  return QRect(left, top, kPopoverWidth, kPopoverHeight);
}

HoverPickerTarget::HoverPickerTarget(QAbstractButton* button, std::function<void(QString)> onPicked, PickerPlacement,
                                     QWidget* parent)
    : QWidget(parent), button_(button), onPicked_(std::move(onPicked)) {
  setObjectName(QStringLiteral("hover-picker-target"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button_);
  button_->setAttribute(Qt::WA_Hover);
  button_->installEventFilter(this);
}

HoverPickerTarget::~HoverPickerTarget() {
  // The pop-over is a child of the window and would otherwise stay on screen after this widget is
  // gone.
  removePopover();
}

bool HoverPickerTarget::eventFilter(QObject* watched, QEvent* event) {
  const bool enter = event->type() == QEvent::Enter;
  const bool leave = event->type() == QEvent::Leave;
  if (watched == button_) {
    if (enter) {
      overButton_ = true;
      // Coming back to the button while the pop-over is still open keeps it, along with its
      // selected tab.
      if (!popover_) showPopover();
    } else if (leave) {
      overButton_ = false;
      scheduleHide();
    }
  } else if (watched == popover_) {
    if (enter) {
      overPopover_ = true;
    } else if (leave) {
      overPopover_ = false;
      scheduleHide();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HoverPickerTarget::showPopover() {
  QWidget* window = button_->window();
  auto* frame = new PopoverFrame(window);
  frame->setObjectName(QStringLiteral("emoji-picker-popover"));
  // A button that is not visible has no useful position, so the pop-over goes to the window's top
  // left corner, at the margin.
  const std::optional<QRect> at =
      button_->isVisible() ? std::optional<QRect>(QRect(button_->mapTo(window, QPoint(0, 0)), button_->size()))
                           : std::nullopt;
  frame->setGeometry(pickerPopoverGeometry(at, window->size()));
  auto* shadow = new QGraphicsDropShadowEffect(frame);
  shadow->setColor(QColor(0, 0, 0, 89));
  shadow->setOffset(0, 4);
  shadow->setBlurRadius(16);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<HoverPickerTarget> self(this);
  layout->addWidget(new QorEmojiPicker(
      [self](QString choice) {
        if (!self) return;
        self->removePopover();  // the pop-over goes first, then the choice is handed on
        if (self->onPicked_) self->onPicked_(std::move(choice));
      },
      frame));
  frame->installEventFilter(this);
  frame->setAttribute(Qt::WA_Hover);
  frame->raise();
  frame->show();
  popover_ = frame;
}

void HoverPickerTarget::scheduleHide() {
  // The pointer has to cross a gap of 8 pixels between button and pop-over. The flags are read
  // when the timer fires, not when it starts, so reaching the other side within 120 ms keeps the
  // pop-over open.
  hide_ = clock().singleShot(120ms, [this] {
    if (!overButton_ && !overPopover_) removePopover();
  });
}

void HoverPickerTarget::removePopover() {
  hide_ = TimerHandle();
  // A value left at true would stop the next pop-over from hiding. overButton_ is left alone:
  // after a choice, the pop-over opens again only at the next Enter on the button.
  overPopover_ = false;
  if (popover_) {
    popover_->hide();
    // A choice reaches this from a callback owned by the picker inside this frame, so deleting it
    // at once would destroy the function that is still running.
    popover_->deleteLater();
  }
  popover_ = nullptr;
}

}  // namespace qor
