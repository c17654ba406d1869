/*
 * Checks kit designs and sponsor lists and collects readable messages instead of stopping at the
 * first fault. For layers, a short-lived LayerChecker walks the front stack, the parts and the
 * optional back stack, extending a JSON path as it descends, and its small helpers append to one
 * shared list. For sponsors, a single loop checks each entry while sets carried across the loop
 * catch names and zones used twice. An empty result means no fault was found.
 */
#include "app/core/kit/kit_validation.h"

#include "app/core/kit/kit_asset_urls.h"

#include <QRegularExpression>

namespace qor {

namespace {

// Holds references to its inputs and gathers messages in out_, which run() never clears, so one
// instance serves one run and must not outlive its arguments.
class LayerChecker {
 public:
  LayerChecker(const QStringList& symbols, const SlotIsSet& isSet, const KitLayersCheck& check)
      : symbols_(symbols), isSet_(isSet), check_(check) {}

  QStringList run(const KitLayers& layers) {
    stack(layers.front, check_.path, true);
    parts(layers.parts, check_.path + QStringLiteral(".parts"));
    if (layers.back) stack(*layers.back, check_.path + QStringLiteral(".back"), false);
    return out_;
  }

 private:
  void slot(const QString& path, PaletteSlot s) {
    if (!isSet_(s)) out_.append(path + QStringLiteral(": colour slot ") + jsonName(s) + QStringLiteral(" is not set"));
  }
  // Both limits are allowed values: a tiling of exactly 0.5 or 3 passes. The text carries the
  // field name and the limits, so change it together with lo and hi.
  void range(const QString& path, double v, double lo, double hi, const QString& text) {
    if (v < lo || v > hi) out_.append(path + text);
  }
  void tilingAndAngle(const QString& path, double tiling, int angle) {
    range(path, tiling, 0.5, 3, QStringLiteral(".tiling: must be between 0.5 and 3"));
    range(path, angle, 0, 359, QStringLiteral(".angle: must be between 0 and 359"));
  }

  void stack(const KitStack& st, const QString& p, bool front) {
    range(p, st.angle, 0, 359, QStringLiteral(".angle: must be between 0 and 359"));
    range(p, st.size, 0.5, 3, QStringLiteral(".size: must be between 0.5 and 3"));
    const int count = sectionCount(st.partition);
    // Too many sections are reported once, yet the extra ones are still checked below. Having
    // fewer sections than the partition holds is not a fault here.
    if (st.sections.size() > count)
      out_.append(p + QStringLiteral(": ") + jsonName(st.partition) + QStringLiteral(" has ") + QString::number(count) +
                  QStringLiteral(" sections, ") + QString::number(st.sections.size()) + QStringLiteral(" given"));
    for (qsizetype i = 0; i < st.sections.size(); ++i) {
      const KitSection& s = st.sections.at(i);
      const QString sp = p + QStringLiteral(".sections[") + QString::number(i) + QStringLiteral("]");
      slot(sp + QStringLiteral(".slot"), s.slot);
      slot(sp + QStringLiteral(".pattern_slot"), s.patternSlot);
      // The second slots are optional and are checked only when present; the other slots always
      // have a value to check.
      if (s.patternSlot2) slot(sp + QStringLiteral(".pattern_slot2"), *s.patternSlot2);
      tilingAndAngle(sp, s.tiling, s.angle);
      range(sp, s.opacity, 0.2, 1, QStringLiteral(".opacity: must be between 0.2 and 1"));
      if (s.symbol && !symbols_.contains(*s.symbol))
        out_.append(sp + QStringLiteral(".symbol: unknown value ") + *s.symbol);
      slot(sp + QStringLiteral(".symbol_slot"), s.symbolSlot);
      if (s.symbolSlot2) slot(sp + QStringLiteral(".symbol_slot2"), *s.symbolSlot2);
      range(sp, s.instances, 1, 8, QStringLiteral(".instances: must be between 1 and 8"));
      range(sp, s.scale, 0.3, 1.5, QStringLiteral(".scale: must be between 0.3 and 1.5"));
      // Despite its name, this switch turns off both logo conflicts below, chest and back. It has
      // to stay after the other section checks, because the continue skips the rest of the loop
      // body.
      if (!check_.checkChest) continue;
      // The chest conflict concerns the front stack alone, whereas the back conflict is tested in
      // both stacks.
      if (front && s.placement == KitSymbolPlacement::chest && check_.chestLogo != KitLogoKind::none)
        out_.append(sp +
                    QStringLiteral(".placement: the crest sits on the chest \u2014 set the chest logo to none first"));
      if (s.placement == KitSymbolPlacement::back && check_.backLogo != KitLogoKind::none)
        out_.append(sp + QStringLiteral(".placement: the back logo sits there \u2014 set the back logo to none first"));
    }
  }

  void part(const KitPart& pt, const QString& p) {
    if (pt.slot) slot(p + QStringLiteral(".slot"), *pt.slot);
    slot(p + QStringLiteral(".pattern_slot"), pt.patternSlot);
    if (pt.patternSlot2) slot(p + QStringLiteral(".pattern_slot2"), *pt.patternSlot2);
    tilingAndAngle(p, pt.tiling, pt.angle);
  }

