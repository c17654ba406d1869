#include "host/core/command_line.h"

#include "host/core/host_platform.h"
#include "host/core/host_profile.h"
#include "host/core/utf_convert.h"

namespace qor::host {

std::u16string singleLinkArgument(HostPlatform& platform) {
  const auto args = platform.commandLine();
  if (!args) return {};
  // The profile option picks the running instance; it is not the link.
  const HostProfile profile = hostProfileOf(*args);
  if (!profile.error.empty() || profile.others.size() != 1) return {};
  return profile.others.front();
}

bool isForwardableLink(std::u16string_view candidate) {
  static constexpr std::u16string_view kScheme = u"qor:";
  if (candidate.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    char16_t c = candidate[i];
    // No character outside ASCII lower-cases to one of "qor:", so ASCII folding decides exactly.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

std::vector<std::string> commandLineArgumentsUtf8(HostPlatform& platform) {
  std::vector<std::string> out;
  const auto args = platform.commandLine();
  if (!args) return out;
  for (std::size_t i = 1; i < args->size(); ++i) out.push_back(utf8FromUtf16((*args)[i]));
  return out;
}

}  // namespace qor::host
