// The onboarding pages as a new rider sees them, each on the screen's backdrop.
#include "tools/gallery/gallery_registry.h"

#include "app/features/onboarding/onboarding_api.h"
#include "app/features/onboarding/screens/onboarding_screen.h"
#include "app/features/onboarding/views/onboarding_pager.h"
#include "app/features/onboarding/views/specialty_pick_step.h"
#include "app/features/onboarding/views/zwift_link_step.h"

namespace qor::gallery {
namespace {

// An API that answers at once and stores nothing (the gallery has no backend).
class IdleOnboardingApi : public OnboardingApi {
 public:
  QCoro::Task<std::optional<QString>> currentName() override { co_return QStringLiteral("Rider-3FA2C1"); }
  QCoro::Task<> saveSpecialty(QString) override { co_return; }
  QCoro::Task<> complete(QString, std::optional<qint64>) override { co_return; }
  QCoro::Task<> recordZwiftLinkConsent() override { co_return; }
  QCoro::Task<> signOut() override { co_return; }
};

// A free function, like leaguePreview below, so that onPage can hand over its address. The fixed
// code is never checked against anything.
QCoro::Task<std::optional<QString>> inviteCode() {
  co_return QStringLiteral("ABCD2345");
}
// Ignores the code it is given and reports the same valid team each time, so an invited page does
// not depend on what inviteCode returns.
QCoro::Task<InvitePreview> leaguePreview(QString) {
  InvitePreview preview;
  preview.valid = true;
  preview.name = QStringLiteral("Harbour Flyers");
  preview.leagueStatus = QStringLiteral("league");
  co_return preview;
}

// The screen on page `step`, with an invite when asked.
QWidget* onPage(int step, bool invited = false) {
  OnboardingInvites invites;
  if (invited) invites = {&inviteCode, &leaguePreview};
  auto* screen = new OnboardingScreen(std::make_shared<IdleOnboardingApi>(), invites);
  // The pager is taken through each page in turn and not straight to the target: step 3 gives
  // jumpTo(1), jumpTo(2) and jumpTo(3), and step 0 leaves it on the first page.
  for (int i = 0; i < step; ++i) screen->pager()->jumpTo(i + 1);
  // The indicator is a separate view and is moved on its own, with the same index counted from 0;
  // without this it could point at another page than the one shown.
  screen->indicator()->jumpTo(step);
  return screen;
}

const GalleryRegistration welcome{QStringLiteral("onboarding-welcome"), [] { return onPage(0); }, 760};
const GalleryRegistration welcomeInvited{QStringLiteral("onboarding-welcome-invited"), [] { return onPage(0, true); },
                                         820};
const GalleryRegistration name{QStringLiteral("onboarding-rider-name"), [] { return onPage(1); }, 560};
const GalleryRegistration specialty{QStringLiteral("onboarding-specialty"),
                                    [] {
                                      // The cast holds because onPage creates an OnboardingScreen
                                      // on every path, although it returns a plain QWidget. It is
                                      // not checked at run time, so wrapping the screen in another
                                      // widget there would break this entry.
                                      auto* screen = static_cast<OnboardingScreen*>(onPage(2));
                                      screen->specialtyPage()->select(1);
                                      return screen;
                                    },
                                    900};
const GalleryRegistration zwift{QStringLiteral("onboarding-zwift-link"), [] { return onPage(3, true); }, 940};

}  // namespace
}  // namespace qor::gallery
