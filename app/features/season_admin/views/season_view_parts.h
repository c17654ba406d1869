#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorStateText;

// A paragraph of plain text for the season views: left and top aligned,
// wrapping, giving its row no width of its own; `color` is read from the
// active palette as it paints.
QorStateText* seasonParagraph(const QString& text, const QFont& font, std::function<QColor()> color,
                              const QString& key = {});
// The heading of a section of the season views: 12 px extra bold, muted,
// letter-spaced capitals.
QorStateText* seasonSectionHeader(const QString& text, const QString& key = {});

// The body of a season dialog, as tall as its content at the width it is
// given: its least height would count the dialog's actions stacked, as they
// are only in a narrow window, and leave their room empty otherwise.
class SeasonDialogBody : public QWidget {
 public:
  QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), 0}; }
};

}  // namespace qor
