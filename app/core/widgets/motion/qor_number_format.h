#pragma once

#include <QString>

#include <functional>

namespace qor {

// Turns a shown number (whole or fractional) into its text.
using QorNumberFormat = std::function<QString(double)>;

// x rounded to the nearest whole number, halves away from zero (2.5 → 3,
// −2.5 → −3); qRound does not promise that for negatives.
long long qorRoundHalfAway(double x);

// The rounded number as plain decimal text: no grouping, a hyphen-minus for
// negatives ("-3" for −2.5).
QString qorFormatWhole(double x);
// "+n" above zero, "−n" (U+2212) below, "0" otherwise, of the rounded number.
QString qorSignedWhole(double x);

}  // namespace qor
