#include "app/core/widgets/inline_markup.h"

#include "app/core/theme/qor_colors.h"

#include <QRegularExpression>

namespace qor {

namespace {

// The rules are scanned by hand, in one pass over the text: a regular
// expression searched again at every span looks at the rest of the text each
// time (a teammate's note of thousands of "**a" or "[" froze the page).
// Every rule is a delimiter, a run of characters up to the first stop
// character, and a closing delimiter, so where a run ends decides at once
// whether a rule matches at a place; the runs' ends are remembered between
// places, which keeps the whole pass linear in the text.

// The next index at or after a place whose character stops a run, or the
// text's end. The places asked about only grow while a text is scanned, so
// the last answer covers the next question until the place passes it.
class NextStop {
 public:
  NextStop(QStringView text, bool (*stops)(char16_t)) : text_(text), stops_(stops) {}

  qsizetype from(qsizetype i) {
    if (i >= asked_ && i <= found_) return found_;
    qsizetype j = i;
    while (j < text_.size() && !stops_(text_[j].unicode())) ++j;
    asked_ = i;
    found_ = j;
    return j;
  }

 private:
  QStringView text_;
  bool (*stops_)(char16_t);
  qsizetype asked_ = 1;
  qsizetype found_ = 0;  // nothing asked yet: no place lies in [asked_, found_]
};

bool isAsciiSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}
bool isTagChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

enum class Rule { code, bold, italic, link, tag };

struct Found {
  Rule rule;
  qsizetype end;      // one past the match
  QStringView inner;  // what is shown: the text between the delimiters, or the whole tag
};

class Scanner {
 public:
  explicit Scanner(QStringView text)
      : t_(text),
        backtick_(text, [](char16_t c) { return c == u'`' || c == u'\n'; }),
        star_(text, [](char16_t c) { return c == u'*' || c == u'\n'; }),
        starInBold_(text, [](char16_t c) { return c == u'*' || c == u'\n'; }),
        bracket_(text, [](char16_t c) { return c == u']' || c == u'\n'; }),
        address_(text, [](char16_t c) { return c == u')' || isAsciiSpace(c); }) {}

  // The first rule, in rule order, that matches starting at `s`.
  std::optional<Found> at(qsizetype s) {
    const char16_t c = t_[s].unicode();
    if (c == u'`') {
      // `code`: one or more characters, neither ` nor a line break.
      const qsizetype q = backtick_.from(s + 1);
      if (q > s + 1 && q < t_.size() && t_[q] == u'`') return Found{Rule::code, q + 1, t_.mid(s + 1, q - s - 1)};
    } else if (c == u'*') {
      // **bold** before *italic*.
      if (is(s + 1, u'*')) {
        const qsizetype q = starInBold_.from(s + 2);
        if (q > s + 2 && is(q, u'*') && is(q + 1, u'*')) return Found{Rule::bold, q + 2, t_.mid(s + 2, q - s - 2)};
      }
      const qsizetype q = star_.from(s + 1);
      if (q > s + 1 && is(q, u'*')) return Found{Rule::italic, q + 1, t_.mid(s + 1, q - s - 1)};
    } else if (c == u'[') {
      // [label](http(s)://address)
      const qsizetype q = bracket_.from(s + 1);
      if (q > s + 1 && is(q, u']') && is(q + 1, u'(')) {
        qsizetype a = q + 2;
        if (t_.mid(a).startsWith(u"https://"))
          a += 8;
        else if (t_.mid(a).startsWith(u"http://"))
          a += 7;
        else
          return std::nullopt;
        const qsizetype e = address_.from(a);
        if (e > a && is(e, u')')) return Found{Rule::link, e + 1, t_.mid(s + 1, q - s - 1)};
      }
    } else if (c == u'#' || c == u'@') {
      // #tag and @mention: 2 to 30 letters, digits or "_", as many as there are.
      qsizetype e = s + 1;
      while (e < t_.size() && e - s - 1 < 30 && isTagChar(t_[e].unicode())) ++e;
      if (e - s - 1 >= 2) return Found{Rule::tag, e, t_.mid(s, e - s)};
    }
    return std::nullopt;
  }

 private:
  bool is(qsizetype i, char16_t c) const { return i < t_.size() && t_[i] == c; }

  QStringView t_;
  NextStop backtick_, star_, starInBold_, bracket_, address_;
};

void parseInto(QStringView text, const InlineStyle& base, QList<InlineSpan>& out) {
  Scanner scanner(text);
  qsizetype p = 0;  // the first character not yet given out
  qsizetype s = 0;  // the place looked at
  while (s < text.size()) {
    const std::optional<Found> found = scanner.at(s);
    if (!found) {
      ++s;
      continue;
    }
    if (s > p) out.append({text.mid(p, s - p).toString(), base});
    InlineStyle style = base;
    switch (found->rule) {
      case Rule::code:
        style.monospace = true;
        style.codeBackground = true;
        style.color = InlineColor::textPrimary;
        out.append({found->inner.toString(), style});
        break;
      case Rule::bold:
        style.weight = 800;
        parseInto(found->inner, style, out);
        break;
      case Rule::italic:
        style.italic = true;
        parseInto(found->inner, style, out);
        break;
      case Rule::link:
        style.color = InlineColor::primary;
        style.underline = true;
        parseInto(found->inner, style, out);
        break;
      case Rule::tag:
        style.weight = 800;
        style.color = found->inner.startsWith(u'#') ? InlineColor::primary : InlineColor::jerseyYellow;
        out.append({found->inner.toString(), style});
        break;
    }
    p = s = found->end;
  }
  if (p < text.size()) out.append({text.mid(p).toString(), base});
}

// The text with every lone surrogate replaced by U+FFFD, so that the spans
// are valid UTF-16 wherever they are cut or drawn.
QString withValidSurrogates(const QString& text) {
  QString out = text;
  const qsizetype n = out.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = out.at(i);
    if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) out[i] = QChar(QChar::ReplacementCharacter);
  }
  return out;
}

QString escapedWithBreaks(const QString& text) {
  QString html = text.toHtmlEscaped();
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

}  // namespace

QList<InlineSpan> parseInlineMarkup(const QString& text, const InlineStyle& base) {
  QList<InlineSpan> out;
  const QString valid = withValidSurrogates(text);
  parseInto(valid, base, out);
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
