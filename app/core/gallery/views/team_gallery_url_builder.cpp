/*
 * Keeps a widget in step with a gallery reference whose link has to be fetched asynchronously.
 * resolve() starts a request and records its outcome in url_, failed_ and refreshFailed_;
 * rebuild() reads that state and the resolver's cache and swaps the child through show() only when
 * the outcome differs from what is on screen. key_ names the object this state belongs to, and an
 * answer is matched against it before it may change anything.
 */
#include "app/core/gallery/views/team_gallery_url_builder.h"

#include "app/core/gallery/team_gallery_urls.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

namespace {

// Parameters are taken by value because the coroutine is detached and goes on after its caller has
// returned. The view is held weakly; the resolver is a bare pointer and must outlive the request.
QCoro::Task<> resolveInto(QPointer<TeamGalleryUrlBuilder> self, TeamGalleryUrlResolver* resolver, QString reference,
                          QString key, std::function<void(QPointer<TeamGalleryUrlBuilder>, std::optional<QString>,
                                                          std::exception_ptr)>
                                           done) {
  std::optional<QString> url;
  std::exception_ptr failure;
  try {
    url = co_await resolver->resolve(reference);
  } catch (...) {
    failure = std::current_exception();
  }
  // The exception is carried out of the handler, so success and failure both reach the one call of
  // done below.
  if (failure) log(u"TeamGalleryUrlBuilder", u"could not sign " + key + u": " + errorText(failure));
  done(self, url, failure);
}

}  // namespace

TeamGalleryUrlBuilder::TeamGalleryUrlBuilder(QString mediaUrl, Builder builder, TeamGalleryUrlResolver& resolver,
                                             QWidget* parent)
    : QWidget(parent), mediaUrl_(std::move(mediaUrl)), builder_(std::move(builder)), resolver_(resolver) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Resolving first sets key_ and marks a request as running; a rebuild before it would find
  // neither and queue a resolve of its own.
  resolve(false);
  rebuild();
}

QString TeamGalleryUrlBuilder::keyOf(const QString& reference) const {
  if (const auto path = teamGalleryPathOf(reference)) return *path;
  return reference;
}

void TeamGalleryUrlBuilder::setMediaUrl(QString mediaUrl) {
  mediaUrl_ = std::move(mediaUrl);
  // For the same object the held link, the failure flags and a running request all stay as they
  // are.
  if (keyOf(mediaUrl_) != key_) {
    resolving_ = false;
    resolve(false);
  }
  rebuild();
}

void TeamGalleryUrlBuilder::resolve(bool refresh) {
  const QString k = keyOf(mediaUrl_);
  // A first resolve wipes the state of the previous object. A refresh keeps url_, so the current
  // child stays on screen while the request runs.
  if (!refresh) {
    key_ = k;
    url_.reset();
    failed_ = false;
    refreshFailed_ = false;
  }
  if (resolver_.cachedUrl(mediaUrl_)) {
    resolving_ = false;
    return;
  }
  resolving_ = true;
  auto done = [](QPointer<TeamGalleryUrlBuilder> self, std::optional<QString> url, std::exception_ptr failure) {
    Q_UNUSED(url);
    if (!self) return;
    // Only the answer for the reference still shown counts.
    if (self->keyOf(self->mediaUrl_) != self->key_) return;
    self->resolving_ = false;
    if (failure) {
      if (!self->url_) {
        self->failed_ = true;
      } else {
        // The held link stays, and this flag stops rebuild() from queuing another refresh until a
        // different object is set.
        self->refreshFailed_ = true;
      }
    } else if (url && !url->isEmpty()) {
      self->url_ = *url;
      self->failed_ = false;
    } else {
      self->url_.reset();
      self->failed_ = true;
    }
    self->rebuild();
  };
  // The key this request answers for is checked against the view's key on
  // arrival, so a request for a replaced reference never lands.
  auto checked = [k, done](QPointer<TeamGalleryUrlBuilder> self, std::optional<QString> url,
                           std::exception_ptr failure) {
    if (!self || self->key_ != k) return;
    done(self, std::move(url), failure);
  };
  startDetached(resolveInto(QPointer<TeamGalleryUrlBuilder>(this), &resolver_, mediaUrl_, k, checked));
}

void TeamGalleryUrlBuilder::rebuild() {
  const std::optional<QString> fresh = resolver_.cachedUrl(mediaUrl_);
  std::optional<QString> shown = fresh;
  // A link from the cache is held as well: it stays in use once it nears its end.
  if (fresh && key_ == keyOf(mediaUrl_) && teamGalleryPathOf(mediaUrl_)) url_ = fresh;
  if (!shown && key_ == keyOf(mediaUrl_)) shown = url_;
  // scheduled_ lets several rebuilds before the next event loop pass queue only one resolve.
  if (!fresh && !resolving_ && !failed_ && !refreshFailed_ && !scheduled_) {
    // The re-resolve rule: after the frame, never from inside the build.
    scheduled_ = true;
    QPointer<TeamGalleryUrlBuilder> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (!self) return;
          self->scheduled_ = false;
          if (self->resolving_) return;
          // With a held link this is a refresh; without one it starts over and the spinner shows.
          self->resolve(self->url_.has_value());
          self->rebuild();
        },
        Qt::QueuedConnection);
  }
  if (shown) {
    // The same URL keeps the existing child, so the builder isn't called again and the child's own
    // state survives.
    if (child_ && !showsLoading_ && shown_ == shown) return;
    show(builder_(shown), shown, false);
  } else if (failed_) {
    if (child_ && !showsLoading_ && !shown_) return;
    show(builder_(std::nullopt), std::nullopt, false);
  } else {
    if (child_ && showsLoading_) return;
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QorSpinner(16, QorColors::textMuted());
    spinner->setObjectName(QStringLiteral("team-gallery-url-loading"));
    l->addWidget(spinner, 0, Qt::AlignCenter);
    show(box, std::nullopt, true);
  }
}

void TeamGalleryUrlBuilder::show(QWidget* child, std::optional<QString> url, bool loadingView) {
  if (child_) {
    child_->hide();
    // Hidden at once but deleted later, since the rebuild may have been set off by the old child's
    // own code. A builder may return null: then nothing is added, and the next rebuild asks it
    // again.
    child_->deleteLater();
  }
  child_ = child;
  shown_ = std::move(url);
  showsLoading_ = loadingView;
  if (child_) {
    layout()->addWidget(child_);
    child_->show();
  }
}

}  // namespace qor
