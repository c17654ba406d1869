#include "app/core/widgets/inline_markup.h"

#include "app/core/theme/qor_colors.h"

#include <QRegularExpression>

namespace qor {

namespace {

enum class Rule { code, bold, italic, link, tag };

struct RuleDef {
  Rule rule;
  QRegularExpression pattern;
};

const QList<RuleDef>& rules() {
  static const QList<RuleDef> list = {
      {Rule::code, QRegularExpression(QStringLiteral("`[^`\\n]+`"))},
      {Rule::bold, QRegularExpression(QStringLiteral("\\*\\*([^*\\n]+)\\*\\*"))},
      {Rule::italic, QRegularExpression(QStringLiteral("\\*([^*\\n]+)\\*"))},
      {Rule::link, QRegularExpression(QStringLiteral("\\[([^\\]\\n]+)\\]\\((https?://[^)\\s]+)\\)"))},
      {Rule::tag, QRegularExpression(QStringLiteral("[#@][A-Za-z0-9_]{2,30}"))},
  };
  return list;
}

void parseInto(const QString& text, const InlineStyle& base, QList<InlineSpan>& out) {
  // Each rule's next match at or after p, searched again only once p has
  // passed its start (a rule without a match stays without one).
  const auto& defs = rules();
  QList<std::optional<QRegularExpressionMatch>> next(defs.size());
  QList<bool> exhausted(defs.size(), false);
  qsizetype p = 0;
  while (p < text.size()) {
    const RuleDef* winner = nullptr;
    QRegularExpressionMatch best;
    for (qsizetype i = 0; i < defs.size(); ++i) {
      if (exhausted[i]) continue;
      if (!next[i] || next[i]->capturedStart() < p) {
        QRegularExpressionMatch m = defs[i].pattern.match(text, p);
        if (!m.hasMatch()) {
          exhausted[i] = true;
          continue;
        }
        next[i] = std::move(m);
      }
      const QRegularExpressionMatch& m = *next[i];
      if (!winner || m.capturedStart() < best.capturedStart()) {  // equal starts: the earlier rule stays
        winner = &defs[i];
        best = m;
      }
    }
    if (!winner) {
      out.append({text.mid(p), base});
      return;
    }
    if (best.capturedStart() > p) out.append({text.mid(p, best.capturedStart() - p), base});
    switch (winner->rule) {
      case Rule::code: {
        InlineStyle s = base;
        s.monospace = true;
        s.codeBackground = true;
        s.color = InlineColor::textPrimary;
        const QString whole = best.captured(0);
        out.append({whole.mid(1, whole.size() - 2), s});
        break;
      }
      case Rule::bold: {
        InlineStyle s = base;
        s.weight = 800;
        parseInto(best.captured(1), s, out);
        break;
      }
      case Rule::italic: {
        InlineStyle s = base;
        s.italic = true;
        parseInto(best.captured(1), s, out);
        break;
      }
      case Rule::link: {
        InlineStyle s = base;
        s.color = InlineColor::primary;
        s.underline = true;
        parseInto(best.captured(1), s, out);
        break;
      }
      case Rule::tag: {
        InlineStyle s = base;
        s.weight = 800;
        const QString whole = best.captured(0);
        s.color = whole.startsWith(u'#') ? InlineColor::primary : InlineColor::jerseyYellow;
        out.append({whole, s});
        break;
      }
    }
    p = best.capturedEnd();
  }
}

QString escapedWithBreaks(const QString& text) {
  QString html = text.toHtmlEscaped();
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

}  // namespace

QList<InlineSpan> parseInlineMarkup(const QString& text, const InlineStyle& base) {
  QList<InlineSpan> out;
  parseInto(text, base, out);
  return out;
}

InlineColors InlineColors::fromTheme() {
  return {QorColors::primary(), QorColors::jerseyYellow(), QorColors::textPrimary(), QorColors::surfaceLight()};
}

QString inlineSpansToHtml(const QList<InlineSpan>& spans, const InlineColors& colors) {
  QString html = QStringLiteral("<span style=\"white-space: pre-wrap;\">");
  for (const auto& span : spans) {
    const InlineStyle& s = span.style;
    QString css;
    if (s.weight > 0) css += QStringLiteral("font-weight: %1;").arg(s.weight);
    if (s.italic) css += QStringLiteral("font-style: italic;");
    if (s.monospace) css += QStringLiteral("font-family: monospace;");
    if (s.underline) css += QStringLiteral("text-decoration: underline;");
    if (s.codeBackground) css += QStringLiteral("background-color: %1;").arg(colors.codeBackground.name());
    switch (s.color) {
      case InlineColor::inherit:
        break;
      case InlineColor::primary:
        css += QStringLiteral("color: %1;").arg(colors.primary.name());
        break;
      case InlineColor::jerseyYellow:
        css += QStringLiteral("color: %1;").arg(colors.jerseyYellow.name());
        break;
      case InlineColor::textPrimary:
        css += QStringLiteral("color: %1;").arg(colors.textPrimary.name());
        break;
    }
    const QString body = escapedWithBreaks(span.text);
    html += css.isEmpty()
                ? body
                : QStringLiteral("<span style=\"") + css + QStringLiteral("\">") + body + QStringLiteral("</span>");
  }
  html += QStringLiteral("</span>");
  return html;
}

std::optional<QString> extractMediaUrl(const QString& text) {
  static const QRegularExpression lone(QRegularExpression::anchoredPattern(QStringLiteral(
                                           "(https?://[^\\s]+\\.(?:gif|gifv|png|jpe?g|webp)(?:\\?[^\\s]*)?)")),
                                       QRegularExpression::CaseInsensitiveOption);
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || !lone.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed;
}

}  // namespace qor
