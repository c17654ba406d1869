#pragma once

#include "app/core/team_identity/crest/crest_spec.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/plate_manifest.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <variant>

class QPainter;

namespace qor {

// What one logo slot of the bus furnishings shows.
struct MerchCrestArt {
  bool operator==(const MerchCrestArt&) const = default;
};
struct QorMarkArt {
  bool operator==(const QorMarkArt&) const = default;
};
struct SponsorArt {
  QStringList names;  // one to three
  bool operator==(const SponsorArt&) const = default;
};
using MerchArt = std::variant<MerchCrestArt, QorMarkArt, SponsorArt>;

// The two colours a slot prints with.
struct MerchInk {
  QColor main;
  QColor second;
};

// The atlas grid for n slots: up to four cells a row, 256 px a cell.
struct LogoAtlasGrid {
  static constexpr int kCell = 256;
  int cols = 1;
  int rows = 1;

  static LogoAtlasGrid of(int slots);
  QSize pixelSize() const { return QSize(cols * kCell, rows * kCell); }
  // Slot i's cell: column i % cols, row i / cols.
  QRect cell(int slot) const;
};

// The team's art for every logo slot of a plate set, one square cell a slot
// (LogoAtlasGrid); a slot's art is composed in a box of aspect x 256 by 256
// and squeezed into its cell, so that stretching the cell over the slot
// restores its proportions. Cells past the last slot stay transparent. The
// logo image is the team's uploaded logo (a null image for none).
QCoro::Task<QImage> buildLogoAtlas(QList<LogoSlotRef> slots, TeamIdentity identity, QString fontFamily, QImage logo);
// The same, at once.
QImage paintLogoAtlas(const QList<LogoSlotRef>& slots, const TeamIdentity& identity, const QString& fontFamily,
                      const QImage& logo);

// Paints one slot's art into the box (0, 0)-size.
void paintMerchArt(QPainter& painter, QSizeF size, const MerchArt& art, const TeamIdentity& identity,
                   const QString& fontFamily, const QImage& logo, const QString& tone);

// Sponsor word marks where the slot asks for sponsors the team has; else the
// crest, or the product mark for a team without a crest worth printing.
MerchArt resolveSlot(const LogoSlotRef& slot, const TeamIdentity& identity);
// A logo URL, or a crest other than the plain one a team without a look carries.
bool hasCrest(const TeamIdentity& identity);
MerchInk inkFor(const QString& tone, const TeamIdentity& identity);
// The colour, lifted towards white when its luminance is 0.5 or below.
QColor luminous(const QColor& colour);

// The painting steps.
QPainterPath merchShape(CrestShape shape, const QRectF& rect);
void paintMerchCrest(QPainter& painter, const QRectF& square, const TeamIdentity& identity, const MerchInk& ink,
                     const QString& fontFamily);
void paintQorMark(QPainter& painter, const QRectF& square, const QColor& colour);
void paintWordmarks(QPainter& painter, const QRectF& rect, const QStringList& names, const MerchInk& ink,
                    const QString& fontFamily);

}  // namespace qor
