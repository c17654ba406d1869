#pragma once

#include "app/core/widgets/inline_markup.h"
#include "fuzz/fuzz_check.h"

#include <QStringView>

namespace qor::fuzz {

// Outside text through the light mark-up parser and its rich text: the spans
// hold no more than the text (the mark-up is taken out, nothing is added),
// none is empty or cut inside a character, and the rich text carries no
// mark-up of the text's own.
inline void checkMarkup(const QString& text) {
  const QList<InlineSpan> spans = parseInlineMarkup(text);
  qsizetype shown = 0;
  for (const InlineSpan& span : spans) {
    QOR_FUZZ_CHECK(!span.text.isEmpty());
    QOR_FUZZ_CHECK(QStringView(span.text).isValidUtf16());
    shown += span.text.size();
  }
  QOR_FUZZ_CHECK(shown <= text.size());
  const InlineColors colors{QColor(0x11, 0x22, 0x33), QColor(0xff, 0xcc, 0x00), QColor(Qt::white), QColor(Qt::gray)};
  const QString html = inlineSpansToHtml(spans, colors);
  QOR_FUZZ_CHECK(!html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
  QOR_FUZZ_CHECK(!html.contains(QStringLiteral("<a "), Qt::CaseInsensitive));
  if (const auto media = extractMediaUrl(text)) QOR_FUZZ_CHECK(media->startsWith(QStringLiteral("http")));
}

}  // namespace qor::fuzz
