#pragma once

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qor::test {

// The app's look over a test window as its root view gives it: the palette
// scope over `root`, with the toolkit's style, palette and font, following
// the theme mode, so that a switch of the mode reaches the views as it does
// at run time. The platform's look, the mode and the palette are put back at the end.
class AppLook {
 public:
  explicit AppLook(QWidget* root)
      : style_(QApplication::style()->name()),
        palette_(QApplication::palette()),
        font_(QApplication::font()),
        mode_(qorThemeModeNotifier().value()),
        dark_(QorColors::isDark()),
        scope_(std::make_unique<QorPaletteScope>()) {
    scope_->setSubtree(root);
  }
  ~AppLook() {
    scope_.reset();
    qorThemeModeNotifier().setValue(mode_);
    QorColors::activate(dark_ ? QorPalette::dark() : QorPalette::light());
    QApplication::setStyle(style_);
    QApplication::setPalette(palette_);
    QApplication::setFont(font_);
  }
  AppLook(const AppLook&) = delete;
  AppLook& operator=(const AppLook&) = delete;

  // The theme mode as the settings switch it.
  void switchTo(QorThemeMode mode) { qorThemeModeNotifier().setValue(mode); }

 private:
  QString style_;
  QPalette palette_;
  QFont font_;
  QorThemeMode mode_;
  bool dark_;
  std::unique_ptr<QorPaletteScope> scope_;
};

// Checks of a laid-out screen as a user sees it: a text that does not fit
// its place, a view cut by what holds it, a button under another view. Each
// returns one line per fault ("<key or text>: <what>"), empty when all is well.

namespace layout_detail {

inline QString nameOf(const QWidget* w) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (const auto* line = qobject_cast<const QorTextLine*>(w)) text = line->text();
  if (const auto* state = qobject_cast<const QorStateText*>(w)) text = state->text();
  const QString kind = QString::fromLatin1(w->metaObject()->className());
  return (w->objectName().isEmpty() ? kind : w->objectName()) +
         (text.isEmpty() ? QString() : QStringLiteral(" \"") + text.left(40) + QLatin1Char('"'));
}

// Whether `w` and every widget above it up to `root` are shown.
inline bool shownUnder(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    if (p->isHidden() || p->size().isEmpty()) return false;
    if (p == root) return true;
  }
  return false;
}

inline QRect rectIn(const QWidget* w, const QWidget* root) {
  return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

inline QList<QWidget*> shownWidgets(QWidget* root) {
  QList<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (shownUnder(w, root)) out << w;
  return out;
}

}  // namespace layout_detail

// Texts shown under `root` that their place cuts: a one-line label, a button
// or a kit text line narrower or lower than its text, a wrapping label lower
// than its lines at its width. `cutByDesign` names the one-line texts that
// may be cut at their end (a list of names of any length, whole in its tooltip).
inline QStringList cutTexts(QWidget* root, const QStringList& cutByDesign = {}) {
  using namespace layout_detail;
  QStringList faults;
  for (QWidget* w : shownWidgets(root)) {
    if (cutByDesign.contains(w->objectName())) continue;
    std::optional<QSize> need;
    bool elided = false;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
      need = button->sizeHint();
    } else if (auto* line = qobject_cast<QorTextLine*>(w); line && !line->text().isEmpty()) {
      need = QSize(0, line->sizeHint().height());
      elided = line->isElided();
    } else if (auto* text = qobject_cast<QorElidedText*>(w); text && !text->text().isEmpty()) {
      need = QSize(0, text->heightForWidth(text->width()));
    }
    if (!need) continue;
    if (elided || need->width() > w->width() + 1 || need->height() > w->height() + 1)
      faults << nameOf(w) + QStringLiteral(": needs %1x%2, has %3x%4")
                                .arg(need->width())
                                .arg(need->height())
                                .arg(w->width())
                                .arg(w->height());
  }
  return faults;
}

// Views under `root` that what holds them cuts: a part of the view lies
// outside its parent, a scroll area's viewport or `root` itself. `holds`
// may name views whose children may run past them by design.
inline QStringList clippedViews(QWidget* root, const std::function<bool(const QWidget*)>& holds = {}) {
  using namespace layout_detail;
  QStringList faults;
  for (QWidget* w : shownWidgets(root)) {
    const QRect own = rectIn(w, root);
    QRect seen = own;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      if (holds && holds(p)) break;
      seen &= rectIn(p, root);
      if (p == root) break;
    }
    if (seen != own)
      faults << nameOf(w) + QStringLiteral(": shows %1x%2 of %3x%4")
                                .arg(seen.width())
                                .arg(seen.height())
                                .arg(own.width())
                                .arg(own.height());
  }
  return faults;
}

// Buttons under `root` that another view covers: one stacked above it
// (later among the children of the two views' common parent) that takes
// the pointer and overlaps it.
inline QStringList coveredButtons(QWidget* root) {
  using namespace layout_detail;
  QStringList faults;
  const QList<QWidget*> widgets = shownWidgets(root);
  const auto above = [](const QWidget* upper, const QWidget* lower) {
    // The children of the common parent that hold each of the two.
    for (const QWidget* a = lower; a; a = a->parentWidget()) {
      const QWidget* parent = a->parentWidget();
      if (!parent) return false;
      if (!parent->isAncestorOf(upper)) continue;
      const QWidget* b = upper;
      while (b->parentWidget() != parent) b = b->parentWidget();
      const QObjectList& order = parent->children();
      return order.indexOf(const_cast<QWidget*>(b)) > order.indexOf(const_cast<QWidget*>(a));
    }
    return false;
  };
  for (QWidget* w : widgets) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) continue;
    const QRect at = rectIn(button, root);
    for (QWidget* other : widgets) {
      if (other == button || other->isAncestorOf(button) || button->isAncestorOf(other)) continue;
      if (other->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
      if (!rectIn(other, root).intersects(at) || !above(other, button)) continue;
      faults << nameOf(button) + QStringLiteral(" under ") + nameOf(other);
      break;
    }
  }
  return faults;
}

// Texts under `root` that do not stand out enough from what is painted under
// them in `shot` (the window's picture): in each text's place the ground is
// the colour most of its pixels have and the ink the pixel that differs most
// from it; a contrast ratio under `least` is a fault. `window` is the widget
// `shot` shows.
inline QStringList lowContrastTexts(QWidget* root, QWidget* window, const QImage& shot, double least = 4.5) {
  using namespace layout_detail;
  QStringList faults;
  for (QWidget* w : shownWidgets(root)) {
    const bool text = (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty()) ||
                      (qobject_cast<QAbstractButton*>(w) && !static_cast<QAbstractButton*>(w)->text().isEmpty()) ||
                      (qobject_cast<QorTextLine*>(w) && !static_cast<QorTextLine*>(w)->text().isEmpty());
    if (!text) continue;
    // Inside the place's edges: a button's outline is no text.
    QRect place = rectIn(w, window) & shot.rect();
    if (qobject_cast<QAbstractButton*>(w) && place.width() > 12 && place.height() > 12) place.adjust(4, 4, -4, -4);
    if (place.isEmpty()) continue;
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.value() > most) {
        most = it.value();
        ground = it.key();
      }
    double contrast = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      contrast = std::max(contrast, QorColors::contrastRatio(QColor(it.key()), QColor(ground)));
    if (contrast < least)
      faults << nameOf(w) + QStringLiteral(": %1:1 on %2").arg(contrast, 0, 'f', 2).arg(QColor(ground).name());
  }
  return faults;
}

}  // namespace qor::test
