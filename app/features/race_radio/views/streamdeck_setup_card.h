#pragma once

#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_radio/services/plugin_installer.h"
#include "app/features/race_radio/services/stream_deck_detect.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

// What the setup card looks with and installs through: the app's detector
// for this computer and the plugin installer of the update server.
struct StreamDeckSetupMeans {
  DeckHost host = DeckHost::other;
  std::function<QCoro::Task<StreamDeckDetection>()> detect;
  std::function<QCoro::Task<std::optional<StreamDeckPluginRelease>>()> latest;
  std::function<QCoro::Task<>(PluginInstaller::Listener, std::function<bool()> cancelled)> install;

  static StreamDeckSetupMeans forApp();
};

// Puts the app on a Stream Deck: finds the deck, the Stream Deck app and
// the QOR plugin, checks for a plugin release, installs or updates the
// plugin with its progress, and leads on to pairing and the self-test. On
// a phone or tablet it only offers pairing. Answers that arrive after the
// card went are dropped; a running installation stops with it.
class StreamDeckSetupCard : public QWidget {
  Q_OBJECT
 public:
  enum class Release { checking, available, none, unknown };

  explicit StreamDeckSetupCard(QWidget* parent = nullptr);
  ~StreamDeckSetupCard() override;

  // The means every new card takes (tests); nullptr: the app's.
  static void setMeansForTesting(const StreamDeckSetupMeans* means);

  bool isBusy() const { return busy_; }
  Release release() const { return releaseStatus_; }
  const std::optional<PluginInstallState>& installState() const { return install_; }
  bool updatable() const;

  // "2.1.0.0" shows as "2.1.0"; other versions as they are.
  static QString shownVersion(const QString& version);
  // The progress line of an installation state ("" for done and failed).
  static QString stepText(const PluginInstallState& state);

 private:
  void detect();
  void checkRelease();
  void startInstall();
  static QCoro::Task<> detectOf(QPointer<StreamDeckSetupCard> self, StreamDeckSetupMeans means);
  static QCoro::Task<> releaseOf(QPointer<StreamDeckSetupCard> self, StreamDeckSetupMeans means);
  void rebuild();
  QWidget* buildHeadline();
  QWidget* buildSteps();
  QWidget* buildProgress();

  StreamDeckSetupMeans means_;
  bool busy_ = false;
  int detectRuns_ = 0;
  std::optional<StreamDeckDetection> detection_;
  Release releaseStatus_ = Release::checking;
  std::optional<StreamDeckPluginRelease> latest_;
  std::optional<PluginInstallState> install_;
  std::shared_ptr<bool> installCancelled_;
  QVBoxLayout* column_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
