/*
 * Checks three small sets of rules: the names of numbered divisions, which errors count as a
 * refused permission and when that refusal becomes the admin-view notice, and how reduced motion
 * shortens durations. The permission tests build their backend errors through one helper, so that
 * just the code varies between them. The motion tests set an override that is not tied to a
 * widget, so their fixture clears it after every test.
 */
#include "app/core/utils/divisions.h"
#include "lib/ui/motion/motion.h"
#include "app/core/utils/permission_errors.h"
#include "lib/backend/backend_errors.h"
#include "lib/net/net_errors.h"
#include "lib/ui/reduce_motion.h"

#include "tests/support/harness/test_helpers.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The list holds seven divisions; a number outside it, zero and negatives included, gets a name
// made from the number itself, so 8 gives "Division 8".
TEST(Divisions, Names) {
  EXPECT_EQ(qorDivisions().size(), 7);
  EXPECT_EQ(qorDivisions().first(), (QorDivision{QStringLiteral("World Tour"), 1}));
  EXPECT_EQ(qorDivisionName(1), QStringLiteral("World Tour"));
  EXPECT_EQ(qorDivisionName(2), QStringLiteral("Pro Tour"));
  EXPECT_EQ(qorDivisionName(3), QStringLiteral("Continental"));
  EXPECT_EQ(qorDivisionName(4), QStringLiteral("A"));
  EXPECT_EQ(qorDivisionName(7), QStringLiteral("D"));
  EXPECT_EQ(qorDivisionName(8), QStringLiteral("Division 8"));
  EXPECT_EQ(qorDivisionName(0), QStringLiteral("Division 0"));
  EXPECT_EQ(qorDivisionName(-2), QStringLiteral("Division -2"));
}

// Message and status 403 are the same in every error built here, so a false result for another
// code shows that neither of them decides.
backend::RestError restWithCode(const char* code) {
  return backend::RestError(QStringLiteral("permission denied for table x"), QString::fromLatin1(code), {}, {}, 403);
}

TEST(PermissionErrors, OnlyTheBackendsPermissionCode) {
  EXPECT_TRUE(isPermissionDenied(restWithCode("42501")));
  EXPECT_TRUE(isPermissionDenied(std::make_exception_ptr(restWithCode("42501"))));
  EXPECT_FALSE(isPermissionDenied(restWithCode("PGRST301")));
  EXPECT_FALSE(isPermissionDenied(restWithCode("")));
  // From here on the text 42501 sits in errors of other types, where it must not count.
  EXPECT_FALSE(isPermissionDenied(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("42501"))));
  EXPECT_FALSE(
      isPermissionDenied(Error(QStringLiteral("PostgrestException"), QStringLiteral("x"), QStringLiteral("42501"))));
  EXPECT_FALSE(isPermissionDenied(std::runtime_error("42501")));
  // A null exception_ptr must be caught before any rethrow, since std::rethrow_exception requires
  // a non-null one.
  EXPECT_FALSE(isPermissionDenied(std::exception_ptr()));
  // An int is not a std::exception, so the check must also cope with thrown values of unrelated
  // types.
  EXPECT_FALSE(isPermissionDenied(std::make_exception_ptr(42)));
}

TEST(PermissionErrors, AdminViewRefusal) {
  const QString text = QStringLiteral(
      "Read-only admin view: this page is kept to the team's own staff, so it stays empty while you view the team.");
  EXPECT_EQ(adminViewRefusal(restWithCode("42501"), true), text);
  EXPECT_EQ(adminViewRefusal(std::make_exception_ptr(restWithCode("42501")), true), text);
  // The notice needs both the permission code and a context of exactly true; false and an absent
  // context both give nullopt.
  EXPECT_EQ(adminViewRefusal(restWithCode("42501"), false), std::nullopt);
  EXPECT_EQ(adminViewRefusal(restWithCode("42501"), std::nullopt), std::nullopt);  // no published context
  EXPECT_EQ(adminViewRefusal(restWithCode("23505"), true), std::nullopt);
  EXPECT_EQ(adminViewRefusal(std::runtime_error("x"), true), std::nullopt);
}

class MotionTest : public ::testing::Test {
 protected:
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
  QWidget view;
};

TEST_F(MotionTest, ReducedMotionZeroesDurations) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  EXPECT_TRUE(qorReduceMotion(&view));
  EXPECT_FALSE(qorAnimate(&view));
  EXPECT_EQ(qorMotion(&view, 300ms), 0ms);
}

TEST_F(MotionTest, NoInformationMeansMotion) {
  // No answer from the platform counts as motion allowed, so 300 ms stays 300 ms, where an answer
  // of true makes it 0.
  setPlatformReduceMotionForTesting(std::optional<bool>(std::nullopt));
  EXPECT_FALSE(qorReduceMotion(&view));
  EXPECT_TRUE(qorAnimate(&view));
  EXPECT_EQ(qorMotion(&view, 300ms), 300ms);
  EXPECT_FALSE(qorReduceMotion(nullptr));

  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  EXPECT_EQ(qorMotion(&view, 220ms), 220ms);
}

}  // namespace
}  // namespace qor
