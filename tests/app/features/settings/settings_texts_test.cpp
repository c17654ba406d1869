/*
 * Checks the settings' text functions with fixed inputs, without a window or backend: reading a
 * birth year, refusing a password change, the section summaries and the version the What's new
 * page lists up to. The two rule checks run over tables in which each row carries its expected
 * result.
 */
#include "app/features/settings/screens/whats_new_screen.h"
#include "app/features/settings/services/settings_texts.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

const QString kYearRule = QStringLiteral("Birth year must be a year between 1920 and 2015.");

TEST(SettingsTexts, BirthYearsAreReadWithinTheRange) {
  struct Case {
    const char* text;
    std::optional<int> year;
    bool refused;
  };
  // Blank text is no error and means no year. Spaces around are ignored, and both ends of the
  // range count as valid. "01990" is refused although its number would be 1990, and so is
  // "1990.0".
  const Case cases[] = {
      {"", std::nullopt, false},     {"   ", std::nullopt, false}, {" 1990 ", 1990, false}, {"1920", 1920, false},
      {"2015", 2015, false},         {"1919", std::nullopt, true}, {"2016", std::nullopt, true},
      {"19a0", std::nullopt, true},  {"abc", std::nullopt, true},  {"-1990", std::nullopt, true},
      {"1990.0", std::nullopt, true}, {"01990", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const auto [year, error] = parseBirthYear(QString::fromLatin1(c.text));
    // The year is empty both for a blank field and for a refused one; only the error tells them
    // apart.
    EXPECT_EQ(year, c.year) << c.text;
    EXPECT_EQ(error.has_value(), c.refused) << c.text;
    if (error) {
      EXPECT_EQ(*error, kYearRule);
    }
  }
}

TEST(SettingsTexts, PasswordChangesAreRefusedInOrder) {
  const std::optional<QString> mail = QStringLiteral("rider@demo.qorvane.test");
  struct Case {
    const char* confirmation;
    const char* current;
    bool signedIn;
    const char* next;
    const char* refusal;  // null: none
  };
  // The first broken rule gives the message, so a signed-out rider with empty fields hears only
  // about the sign-in. Seven characters are too few and eight are enough. Passwords are not
  // trimmed: "new-pass-1 " differs from "new-pass-1", and " spaced  " passes with nine characters
  // where its six letters alone would fail.
  const Case cases[] = {
      {"", "", false, "", "You are not signed in."},
      {"", "", true, "", "Enter your current password"},
      {"1234567", "old-pass", true, "1234567", "New password must be at least 8 characters"},
      {"12345678", "old-pass", true, "12345678", nullptr},
      {"new-pass-1 ", "old-pass", true, "new-pass-1", "New passwords do not match"},
      {"old-pass-1", "old-pass-1", true, "old-pass-1", "New password must be different from the current one"},
      {" spaced  ", "old-pass", true, " spaced  ", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> refusal =
        changePasswordError(QString::fromLatin1(c.confirmation), QString::fromLatin1(c.current),
                            c.signedIn ? mail : std::nullopt, QString::fromLatin1(c.next));
    if (c.refusal)
      EXPECT_EQ(refusal.value_or(QString()), QString::fromLatin1(c.refusal)) << c.next;
    else
      EXPECT_FALSE(refusal.has_value()) << c.next << ": " << refusal.value_or(QString()).toStdString();
  }
}

TEST(SettingsTexts, SummariesSayWhatEachSectionHolds) {
  // Loading wins over names that are already there.
  EXPECT_EQ(profileSummary(true, QStringLiteral("Tomas"), QStringLiteral("Ghent")), QStringLiteral("Loading"));
  EXPECT_EQ(profileSummary(false, QStringLiteral(" Tomas "), QStringLiteral(" Ghent ")), QStringLiteral("Tomas · Ghent"));
  // A blank location drops the separator along with it.
  EXPECT_EQ(profileSummary(false, QStringLiteral("Tomas"), QStringLiteral("  ")), QStringLiteral("Tomas"));
  EXPECT_EQ(profileSummary(false, {}, {}), QString());
  EXPECT_EQ(appearanceSummary(QStringLiteral("Dusk"), QorThemeMode::dark), QStringLiteral("Dusk accent · Dark"));
  EXPECT_EQ(appearanceSummary(QStringLiteral("Arctic"), QorThemeMode::system),
            QStringLiteral("Arctic accent · Auto brightness"));
  EXPECT_EQ(appearanceSummary(QStringLiteral("Qorvane"), QorThemeMode::light), QStringLiteral("Qorvane accent · Light"));
  // A running check hides the ID, even when one is given.
  EXPECT_EQ(zwiftSectionSummary(true, 123), QStringLiteral("Checking"));
  EXPECT_EQ(zwiftSectionSummary(false, std::nullopt), QStringLiteral("Not linked yet"));
  EXPECT_EQ(zwiftSectionSummary(false, 4242), QStringLiteral("Linked · Zwift ID 4242"));
}

TEST(SettingsTexts, TheWhatsNewPageListsUpToAReadableRelease) {
  EXPECT_EQ(whatsNewVersion(QStringLiteral("0.6.1")), QStringLiteral("0.6.1"));
  // A version without three numeric parts becomes 999.0.0, high enough that the notes of ordinary
  // releases all fall below it.
  EXPECT_EQ(whatsNewVersion(QStringLiteral("0.6")), QStringLiteral("999.0.0"));
  EXPECT_EQ(whatsNewVersion(QStringLiteral("dev")), QStringLiteral("999.0.0"));
}

}  // namespace
}  // namespace qor
