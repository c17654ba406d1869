#pragma once

#include "app/core/moments/mail_category.h"
#include "app/core/moments/mail_kind_tag.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qor {

// The folders of the mail screen, in rail and menu order.
enum class MailFolder { inbox, action, messages, starred, sent, archive };
QList<MailFolder> allMailFolders();
QString mailFolderKey(MailFolder folder);
QString mailFolderLabel(MailFolder folder);
// Inbox when nothing matches.
MailFolder mailFolderFromSql(const std::optional<QString>& key);
// Material icon name of the folder's rail entry.
QString mailFolderIcon(MailFolder folder);

// The category tabs: all when nothing matches.
MailCategory mailCategoryFromSql(const std::optional<QString>& key);
QString mailCategoryIcon(MailCategory category);

// The backend's finer mail groups.
enum class MailFilter { contracts, recruitment, racing, team, finance, leagueOffice, account };
QString mailFilterKey(MailFilter filter);
QString mailFilterLabel(MailFilter filter);
std::optional<MailFilter> mailFilterFromSql(const std::optional<QString>& key);
std::optional<MailCategory> mailCategoryFromFilter(std::optional<MailFilter> filter);

enum class MailSenderKind { club, rider, leagueOffice, desk };
enum class MailCaseStatus { yourTurn, waiting, closed };
enum class MailItemKind { mail, conversation };
enum class MailPillTone { yourTurn, expiresSoon, waiting, closed };

// The case actions a mail offers, in the backend's member order.
enum class MailAction {
  accept,
  reject,
  counter,
  withdraw,
  acceptCounter,
  counterBack,
  decline,
  acceptApplication,
  declineApplication,
  withdrawApplication,
  readBriefing,
  setLineup,
  setAvailability,
  openResults,
  joinZwift,
  readReport,
  openFinances,
  openPrivacy,
  connectDiscord,
  releaseRider,
  declineRelease,
  cancelReleaseRequest,
  raceReview,
};
QList<MailAction> allMailActions();
QString mailActionId(MailAction action);
QString mailActionLabel(MailAction action);
std::optional<MailAction> mailActionFromId(const QString& id);
// Known ids of a JSON array, first appearance kept; anything else gives none.
QList<MailAction> mailActionsFrom(const QJsonValue& value);
bool mailActionIsNegative(MailAction action);
bool mailActionIsNavigation(MailAction action);

struct MailSender {
  MailSenderKind kind = MailSenderKind::leagueOffice;
  std::optional<QString> id;  // for desks: "race", "finance" or "account"
  QString name = QStringLiteral("League Office");
  std::optional<QString> tag;
  std::optional<QString> role;
  std::optional<QString> clubId;

  // A non-object is the League Office. Only the league's own senders (the
  // League Office and the desks) named "QOR" are the league's account: a
  // rider or a club that calls itself so keeps its name.
  static MailSender fromJson(const QJsonValue& value);
  bool operator==(const MailSender&) const = default;
};

struct MailCaseState {
  MailCaseStatus status = MailCaseStatus::yourTurn;
  std::optional<QDateTime> expiresAt;
  std::optional<QString> waitingFor;

  static std::optional<MailCaseState> fromJson(const QJsonValue& value);
  // Open, and lapsing after `now` within 48 hours.
  bool expiresSoon(const QDateTime& now) const;
  bool operator==(const MailCaseState&) const = default;
};

struct MailHistoryEntry {
  QString title;
  std::optional<QString> body;
  QDateTime at;

  static MailHistoryEntry fromJson(const QJsonObject& json);
  bool operator==(const MailHistoryEntry&) const = default;
};

struct MailLabel {
  QString id;
  QString name;
  qint64 count = 0;

  static MailLabel fromJson(const QJsonObject& json);
  bool operator==(const MailLabel&) const = default;
};

struct MailCounts {
  qint64 unread = 0;
  qint64 action = 0;
  qint64 messagesUnread = 0;
  QMap<MailCategory, qint64> groups;
  // Whose counts these are: the user signed in when they were asked for.
  // A holder of counts for one user drops counts that name another.
  std::optional<QString> riderId;

  static MailCounts fromJson(const QJsonValue& value);
  static const MailCounts& zero();
  qint64 total() const { return unread + messagesUnread; }
  bool operator==(const MailCounts&) const = default;
};

struct MailListFilters {
  std::optional<QString> from;
  std::optional<bool> unread;
  std::optional<QDateTime> since;
  std::optional<QString> label;

  static const MailListFilters& empty();
  bool isEmpty() const;
  int count() const;
  struct Changes {
    std::optional<QString> label;
    bool clearFrom = false;
    bool clearUnread = false;
    bool clearSince = false;
    bool clearLabel = false;
    std::optional<QString> from;
    std::optional<bool> unread;
    std::optional<QDateTime> since;
  };
  MailListFilters copyWith(const Changes& changes) const;
  bool operator==(const MailListFilters&) const = default;
};
size_t qHash(const MailListFilters& filters, size_t seed = 0);

enum class MailDateRange { any, today, week, month };
QString mailDateRangeLabel(MailDateRange range);
// The range that best names a `since` filter, against the app clock's local now.
MailDateRange mailDateRangeOf(const std::optional<QDateTime>& since);
std::optional<QDateTime> mailDateRangeSince(MailDateRange range);

struct MailItem {
  QString caseKey;
  QString sourceTable;
  QString sourceId;
  QString category = QStringLiteral("team");
  MailSender sender;
  QString subject;
  std::optional<QString> body;
  std::optional<QString> route;
  QDateTime eventAt;
  bool starred = false;
  bool archived = false;
  bool muted = false;
  std::optional<MailCaseState> state;
  QList<MailHistoryEntry> history;
  std::optional<QJsonObject> facts;
  QList<MailAction> actions;
  std::optional<MailKindTag> kindTag;
  QStringList labels;
  bool sent = false;
  std::optional<MailSender> to;

  // Throws RecordFormatError when "case_key" is not a text.
  static MailItem fromJson(const QJsonObject& json);
  MailKindTag tag() const;
  std::optional<QString> factsKind() const;
  struct Flags {
    std::optional<bool> starred, archived, muted;
  };
  MailItem copyWith(const Flags& flags) const;
  bool operator==(const MailItem&) const = default;
};

struct MailListItem {
  static constexpr int kConversationPrefix = 13;

  MailItemKind kind = MailItemKind::mail;
  QString caseKey;
  QString id;
  QString category = QStringLiteral("team");
  MailSender sender;
  QString subject;
  std::optional<QString> preview;
  QDateTime eventAt;
  QString eventAtText;  // as the server wrote it
  bool unread = false;
  bool starred = false;
  bool archived = false;
  bool hasAction = false;
  std::optional<MailCaseState> actionHint;
  std::optional<QString> route;
  std::optional<MailKindTag> kindTag;
  bool muted = false;
  QStringList labels;

  // Throws RecordFormatError when "case_key" is not a text.
  static MailListItem fromRow(const QJsonObject& json);
  MailKindTag tag() const;
  std::optional<MailCategory> mailCategory() const;
  std::optional<QString> conversationId() const;
  bool isConversation() const { return kind == MailItemKind::conversation; }
  // The paging cursor's time: the server's own text, or (for a row made
  // here) the time in UTC with milliseconds.
  QString cursorTime() const;
  bool operator==(const MailListItem&) const = default;
};

}  // namespace qor
