#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

namespace qor {

class QorModal;
class QorStateText;

// A paragraph of plain text for the season views: left and top aligned,
// wrapping, giving its row no width of its own; `color` is read from the
// active palette as it paints.
QorStateText* seasonParagraph(const QString& text, const QFont& font, std::function<QColor()> color,
                              const QString& key = {});
// The heading of a section of the season views: 12 px extra bold, muted,
// letter-spaced capitals.
QorStateText* seasonSectionHeader(const QString& text, const QString& key = {});

}  // namespace qor
