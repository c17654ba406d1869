#include "app/core/utils/language_names.h"

#include <QLocale>
#include <QRegularExpression>

namespace qor {

QString languageName(const QString& code) {
  QString key = code.trimmed().toLower();
  key.replace(u'-', u'_');
  // A language and at most a region or script after it; a bare country or a
  // word names no language.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}(_[a-z0-9]{2,4})?")));
  if (!pattern.match(key).hasMatch()) return {};
  const QLocale::Language language = QLocale(key).language();
  if (language == QLocale::C || language == QLocale::AnyLanguage) return {};
  return QLocale::languageToString(language);
}

}  // namespace qor
