#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace qor {

// The modules of a QR code, row by row; true is a dark module of the code.
struct ShareQrMatrix {
  int size = 0;  // modules a side: 4 × version + 17
  std::vector<bool> modules;
  bool at(int row, int column) const { return modules[static_cast<size_t>(row * size + column)]; }
};

// Where the code sits in the card's 200 × 200 QR box.
struct ShareQrGeometry {
  int moduleSize = 1;
  QPointF firstModule;  // top left of module (0, 0), in card units
};

// The text's UTF-8 bytes as one byte-mode segment, error correction high,
// the smallest version that holds them, the mask of lowest penalty. None
// (logged with "[Share]") when the text is too long for any version.
std::optional<ShareQrMatrix> shareQrImage(const QString& text);
ShareQrGeometry shareQrGeometry(const ShareQrMatrix& matrix);
// Draws the code light on a dark plate in the QR box; nothing when the
// text has no code.
void paintShareQr(QPainter& painter, const QString& text);

}  // namespace qor
