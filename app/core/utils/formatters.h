#pragma once

#include <QString>

#include <optional>

namespace qor {

// Credits, the league's currency, rounded to whole credits (halves away from
// zero) with "," between groups of three digits: "1,234,568 LC", "-2,500 LC";
// with `signedAmount` a positive amount gets "+" ("+12 LC"); zero is "0 LC".
// Amounts that are not finite read as 0.
QString formatCredits(double amount, bool signedAmount = false);

// Short credits: "999 LC", "2k LC", "1.0M LC", "-2.3M LC" (millions from 999,500).
QString formatCreditsCompact(double amount);

// A whole number in the grouping of formatCredits, without the unit: rounded
// (halves away from zero), "," between groups of three digits: "37,362",
// "-2,500", "0". For figures shown beside credits ("5,000 → 3,200 LC") and
// counts that can run into thousands. Numbers that are not finite read as 0.
QString formatWholeNumber(double value);

// A count with its noun in the right number: "1 rider", "0 riders",
// "2 riders", "1,250 riders" (the figure as formatWholeNumber writes it).
QString formatCount(qint64 count, const QString& one, const QString& many);

// "—" when there is no amount, else formatCredits.
QString formatCreditsOrDash(std::optional<double> amount);

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th".
QString ordinal(qint64 number);

}  // namespace qor
