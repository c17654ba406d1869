#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class TeamGalleryUrlResolver;

// Turns one stored gallery reference into a displayable URL and shows what
// `builder` makes of it: at once from the resolver's fresh cache (no request,
// no spinner), else a small spinner ("team-gallery-url-loading") while the
// one request runs, then the builder with the URL, or with none when the
// link could not be made (an error or an empty answer). A held link that
// enters its last five minutes stays in use while one fresh link is fetched
// after the frame; a failed refresh keeps it and is not tried again for the
// same object. An answer for a reference that was replaced meanwhile, or
// that arrives after the view went, is dropped. Two references of the same
// object (a storage URL and its bare path) count as one.
class TeamGalleryUrlBuilder : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(std::optional<QString> url)>;

  // `resolver` outlives the view (the gallery service's own).
  TeamGalleryUrlBuilder(QString mediaUrl, Builder builder, TeamGalleryUrlResolver& resolver,
                        QWidget* parent = nullptr);

  // A new reference: asked for afresh unless it names the same object.
  void setMediaUrl(QString mediaUrl);
  const QString& mediaUrl() const { return mediaUrl_; }
  bool isResolving() const { return resolving_; }
  bool hasFailed() const { return failed_; }
  bool refreshFailed() const { return refreshFailed_; }
  // What the shown child was built with (none: loading or no URL).
  std::optional<QString> shownUrl() const { return shown_; }
  QWidget* shownChild() const { return child_; }

  // Builds again from the held state (as every rebuild does).
  void rebuild();

 private:
  QString keyOf(const QString& reference) const;
  void resolve(bool refresh);
  void show(QWidget* child, std::optional<QString> url, bool loadingView);

  QString mediaUrl_;
  Builder builder_;
  TeamGalleryUrlResolver& resolver_;
  QString key_;
  std::optional<QString> url_;
  bool resolving_ = false;
  bool failed_ = false;
  bool refreshFailed_ = false;
  bool scheduled_ = false;
  QWidget* child_ = nullptr;
  std::optional<QString> shown_;
  bool showsLoading_ = false;
};

}  // namespace qor
