/*
 * Joins the website address with the legal page paths and packs the accepted document versions for
 * a sign-up.
 */
#include "app/core/constants/legal_links.h"

#include "app/core/constants/build_settings.h"

namespace qor {

QString legalPageUrl(const char* path) {
  // The page paths start with "/", so every trailing one is cut from this copy to avoid a doubled
  // slash.
  QString base = BuildSettings::current().websiteUrl;
  while (base.endsWith(u'/')) base.chop(1);
  return base + QString::fromUtf8(path);
}

QString privacyPolicyUrl() {
  return legalPageUrl(kPrivacyPolicyPath);
}

QString termsOfServiceUrl() {
  return legalPageUrl(kTermsOfServicePath);
}

QJsonObject signUpConsentMetadata() {
  return QJsonObject{
      {QStringLiteral("consent"), QJsonObject{{QStringLiteral("terms"), QString::fromUtf8(kTermsVersion)},
                                              {QStringLiteral("privacy"), QString::fromUtf8(kPrivacyVersion)}}}};
}

}  // namespace qor
