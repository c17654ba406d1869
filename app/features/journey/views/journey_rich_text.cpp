/*
 * Turns lightly marked-up help text into styled labels and bulleted columns. journeySpans() scans
 * the text once from left to right, using closingOf() to find the partner of each asterisk mark,
 * and yields plain, bold and italic pieces in reading order. JourneyRichText turns those pieces
 * into HTML for one wrapping label, and JourneyPoints stacks one such label per line beside a
 * painted dot.
 */
#include "app/features/journey/views/journey_rich_text.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

// The end of a mark that opens at `from` with `mark` ("**" or "*"): the index
// of the closing mark after at least one character on the same line, or -1.
qsizetype closingOf(const QString& text, qsizetype from, QStringView mark) {
  const qsizetype innerStart = from + mark.size();
  // Starting one past innerStart forces at least one character between the marks, and looking at
  // text[i - 1] catches a line break in that first character too.
  for (qsizetype i = innerStart + 1; i + mark.size() <= text.size(); ++i) {
    if (text[i - 1] == u'\n') return -1;
    if (QStringView(text).mid(i, mark.size()) == mark) return i;
  }
  return -1;
}

class BulletDot : public QWidget {
 public:
  BulletDot() { setFixedSize(6, 6); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::primary());
    p.drawEllipse(rect());
  }
};

}  // namespace

QList<JourneySpan> journeySpans(const QString& text) {
  QList<JourneySpan> out;
  QString plain;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == u'*') {
      // Bold is tried first because "**" also begins with the italic mark. For "**a** b"
      // closingOf() returns 3, the span is the one character at 2, and the scan resumes at 5. The
      // inside is not scanned again, so "**a *b* c**" is one bold span that keeps its inner
      // asterisks.
      const qsizetype boldEnd = text.mid(i, 2) == u"**" ? closingOf(text, i, u"**") : -1;
      if (boldEnd > 0 && !text.mid(i + 2, boldEnd - i - 2).contains(u'\n')) {
        // The plain text gathered so far has to go out before the marked span, or the pieces would
        // change order.
        if (!plain.isEmpty()) out << JourneySpan{plain};
        plain.clear();
        out << JourneySpan{text.mid(i + 2, boldEnd - i - 2), true, false};
        i = boldEnd + 2;
        continue;
      }
      const qsizetype italicEnd = closingOf(text, i, u"*");
      if (italicEnd > 0 && !text.mid(i + 1, italicEnd - i - 1).contains(u'\n')) {
        if (!plain.isEmpty()) out << JourneySpan{plain};
        plain.clear();
        out << JourneySpan{text.mid(i + 1, italicEnd - i - 1), false, true};
        i = italicEnd + 1;
        continue;
      }
    }
    plain += text[i];
    ++i;
  }
  if (!plain.isEmpty()) out << JourneySpan{plain};
  return out;
}

JourneyRichText::JourneyRichText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  QString html = QStringLiteral("<p style=\"line-height:145%; margin:0\">");
  for (const JourneySpan& s : journeySpans(text)) {
    // Escaping comes before any tag is added; done later, it would turn the br, b and i tags into
    // visible text.
    QString piece = s.text.toHtmlEscaped();
    piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (s.bold) piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
    if (s.italic) piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
    html += piece;
  }
  html += QStringLiteral("</p>");
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("journey-rich-text"));
  label_->setTextFormat(Qt::RichText);
  label_->setText(html);
  label_->setWordWrap(true);
  label_->setAccessibleName(text);
  label_->setTextInteractionFlags(Qt::NoTextInteraction);
  QorType::bodyStyle(QorColors::textSecondary()).applyTo(label_);
  // With the width hint ignored, a long line cannot widen the sheet; the label takes the width it
  // is given and wraps.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

JourneyPoints::JourneyPoints(const QStringList& lines, QWidget* parent) : QWidget(parent), lines_(lines) {
  setObjectName(QStringLiteral("journey-points"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (const QString& line : lines) {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* dotColumn = new QVBoxLayout();
    // The top margin of 8 lowers the dot towards the first text line, and the stretch below keeps
    // it there when the text wraps over several lines.
    dotColumn->setContentsMargins(0, 8, 0, 0);
    dotColumn->addWidget(new BulletDot());
    dotColumn->addStretch();
    row->addLayout(dotColumn);
    row->addWidget(new JourneyRichText(line), 1);
    column->addLayout(row);
  }
}

}  // namespace qor
