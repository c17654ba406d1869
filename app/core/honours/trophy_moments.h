#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/moments/qor_big_moment_request.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace qor {

// The awarded, not retracted trophies whose time (created, else achieved)
// passes `isNew`, oldest first; trophies without either time are left out.
QList<Trophy> newAwardedTrophies(const QList<Trophy>& trophies, const std::function<bool(const QDateTime&)>& isNew);

// The big "Trophy won" moment of one trophy: once per trophy
// ("trophy_won:{id}"), leading to the cabinet at "/team-site".
QorBigMomentRequest trophyMoment(const QColor& colour, const QString& teamName, const Trophy& trophy);

// Asks the moment ledger for a moment of each trophy awarded since the
// previous app open, oldest first, without waiting for one before the next.
void requestTrophyMoments(const QList<Trophy>& trophies, const QColor& colour, const QString& teamName);

}  // namespace qor
