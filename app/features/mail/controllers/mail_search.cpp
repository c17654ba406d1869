#include "app/features/mail/controllers/mail_search.h"

namespace qor {

void MailSearch::edit(const QString& text) {
  text_ = text;
  timer_.cancel();
  // The handle cancels the wait when the search goes with its screen.
  timer_ = clock().singleShot(kDelay, [this, text] { apply(text, false); });
}

void MailSearch::submit() {
  timer_.cancel();
  apply(text_, true);
}

void MailSearch::clear() {
  timer_.cancel();
  text_.clear();
  query_.clear();
}

void MailSearch::apply(const QString& text, bool always) {
  const QString trimmed = text.trimmed();
  if (!always && trimmed == query_) return;
  query_ = trimmed;
  if (applied_) applied_();
}

}  // namespace qor
