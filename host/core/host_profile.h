#pragma once

// The local profile on the host's side: "--profile NAME" gives an instance its
// own instance lock and a window title that names the profile, so that two
// profiles run side by side and a link goes to its own profile's window. The
// module takes the same option for its folders and credential entries.

#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

class HostPlatform;

// The command line (the program's path first) split into the profile option
// and the other arguments.
struct HostProfile {
  std::u16string name;                 // empty: the default profile
  std::u16string error;                // set when the option is refused
  std::vector<std::u16string> others;  // every other argument after the program's path
};

// 1 to 32 ASCII letters, digits, '-' or '_'.
bool isValidProfileName(std::u16string_view name);

// Reads "--profile NAME" or "--profile=NAME"; a missing or malformed name, or
// the option twice, is refused.
HostProfile hostProfileOf(const std::vector<std::u16string>& commandLine);
// The platform's command line read the same way; a command line that cannot
// be split has no profile.
HostProfile hostProfileOf(HostPlatform& platform);

// The default profile's lock and title, or the same with "-NAME" / " (NAME)".
std::u16string instanceLockNameFor(std::u16string_view profile);
std::u16string windowTitleFor(std::u16string_view profile);

// On a refused profile option, says why on standard error and answers true:
// the program then ends with code 2 before it takes a lock or loads anything.
bool refuseMalformedProfile(HostPlatform& platform);

}  // namespace qor::host
