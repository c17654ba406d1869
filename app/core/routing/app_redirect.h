#pragma once

#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qor {

// The app's one redirect rule, run before every navigation: signed-out users
// stay on the sign-in pages, signed-in users who still need onboarding go to
// "/onboarding", and retired paths go to their current places.
//
// `path` is the target's path without query; `home` the current mode's home
// route; `loading` is true only while the onboarding status is unknown and
// its first load is running. Nothing means: stay on the target.
std::optional<QString> computeRedirect(const QString& path, const QString& home, bool signedIn, OnboardingStatus status,
                                       bool loading, const QHash<QString, QString>& query);

// Where a sign-out sends a user who was on `path`, beyond what the rule
// itself does once nobody is signed in: an invite page stays open to a
// signed-out visitor who came by its link, but one who signs out there goes
// to "/login" as from every other page. Nothing for any other path.
std::optional<QString> signOutRedirect(const QString& path);

// The current location for a retired path, or nothing when `path` is not
// retired. The old query is dropped except for the thread of "/messages".
std::optional<QString> legacyRedirect(const QString& path, const QHash<QString, QString>& query);

}  // namespace qor
