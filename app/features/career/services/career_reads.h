#pragma once

#include "lib/base/async.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The rows of one career list as the backend returned them: string keys,
// JSON values, embedded objects under the embed's name ("teams", "races").
using CareerRows = QList<QJsonObject>;

// A backend answer as rows: a list of objects (null gives none). An element
// that is not an object, or an answer that is no list, fails the read with
// RecordFormatError.
CareerRows careerRows(const QJsonValue& answer);

// The value of `key` in a row's embedded object `embed` ("teams", "races");
// undefined when the embed is no object or holds no such key.
QJsonValue careerEmbedded(const QJsonObject& row, const QString& embed, const QString& key);

// The reads of the career page, each for the signed-in rider's id, newest
// first, at most kCareerRowLimit rows. Each fails as its read fails.
inline constexpr int kCareerRowLimit = 20;
QCoro::Task<CareerRows> readCareerContracts(QString riderId);
QCoro::Task<CareerRows> readCareerResults(QString riderId);
// The rider's free-agent pouch; race entry and prize rows gain "race_name"
// when the race is known (a failed name lookup leaves the rows without it).
// A row that does not read as a ledger entry fails the read.
QCoro::Task<CareerRows> readCareerLedger(QString riderId);
QCoro::Task<CareerRows> readCareerApplications(QString riderId);
// The rider row ("id, display_name, avatar_url, location, bio") with
// "last_seen_at" set from "rider_last_seen" (null without a row); none
// without a rider row. Fails when either read fails.
QCoro::Task<std::optional<QJsonObject>> readCareerProfile(QString riderId);

// How the four lists ended: each read is settled on its own, so one that
// fails leaves the others standing and keeps its failure for its section.
struct CareerLists {
  Settled<CareerRows> contracts;
  Settled<CareerRows> results;
  Settled<CareerRows> ledger;
  Settled<CareerRows> applications;
};

using CareerLoader = std::function<QCoro::Task<CareerRows>()>;

// Starts the four loaders at once and waits for all of them; never fails.
// A failure is logged as "[Career] <list> failed: <error>" and kept.
QCoro::Task<CareerLists> loadCareerLists(CareerLoader applications, CareerLoader contracts, CareerLoader ledger,
                                         CareerLoader results);

}  // namespace qor
