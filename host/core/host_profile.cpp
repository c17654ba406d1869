#include "host/core/host_profile.h"

#include "host/core/host_constants.h"
#include "host/core/host_platform.h"
#include "host/core/utf_convert.h"

#include <cstdio>

namespace qor::host {

namespace {

constexpr std::u16string_view kOption = u"--profile";
constexpr std::size_t kMaxNameLength = 32;
constexpr std::u16string_view kNameRule = u"1 to 32 letters, digits, '-' or '_'";

}  // namespace

bool isValidProfileName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (const char16_t c : name) {
    const bool ok =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    if (!ok) return false;
  }
  return true;
}

HostProfile hostProfileOf(const std::vector<std::u16string>& commandLine) {
  HostProfile out;
  bool seen = false;
  for (std::size_t i = 1; i < commandLine.size(); ++i) {
    const std::u16string& a = commandLine[i];
    std::u16string name;
    if (a == kOption) {
      if (i + 1 >= commandLine.size()) {
        out.error = std::u16string(u"--profile needs a name: ") + std::u16string(kNameRule);
        break;
      }
      name = commandLine[++i];
    } else if (a.size() > kOption.size() && a.starts_with(kOption) && a[kOption.size()] == u'=') {
      name = a.substr(kOption.size() + 1);
    } else {
      out.others.push_back(a);
      continue;
    }
    if (seen) {
      out.error = u"--profile is given more than once";
      break;
    }
    seen = true;
    if (!isValidProfileName(name)) {
      out.error = std::u16string(u"--profile needs a name of ") + std::u16string(kNameRule);
      break;
    }
    out.name = std::move(name);
  }
  if (!out.error.empty()) out.name.clear();
  return out;
}

HostProfile hostProfileOf(HostPlatform& platform) {
  const auto args = platform.commandLine();
  if (!args) return {};
  return hostProfileOf(*args);
}

std::u16string instanceLockNameFor(std::u16string_view profile) {
  std::u16string name(kInstanceLockName);
  if (!profile.empty()) name.append(u"-").append(profile);
  return name;
}

std::u16string windowTitleFor(std::u16string_view profile) {
  std::u16string title(kWindowTitle);
  if (!profile.empty()) title.append(u" (").append(profile).append(u")");
  return title;
}

bool refuseMalformedProfile(HostPlatform& platform) {
  const HostProfile profile = hostProfileOf(platform);
  if (profile.error.empty()) return false;
  // A Windows program started from a console writes to it once attached.
  if (platform.attachParentConsole()) platform.reopenOnConsole(StdStream::Err);
  const std::string text = "qor_app: " + utf8FromUtf16Replacing(profile.error) + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  return true;
}

}  // namespace qor::host
