#include "app/core/update/release_notes.h"

#include "app/core/update/version.h"

#include <algorithm>

namespace qor {

QString ReleaseNote::id() const {
  return label ? version + QLatin1Char('/') + *label : version;
}

QString ReleaseNote::heading() const {
  if (!label) return QStringLiteral("v") + version + QStringLiteral(" \u2014 ") + title;
  return QStringLiteral("v") + version + QStringLiteral(" \u00B7 ") + *label + QStringLiteral(" \u2014 ") + title;
}

const QList<ReleaseNote>& releaseNotes() {
  static const QList<ReleaseNote> table = [] {
    QList<ReleaseNote> notes{
        {"0.6.0",
         "Find things faster",
         {"Search everything: riders, teams and races from one box (Ctrl+K or Cmd+K on a computer).",
          "Keyboard shortcuts on a computer: press ? to see them.",
          "Choose which pop-ups you get in Settings \u2192 Notification Preferences.",
          "Riders answer \"I can / I can't\" for the next race in one tap; captains see who has not answered yet.",
          "This page: Settings \u2192 About \u2192 What's new lists every update."},
         QStringLiteral("20 Oct update")},
        {"0.6.0",
         "Steadier and clearer",
         {"A banner tells you when the connection drops and the app retries on its own.",
          "Error messages say what went wrong in plain words, with a Retry button.",
          "The kit designer has 30 patterns, 5 kit colours and room for sponsors on the jersey.",
          "Strava is gone: your training data now comes from Intervals."},
         QStringLiteral("19 Oct update")},
        {"0.6.0",
         "Photoreal kits and race-day TV",
         {"Photoreal jerseys and trophies.",
          "A TV broadcast package: race-day opener, jersey podium and season opener.",
          "The wardrobe always opens.",
          "Your profile no longer drops your roles when the server is slow."},
         std::nullopt},
        {"0.4.1",
         "Now called Qorvane Dizuro",
         {"The app is now called Qorvane Dizuro - Manager and League are its two parts. Still free during beta."},
         std::nullopt},
        {"0.4.0",
         "Free during beta",
         {"The app is free during beta and will become a paid service later; you will be told at least 30 days in "
          "advance and nothing is charged without you choosing it."},
         std::nullopt},
        {"0.3.0",
         "Know your version",
         {"Settings \u2192 About shows the version you run and checks for a newer one.",
          "Zwift ID checks: an ID can no longer be approved while another claim on it is still open."},
         std::nullopt},
        {"0.2.2",
         "Sign-in & password fixes",
         {"Fixed sign-in on the desktop app \u2014 the verification step no longer blocks logging in.",
          "Password reset now uses a 6-digit code emailed to you (enter it right in the app), instead of a link "
          "that didn't open.",
          "New: change your password from Settings \u2192 Change Password while signed in."},
         std::nullopt},
        {"0.2.1",
         "Live team chat, richer messages & a real Data Hub",
         {"Team chat is live \u2014 teammates' messages now appear in real time, with @team / @captains mentions and "
          "markdown formatting (bold, italic, code).",
          "New Data Hub: GC standings, the latest stage's results, your form and energy trace, plus a one-tap data "
          "export.",
          "Race-day wire alerts now stand out in the feed.", "Reliability fixes for message and event notifications."},
         std::nullopt},
        {"0.2.0",
         "Update notices + deeper team management",
         {"The app tells you when a newer release is out.",
          "Richer rider, team and race screens: capacities, strength radars, stage favourites and an age/potential "
          "curve.",
          "A transfers hub, saveable scout searches, and a sharper calendar."},
         std::nullopt},
    };
    for (int i = 0; i < notes.size(); ++i) notes[i].index = i;
    return notes;
  }();
  return table;
}

QList<ReleaseNote> notesUpTo(const QString& version) {
  if (!versionCore(version)) return {};
  QList<ReleaseNote> notes;
  for (const ReleaseNote& note : releaseNotes())
    if (!semverLessThan(version, note.version)) notes.append(note);
  std::stable_sort(notes.begin(), notes.end(), [](const ReleaseNote& a, const ReleaseNote& b) {
    if (semverLessThan(b.version, a.version)) return true;
    if (semverLessThan(a.version, b.version)) return false;
    if (a.label.has_value() != b.label.has_value()) return a.label.has_value();
    return a.index < b.index;
  });
  return notes;
}

QList<ReleaseNote> releaseNotesToShow(const std::optional<QString>& lastShown,
                                      const std::optional<QSet<QString>>& seenIds) {
  if (!lastShown && !seenIds) return {};
  QList<ReleaseNote> notes = notesUpTo(runningRelease());
  if (seenIds) {
    notes.removeIf([&](const ReleaseNote& n) { return seenIds->contains(n.id()); });
    return notes;
  }
  notes.removeIf([&](const ReleaseNote& n) {
    const bool isNew = n.label ? !semverLessThan(n.version, *lastShown) : semverLessThan(*lastShown, n.version);
    return !isNew;
  });
  return notes;
}

}  // namespace qor
