#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace qor {

struct QorTextStyle;

// Small pieces every sign-in page builds its form from.
namespace authkit {

// Gives a text style of the active palette.
using StyleFn = std::function<QorTextStyle()>;

// Applies `style` to a standard widget now and again after every palette
// change, so a form keeps what was typed when the theme switches.
void keepStyled(QWidget* widget, StyleFn style);

// A plain-text label in `style`, wrapped, aligned as given.
QLabel* label(const QString& text, StyleFn style, Qt::Alignment alignment = Qt::AlignLeft, const QString& name = {});
// The page's title (heading style, bold) and the line under it (secondary).
QLabel* title(const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
QLabel* subtitle(const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
// A push button of a kind, named, at least the tap target high.
QPushButton* button(const QString& text, const QString& name, QorButtonKind kind = QorButtonKind::filled);
// The main action's button, 48 pixels high across the form.
QPushButton* mainButton(const QString& text, const QString& name);
// A text button that reads `lead` followed by `action` in bold and the
// primary colour ("New rider? " "Create account"); its accessible name is
// the whole line.
QPushButton* leadLinkButton(const QString& lead, const QString& action, const QString& name);
// The size of the spinner a busy button shows.
inline constexpr int kButtonSpinner = 22;
// While busy the button is disabled and shows a small spinner in place of
// its label (its accessible name keeps the label); then the label again.
void setBusy(QPushButton* button, bool busy, const QString& label);
// The spinner a busy button shows; none while it is not busy.
QWidget* busySpinner(const QPushButton* button);

// Goes to `location` on the nearest router of `from`; nothing when there is none.
void go(QWidget* from, const QString& location, std::any extra = {});

// Puts the focus in `field` once the page it belongs to has arrived (after
// the navigation that showed it has finished taking the old page away).
void focusOnArrival(QWidget* field);

// Tab follows this order (hidden or disabled widgets are skipped by Qt).
void chainTabOrder(const QList<QWidget*>& widgets);

}  // namespace authkit
}  // namespace qor
