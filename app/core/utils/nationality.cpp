/*
 * Turns free text about a nationality into a two-letter country code by splitting it at separators
 * and trying the pieces in a fixed order. nationalityCode() builds the candidates;
 * codeOfCandidate() normalises one and looks it up, first as a name and then as a bare code. Both
 * lookup tables are derived from the one list of rows on first use and stay unchanged afterwards.
 * The first candidate that matches wins, so the order decides when a text names two countries.
 */
#include "app/core/utils/nationality.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace qor {

namespace {

// The keys are views and own no text. They stay valid because the rows are filled from string
// literals, which live as long as the program.
struct NationalityRow {
  const char* code;
  QList<QStringView> keys;
};

// Lower-case names, native names and three-letter forms of each country.
const QList<NationalityRow>& nationalityRows() {
  // A key must be spelt the way codeOfCandidate() leaves its input: lower case, single spaces, no
  // dots or round brackets. A key in another form would never match.
  static const QList<NationalityRow> rows = {
      {"DK", {u"denmark", u"danmark", u"dnk", u"den"}},
      {"SE", {u"sweden", u"sverige", u"swe"}},
      {"NO", {u"norway", u"norge", u"nor"}},
      {"FI", {u"finland", u"suomi", u"fin"}},
      {"IS", {u"iceland", u"island", u"isl"}},
      {"GL", {u"greenland", u"grønland", u"grl"}},
      {"FO", {u"faroe islands", u"færøerne", u"fro"}},
      {"GB",
       {u"united kingdom", u"great britain", u"britain", u"england", u"scotland", u"wales", u"northern ireland",
        u"storbritannien", u"uk", u"gbr"}},
      {"IE", {u"ireland", u"irland", u"irl"}},
      {"DE", {u"germany", u"deutschland", u"tyskland", u"deu", u"ger"}},
      {"NL", {u"netherlands", u"the netherlands", u"holland", u"nederland", u"nederlandene", u"nld", u"ned"}},
      {"BE", {u"belgium", u"belgien", u"belgië", u"belgique", u"bel"}},
      {"LU", {u"luxembourg", u"lux"}},
      {"FR", {u"france", u"frankrig", u"fra"}},
      {"CH", {u"switzerland", u"schweiz", u"suisse", u"che", u"sui"}},
      {"AT", {u"austria", u"østrig", u"österreich", u"aut"}},
      {"ES", {u"spain", u"spanien", u"españa", u"espana", u"esp"}},
      {"PT", {u"portugal", u"prt", u"por"}},
      {"IT", {u"italy", u"italien", u"italia", u"ita"}},
      {"PL", {u"poland", u"polen", u"polska", u"pol"}},
      {"CZ", {u"czech republic", u"czechia", u"tjekkiet", u"cze"}},
      {"SK", {u"slovakia", u"slovakiet", u"svk"}},
      {"HU", {u"hungary", u"ungarn", u"hun"}},
      {"SI", {u"slovenia", u"slovenien", u"svn", u"slo"}},
      {"HR", {u"croatia", u"kroatien", u"hrv", u"cro"}},
      {"EE", {u"estonia", u"estland", u"est"}},
      {"LV", {u"latvia", u"letland", u"lva", u"lat"}},
      {"LT", {u"lithuania", u"litauen", u"ltu"}},
      {"UA", {u"ukraine", u"ukr"}},
      {"RO", {u"romania", u"rumænien", u"rou"}},
      {"BG", {u"bulgaria", u"bulgarien", u"bgr", u"bul"}},
      {"GR", {u"greece", u"grækenland", u"grc", u"gre"}},
      {"TR", {u"turkey", u"türkiye", u"tyrkiet", u"tur"}},
      {"US", {u"united states", u"united states of america", u"usa", u"america"}},
      {"CA", {u"canada", u"can"}},
      {"MX", {u"mexico", u"mex"}},
      {"BR", {u"brazil", u"brasilien", u"brasil", u"bra"}},
      {"AR", {u"argentina", u"arg"}},
      {"CO", {u"colombia", u"col"}},
      {"CL", {u"chile", u"chl", u"chi"}},
      {"AU", {u"australia", u"australien", u"aus"}},
      {"NZ", {u"new zealand", u"nzl"}},
      {"JP", {u"japan", u"jpn"}},
      {"CN", {u"china", u"kina", u"chn"}},
      {"KR", {u"south korea", u"korea", u"sydkorea", u"kor"}},
      {"IN", {u"india", u"indien", u"ind"}},
      {"SG", {u"singapore", u"sgp"}},
      {"ZA", {u"south africa", u"sydafrika", u"zaf", u"rsa"}},
      {"IL", {u"israel", u"isr"}},
  };
  return rows;
}

const QHash<QString, QString>& keyToCode() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    // insert() replaces an existing entry, so a key listed under two countries would go to the
    // later row without any notice.
    for (const auto& row : nationalityRows())
      for (QStringView key : row.keys) t.insert(key.toString(), QString::fromLatin1(row.code));
    return t;
  }();
  return table;
}

