#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The cards of the career page's lists, each a framed box built from one row
// as the backend returned it. Names, statuses and labels are plain text.

// The club ["career-contract"]: "Unknown Team" without one, the status in
// capitals, the salary in credits at the right when there is one.
QWidget* careerContractCard(const QJsonObject& row);
// The place badge ("#1" in the yellow jersey's colour for a win, "--"
// without a place), the race name ("Race" without one) and the coach take.
QWidget* careerRaceCard(const QJsonObject& row);
// An up arrow for credits in, a down arrow for none or out, the row's label
// and its whole amount.
QWidget* careerLedgerCard(const QJsonObject& row);
// The team with its tag, "Applied <day>/<month>/<year>" in local time, the
// status chip and, while pending, the withdraw control (`onWithdraw`
// null: locked while a withdrawal runs).
QWidget* careerApplicationCard(const QJsonObject& row, std::function<void()> onWithdraw);
// A list's empty line in a card.
QWidget* careerEmptyCard(const QString& text, const QString& key);

// "None yet" for 0, else "1 race", "3 contracts".
QString careerCountLine(qsizetype count, const QString& word);
// "Applied 5/3/2025" of a "created_at" text in local time; "Applied " when it does not parse.
QString careerAppliedLine(const QJsonValue& createdAt);
// The first character a user sees of a name, in capitals; "?" for none.
QString careerInitial(const QString& name);
// The whole number of a JSON number (truncated), none otherwise.
std::optional<qint64> careerWhole(const QJsonValue& value);

}  // namespace qor
