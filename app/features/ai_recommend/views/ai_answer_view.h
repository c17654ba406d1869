#pragma once

#include <QString>

class QLabel;
class QPushButton;

namespace qor {

// The coach's answer as plain, selectable text: it is never read as markup.
QLabel* aiAnswerLabel(const QString& text, const QString& key);
// The muted 12 px caption under an answer: "<tokens> tokens · self-hosted llama3.1".
QLabel* aiTokenCaption(qint64 tokens, const QString& key);
QString aiTokenCaptionText(qint64 tokens);
// A 44 x 44 icon button with a tooltip (its accessible name too).
QPushButton* aiIconButton(char16_t icon, const QString& tooltip, const QString& key);

}  // namespace qor
