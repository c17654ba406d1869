/*
 * Turns a board into an editable draft, and a draft into what is saved, compared or shared.
 * fromBoard() fills two ordered lists, and a pick's position in its list is the only record of its
 * place; entries() turns that position into a slot number. entriesJson() and fingerprint() both
 * start from entries(), so they see the same order and slots, but only the saved form trims texts
 * and leaves out blank ones. lineupAsText() stands apart and works from rows its caller has
 * prepared.
 */
#include "app/features/lineup_board/models/lineup_draft.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace qor {

namespace {

// No value, an empty text and one of spaces alone count the same, so a reason of three spaces
// still leaves a pick in missingOverrides().
bool blank(const std::optional<QString>& text) {
  return !text || text->trimmed().isEmpty();
}

LineupPick pickOf(const LineupRider& rider) {
  return LineupPick{rider, rider.raceRole, rider.instructions, rider.overrideReason};
}

QString rowText(const LineupTextRow& row) {
  QString text;
  if (row.prefix.isValid() && !row.prefix.isNull()) text = row.prefix.toString() + QLatin1Char(' ');
  text += row.name;
  if (row.role) text += QStringLiteral(" (") + raceRoleLabel(*row.role) + QStringLiteral(")");
  return text;
}

}  // namespace

QJsonObject LineupEntry::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("rider_id"), riderId);
  o.insert(QStringLiteral("reserve"), reserve);
  if (!reserve && slot) o.insert(QStringLiteral("slot"), *slot);
  if (role) o.insert(QStringLiteral("race_role"), raceRoleKey(*role));
  if (!blank(instructions)) o.insert(QStringLiteral("instructions"), instructions->trimmed());
  if (!blank(overrideReason)) o.insert(QStringLiteral("override_reason"), overrideReason->trimmed());
  return o;
}

LineupDraft LineupDraft::fromBoard(const LineupBoard& board) {
  LineupDraft draft;
  draft.starterPlaces = board.starterPlaces;
  draft.reservePlaces = board.reservePlaces;
  // A starter also flagged as a reserve is passed over here and left to the second loop. The
  // isPicked() tests drop repeated ids, so the first mention wins and an id appears once in the
  // whole draft.
  for (const LineupRider& rider : board.starters())
    if (!rider.isReserve() && !draft.isPicked(rider.riderId)) draft.starters.append(pickOf(rider));
  for (const LineupRider& rider : board.reserveRiders())
    if (!draft.isPicked(rider.riderId)) draft.reserves.append(pickOf(rider));
  return draft;
}

bool LineupDraft::isPicked(const QString& riderId) const {
  for (const LineupPick& p : starters)
    if (p.riderId() == riderId) return true;
  for (const LineupPick& p : reserves)
    if (p.riderId() == riderId) return true;
  return false;
}

void LineupDraft::remove(const QString& riderId) {
  // A copy: callers pass the id of a pick in these very lists, which the
  // removal moves about.
  const QString id = riderId;
  // The picks behind the removed one move up: without starter 2, the former starter 3 gets slot 2
  // from the next entries().
  starters.removeIf([&](const LineupPick& p) { return p.riderId() == id; });
  reserves.removeIf([&](const LineupPick& p) { return p.riderId() == id; });
}

bool LineupDraft::hasOverrides() const {
  for (const QList<LineupPick>* list : {&starters, &reserves})
    for (const LineupPick& p : *list)
      if (!blank(p.overrideReason)) return true;
  return false;
}

QList<LineupPick> LineupDraft::missingOverrides() const {
  QList<LineupPick> out;
  for (const QList<LineupPick>* list : {&starters, &reserves})
    for (const LineupPick& p : *list)
      if (p.rider.cannotRace() && blank(p.overrideReason)) out.append(p);
  return out;
}

QList<LineupEntry> LineupDraft::entries() const {
  QList<LineupEntry> out;
  qint64 slot = 0;
  // Slots count from 1 in list order and have no gaps. Reserves carry no slot, so their order
  // shows only in the order of the entries.
  for (const LineupPick& p : starters)
    out.append({p.riderId(), false, ++slot, p.role, p.instructions, p.overrideReason});
  for (const LineupPick& p : reserves)
    out.append({p.riderId(), true, std::nullopt, p.role, p.instructions, p.overrideReason});
  return out;
}

QJsonArray LineupDraft::entriesJson() const {
  QJsonArray out;
  for (const LineupEntry& e : entries()) out.append(e.toJson());
  return out;
}

QString LineupDraft::fingerprint() const {
  const QList<LineupEntry> all = entries();
  // An empty draft gives a null string, not "[]", whatever its place limits are; the limits are
  // not part of the fingerprint.
  if (all.isEmpty()) return QString();
  QJsonArray rows;
  // A missing slot or role becomes JSON null, which keeps the six positions fixed, while a missing
  // text becomes "" and so equals an empty one.
  for (const LineupEntry& e : all)
    rows.append(QJsonArray{e.riderId, e.reserve, e.slot ? QJsonValue(*e.slot) : QJsonValue(),
                           e.role ? QJsonValue(raceRoleKey(*e.role)) : QJsonValue(), e.instructions.value_or(QString()),
                           e.overrideReason.value_or(QString())});
  return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QString lineupAsText(const QString& title, const QList<LineupTextRow>& starters,
                     const QList<LineupTextRow>& reserves) {
  QStringList lines{title};
  QStringList s, r;
  for (const LineupTextRow& row : starters) s << rowText(row);
  for (const LineupTextRow& row : reserves) r << rowText(row);
  lines << QStringLiteral("Starters: ") + (s.isEmpty() ? QStringLiteral("—") : s.join(QStringLiteral(" · ")));
  if (!r.isEmpty()) lines << QStringLiteral("Reserves: ") + r.join(QStringLiteral(" · "));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace qor
