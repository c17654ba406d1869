#pragma once

#include "app/features/mail_compose/models/compose_template.h"
#include "app/features/mail_compose/models/offer_terms.h"
#include "app/features/mail_compose/models/recipient.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace qor {

// A mail being written on the compose screen, kept on this device only.
// Changed by copying.
struct ComposeDraft {
  QString id;
  ComposeTemplate templ = ComposeTemplate::message;
  QList<Recipient> to;
  QString subject;
  QString text;  // as typed, not trimmed
  OfferTerms terms;
  QString audience = QStringLiteral("team");
  std::optional<QString> caseKey;
  bool failed = false;
  QDateTime savedAt;  // UTC

  // No recipients and a blank subject and letter; template, terms and audience do not count.
  bool isEmpty() const;
  // The drafts list's one-line title: names (or the template's label), then
  // " · " and the subject or the letter's first line when there is one.
  QString headline() const;

  QJsonObject toJson() const;

  // Why a stored element could not be read, for the log.
  struct Unreadable {
    QString reason;
  };
  // A draft; none for a value that is no object or has no text id; an
  // Unreadable for a field of the wrong type (that one element is skipped).
  static std::variant<std::monostate, ComposeDraft, Unreadable> read(const QJsonValue& value);
  // The draft, or none for anything `read` does not turn into one.
  static std::optional<ComposeDraft> fromJson(const QJsonValue& value);
};

}  // namespace qor
