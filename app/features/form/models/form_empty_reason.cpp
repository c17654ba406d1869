/*
 * Chooses the words and the button for an empty form section. The cases are tested in order and
 * the first that fits wins, so moving one changes which message a rider gets.
 */
#include "app/features/form/models/form_empty_reason.h"

#include "app/core/rider/intervals_site.h"

namespace qor {

FormEmptyReason formEmptyReason(bool isSelf, bool hasRaced, const std::optional<IntervalsStatus>& status,
                                bool statusKnown) {
  const QString service = intervalsServiceName();
  const QString connect = QStringLiteral("Connect Intervals");
  // Another rider's section offers no button, and the link status is not looked at: it belongs to
  // the signed-in user.
  if (!isSelf)
    return {QStringLiteral("No form data for this rider yet. Form shows once they have league race results or share "
                           "their ") +
                service + QStringLiteral(" training with the league."),
            false, connect};
  const QString lead = hasRaced ? QStringLiteral("Your league results have not produced a form reading yet.")
                                : QStringLiteral("You haven't raced in the league yet.");
  // Must come before the test for no link: a failed read also arrives without a status, and a
  // linked rider would be told to connect.
  if (!statusKnown)
    return {lead + QStringLiteral(" Form can also come from your ") + service +
                QStringLiteral(" training when you connect it and share your fitness."),
            true, service};
  if (!status)
    return {lead + QStringLiteral(" Connect ") + service +
                QStringLiteral(" and turn on \"Share my fitness with the league\" to fill this in from your training."),
            true, connect};
  // Tested before sharing, since a broken link with sharing on would otherwise promise a form
  // after the next sync.
  if (status->needsReconnect())
    return {lead + QStringLiteral(" Your ") + service +
                QStringLiteral(" link needs reconnecting before your training can count."),
            true, QStringLiteral("Reconnect Intervals")};
  // Nothing is left for the rider to do, so the label is set but showAction stays false.
  if (status->shareFitness)
    return {lead + u' ' + service + QStringLiteral(" is connected and shared: your form shows after the next sync."),
            false, connect};
  return {lead + u' ' + service +
              QStringLiteral(" is connected, but \"Share my fitness with the league\" is off. Turn it on to fill this "
                             "in from your training."),
          true, QStringLiteral("Share fitness")};
}

}  // namespace qor
