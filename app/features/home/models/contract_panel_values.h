#pragma once

#include "app/core/league/records/home_summary.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qor {

// The rider's contract and career as the panel shows them; the start values
// are what a panel shows before any read (and while nobody is signed in).
struct ContractCareerFields {
  QString team = QStringLiteral("—");
  QString role = QStringLiteral("—");
  QString contract = QStringLiteral("—");
  QString division = QStringLiteral("—");
  qint64 pouch = 0;
  qint64 dowry = 0;
  bool freeAgent = true;
  int races = 0;
  int wins = 0;

  static ContractCareerFields from(const HomeSummary& summary);
};

// "No contract", or the seasons remaining with " season" ("s" unless 1).
QString contractSeasonsText(const std::optional<HomeContract>& contract);

// One cell of the grid: an empty label is the filler cell; an absent label
// or value is drawn as a skeleton bar.
struct KV {
  std::optional<QString> label;
  std::optional<QString> value;

  bool operator==(const KV&) const = default;
};

// The four rows of two cells. While not loaded every value but the transfer
// window's is absent; the window reads "—" until the league settings were
// loaded (`windowOpen` absent).
QList<std::array<KV, 2>> contractCareerGrid(const ContractCareerFields& fields, bool loaded,
                                                    std::optional<bool> windowOpen);

}  // namespace qor
