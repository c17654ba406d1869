/*
 * Plays the screen's side of the cards view from plain public fields. The read accessors return
 * the fields a test fills in, mostly by reference, so an edit shows at the next call. The action
 * overrides append ids to lists or raise counters, which the test checks afterwards.
 */
#pragma once

#include "app/features/peloton/v2/peloton_cards_host.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace qor::test {

// The peloton screen as the cards view meets it: its lists, and a record of
// every action the cards hand back to it.
class FakeCardsHost : public PelotonCardsHost {
 public:
  const QList<PelotonRiderEntry>& riders() const override { return riderList; }
  const PelotonStatsMap& stats() const override { return statsMap; }
  const QSet<QString>& followedIds() const override { return followed; }
  const QList<PelotonTeamEntry>& teams() const override { return teamList; }
  std::optional<QString> specialty() const override { return riderType; }
  // Counts a search along with the new type, so a test can tell this call from a direct write to
  // riderType.
  void v2SetSpecialty(std::optional<QString> specialty) override {
    riderType = std::move(specialty);
    ++searches;
  }
  void openRiderProfile(const QString& riderId, const QString&, const std::optional<QString>&) override {
    opened << riderId;
  }
  void toggleFollow(const QString& riderId) override {
    follows << riderId;
    // Nothing here takes the id out again, so the follow stays under way until the test edits
    // busy, and followed is left unchanged.
    busy.insert(riderId);
  }
  bool followBusy(const QString& riderId) const override { return busy.contains(riderId); }
  void openRiderMenu(const PelotonRiderView& rider) override { menus << rider.entry.id; }
  QWidget* hostWidget() override { return widget; }
  void repaint() override {
    ++repaints;
    if (onRepaint) onRepaint();
  }

  QList<PelotonRiderEntry> riderList;
  PelotonStatsMap statsMap;
  QSet<QString> followed;
  QList<PelotonTeamEntry> teamList;
  std::optional<QString> riderType;
  QWidget* widget = nullptr;
  std::function<void()> onRepaint;

  int searches = 0;
  int repaints = 0;
  QStringList opened;
  QStringList follows;
  QSet<QString> busy;
  QStringList menus;
};

inline PelotonRiderEntry cardRider(const QString& id, const QString& name, std::optional<QString> teamId = {},
                                   std::optional<QString> teamName = {}) {
  PelotonRiderEntry entry;
  entry.id = id;
  entry.displayName = name;
  entry.teamId = std::move(teamId);
  entry.teamName = std::move(teamName);
  // Reads the entry, not the parameter, which has been moved from by now. Only the id counts: an
  // id without a name is still no free agent.
  entry.isFreeAgent = !entry.teamId;
  return entry;
}

}  // namespace qor::test
