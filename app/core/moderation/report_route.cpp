/*
 * Builds the location of a pre-filled support-ticket form for a report and looks up the signed-in
 * user's id. The wording of each kind comes from one switch, so key word, title, joiner and
 * tooltip stay matched for the functions that read them.
 */
#include "app/core/moderation/report_route.h"

#include "app/core/backend/supabase_service.h"

#include <QUrl>

namespace qor {

namespace {

struct KindText {
  const char* keyWord;
  const char* title;
  const char* joiner;
  const char* tooltip;
};

// The return after the switch is reached only by a value that is no enumerator; it gets the rider
// texts.
KindText textsOf(ReportKind kind) {
  switch (kind) {
    case ReportKind::rider:
      return {"rider", "Report rider", ": ", "Report this rider"};
    case ReportKind::team:
      return {"team", "Report team", ": ", "Report this team"};
    case ReportKind::mail:
      return {"mail", "Report a message", " from ", "Report this message"};
    case ReportKind::picture:
      return {"picture", "Report a gallery item", " from ", "Report this picture"};
    case ReportKind::discordPost:
      return {"discord_post", "Report a Discord post", " from ", "Report this post"};
  }
  return {"rider", "Report rider", ": ", "Report this rider"};
}

// Percent-encoded text is plain ASCII, so the Latin-1 conversion loses nothing. "&", "=" and line
// breaks are escaped too, which keeps a name from ending its query parameter early.
QString encoded(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

QString reportKeyWord(ReportKind kind) {
  return QString::fromUtf8(textsOf(kind).keyWord);
}

QString reportTooltip(ReportKind kind) {
  return QString::fromUtf8(textsOf(kind).tooltip);
}

QString reportRoute(const QString& itemId, ReportKind kind, const std::optional<QString>& name) {
  const KindText t = textsOf(kind);
  const QString trimmed = name.value_or(QString()).trimmed();
  QString title = QString::fromUtf8(t.title);
  if (!trimmed.isEmpty()) title += QString::fromUtf8(t.joiner) + trimmed;
  // Measured before encoding, in UTF-16 units: 120 stays whole, while 121 is cut to 117 plus three
  // dots, 120 again.
  if (title.size() > 120) title = title.left(117) + QStringLiteral("...");
  const QString body = QStringLiteral("Reported ") + QString::fromUtf8(t.keyWord) + QStringLiteral(" id: ") + itemId +
                       QStringLiteral("\n\nWhat is wrong (offensive name, picture, text, spam …)?\n");
  return QStringLiteral("/feedback/submit?type=support_ticket&title=") + encoded(title) + QStringLiteral("&body=") +
         encoded(body);
}

std::optional<QString> moderationViewerId() {
  try {
    const auto user = SupabaseService::currentUser();
    if (!user || user->id.isEmpty()) return std::nullopt;
    return user->id;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qor
