/*
 * Builds a team's Stream Deck profile for a chosen model, asks where to save it, writes it there
 * and shows the outcome on a tinted card. A click calls download(), which marks the model busy and
 * starts a detached coroutine; that reads the team, or reuses the kept one, and lets
 * buildAndSave() make and store the file. The busy model, saved name, warnings and error are the
 * state behind the card: rebuild() draws it anew from them and has to follow a change to them. The
 * coroutine outlives the view if need be, so it checks its guarded pointer after a wait before
 * touching the view.
 */
#include "app/features/race_radio/views/streamdeck_download.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/race_day_card.h"
#include "app/features/race_radio/services/stream_deck_archive.h"
#include "app/features/race_radio/services/stream_deck_key_art.h"
#include "app/features/race_radio/services/stream_deck_team_source.h"
#include "app/features/race_radio/views/race_radio_parts.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kDownload = 0xe2c4;  // file_download

QString modelButtonLabel(StreamDeckModel model) {
  switch (model) {
    case StreamDeckModel::plus:
      return QStringLiteral("Stream Deck +");
    case StreamDeckModel::mk2:
      return QStringLiteral("Stream Deck MK.2 / 15-key");
    case StreamDeckModel::xl:
      return QStringLiteral("Stream Deck XL");
  }
  // Reached only by a value outside the cases above; its button would have no text.
  return {};
}

// The source sits in this coroutine's frame, so it lives until the read awaited on it has ended.
QCoro::Task<StreamDeckTeam> backendTeam(QString teamId) {
  const SupabaseStreamDeckTeamSource source;
  StreamDeckTeam team = co_await source.team(std::move(teamId));
  co_return team;
}

// The path the user chose, after the profile was built and written there.
struct SavedProfile {
  StreamDeckProfile profile;
  // None when the user chose no path, or when the dialog's parent was gone before it could open;
  // nothing is written then.
  std::optional<QString> path;
};

// Parameters are taken by value because the caller's objects may be gone while this waits. A
// failure in any step leaves as an exception, which downloadOf() receives through settle().
QCoro::Task<SavedProfile> buildAndSave(StreamDeckTeam team, StreamDeckModel model, std::shared_ptr<DeckFaceCache> faces,
                                       QPointer<QWidget> dialogParent) {
  co_await streamdeck::loadKeyArtFonts();
  QCoro::Task<StreamDeckProfile> built =
      streamdeck::buildStreamDeckProfile(std::move(team), model, std::move(faces), std::nullopt);
  SavedProfile out;
  out.profile = co_await std::move(built);
  // The view can be destroyed during the build; then no dialog opens and the profile goes back
  // without a path.
  if (!dialogParent) co_return out;
  StreamDeckProfiles& services = StreamDeckProfiles::instance();
  QCoro::Task<std::optional<QString>> asked = services.askProfilePath(dialogParent, out.profile.fileName);
  out.path = co_await std::move(asked);
  if (!out.path) co_return out;
  // The write is awaited before returning, so a path in the result means the file was written; a
  // failed write throws instead.
  QCoro::Task<> written = services.writeProfileFile(*out.path, out.profile.bytes);
  co_await std::move(written);
  co_return out;
}

// The text a failed download shows: the profile's own words, else the
// connection text (the failure itself goes to the log).
QString failureOf(const std::exception_ptr& failure) {
  // Rethrowing lets the catch clauses sort the failure by type. `failure` must not be null, which
  // the callers check first. A StreamDeckProfileError brings its own text and is not logged.
  try {
    std::rethrow_exception(failure);
  } catch (const StreamDeckProfileError& e) {
    return e.text();
  } catch (const std::exception& e) {
    log(QStringLiteral("StreamDeckDownload"), QString::fromUtf8(e.what()));
  } catch (...) {
    log(QStringLiteral("StreamDeckDownload"), QStringLiteral("unknown failure"));
  }
  return StreamDeckDownload::failureText();
}

}  // namespace

QString StreamDeckDownload::savedText(const QString& fileName) {
  return QStringLiteral("Saved ") + fileName + QStringLiteral(". Double-click it on the PC with the Stream Deck.");
}

QString StreamDeckDownload::failureText() {
  return QStringLiteral("Could not make the profile. Check your connection and try again.");
}

