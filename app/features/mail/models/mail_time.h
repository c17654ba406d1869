#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QDateTime>
#include <QString>

#include <utility>

namespace qor {

// Time texts of mail, in local time against the app clock; "today" and
// "within 7 days" are calendar days, never 24-hour spans.

// A row's short time: "14:05" today, "Tue" within the last 6 days, else "3 Mar".
QString mailTime(const QDateTime& time);
// "Today", "This week" or "Earlier".
QString mailDayGroup(const QDateTime& time);
// "Today 14:05", "Tue 14:05", else "3 Mar 2026 · 14:05".
QString mailLongTime(const QDateTime& time);
// "Expires in under 1h", "Expires in 5h", "Expires in 1 day", "Expires in 3 days".
QString expiresLabel(const QDateTime& expiry, const QDateTime& now);
// The status chip's text and tone.
std::pair<QString, MailPillTone> mailStatusText(const MailCaseState& state);

}  // namespace qor
