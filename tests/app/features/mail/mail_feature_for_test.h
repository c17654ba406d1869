#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/features/mail/services/mail_compose_seams.h"
#include "app/features/race_review/race_review_api.h"

namespace qor {
void installMailFeature(FeatureRegistry& registry);
}

namespace qor::test {

// The mail feature installed for one test, into a registry of its own, as
// the app installs it: an opened conversation shows its thread in the mail
// page. The install also sets app-wide hooks that later tests of the program
// expect as they were: the race review's debrief sheet is put back and the
// thread view emptied when this goes.
class MailFeatureForTest {
 public:
  MailFeatureForTest() { installMailFeature(registry); }
  MailFeatureForTest(const MailFeatureForTest&) = delete;
  MailFeatureForTest& operator=(const MailFeatureForTest&) = delete;
  ~MailFeatureForTest() {
    debriefMailSheet() = std::move(debrief_);
    MailComposeSeams::instance().threadView = {};
  }

  FeatureRegistry registry;

 private:
  // Read before the constructor's body installs the feature.
  DebriefMailSheet debrief_ = debriefMailSheet();
};

}  // namespace qor::test