// An empty `source` is replaced by the backend read, so source_ can be called without a check. The
// face cache is shared with a running build, which keeps it alive even if the view goes first.
StreamDeckDownload::StreamDeckDownload(QString teamId, TeamSource source, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      source_(source ? std::move(source) : TeamSource([](QString id) { return backendTeam(std::move(id)); })),
      faces_(std::make_shared<DeckFaceCache>()) {
  setObjectName(QStringLiteral("streamdeck-download-frame"));
  card_ = new RadioTintCard(QStringLiteral("streamdeck-download"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(card_);
  rebuild();
}

// Only the id changes here. The kept team is compared with it at the next download, and a download
// already running goes on with the id it copied.
void StreamDeckDownload::setTeamId(const QString& teamId) {
  teamId_ = teamId;
}

void StreamDeckDownload::download(StreamDeckModel model) {
  // One download runs at a time; a request made meanwhile is dropped, not queued.
  if (busy_) return;
  busy_ = model;
  error_.reset();
  saved_.reset();
  warnings_.clear();
  rebuild();
  startDetached(downloadOf(QPointer<StreamDeckDownload>(this), model));
}

QCoro::Task<> StreamDeckDownload::downloadOf(QPointer<StreamDeckDownload> self, StreamDeckModel model) {
  // A copy, because setTeamId() may change the member during the read, and keptFor_ must name the
  // team that was really read.
  const QString teamId = self->teamId_;
  // The kept team serves only the team it was read for.
  if (!self->team_ || self->keptFor_ != teamId) {
    // Dropped before the read, so a failed read leaves no team behind and the next download reads
    // again, even for the earlier team.
    self->team_.reset();
    Settled<StreamDeckTeam> read = co_await settle(self->source_(teamId));
    if (!self) co_return;
    if (read.failure) {
      self->error_ = failureOf(read.failure);
      self->busy_.reset();
      self->rebuild();
      co_return;
    }
    self->team_ = *read.value;
    self->keptFor_ = teamId;
  }
  // The kept team is copied into the build, so it is still whole when another model is downloaded.
  Settled<SavedProfile> made =
      co_await settle(buildAndSave(*self->team_, model, self->faces_, QPointer<QWidget>(self.data())));
  if (!self) co_return;
  if (made.failure) {
    self->error_ = failureOf(made.failure);
  } else if (made.value->path) {
    // Closing the dialog without a path matches neither branch: the card returns to its buttons
    // with no message, and the profile's notes are not shown.
    self->saved_ = made.value->profile.fileName;
    self->warnings_ = made.value->profile.notes;
  }
  // Cleared on success, failure and cancel alike; left set, it would keep the buttons disabled and
  // make download() return at once.
  self->busy_.reset();
  self->rebuild();
}

void StreamDeckDownload::rebuild() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(radioCaption(QStringLiteral("DOWNLOAD YOUR TEAM'S PROFILE")));
  QorStateText* intro = raceDayText(
      QStringLiteral("Made for your team's channels and the Qorvane Dizuro soundboard. Pick your model, save the file "
                     "on the PC with the Stream Deck and double-click it. Share it with your riders."),
      QorType::bodyStyle().font, &QorColors::textPrimary);
  intro->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  items.push_back(intro);
  std::vector<Item> buttons;
  for (StreamDeckModel model : streamDeckModels()) {
    const QString key = QStringLiteral("streamdeck-download-") + streamDeckModelId(model);
    // False for every model while busy_ is empty. The busy model's button gives up its icon for
    // the spinner beside it, and the other buttons are disabled too.
    const bool mine = busy_ == model;
    QPushButton* b = qorButton(modelButtonLabel(model), key, QorButtonKind::outlined, QorButtonTone::accent,
                               mine ? char16_t(0) : kDownload);
    b->setMinimumHeight(44);
    b->setEnabled(!busy_);
    connect(b, &QPushButton::clicked, this, [this, model] { download(model); });
    if (mine) {
      auto* spin = new QorSpinner(16);
      spin->setObjectName(key + QStringLiteral("-busy"));
      buttons.push_back(Row{gap(QorSpace::s4), spin, b}.widget());
    } else {
      buttons.push_back(b);
    }
  }
  items.push_back(Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(buttons)}.widget());
  if (saved_) {
    QorStateText* t = raceDayText(savedText(*saved_), QorType::bodyStyle(std::nullopt, 600).font, &QorColors::success,
                                  QStringLiteral("streamdeck-download-done"));
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    items.push_back(t);
  }
  int n = 0;
  for (const QString& w : warnings_) {
    // Numbered from 0 so that names stay distinct: two warnings end in "-0" and "-1".
    QorStateText* t = raceDayText(w, raceDayCaption(700), &QorColors::warning,
                                  QStringLiteral("streamdeck-download-warning-") + QString::number(n++));
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    items.push_back(t);
  }
  if (error_) {
    QorStateText* t =
        raceDayText(*error_, QorType::bodyStyle().font, &QorColors::error, QStringLiteral("streamdeck-download-error"));
    t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    items.push_back(t);
  }
  card_->setContent(Column{gap(QorSpace::s12), std::move(items)}.widget());
}

}  // namespace qor
