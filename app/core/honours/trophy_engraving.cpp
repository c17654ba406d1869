/*
 * Turns one trophy record into the short texts engraved on its plate. `of` splits the note into
 * parts, lets the trophy's kind decide the headline and series line, then adds names, season and
 * date, and fills the tiny label if the kind's branch has not set it. `lines`, `meta` and `tiny`
 * read the finished struct and join or choose among what is present. A missing value stays an
 * empty optional rather than an empty string, which is how the readers know to skip it.
 */
#include "app/core/honours/trophy_engraving.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"

#include <QRegularExpression>

#include <array>

namespace qor {

namespace {

const QString kDot = QStringLiteral(" · ");
const QString kDash = QStringLiteral(" — ");

// Blank pieces are dropped, so "Spring Cup ·  · B" gives two parts. `of` relies on this when it
// counts the parts to tell an event from a division.
QStringList noteParts(const Trophy& t) {
  QStringList parts;
  for (const QString& piece : t.note.value_or(QString()).split(u'·')) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) parts << trimmed;
  }
  return parts;
}

QString place(const Trophy& t) {
  return t.placementLabel();
}

// Raises the first letter of the listed phrases and leaves the rest of the title as it is:
// "Division 2 champions" becomes "Division 2 Champions", and "third place" becomes "Third place".
// The text between matches is copied across piece by piece, with `at` marking the end of the last
// match.
QString titleCase(QString text) {
  static const QRegularExpression words(QStringLiteral("\\b(champions|runners-up|third place)\\b"));
  QString out;
  qsizetype at = 0;
  for (auto it = words.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += text.mid(at, m.capturedStart() - at);
    QString word = m.captured(1);
    word[0] = word[0].toUpper();
    out += word;
    at = m.capturedEnd();
  }
  return out + text.mid(at);
}

