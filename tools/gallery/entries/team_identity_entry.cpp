// The painted team marks: crests in every shape and split, the arrangements,
// monogram styles, ribbon and ring text; the 48 emblems with their labels;
// team badges of the three sizes for logo teams and designed crests.
#include "tools/gallery/gallery_registry.h"

#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBuffer>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace qor::gallery {
namespace {

// A widget that paints with a function, as tall as its height function says for a width.
class Sheet : public QWidget {
 public:
  // The paint function gets the widget's current size and has to arrange its content by the same
  // rule as the height function, or rows are cut off or leave empty space.
  Sheet(std::function<int(int)> height, std::function<void(QPainter&, QSize)> paint)
      : height_(std::move(height)), paint_(std::move(paint)) {}
  // For content whose height does not depend on the width: wraps the number in a function that
  // ignores its argument and delegates to the constructor above.
  Sheet(int height, std::function<void(QPainter&, QSize)> paint)
      : Sheet([height](int) { return height; }, std::move(paint)) {}
  // Qt's layouts ask for heightForWidth() only when this returns true.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return height_(width); }
  // Takes the height at the same 800 it gives as the width, so the two values of the hint belong
  // together.
  QSize sizeHint() const override { return {800, height_(800)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Filled before the callback runs, so the callbacks draw on a painted background and need not
    // clear it.
    p.fillRect(rect(), QorColors::background());
    paint_(p, size());
  }

 private:
  std::function<int(int)> height_;
  std::function<void(QPainter&, QSize)> paint_;
};

// Builds the identity by way of its JSON form, so the colour and crest keys used in this file are
// the ones TeamIdentity::fromJson() reads.
TeamIdentity team(const char* name, const char* tag, QJsonObject colors, QJsonObject crest = {}) {
  QJsonObject json{{"colors", colors}};
  // An empty crest is left out altogether, so the parser sees no "crest" key instead of an empty
  // object.
  if (!crest.isEmpty()) json.insert(QStringLiteral("crest"), crest);
  return TeamIdentity::fromJson(json, QString::fromUtf8(name), {.tag = QString::fromUtf8(tag)});
}

// Creates the shared identity on the first call and keeps it until the program ends. paletteOf()
// relies on that lifetime, as the crest pages call it from paint callbacks that run long after the
// page was built.
const TeamIdentity& palette() {
  static const TeamIdentity t = team("Quorum Dynamo", "QD",
                                     {{"primary", "#1B2A4A"},
                                      {"secondary", "#E63946"},
                                      {"accent", "#F4D35E"},
                                      {"tertiary", "#2A9D8F"},
                                      {"quaternary", "#F1FAEE"}});
  return t;
}

// Both lambdas hold a reference to the identity, not a copy, so it must outlive the returned
// palette. One answers with a slot's colour, the other with whether that slot was set.
CrestRendition::Palette paletteOf(const TeamIdentity& t) {
  return {[&t](PaletteSlot s) { return t.colorOf(s); }, [&t](PaletteSlot s) { return t.isSlotSet(s); }};
}

// Draws a table with a row for each shape and a column for each split. The columns do not wrap, so
// the height depends only on the number of shapes.
QWidget* crests() {
  const QList<CrestShape> shapes = serverCrestShapes();
  const QList<CrestSplit> splits = serverCrestSplits();
  constexpr int cell = 48, gap = 8, left = 84;
  // Captures by value, because the lists are locals and the sheet paints after this function has
  // returned. Rows are 56 apart and start at 24, so two shapes give a height of 140 with the last
  // crest ending at 128.
  return new Sheet(int(shapes.size()) * (cell + gap) + 28, [=](QPainter& p, QSize) {
    p.setFont(QorType::captionStyle().font);
    p.setPen(QorColors::textSecondary());
    // The label box begins 4 before the crest and is 56 wide, the same as the column step, so
    // labels are centred over their crests and neighbouring boxes meet without overlapping.
    for (qsizetype c = 0; c < splits.size(); ++c)
      p.drawText(QRectF(left + c * (cell + gap) - 4, 0, cell + 8, 20), Qt::AlignCenter,
                 QString(enumName(splits[c])));
    for (qsizetype r = 0; r < shapes.size(); ++r) {
      const double y = 24 + r * (cell + gap);
      p.setPen(QorColors::textSecondary());
      p.drawText(QRectF(8, y, left - 12, cell), Qt::AlignVCenter | Qt::AlignLeft, QString(enumName(shapes[r])));
      for (qsizetype c = 0; c < splits.size(); ++c) {
        CrestSpec spec;
        spec.mode = CrestMode::designed;
        spec.shape = shapes[r];
        spec.fieldSplit = splits[c];
        // Cycles through three emblems by column: columns 0, 3 and 6 get the monogram, column 4
        // the winged wheel and column 5 the summit.
        spec.emblem = c % 3 == 0 ? QStringLiteral("monogram") : c % 3 == 1 ? QStringLiteral("winged_wheel")
                                                                           : QStringLiteral("summit");
        CrestPainter::paintCrest(p, QRectF(left + c * (cell + gap), y, cell, cell),
                                 CrestRendition::of(spec, paletteOf(palette())), std::nullopt, QStringLiteral("QD"));
      }
    }
  });
}

// Draws the variants as captioned tiles that wrap to the width of the sheet.
QWidget* arrangements() {
  struct Variant {
    const char* title;
    CrestShape shape;
    CrestArrangement arrangement;
    MonogramStyle style;
    const char* emblem;
    const char* emblem2;
    const char* monogram;
    bool ribbon;
    bool ringText;
  };
  const QList<Variant> variants{
      {"single", CrestShape::shield, CrestArrangement::single, MonogramStyle::block, "winged_wheel", "none", "QD",
       false, false},
      {"pair", CrestShape::circle, CrestArrangement::pair, MonogramStyle::block, "star", "star", "QD", false, false},
      {"stacked", CrestShape::heater, CrestArrangement::stacked, MonogramStyle::block, "mountains", "monogram", "QD",
       false, false},
      {"chief", CrestShape::banner, CrestArrangement::chief, MonogramStyle::block, "laurel", "star", "QD", false,
       false},
      {"canton", CrestShape::square, CrestArrangement::canton, MonogramStyle::block, "cobbles", "monogram", "QD",
       false, false},
      {"block", CrestShape::hex, CrestArrangement::single, MonogramStyle::block, "monogram", "none", "QDR", false,
       false},
      {"outline", CrestShape::oval, CrestArrangement::single, MonogramStyle::outline, "monogram", "none", "QD", false,
       false},
      {"stacked letters", CrestShape::shield, CrestArrangement::single, MonogramStyle::stacked, "monogram", "none",
       "QDR", false, false},
      {"ribbon", CrestShape::heater, CrestArrangement::single, MonogramStyle::block, "bicycle", "none", "QD", true,
       false},
      {"ring text", CrestShape::roundel, CrestArrangement::single, MonogramStyle::block, "sprocket", "none", "QD",
       false, true},
      {"ring + ribbon", CrestShape::roundel, CrestArrangement::pair, MonogramStyle::block, "wheel", "summit", "QD",
       true, true},
      {"jersey", CrestShape::jersey, CrestArrangement::single, MonogramStyle::block, "polka", "none", "QD", true,
       false},
  };
  constexpr int cell = 96, gap = 16;
  // Copies the count, since the lambda outlives this function. Adding columns - 1 before dividing
  // rounds up to whole rows: at width 800 there are 7 columns, so 12 variants need 2 rows and a
  // height of 2 * 132 + 8 = 272. The lower limit of 1 prevents a division by zero on a very narrow
  // sheet.
  const auto height = [n = variants.size()](int width) {
    const int columns = std::max(1, (width - gap) / (cell + gap));
    return int((n + columns - 1) / columns) * (cell + gap + 20) + 8;
  };
  return new Sheet(height, [=](QPainter& p, QSize size) {
    // Must stay the same formula as in the height function above, or the rows drawn no longer
    // match the height reserved.
    const int columns = std::max(1, (size.width() - gap) / (cell + gap));
    for (qsizetype i = 0; i < variants.size(); ++i) {
      const Variant& v = variants[i];
      // With 7 columns, variant 8 falls in column 1 of row 1, at x = 128 and y = 140.
      const double x = gap + (i % columns) * (cell + gap), y = 8 + (i / columns) * (cell + gap + 20);
      CrestSpec spec;
      spec.mode = CrestMode::designed;
      spec.shape = v.shape;
      spec.arrangement = v.arrangement;
      spec.monogramStyle = v.style;
      spec.emblem = QString::fromLatin1(v.emblem);
      spec.emblem2 = QString::fromLatin1(v.emblem2);
      spec.emblem2Color = PaletteSlot::quaternary;
      spec.ribbon = v.ribbon;
      spec.ringText = v.ringText;
      spec.borderWidth = 2;
      p.save();
      // The painter is given only a size, so the origin is moved to the tile first. The restore
      // below undoes this before the caption, which is placed in sheet coordinates.
      p.translate(x, y);
      CrestPainter{CrestRendition::of(spec, paletteOf(palette())), QString::fromLatin1(v.monogram), std::nullopt,
                   QStringLiteral("Quorum Dynamo Racing")}
          .paint(p, QSizeF(cell, cell));
      p.restore();
      p.setFont(QorType::captionStyle().font);
      p.setPen(QorColors::textSecondary());
      // The caption takes 18 of the 20 added to each row, and its box is as wide as the column
      // step (112), so captions side by side do not overlap.
      p.drawText(QRectF(x - 8, y + cell + 2, cell + 16, 18), Qt::AlignCenter, QString::fromLatin1(v.title));
    }
  });
}

QWidget* emblems() {
  // Binds to the catalogue's own list without copying it. The lambdas below keep referring to that
  // list, so it has to live as long as the sheet.
  const QList<EmblemInfo>& all = EmblemLibrary::catalogue();
  constexpr int cell = 40, slot = 96, row = 72;
  const auto columnsAt = [](int width) { return std::max(1, (width - 16) / slot); };
  const auto height = [&all, columnsAt](int width) {
    // Rounds up to whole rows: 48 emblems at width 800 make 8 columns, 6 rows and a height of 448.
    // The paint callback repeats the column formula, and the two must change together.
    return int((all.size() + columnsAt(width) - 1) / columnsAt(width)) * row + 16;
  };
  return new Sheet(height, [&all](QPainter& p, QSize size) {
    const int columns = std::max(1, (size.width() - 16) / slot);
    p.setFont(QorType::captionStyle().font);
    for (qsizetype i = 0; i < all.size(); ++i) {
      const double x = 8 + (i % columns) * slot, y = 8 + (i / columns) * row;
      const bool retired = all[i].category == EmblemCategory::retired;
      // Centres the 40 px emblem in its 96 px slot, 28 from the left edge. Retired emblems are
      // drawn in the secondary text colour, which sets them apart from those in use.
      EmblemLibrary::paint(p, all[i].id, QRectF(x + (slot - cell) / 2.0, y, cell, cell),
                           retired ? QorColors::textSecondary() : QorColors::textPrimary());
      p.setPen(QorColors::textSecondary());
      p.drawText(QRectF(x, y + cell + 4, slot, 16), Qt::AlignCenter, all[i].label);
    }
  });
}

// Returns an encoded PNG held in memory, so the logo badges need no image file. The picture is
// twice as wide as high, with a stripe exactly in the middle (100 px on either side).
QByteArray stripedLogo() {
  QImage logo(240, 120, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so the whole area is filled before the stripe is drawn.
  logo.fill(QColor(0x0D, 0x47, 0xA1));
  QPainter p(&logo);
  p.fillRect(100, 0, 40, 120, QColor(0xFF, 0xC1, 0x07));
  // Ends painting before the image is read for encoding; otherwise the painter would stay active
  // on it until the function returns.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  return bytes;
}

QWidget* badges() {
  using namespace ui;
  // The teams differ in how much of a crest they define: the first passes none, the next two give
  // only a shape, and the last three set the mode to "designed" with an emblem and one further
  // feature each.
  const QList<TeamIdentity> teams{
      team("Harbour Flyers", "HBF", {{"primary", "#1565C0"}, {"secondary", "#FFC107"}}),
      team("Ridge Runners", "RDG", {{"primary", "#2E7D32"}, {"secondary", "#FFFFFF"}},
           {{"shape", "shield"}}),
      team("Coastline Velo", "CLV", {{"primary", "#00838F"}, {"accent", "#FF7043"}}, {{"shape", "hex"}}),
      team("Northgate Racing", "NGR", {{"primary", "#37474F"}, {"secondary", "#E53935"}, {"accent", "#FFFFFF"}},
           {{"mode", "designed"}, {"shape", "heater"}, {"emblem", "winged_wheel"}, {"field_split", "band"}}),
      team("Meridian Cycling", "MRD", {{"primary", "#6A1B9A"}, {"secondary", "#FFEB3B"}, {"accent", "#FFEB3B"}},
           {{"mode", "designed"}, {"shape", "roundel"}, {"emblem", "star"}, {"ring_text", true}}),
      team("Lakeside Watts", "LKW", {{"primary", "#0277BD"}, {"secondary", "#C6FF00"}, {"accent", "#C6FF00"}},
           {{"mode", "designed"}, {"shape", "shield"}, {"emblem", "lightning"}, {"ribbon", true}}),
  };
  auto* page = new QWidget;
  std::vector<Item> rows;
  for (TeamBadgeSize size : {TeamBadgeSize::s, TeamBadgeSize::m, TeamBadgeSize::l}) {
    std::vector<Item> row;
    for (const TeamIdentity& t : teams) row.push_back(new TeamBadge(t, size));
    // Closes each row with the first team again, this time with logo bytes, so the same team can
    // be compared with and without a logo. That makes seven badges per size.
    row.push_back(new TeamBadge(teams[0], size, stripedLogo()));
    // The vector is moved into the row item; each size starts with a new one, so nothing carries
    // over from the row before.
    rows.push_back(Row{gap(16), Item(std::move(row)), Stretch{}});
  }
  Column{padding(16), gap(16), Item(std::move(rows)), Stretch{}}.into(page);
  return page;
}

// Registers the builder functions without calling them, as no widget may be created before the
// QApplication exists.
const GalleryRegistration crestEntry{QStringLiteral("team-identity-crests"), crests};
const GalleryRegistration arrangementEntry{QStringLiteral("team-identity-crest-arrangements"), arrangements};
const GalleryRegistration emblemEntry{QStringLiteral("team-identity-emblems"), emblems};
const GalleryRegistration badgeEntry{QStringLiteral("team-identity-badges"), badges};

}  // namespace
}  // namespace qor::gallery
