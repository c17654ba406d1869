#pragma once

#include "app/core/moments/mail_category.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The kind of a mail as its tag shows it, with the category whose pop-up
// switch it belongs to. A value type over the eighteen members.
class MailKindTag {
 public:
  enum Member {
    offer,
    counter,
    renewal,
    application,
    release,
    result,
    race,
    briefing,
    debrief,
    training,
    callup,
    teamMessage,
    forward,
    finance,
    league,
    season,
    account,
    chat,
  };

  constexpr MailKindTag(Member member) : member_(member) {}  // NOLINT: members convert on purpose

  Member member() const { return member_; }
  // The kind tag a mail row may carry ("offer", "team_message", ...).
  QString id() const;
  // The tag's text ("Offer", "Counter-offer", "League Office", ...).
  QString label() const;
  // A Material icon name.
  QString icon() const;
  // None for chat, which no pop-up switch covers.
  std::optional<MailCategory> category() const;

  static QList<MailKindTag> all();
  // The first member whose id is `id`.
  static std::optional<MailKindTag> fromId(const std::optional<QString>& id);
  // The kind of a mail without a stored tag, from its case key ("<table>" or
  // "<table>:<row id>"), its category column and the kind in its metadata.
  // Never counter or result: those come only from a stored tag.
  static MailKindTag derive(const QString& caseKey, const QString& category,
                            const std::optional<QString>& metadataKind = std::nullopt);

  bool operator==(const MailKindTag&) const = default;

 private:
  Member member_;
};

}  // namespace qor
