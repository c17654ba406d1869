#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

class HostPlatform;

// The link candidate: the only argument when the command line holds exactly
// one after the program's path and a profile option, otherwise (and when the
// split fails or the profile option is refused) empty.
std::u16string singleLinkArgument(HostPlatform& platform);

// True for a text longer than the bare scheme whose first four characters,
// lower-cased, are "qor:".
bool isForwardableLink(std::u16string_view candidate);

// The app module's entry-point arguments: every argument after the program's
// path, converted strictly (an invalid one becomes the empty text in its place).
std::vector<std::string> commandLineArgumentsUtf8(HostPlatform& platform);

}  // namespace qor::host
