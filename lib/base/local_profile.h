#pragma once

// A local profile lets two instances of the app run side by side on one
// computer ("--profile NAME"), each with its own sign-in, settings, caches and
// deck hub. Without the option the app keeps the folders and credential-store
// entries it has always used, so an existing user keeps both.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qor {

inline constexpr qsizetype kMaxLocalProfileNameLength = 32;

// 1 to 32 ASCII letters, digits, '-' or '_': a name that is safe as part of a
// folder, a file, a credential-store service and a socket name.
bool isValidLocalProfileName(QStringView name);

// The command line split into the profile option and everything else.
struct LocalProfileArgument {
  QString profile;        // empty: the default profile
  QStringList arguments;  // the other arguments, in their order
  QString error;          // set when the option is refused; `profile` is then empty
};

// Takes "--profile NAME" or "--profile=NAME" out of `arguments` (without the
// program's path). A missing or malformed name, or the option twice, is refused.
LocalProfileArgument takeLocalProfileArgument(const QStringList& arguments);

// `base` for the default profile, "base-NAME" for a named one.
QString profileScopedName(const QString& base, const QString& profile);

// Makes `profile` (valid or empty) this run's: the application name becomes
// profileScopedName(applicationName, profile), and with it every per-app
// folder Qt hands out (data, config, cache). Called at start-up before
// anything opens a folder or the credential store.
void useLocalProfile(const QString& applicationName, const QString& profile);
// The profile in use: empty for the default one.
const QString& localProfile();

// The folder that every local profile of this device shares, for what holds
// for the device as a whole rather than for one profile: "<application>
// (device)" beside the profiles' own folders under the platform's per-device
// (not roaming) data location, whatever profile this run uses, and inside
// none of them. Empty when the platform has no such location.
QString deviceFolder();

}  // namespace qor
