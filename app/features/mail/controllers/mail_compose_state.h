#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/base/clock.h"

#include <QObject>
#include <QPair>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// The compose screen's working draft and everything around it: the
// sender's powers, the mail answered, the recipients' directory entries,
// the league's divisions and the price of an offer. Every change is a
// changed(); the screen rebuilds from the derived values. A step that
// finishes after the state is gone changes nothing.
class MailComposeState : public QObject {
  Q_OBJECT
 public:
  static constexpr Micros kSaveDelay = std::chrono::milliseconds(400);

  // Where the powers come from (tests replace it).
  using PowersSource = std::function<QCoro::Task<ComposerPowers>()>;

  explicit MailComposeState(ComposeLink start, QObject* parent = nullptr, PowersSource powers = {});
  ~MailComposeState() override;

  // Powers, drafts, then names, source mail and divisions, then the price.
  QCoro::Task<> start();

  const ComposeLink& startArgs() const { return start_; }
  const ComposeDraft& draft() const { return draft_; }
  const std::optional<ComposerPowers>& powers() const { return powers_; }
  const std::optional<ComposeQuote>& quote() const { return quote_; }
  bool quoting() const { return quoting_; }
  const std::exception_ptr& quoteError() const { return quoteError_; }
  const std::optional<MailItem>& sourceMail() const { return source_; }
  const QList<QPair<QString, QString>>& divisions() const { return divisions_; }
  bool letterTouched() const { return letterTouched_; }
  bool sending() const { return sending_; }
  bool saved() const { return saved_; }

  // The letter or subject as the fields now hold them.
  void editLetter(const QString& text);
  void editSubject(const QString& text);
  void setAudience(const QString& audience);
  void removeRecipient(const QString& id);
  void setTerms(const OfferTerms& terms);
  void setRecipients(const QList<Recipient>& recipients);
  void pickTemplate(ComposeTemplate t);
  // A send of this draft failed: the page's later saves keep it marked
  // until it is edited.
  void markFailed();
  // From here on nothing is saved (a send or a discard has started).
  void setSending(bool sending);
  // The pending save now (nothing while sending).
  QCoro::Task<> flush();
  void cancelSave() { saveTimer_.cancel(); }

  // Why Send is refused, or none.
  std::optional<QString> blocker() const;
  OfferTerms effectiveTerms() const;
  std::optional<QString> deadlineLine() const;
  QString receiverWord() const;
  QString previewSubject() const;
  MailKindTag previewTag() const { return composePreviewTag(draft_.templ); }
  MailSender fromSender() const;
  // The letter a template starts with for these recipients and powers.
  static QString letterFor(ComposeTemplate t, const QList<Recipient>& to, const std::optional<ComposerPowers>& powers);

  // The price requests started (each answer is tagged with its own number).
  quint64 quoteGeneration() const { return quoteGeneration_; }

 Q_SIGNALS:
  void changed();

 private:
  void update(ComposeDraft draft);
  void scheduleSave();
  void fillLetter();
  void applyPowers(ComposerPowers powers);
  QCoro::Task<> loadNames();
  QCoro::Task<> loadSource();
  QCoro::Task<> loadDivisions();
  QCoro::Task<> requote();

  ComposeLink start_;
  PowersSource powersSource_;
  std::optional<QString> userId_;  // whose draft this is
  ComposeDraft draft_;
  bool letterTouched_ = false;
  bool reopened_ = false;
  std::optional<ComposerPowers> powers_;
  std::optional<ComposeQuote> quote_;
  bool quoting_ = false;
  std::exception_ptr quoteError_;
  quint64 quoteGeneration_ = 0;
  std::optional<MailItem> source_;
  bool sending_ = false;
  bool saved_ = false;
  QList<QPair<QString, QString>> divisions_;
  TimerHandle saveTimer_;
};

}  // namespace qor
