#include "app/core/honours/photoreal/views/install_photoreal_trophies.h"

#include "app/core/honours/photoreal/views/photoreal_trophy.h"
#include "app/core/honours/photoreal/views/photoreal_trophy_painters.h"
#include "app/core/honours/photoreal/views/photoreal_trophy_piece_art.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_engraver.h"

namespace qor {

void installPhotorealTrophies() {
  PhotorealTrophyEngraver::setInstance({
      [](QPainter& painter, const std::array<QPointF, 4>& corners, const TrophyEngraving& engraving,
         const QString& fontFamily) {
        engravePlate(painter, corners, engraving,
                     fontFamily.isEmpty() ? std::nullopt : std::optional<QString>(fontFamily));
      },
      [](QPainter& painter, const std::array<QPointF, 3>& face, const std::optional<QString>& cartouche, bool crest,
         const QString& fontFamily, const std::optional<QString>& rimText) {
        strikeMedal(painter, face, cartouche, crest,
                    fontFamily.isEmpty() ? std::nullopt : std::optional<QString>(fontFamily), rimText);
      },
  });
  setPhotorealTrophyDrawn([](const Trophy& trophy, const QColor& color, int width, int height, int count,
                             QWidget* parent) -> QWidget* {
    TrophyArtSpec spec;
    spec.trophy = trophy;
    spec.color = color;
    spec.onPlinth = true;
    spec.size = QSize(width, height);
    spec.count = count;
    spec.drawnOnly = true;  // the fallback never asks for a photoreal view again
    return new TrophyArt(std::move(spec), parent);
  });
  TrophyArt::setPhotoreal([](const TrophyArtSpec& spec, QWidget* parent) -> QWidget* {
    if (!photorealTrophiesInstalled()) return nullptr;
    return new PhotorealTrophy(spec.trophy, spec.color, spec.size.width(), spec.size.height(), spec.count,
                               spec.onPlinth, parent);
  });
  // The cabinet's pieces turn with the camera as photoreal sweeps. One art for the run, never freed: it holds
  // views, which must not outlive the application object as a static would.
  static const PhotorealTrophyPieceArt* pieceArt = new PhotorealTrophyPieceArt;
  TrophyPieceArt::setInstance(pieceArt);
}

}  // namespace qor
