/*
 * Orders the rider list and supplies the names, labels and texts that go with its sort keys and
 * column views. A key's name and first direction come from one table; its figure comes from
 * pelotonSortValue, which gives none for anything that cannot be compared as a number. Text keys
 * compare lower-cased strings instead, and ties fall back to the rider's name. pelotonSortOrder
 * applies the same rules as comparePelotonRiders to values prepared once per rider, so a change to
 * the ordering has to be made in both.
 */
#include "app/features/peloton/v2/peloton_sort.h"

#include <cmath>

namespace qor {

namespace {

struct KeyInfo {
  SortKey key;
  const char16_t* name;
  bool descending;
};

// infoOf indexes this table by the key's enum value, so the rows must stand in the order of
// SortKey; a swapped row would give a key another's name and direction.
constexpr std::array<KeyInfo, kSortKeyCount> kKeys = {{
    {SortKey::name, u"name", false},
    {SortKey::zrs, u"zrs", true},
    {SortKey::value, u"value", true},
    {SortKey::age, u"age", true},
    {SortKey::evalStars, u"evalStars", true},
    {SortKey::fitness, u"fitness", true},
    {SortKey::wins, u"wins", true},
    {SortKey::classRank, u"classRank", false},
    {SortKey::team, u"team", false},
    {SortKey::morale, u"morale", true},
    {SortKey::fitnessPeak, u"fitnessPeak", true},
    {SortKey::fatigue, u"fatigue", false},
    {SortKey::freshness, u"freshness", true},
    {SortKey::preSeason, u"preSeason", false},
    {SortKey::quality, u"quality", false},
    {SortKey::attrFlt, u"attrFlt", true},
    {SortKey::attrClm, u"attrClm", true},
    {SortKey::attrSpr, u"attrSpr", true},
    {SortKey::attrTT, u"attrTT", true},
    {SortKey::attrPwr, u"attrPwr", true},
    {SortKey::attrEnd, u"attrEnd", true},
    {SortKey::attrRec, u"attrRec", true},
    {SortKey::attrFtp, u"attrFtp", true},
    {SortKey::attrPac, u"attrPac", true},
    {SortKey::attrTac, u"attrTac", true},
    {SortKey::attrPos, u"attrPos", true},
    {SortKey::attrAcc, u"attrAcc", true},
    {SortKey::attrDsc, u"attrDsc", true},
    {SortKey::attrTec, u"attrTec", true},
}};

const KeyInfo& infoOf(SortKey key) {
  return kKeys[static_cast<std::size_t>(key)];
}

// Turns NaN and infinities into a missing value. A NaN compares false with everything, which would
// break the consistent ordering that std::stable_sort requires.
std::optional<double> finite(std::optional<double> v) {
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Ordinal comparison of the lower-cased texts, code unit by code unit.
int compareText(const QString& a, const QString& b) {
  return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive);
}

// QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1 before
// callers negate it for a descending sort.
int sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

QString sortKeyName(SortKey key) {
  return QString::fromUtf16(infoOf(key).name);
}

std::optional<SortKey> sortKeyFromName(const QString& name) {
  // The match is exact and case-sensitive: "zrs" finds its key, "ZRS" gives none.
  for (const KeyInfo& info : kKeys) {
    if (name == QStringView(info.name)) return info.key;
  }
  return std::nullopt;
}

bool sortKeyStartsDescending(SortKey key) {
  return infoOf(key).descending;
}

// pelotonSortValue looks up rider figures by these codes, so they must equal the keys of
// PelotonSortFacts::attrs. An attribute key without a code here has no figure to sort by.
std::optional<QString> sortKeyAttrCode(SortKey key) {
  switch (key) {
    case SortKey::attrSpr:
      return QStringLiteral("SPR");
    case SortKey::attrClm:
      return QStringLiteral("CLM");
    case SortKey::attrTT:
      return QStringLiteral("TT");
    case SortKey::attrEnd:
      return QStringLiteral("END");
    case SortKey::attrAcc:
      return QStringLiteral("ACC");
    case SortKey::attrRec:
      return QStringLiteral("REC");
    case SortKey::attrDsc:
      return QStringLiteral("DSC");
    default:
      return std::nullopt;
  }
}

QString sortKeyFallbackLabel(SortKey key) {
  if (key == SortKey::zrs) return QStringLiteral("ZRS");
  if (const std::optional<QString> code = sortKeyAttrCode(key)) return *code;
  return QStringLiteral("Name");
}

// No direction is remembered per key: from zrs descending, choosing zrs gives ascending, choosing
// team gives team ascending, and going back to zrs starts descending again.
PelotonSort choosePelotonSort(PelotonSort current, SortKey key) {
  if (current.key == key) return {key, !current.descending};
  return {key, sortKeyStartsDescending(key)};
}

QString ridersViewName(PelotonRidersView view) {
  switch (view) {
    case PelotonRidersView::general:
      return QStringLiteral("general");
    case PelotonRidersView::attributes:
      return QStringLiteral("attributes");
    case PelotonRidersView::season:
      return QStringLiteral("season");
    case PelotonRidersView::fitness:
      return QStringLiteral("fitness");
  }
  // Reached only by a value outside the enum. Without a default case, compilers can warn when a
  // new view is not handled above.
  return {};
}

QString ridersViewLabel(PelotonRidersView view) {
  switch (view) {
    case PelotonRidersView::general:
      return QStringLiteral("General");
    case PelotonRidersView::attributes:
      return QStringLiteral("Attributes");
    case PelotonRidersView::season:
      return QStringLiteral("Season");
    case PelotonRidersView::fitness:
      return QStringLiteral("Fitness");
  }
  return {};
}

int ridersViewRowHeight(PelotonRidersView view) {
  switch (view) {
    case PelotonRidersView::general:
      return 38;
    case PelotonRidersView::attributes:
      return 36;
    case PelotonRidersView::season:
      return 38;
    case PelotonRidersView::fitness:
      return 40;
  }
  return 38;
}

std::optional<double> pelotonSortValue(SortKey key, const PelotonSortFacts& r) {
  switch (key) {
    case SortKey::zrs:
      return finite(r.zrs);
    case SortKey::value:
      return finite(r.marketValue);
    case SortKey::age:
      return finite(r.age);
    case SortKey::evalStars:
      return finite(r.stars);
    case SortKey::fitness:
      return finite(r.fitness);
    case SortKey::wins:
      return finite(r.stageWins);
    case SortKey::morale:
      return finite(r.morale);
    case SortKey::fitnessPeak:
      return finite(r.fitnessPeak);
    case SortKey::fatigue:
      return finite(r.fatigue);
    // Ranks by division tier first and by place within it: tier 2, place 15 gives 200015, ahead of
    // tier 3, place 1 with 300001 when ascending. This holds while places stay below 100000. A
    // missing tier counts as 999, and without a place there is no value at all.
    case SortKey::classRank:
      if (!r.gcPlace) return std::nullopt;
      // In double: a tier of 30000 would overflow int once multiplied.
      return static_cast<double>(r.divisionTier.value_or(999)) * 100000.0 + *r.gcPlace;
    // Fitness 70 with fatigue 85 gives -15. If either is missing the result is missing too, not a
    // difference from zero.
    case SortKey::freshness: {
      const std::optional<double> fitness = finite(r.fitness);
      const std::optional<double> fatigue = finite(r.fatigue);
      if (!fitness || !fatigue) return std::nullopt;
      return *fitness - *fatigue;
    }
    case SortKey::name:
    case SortKey::team:
    case SortKey::preSeason:
    case SortKey::quality:
      return std::nullopt;
    default: {
      const std::optional<QString> code = sortKeyAttrCode(key);
      if (!code) return std::nullopt;
      // Looked up with constFind because value() would return 0 for an absent code, and the rider
      // would then rank as if scored 0.
      const auto it = r.attrs.constFind(*code);
      if (it == r.attrs.cend()) return std::nullopt;
      return finite(*it);
    }
  }
}

int comparePelotonRiders(const PelotonSortFacts& a, const PelotonSortFacts& b, PelotonSort sort) {
  int result = 0;
  switch (sort.key) {
    case SortKey::name:
      result = sign(compareText(a.displayName, b.displayName));
      if (sort.descending) result = -result;
      break;
    case SortKey::team:
      // A rider without a team compares as the ordinary text "zzz", so the place of such riders
      // turns round with the direction.
      result =
          sign(compareText(a.teamName.value_or(QStringLiteral("zzz")), b.teamName.value_or(QStringLiteral("zzz"))));
      if (sort.descending) result = -result;
      break;
    case SortKey::quality:
      result = sign(compareText(a.specialtyLabel.value_or(QStringLiteral("zzz")),
                                b.specialtyLabel.value_or(QStringLiteral("zzz"))));
      if (sort.descending) result = -result;
      break;
    default:
      // The direction is passed in instead of negating the result, so that compareMissingLast
      // itself decides where missing values go.
      result = compareMissingLast(pelotonSortValue(sort.key, a), pelotonSortValue(sort.key, b), sort.descending);
      break;
  }
  if (result != 0) return result;
  return sign(compareText(a.displayName, b.displayName));
}

QList<qsizetype> pelotonSortOrder(const QList<PelotonSortFacts>& facts, PelotonSort sort) {
  struct Prepared {
    std::optional<double> value;
    QString text;
    QString name;
  };
  // These three keys fill Prepared::text and all others fill Prepared::value, so this list must
  // match the branches in the loop below.
  const bool byText = sort.key == SortKey::name || sort.key == SortKey::team || sort.key == SortKey::quality;
  QList<Prepared> prepared;
  prepared.reserve(facts.size());
  for (const PelotonSortFacts& f : facts) {
    Prepared p;
    p.name = f.displayName.toLower();
    if (sort.key == SortKey::team) p.text = f.teamName.value_or(QStringLiteral("zzz")).toLower();
    else if (sort.key == SortKey::quality) p.text = f.specialtyLabel.value_or(QStringLiteral("zzz")).toLower();
    else if (sort.key == SortKey::name) p.text = p.name;
    else p.value = pelotonSortValue(sort.key, f);
    prepared.append(std::move(p));
  }
  QList<qsizetype> order(facts.size());
  // Sorting indexes leaves the facts in place: scores of 300, 500 and 400 sorted descending give
  // 1, 2, 0.
  for (qsizetype i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
    const Prepared& a = prepared[x];
    const Prepared& b = prepared[y];
    int result = 0;
    if (byText) {
      result = sign(QString::compare(a.text, b.text, Qt::CaseSensitive));
      if (sort.descending) result = -result;
    } else {
      result = compareMissingLast(a.value, b.value, sort.descending);
    }
    if (result == 0) result = sign(QString::compare(a.name, b.name, Qt::CaseSensitive));
    // Full ties return false both ways, as a strict ordering needs, and the stable sort then keeps
    // those riders in their incoming order.
    return result < 0;
  });
  return order;
}

// followsAnyone matters only while followingOnly is set; otherwise an empty list is put down to
// the filters.
QString pelotonEmptyRidersText(bool followingOnly, bool followsAnyone) {
  if (followingOnly && !followsAnyone) {
    return QStringLiteral(
        "You don't follow anyone yet. Open a rider and tap Follow: their results, transfers and milestones then show "
        "here and in your Home highlights.");
  }
  if (followingOnly) return QStringLiteral("None of the riders you follow match these filters.");
  return QStringLiteral("No riders match your filters.");
}

}  // namespace qor