  void parts(const KitParts& pts, const QString& p) {
    part(pts.sleeves, p + QStringLiteral(".sleeves"));
    slot(p + QStringLiteral(".collar.slot"), pts.collar);
    part(pts.sides, p + QStringLiteral(".sides"));
    if (pts.cuffs) slot(p + QStringLiteral(".cuffs.slot"), *pts.cuffs);
    // The slot is optional in KitPart, and part() accepts it missing for the sides. Sleeves must
    // name one, so that rule is added here.
    if (!pts.sleeves.slot) out_.append(p + QStringLiteral(".sleeves.slot: required"));
  }

  const QStringList& symbols_;
  const SlotIsSet& isSet_;
  const KitLayersCheck& check_;
  QStringList out_;
};

}  // namespace

QStringList validateKitLayers(const KitLayers& layers, const QStringList& knownSymbols, const SlotIsSet& isSlotSet,
                              const KitLayersCheck& check) {
  // The checker lives until the end of this statement, so the references it holds remain valid
  // throughout the run.
  return LayerChecker(knownSymbols, isSlotSet, check).run(layers);
}

QStringList validateKitSponsors(const QList<KitSponsor>& sponsors, const QStringList& teamSponsorNames) {
  // A list that is too long gets this one message and no per-entry checks.
  if (sponsors.size() > 3) return {QStringLiteral("kit.sponsors: max 3")};
  // Anchored, so the whole text must match: one folder name without a slash, then "sponsor", then
  // 10 to 16 digits and ".png". For example "team7/sponsor/1234567890.png" matches, while
  // "a/b/sponsor/1234567890.png" does not. Static, so the pattern is built once.
  static const QRegularExpression sponsorFile(
      QRegularExpression::anchoredPattern(QStringLiteral("[^/?#]+/sponsor/[0-9]{10,16}\\.png")));
  QSet<QString> names;
  // Both sides are trimmed before comparing, so " Acme " matches "Acme"; upper and lower case
  // still count as different.
  for (const QString& n : teamSponsorNames) names.insert(n.trimmed());
  QSet<QString> seen;
  QSet<KitSponsorZone> zonesTaken;
  QStringList out;
  for (qsizetype i = 0; i < sponsors.size(); ++i) {
    const KitSponsor& s = sponsors.at(i);
    const QString at = QStringLiteral("kit.sponsors[") + QString::number(i) + QStringLiteral("]");
    const QString name = s.name().trimmed();
    if (name.isEmpty()) {
      out.append(at + QStringLiteral(".name: required"));
      // Without a name the other messages would have little to refer to, so the entry is skipped
      // whole and its zones do not count as taken.
      continue;
    }
    if (!names.contains(name))
      out.append(QStringLiteral("kit.sponsors: ") + name + QStringLiteral(" is not one of the team's sponsors"));
    if (seen.contains(name)) out.append(QStringLiteral("kit.sponsors: ") + name + QStringLiteral(" is listed twice"));
    seen.insert(name);
    if (s.zones().isEmpty() || s.zones().size() > 3) out.append(at + QStringLiteral(".zones: pick 1 to 3 zones"));
    for (KitSponsorZone z : s.zones()) {
      // The set spans all sponsors, so a zone repeated within one sponsor is reported as well as
      // one shared by two. A zone used three times gives two messages.
      if (zonesTaken.contains(z))
        out.append(QStringLiteral("kit.sponsors: zone ") + jsonName(z) + QStringLiteral(" used twice"));
      zonesTaken.insert(z);
    }
    // A wordmark has no logo file, so the URL, size and permission checks below do not apply to
    // it.
    if (s.kind() == KitSponsorKind::wordmark) continue;
    const QString url = s.logoUrl().value_or(QString());
    // Image data still waiting to be uploaded stands in for the URL, which is then not examined.
    if (!s.pendingPng() && url.isEmpty()) {
      out.append(at + QStringLiteral(".logo_url: required for a logo"));
    } else if (!s.pendingPng()) {
      // The address as written and the place it resolves to must both be a team folder's sponsor file.
      const std::optional<QString> path = teamAssetPathOf(url);
      // The order matters: path is tested first, so it is never dereferenced when empty, and the
      // prefix is cut from the URL only once a path was found.
      const bool ours = path && sponsorFile.match(url.mid(teamAssetsPrefix().size())).hasMatch() &&
                        sponsorFile.match(*path).hasMatch();
      if (!ours) out.append(QStringLiteral("sponsor_url: must be a file uploaded to this team's folder"));
    }
    // 524288 is 512 × 1024 bytes; a file of exactly that size passes.
    if (s.pendingPng() && s.pendingPng()->size() > 524288) out.append(at + QStringLiteral(".logo_url: max 512 KB"));
    if (!s.permissionConfirmed())
      out.append(at + QStringLiteral(": confirm you have this sponsor's permission to show their logo"));
  }
  return out;
}

}  // namespace qor
