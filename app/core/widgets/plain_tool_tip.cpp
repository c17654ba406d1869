/*
 * Converts plain text into escaped rich text for tooltips, and reads the shown characters back
 * from such a tooltip.
 */
#include "app/core/widgets/plain_tool_tip.h"

#include <QPoint>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace qor {

QString plainToolTipMarkup(const QString& text) {
  if (text.isEmpty()) return {};
  QString escaped = text.toHtmlEscaped();
  // Must follow the escaping, which would otherwise turn the inserted break tags into visible
  // text.
  escaped.replace(u'\n', QStringLiteral("<br>"));
  // The wrapper makes Qt read even tagless text as rich text, so that escaped characters are
  // decoded for display.
  return QStringLiteral("<qt>") + escaped + QStringLiteral("</qt>");
}

void setPlainToolTip(QWidget* widget, const QString& text) {
  widget->setToolTip(plainToolTipMarkup(text));
}

void showPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget) {
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(globalPos, plainToolTipMarkup(text), widget);
}

QString toolTipShownText(const QString& toolTip) {
  if (!Qt::mightBeRichText(toolTip)) return toolTip;
  QTextDocument document;
  document.setHtml(toolTip);
  return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

}  // namespace qor