// The named test looks at the start of the part in either case, so "Tier 2" and "div B" pass. The
// letter test must cover the whole part and is case-sensitive: "B" and "C2" pass, "Cup" does not.
bool looksLikeDivision(const QString& part) {
  static const QRegularExpression named(QStringLiteral("^(division|div\\.?|tier|league)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression letter(QRegularExpression::anchoredPattern(QStringLiteral("[A-E]\\d?")));
  return named.match(part).hasMatch() || letter.match(part).hasMatch();
}

// The whole part has to be a figure followed by the word: "1,250 points" is a score, "Points race"
// is not.
bool isPoints(const QString& part) {
  static const QRegularExpression points(QRegularExpression::anchoredPattern(QStringLiteral("[\\d.,]+\\s+points?")),
                                         QRegularExpression::CaseInsensitiveOption);
  return points.match(part).hasMatch();
}

QStringList withoutPoints(const QStringList& parts) {
  QStringList kept;
  for (const QString& p : parts)
    if (!isPoints(p)) kept << p;
  return kept;
}

// Takes the first word after the leading "ZRL": "ZRL 2024/25 champions" gives "2024/25". A title
// that starts otherwise gives nothing.
std::optional<QString> zrlSeasonCode(const QString& title) {
  static const QRegularExpression code(QStringLiteral("^ZRL\\s+(\\S+)"));
  const auto m = code.match(title);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1);
}

// Shortens the title by kind for the smallest plates: "Division 2 champions" in first place gives
// "Div 2 · 1st". The ordinal is added only to a label that was found, so a placement alone gives
// no label and `tiny` falls back to a headline.
std::optional<QString> tinyOf(const QString& kind, const Trophy& t, const std::optional<QString>& ordinalText) {
  std::optional<QString> label;
  if (kind == u"division") {
    static const QRegularExpression division(QStringLiteral("Division\\s+(\\S+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = division.match(t.title); m.hasMatch()) label = QStringLiteral("Div ") + m.captured(1);
  } else if (kind == u"zrl-season") {
    if (const auto code = zrlSeasonCode(t.title)) label = QStringLiteral("ZRL ") + *code;
  } else if (kind == u"zrl-podium") {
    static const QRegularExpression round(QStringLiteral("Round\\s+(\\d+)"));
    if (const auto m = round.match(t.title); m.hasMatch()) label = QStringLiteral("ZRL R") + m.captured(1);
  }
  if (label && ordinalText) *label += kDot + *ordinalText;
  return label;
}

}  // namespace

TrophyEngraving TrophyEngraving::of(const Trophy& t) {
  TrophyEngraving e;
  const QStringList parts = noteParts(t);
  const std::optional<QString> ordinalText =
      t.placement ? std::optional<QString>(ordinal(*t.placement)) : std::nullopt;
  const QString kind = t.kind().value_or(QString());

  if (kind == u"stage") {
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const auto number = digits.match(t.title);
    std::optional<QString> event;
    std::optional<QString> division;
    // With two or more parts the last one is the division, whatever it looks like, and the others
    // are joined again as the event: "Spring Cup · Heat 2 · B" gives the event "Spring Cup · Heat
    // 2" and the division "B".
    if (parts.size() >= 2) {
      event = parts.mid(0, parts.size() - 1).join(kDot);
      division = parts.last();
    } else if (parts.size() == 1) {
      // A single part could be either, so its wording decides: "Division A" goes to the series
      // line, "Spring Cup" to the headline.
      if (looksLikeDivision(parts.first())) division = parts.first();
      else event = parts.first();
    }
    // The first number in the title names the stage. A title without digits is used whole and sets
    // no tiny label, so `tiny` then shows the short headline.
    const QString stage = number.hasMatch() ? QStringLiteral("Stage ") + number.captured(1) : t.title;
    e.headline = (event ? stage + kDot + *event : stage) + kDash + place(t);
    e.shortHeadline = stage + kDash + place(t);
    if (number.hasMatch()) e.tinyLabel = stage;
    e.seriesLine = division ? QStringLiteral("League") + kDot + *division : QStringLiteral("League");
  } else if (kind == u"jersey") {
    if (t.jersey == TrophyJersey::yellow) {
      e.headline = QStringLiteral("Yellow jersey · General classification");
      e.shortHeadline = QStringLiteral("Yellow jersey");
      e.tinyLabel = QStringLiteral("Yellow");
    } else if (t.jersey == TrophyJersey::green) {
      e.headline = QStringLiteral("Green jersey · Points");
      e.shortHeadline = QStringLiteral("Green jersey");
      e.tinyLabel = QStringLiteral("Green");
    } else if (t.jersey == TrophyJersey::red) {
      e.headline = QStringLiteral("Mountains jersey");
      e.tinyLabel = QStringLiteral("Mountains");
    } else {
      e.headline = t.title;
    }
    e.seriesLine = (QStringList{QStringLiteral("League")} + withoutPoints(parts)).join(kDot);
  } else if (kind == u"division") {
    e.headline = titleCase(t.title);
    e.seriesLine = QStringLiteral("League");
  } else if (kind == u"zrl-podium") {
    e.headline = t.title + kDash + place(t);
    e.seriesLine = (QStringList{QStringLiteral("ZRL")} + withoutPoints(parts)).join(kDot);
  } else if (kind == u"zrl-season") {
    static const QRegularExpression lead(QStringLiteral("^ZRL\\s+"));
    QString title = t.title;
    // Narrows the white space after "ZRL" to one space, which `titleCase` would otherwise carry
    // over unchanged.
    if (const auto m = lead.match(title); m.hasMatch()) title.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("ZRL "));
    e.headline = titleCase(title);
    QStringList series{QStringLiteral("ZRL")};
    series += withoutPoints(parts);
    // The code from the title closes the line: the note "Spring · 40 points" and the title "ZRL
    // 2024/25 champions" give "ZRL · Spring · 2024/25", with the score left out.
    if (const auto code = zrlSeasonCode(t.title)) series << *code;
    e.seriesLine = series.join(kDot);
  } else {
    // A custom trophy keeps its bare title even when it has a placement. The others gain the
    // placement when there is one.
    const bool own = t.trophyCategory() == TrophyCategory::custom;
    e.headline = own || !t.placement ? t.title : t.title + kDash + place(t);
    if (t.trophyCategory() == TrophyCategory::zrl) e.seriesLine = QStringLiteral("ZRL");
    else if (t.trophyCategory() == TrophyCategory::league) e.seriesLine = QStringLiteral("League");
  }

  // Riders are named for stages, jerseys and wins. Other trophies, and those whose names are all
  // blank, show the team alone.
  QStringList names;
  if (kind == u"stage" || kind == u"jersey" || t.isWinner())
    for (const QString& n : t.names)
      if (!n.trimmed().isEmpty()) names << n.trimmed();
  if (!names.isEmpty()) e.namesLine = names.join(QStringLiteral(", ")) + (t.teamName ? kDot + *t.teamName : QString());
  else if (t.teamName) e.namesLine = *t.teamName;

  const std::optional<QString> year =
      t.achievedAt ? std::optional<QString>(QString::number(t.achievedAt->date().year())) : std::nullopt;
  if (t.season) {
    static const QRegularExpression fourDigits(QStringLiteral("\\b\\d{4}\\b"));
    static const QRegularExpression span(QStringLiteral("\\d{4}/\\d{2}"));
    // The year is added only when the season does not already hold one: "Spring" achieved in 2024
    // reads "Spring · 2024", while "2023/24" stays as it is. Without a season the year stands
    // alone.
    const bool namesYear = fourDigits.match(*t.season).hasMatch() || span.match(*t.season).hasMatch();
    e.seasonLine = !year || namesYear ? *t.season : *t.season + kDot + *year;
  } else {
    e.seasonLine = year;
  }
  if (t.achievedAt) e.dateLine = trophyDate(*t.achievedAt);
  if (!e.tinyLabel) e.tinyLabel = tinyOf(kind, t, ordinalText);
  return e;
}

QStringList TrophyEngraving::lines() const {
  QStringList out;
  if (namesLine) out << *namesLine;
  out << headline;
  if (const auto m = meta()) out << *m;
  return out;
}

std::optional<QString> TrophyEngraving::meta() const {
  QStringList parts;
  for (const auto& line : {seasonLine, seriesLine, dateLine})
    if (line) parts << *line;
  // Nothing present gives an empty optional, so `lines` adds no blank line to the plate.
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kDot);
}

QString TrophyEngraving::tiny() const {
  return tinyLabel.value_or(shortHeadline.value_or(headline));
}

QString trophyDate(const QDate& date) {
  return formatDate(date);
}

QString trophyDate(const QDateTime& date) {
  return trophyDate(date.date());
}

}  // namespace qor
