/*
 * Gates a spec's haptic, cue and sound invite on the pop-up preference, and makes the announcement
 * whatever that preference says.
 */
#include "app/core/moments/qor_moments.h"

#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/moments/qor_moment_spec.h"
#include "lib/ui/a11y/live_region.h"

#include <QWidget>

namespace qor {

void QorMoments::fire(QWidget* context, const QorMomentSpec& spec, std::optional<QString> announceText) {
  const bool allowed = PopUpPrefs::instance().allowsSpec(spec);
  const bool loud = spec.tier != QorMomentTier::quiet;
  if (allowed && loud) QorFeedback::instance().play(spec.haptic, spec.sound);
  const bool celebrates = spec.tier == QorMomentTier::small || spec.tier == QorMomentTier::big;
  // An allowed welcome (big, with a cue) passes every test; riderJoined is small but has no cue,
  // so it offers nothing.
  if (allowed && loud && !spec.subdued && spec.sound && celebrates) QorFeedback::instance().offerSoundInvite();
  if (announceText && context) announce(context, *announceText);
}

}  // namespace qor
