#pragma once

#include "app/features/mail_compose/models/compose_template.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// What a "/mail/new" link carries to the compose screen.
struct ComposeLinkArgs {
  ComposeTemplate composeTemplate = ComposeTemplate::message;
  QStringList to;                  // rider ids
  std::optional<QString> toName;   // the first recipient's name, until the directory answers
  std::optional<QString> caseKey;  // the mail being answered, countered or forwarded
  std::optional<QString> offerId;  // an earlier offer being renewed (the screen reads its terms from the case)
  std::optional<QString> audience;
};

// The link "/mail/new?t=…&to=…&name=…&case=…&offer=…&audience=…", in that
// order, values percent-encoded; "t" always, the others only when they hold
// something.
QString mailComposeRoute(const ComposeLinkArgs& args = {});

// A compose link as the screen reads it: an absent or empty parameter is
// absent, "to" is split at "," with empty parts dropped, an unknown "t" is a
// direct message, and "offer" is accepted and has no effect.
struct ComposeLink {
  ComposeTemplate composeTemplate = ComposeTemplate::message;
  QStringList to;
  std::optional<QString> toName;
  std::optional<QString> caseKey;
  std::optional<QString> audience;
  std::optional<QString> draftId;

  static ComposeLink fromUri(const QString& link);
  bool operator==(const ComposeLink&) const = default;
};

}  // namespace qor
