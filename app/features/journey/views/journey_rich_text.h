#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace qor {

// One piece of a marked-up line: its text and how it is set.
struct JourneySpan {
  QString text;
  bool bold = false;
  bool italic = false;
  bool operator==(const JourneySpan&) const = default;
};

// The help texts' light markup: "**bold**" and "*italic*", never across a
// line break and never nested; an asterisk without a partner stays as it is.
QList<JourneySpan> journeySpans(const QString& text);

// One paragraph of marked-up text over the body style in the secondary text
// colour, line height 1.45, wrapping. The text is escaped: only the marks
// become formatting.
class JourneyRichText : public QWidget {
  Q_OBJECT
 public:
  explicit JourneyRichText(const QString& text, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QLabel* label() const { return label_; }

 private:
  QString text_;
  QLabel* label_;
};

// Marked-up lines as a bulleted column: a 6-px dot in the primary colour
// beside each line, 8 below each row.
class JourneyPoints : public QWidget {
  Q_OBJECT
 public:
  explicit JourneyPoints(const QStringList& lines, QWidget* parent = nullptr);
  const QStringList& lines() const { return lines_; }

 private:
  QStringList lines_;
};

}  // namespace qor
