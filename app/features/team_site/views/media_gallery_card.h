#pragma once

#include <QWidget>

#include <optional>

namespace qor {

// The team site's frame around the team gallery: the "Media Gallery" header,
// what the gallery is for, and the gallery itself (tiles of about 120 px,
// three rows) for the team, or its "Join a team" line without one.
class MediaGalleryCard : public QWidget {
  Q_OBJECT
 public:
  explicit MediaGalleryCard(std::optional<QString> teamId, QWidget* parent = nullptr);

  QWidget* gallery() const { return gallery_; }

 private:
  QWidget* gallery_ = nullptr;
};

}  // namespace qor
