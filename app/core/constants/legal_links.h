#pragma once

#include <QJsonObject>
#include <QString>

namespace qor {

// The league's legal pages on its website (the address is a build setting).
inline constexpr const char* kPrivacyPolicyPath = "/legal/privacy.html";
inline constexpr const char* kTermsOfServicePath = "/legal/terms.html";

// The versions of the documents a new user accepts; a new version of a
// document means a new value here.
inline constexpr const char* kTermsVersion = "2026-05-04";
inline constexpr const char* kPrivacyVersion = "2026-10-16";

// The website address followed by `path`.
QString legalPageUrl(const char* path);
QString privacyPolicyUrl();
QString termsOfServiceUrl();

// {"consent": {"terms": ..., "privacy": ...}}: sent with a sign-up.
QJsonObject signUpConsentMetadata();

}  // namespace qor
