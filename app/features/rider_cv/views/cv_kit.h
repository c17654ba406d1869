#pragma once

#include "app/features/rider_cv/models/cv_texts.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

struct QorTextStyle;

// Material icon code points the CV uses.
namespace cvicon {
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t place = 0xe55f;
inline constexpr char16_t flag = 0xe153;
inline constexpr char16_t history = 0xe889;
inline constexpr char16_t celebration = 0xea65;
inline constexpr char16_t star = 0xe838;
inline constexpr char16_t bike = 0xe52f;
inline constexpr char16_t shield = 0xe9e0;
inline constexpr char16_t checkroom = 0xf19e;
inline constexpr char16_t arrowForward = 0xe5c8;
inline constexpr char16_t back = 0xe5c4;
}  // namespace cvicon

// A rounded box that paints its own fill and border from the active palette
// at paint time; `gradient` runs from the fill (top left) to `fillEnd`.
class CvPanel : public QWidget {
 public:
  struct Look {
    std::function<QColor()> fill;
    std::function<QColor()> fillEnd;  // none: a flat fill
    std::function<QColor()> border;
    qreal radius = 12;
    qreal borderWidth = 1;
  };
  CvPanel(Look look, QWidget* content, QMargins padding, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

// The look of the CV's section cards: the surface at 55 %, a subtle border.
CvPanel::Look cvSectionLook();

// A single line of plain text cut with an ellipsis, `maxLines` lines at most.
QWidget* cvText(const QString& text, const QorTextStyle& style, const QString& key = {}, int maxLines = 1);
// A wrapping line of plain text that never widens its column.
QLabel* cvFlow(const QString& text, const QorTextStyle& style, const QString& key = {});

// A lock icon and a note in the caption style ("this is private").
QWidget* cvLockNote(const QString& note, const QString& key = {});

// A chip: stadium-shaped pills of the header, rounded tags of the timeline.
struct CvChipSpec {
  QString text;
  std::optional<char16_t> icon;
  bool highlighted = false;
  bool stadium = true;  // false: the timeline's tag (radius 6, 2 px high padding)
  QString key;
  QString toolTip;
};
QWidget* cvChip(const CvChipSpec& spec);

// The CV's section card ["cv-sec-…"]: the title in capitals, the audience
// note when the audience has one ["<key>-note"], and the content.
QWidget* cvSection(const QString& title, QWidget* content, CvAudience audience, const QString& key);

}  // namespace qor
