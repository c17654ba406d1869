#pragma once

// The app's texts, one set per supported language. Generated from the
// English text table (app_en); edit the table, not this file.

#include <QLocale>
#include <QString>

namespace qor {

namespace l10n_en {
inline constexpr char16_t kAppTitle[] = u"Qorvane Dizuro";
}  // namespace l10n_en

// The texts of the app. English is the only language: every locale reads
// the English texts.
class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // "Qorvane Dizuro"
  virtual QString appTitle() const = 0;

  // The texts for the enclosing locale (English for every locale).
  static const AppLocalizations& of();
  static const AppLocalizations& forLocale(const QLocale& locale);

  // True exactly for English (the locale's language code is "en").
  static bool isSupported(const QLocale& locale) { return locale.language() == QLocale::English; }
  // The locales the app offers: English only.
  static QLocale supportedLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  QString appTitle() const override { return QString::fromUtf16(l10n_en::kAppTitle); }
};

inline const AppLocalizations& AppLocalizations::of() {
  static const AppLocalizationsEn en;
  return en;
}

inline const AppLocalizations& AppLocalizations::forLocale(const QLocale&) {
  return of();
}

}  // namespace qor
