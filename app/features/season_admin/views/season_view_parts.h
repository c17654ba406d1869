#pragma once

#include "app/core/theme/qor_button_style.h"
#include "app/features/season_admin/models/season_status_lines.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

class QorStateText;

// Small pieces the season views share: wrapped plain text in a palette
// colour, the colour and icon of a line's tone, a tinted box, a retry row.
namespace seasonview {

inline constexpr char16_t kGavel = 0xe90e;
inline constexpr char16_t kBlock = 0xe14b;
inline constexpr char16_t kErrorOutline = 0xe001;
inline constexpr char16_t kCheckCircle = 0xe86c;
inline constexpr char16_t kCheckCircleOutline = 0xe92d;
inline constexpr char16_t kPauseCircleOutline = 0xe1a2;
inline constexpr char16_t kRemoveCircleOutline = 0xe15d;
inline constexpr char16_t kArrowUp = 0xe5d8;
inline constexpr char16_t kArrowDown = 0xe5db;
inline constexpr char16_t kDragHandle = 0xe25d;  // two bars: stays
inline constexpr char16_t kRemove = 0xe15b;
inline constexpr char16_t kPlaylistCheck = 0xe065;
inline constexpr char16_t kAdd = 0xe145;
inline constexpr char16_t kCopy = 0xe14d;
inline constexpr char16_t kDelete = 0xe872;
inline constexpr char16_t kExpandMore = 0xe5cf;
inline constexpr char16_t kExpandLess = 0xe5ce;
inline constexpr char16_t kClose = 0xe5cd;

using ColorSource = std::function<QColor()>;

// Plain text that wraps to its width, left and top aligned, in `color`
// (read as it paints), under `key` when one is given.
QorStateText* text(const QString& text, const QFont& font, ColorSource color, const QString& key = {});
// The warning colour as it reads on the active palette.
QColor legibleWarning();
// The colour of a line's tone on the active palette.
QColor toneColor(SeasonLineTone tone);
// A box tinted with `tint` at 12 % under a border of it at 40 %, radius 8.
QWidget* tintedBox(ColorSource tint);
// A small outlined action with a 14 px icon, in `tone`.
QPushButton* smallButton(const QString& label, const QString& key, char16_t icon, std::function<void()> onClick,
                         QWidget* context, QorButtonTone tone = QorButtonTone::accent);
// A failure with a way to try again: the friendly text in the error colour
// under `textKey` and, below it, an outlined "Retry" under `retryKey`.
QWidget* errorWithRetry(const QString& error, const QString& textKey, const QString& retryKey,
                        std::function<void()> onRetry, QWidget* context);
// A place in a layout whose one child is replaced as the state changes; the
// old child goes at once (hidden, deleted later), and an empty slot takes
// no space.
class Slot : public QWidget {
 public:
  explicit Slot(QWidget* parent = nullptr);
  void set(QWidget* child);
  QWidget* child() const { return child_; }

 private:
  QWidget* child_ = nullptr;
};

// The ground of a sheet that draws its own (a draggable sheet): the surface
// colour with rounded top corners.
class SheetGround : public QWidget {
 public:
  explicit SheetGround(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// `content` laid out as it is (wrapping text keeps its height for width)
// under a tap area (a TapTarget keyed `key`) that covers it all, for rows
// whose text may wrap.
QWidget* tappable(QWidget* content, std::function<void()> onTap, const QString& key, const QString& tooltip,
                  const QString& semanticLabel, qreal radius);

// A button's label, or a small progress ring (`ring` px) in its place while
// its action runs; the button keeps its width meanwhile.
void setButtonBusy(QPushButton* button, bool busy, const QString& label, int ring = 16);

// "completed" as "completed", "pre_season" as "pre season".
QString spacedStatus(const QString& status);

}  // namespace seasonview
// A paragraph of plain text for the season views (the same as
// `seasonview::text`): left and top aligned, wrapping, giving its row no
// width of its own.
inline QorStateText* seasonParagraph(const QString& value, const QFont& font, std::function<QColor()> color,
                                     const QString& key = {}) {
  return seasonview::text(value, font, std::move(color), key);
}

// The heading of a section of the season views: 12 px extra bold, muted,
// letter-spaced capitals.
QorStateText* seasonSectionHeader(const QString& text, const QString& key = {});

}  // namespace qor
