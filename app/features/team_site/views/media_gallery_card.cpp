/*
 * Builds a fixed frame around the shared team gallery: an icon and title, a line of explanation,
 * and the gallery below them on a surface. Everything happens in the constructor, and the card
 * keeps only a pointer to the gallery widget.
 */
#include "app/features/team_site/views/media_gallery_card.h"

#include "app/core/gallery/views/team_gallery_view.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

namespace {

constexpr char16_t kLibraryIcon = 0xe413;  // photo_library
constexpr int kTileWidth = 120;
constexpr int kRows = 3;

}  // namespace

MediaGalleryCard::MediaGalleryCard(std::optional<QString> teamId, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("media-gallery-card"));
  auto* icon = new QLabel;
  // Without the icon font the label stays empty, but its fixed size still holds the place, so the
  // title and the indented line below it keep their alignment.
  if (const auto font = materialIconFont(28)) {
    icon->setText(QString(QChar(kLibraryIcon)));
    QorTextStyle{*font, QorColors::accent()}.applyTo(icon);
  }
  icon->setFixedSize(30, 30);
  // The id is moved into the gallery, so teamId must not be read after this line. A card is tied
  // to its team; another team needs a new card.
  gallery_ = TeamGalleryViews::make(std::move(teamId), kTileWidth, kRows);
  auto* content = new QWidget;
  Column{gap(0),
         Row{gap(QorSpace::s12), icon,
             grow(qorFlowLabel(QStringLiteral("Media Gallery"), QorTextStyle{QorType::font(14, 700), QorColors::textPrimary()},
                        QStringLiteral("media-gallery-title")))},
         // Under the title, past the icon and its gap.
         Row{padding(42, 0, 0, 0),
             grow(qorFlowLabel(QStringLiteral("Team photos, race screenshots, and celebration moments. Use folders to group by "
                                       "season or event."),
                        QorTextStyle{QorType::font(12), QorColors::textSecondary()},
                        QStringLiteral("media-gallery-line")))},
         Space{14}, gallery_}
      .into(content);
  Column{padding(0), new QorSurface(content)}.into(this);
}

}  // namespace qor
