/*
 * Lists the keyboard shortcuts, each as a framed key chip beside its description, and shows them
 * in a sheet. showShortcutsHelp() looks up once, on opening, whether search is installed and
 * passes that with the bar routes to makeShortcutsHelpList(). The row for the number keys also
 * names the pages they open, as put together by barShortcutPages().
 */
#include "app/core/shell/shell_help_sheet.h"

#include "app/core/shell/shell_nav_tables.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_shortcuts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {
// The keys in a small framed chip.
class KeyChip : public QLabel {
 public:
  explicit KeyChip(const QString& keys) : QLabel(keys) {
    setObjectName(QStringLiteral("shortcut-keys"));
    setTextFormat(Qt::PlainText);
    QorType::captionStyle(QorColors::textPrimary(), 600).applyTo(this);
    setContentsMargins(8, 3, 8, 3);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surfaceLight());
    // The 1 px pen is centred on the path, so half a pixel of inset keeps the frame whole: on a 40
    // px wide chip it runs from 0.5 to 39.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // Ended by hand because QLabel opens its own painter on this widget, and only one may be
    // active at a time. The text is then drawn over the frame.
    p.end();
    QLabel::paintEvent(event);
  }
};
}  // namespace

QString barShortcutPages(const QStringList& barRoutes) {
  QStringList pages;
  // Numbers start at 1 and stop at 5, however many routes there are. Two routes, the first
  // labelled "Home" and the second, "/x", without a label, give "1 Home", the dot, then "2 /x".
  for (qsizetype i = 0; i < barRoutes.size() && i < 5; ++i) {
    const QString label = navItemsByRoute().value(barRoutes[i]).label;
    pages << QString::number(i + 1) + QLatin1Char(' ') + (label.isEmpty() ? barRoutes[i] : label);
  }
  return pages.join(QStringLiteral(" \u00b7 "));
}

QWidget* makeShortcutsHelpList(const QStringList& barRoutes, bool withSearch, QWidget* parent) {
  auto* list = new QWidget(parent);
  list->setObjectName(QStringLiteral("shortcuts-help"));
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(16, 0, 16, 0);
  col->setSpacing(8);
  auto* hint = new QLabel(QStringLiteral("Letters and numbers work when you are not typing in a box."));
  hint->setTextFormat(Qt::PlainText);
  hint->setWordWrap(true);
  QorType::captionStyle(QorColors::textMuted()).applyTo(hint);
  col->addWidget(hint);
  // Compared with the row's text below, so it must match the wording in shortcutHelpRows()
  // exactly; otherwise the page names don't appear.
  const QString numbers = QStringLiteral("The five pages in the main bar");
  for (const ShortcutHelpRow& row : shortcutHelpRows(withSearch)) {
    auto* what = new QLabel(row.what);
    what->setObjectName(QStringLiteral("shortcut-what"));
    what->setTextFormat(Qt::PlainText);
    what->setWordWrap(true);
    QorType::bodyStyle(QorColors::textSecondary()).applyTo(what);
    QLabel* pages = nullptr;
    if (row.what == numbers && !barRoutes.isEmpty()) {
      pages = new QLabel(barShortcutPages(barRoutes));
      pages->setObjectName(QStringLiteral("shortcut-bar-pages"));
      pages->setTextFormat(Qt::PlainText);
      pages->setWordWrap(true);
      QorType::captionStyle(QorColors::textMuted()).applyTo(pages);
    }
    col->addWidget(ui::Row{ui::gap(12), ui::align(new KeyChip(row.keys), Qt::AlignTop),
                           ui::grow(ui::Column{ui::gap(2), what, pages ? ui::Item(pages) : ui::Item()}, 1)}
                       .widget());
  }
  return list;
}

void showShortcutsHelp(QWidget* context, QStringList barRoutes) {
  const bool withSearch = globalSearchInstalled();
  AdaptiveSheet::show(
      context,
      [barRoutes, withSearch](AdaptiveSheet*) { return makeShortcutsHelpList(barRoutes, withSearch); },
      {QStringLiteral("Keyboard shortcuts")});
}

}  // namespace qor
