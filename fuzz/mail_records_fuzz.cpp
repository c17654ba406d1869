// Mail rows and bodies as a hostile teammate or a broken backend would send
// them: every mail record reader gets the input's object (or each object of
// its list), and every text a mail shows (subject, preview, body, and the
// input itself as one text) goes through the light mark-up parser. A reader
// may refuse a row (RecordFormatError); nothing may crash, hang or let the
// text's own mark-up through.

#include "app/core/utils/record_format_error.h"
#include "app/features/mail/models/mail_records.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"
#include "fuzz/markup_check.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace qor;

using fuzz::guarded;

void readRow(const QJsonObject& row) {
  guarded([&] {
    const MailItem mail = MailItem::fromJson(row);
    fuzz::checkMarkup(mail.subject);
    if (mail.body) fuzz::checkMarkup(*mail.body);
  });
  guarded([&] {
    const MailListItem item = MailListItem::fromRow(row);
    fuzz::checkMarkup(item.subject);
    if (item.preview) fuzz::checkMarkup(*item.preview);
  });
  guarded([&] { (void)MailSender::fromJson(row); });
  guarded([&] { (void)MailCaseState::fromJson(row); });
  guarded([&] { (void)MailCounts::fromJson(row); });
  guarded([&] { (void)MailHistoryEntry::fromJson(row); });
  guarded([&] { (void)MailLabel::fromJson(row); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  fuzz::checkMarkup(fuzz::text(data, size));
  // The same bytes as UTF-16, lone surrogates and all.
  fuzz::checkMarkup(QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2)));
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  if (doc.isArray()) {
    for (const QJsonValue& row : doc.array()) readRow(row.toObject());
  } else {
    readRow(doc.object());
  }
  return 0;
}
