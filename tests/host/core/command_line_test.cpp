/*
 * Tests how the host picks a link out of its command line and which arguments it passes on to the
 * entry point. A table of cases covers the link check alone, while the other tests put arguments
 * into a fake platform and read them back through the host's functions. The platform gives an
 * optional list, so a failed split can be told from a command line without arguments.
 */
#include "host/core/command_line.h"

#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeHostPlatform;

struct LinkCase {
  const char* name;
  std::u16string candidate;
  bool forwardable;
  // Lets GoogleTest print a case by its name instead of dumping the bytes of the struct.
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class ForwardableLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ForwardableLink, NeedsTheSchemeInAnyCaseAndMore) {
  EXPECT_EQ(isForwardableLink(GetParam().candidate), GetParam().forwardable);
}

// Each case name becomes part of a test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardableLink,
    ::testing::Values(LinkCase{"lower", u"qor://open?route=%2Fmail", true}, LinkCase{"capitals", u"QOR://open", true},
                      LinkCase{"mixed", u"QoR:x", true}, LinkCase{"five_chars", u"qor:/", true},
                      LinkCase{"scheme_alone", u"qor:", false}, LinkCase{"scheme_alone_capitals", u"QOR:", false},
                      LinkCase{"no_colon", u"qorx://open", false}, LinkCase{"other_scheme", u"https://qor.app", false},
                      LinkCase{"leading_space", u" qor://open", false}, LinkCase{"empty", u"", false},
                      // Fullwidth letters do not fold to ASCII.
                      LinkCase{"fullwidth", u"\uff31\uff2f\uff32:open", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

class CommandLineTest : public ::testing::Test {
 protected:
  Calls calls;
  FakeHostPlatform platform{calls};
};

TEST_F(CommandLineTest, LinkCandidateIsTheOnlyArgument) {
  platform.arguments = std::vector<std::u16string>{u"qor_app.exe", u"qor://open"};
  EXPECT_EQ(singleLinkArgument(platform), u"qor://open");

  platform.arguments = std::vector<std::u16string>{u"qor_app.exe", u"qor://open", u"--verbose"};
  EXPECT_EQ(singleLinkArgument(platform), u"");

  platform.arguments = std::vector<std::u16string>{u"qor_app.exe"};
  EXPECT_EQ(singleLinkArgument(platform), u"");

  platform.arguments = std::nullopt;  // the split failed
  EXPECT_EQ(singleLinkArgument(platform), u"");
}

TEST_F(CommandLineTest, EntryArgumentsSkipTheProgramAndBlankInvalidOnesInPlace) {
  const std::u16string invalid = std::u16string(u"bad") + char16_t(0xDC00);
  platform.arguments = std::vector<std::u16string>{u"C:\\qor\\qor_app.exe", u"first", invalid, u"\u00e9", u""};
  // The invalid argument turns blank but keeps its place, so four arguments after the program give
  // four entries. U+00E9 becomes the two bytes C3 A9.
  EXPECT_EQ(commandLineArgumentsUtf8(platform), (std::vector<std::string>{"first", "", "\xc3\xa9", ""}));

  platform.arguments = std::nullopt;
  EXPECT_TRUE(commandLineArgumentsUtf8(platform).empty());
}

}  // namespace
}  // namespace qor::host