const QSet<QString>& knownCodes() {
  static const QSet<QString> codes = [] {
    QSet<QString> s;
    for (const auto& row : nationalityRows()) s.insert(QString::fromLatin1(row.code));
    return s;
  }();
  return codes;
}

std::optional<QString> codeOfCandidate(const QString& candidate, bool allowLowerCase) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString key = candidate.toLower();
  // Runs of blanks shrink to one space so that "new   zealand" still meets its key. Dropping dots
  // and brackets lets "U.S.A." become "usa" and "(DK)" become "dk".
  key.replace(blanks, QStringLiteral(" "));
  key.remove(u'.');
  key.remove(u'(');
  key.remove(u')');
  // Trimming has to follow the removals, because a removed bracket can leave a blank at the edge:
  // "( Denmark )" is " denmark " at this point.
  key = key.trimmed();
  if (key.isEmpty()) return std::nullopt;
  // Names and three-letter forms match in whatever case they were written. "UK" is also found here
  // and gives "GB"; it is a key, not one of the known codes.
  if (const auto it = keyToCode().constFind(key); it != keyToCode().constEnd()) return *it;
  if (key.size() == 2 && key.at(0).isLetter() && key.at(1).isLetter()) {
    const QString code = key.toUpper();
    // The case test needs the candidate as written, since the key is already lower case. "NO" is
    // taken as Norway, while "no" may be an ordinary word and counts only when the caller allows
    // lower case.
    const bool writtenUpper = candidate == candidate.toUpper();
    if (knownCodes().contains(code) && (writtenUpper || allowLowerCase)) return code;
  }
  return std::nullopt;
}

}  // namespace

QString nationalityCode(const QString& text) {
  static const QString dash = QStringLiteral("\u2014");
  // The hyphen is escaped because an unescaped one between two characters would mean a range
  // inside the brackets.
  static const QRegularExpression separators(QStringLiteral("[,/|\u00B7\\-\u2013]"));
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return dash;

  QStringList parts;
  for (const QString& part : trimmed.split(separators)) {
    const QString p = part.trimmed();
    // Empty pieces are dropped, so "Denmark /" still has "Denmark" as its last part.
    if (!p.isEmpty()) parts << p;
  }

  // The last part first (the country usually ends the text), then the whole
  // text, then the other parts from the back.
  QStringList candidates;
  // A text made of separators alone, such as "-", has no parts, and last() must not be called on
  // an empty list.
  if (!parts.isEmpty()) candidates << parts.last();
  candidates << trimmed;
  for (qsizetype i = parts.size() - 2; i >= 0; --i) candidates << parts[i];

  for (qsizetype i = 0; i < candidates.size(); ++i) {
    // Only the last of several parts may be a lower-case code: "Sweden, dk" gives "DK", but "dk"
    // alone gives the dash.
    const bool allowLowerCase = i == 0 && !parts.isEmpty() && parts.size() >= 2;
    if (const auto code = codeOfCandidate(candidates[i], allowLowerCase)) return *code;
  }
  return dash;
}

}  // namespace qor
