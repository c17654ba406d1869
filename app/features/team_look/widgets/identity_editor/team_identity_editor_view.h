#pragma once

#include "app/core/team_look/team_identity_editor.h"

#include <QByteArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace qor {

class BackgroundGrid;
class ChoiceChipGrid;
class CardSponsorsEditor;
class ColourRow;
class IconGrid;
class IdentityKitSection;
class PresetStrip;
class QorCollapsibleSection;
class QorSpinner;
class QorStateText;
class SocialLinksEditor;
class StatToggleGrid;

// The team identity editor: one column of the preview, presets and shuffle,
// colours, kit, pattern and background, logo, motto, founded year and the
// "More" tile. It keeps a working identity and hands every change, a whole
// new identity, to its host; it saves nothing. Each section is built once
// and updated in place on every change and on what the host hands it later,
// so focus, scroll, the "More" tile and a slider being dragged survive.
class TeamIdentityEditorView : public TeamIdentityEditor::View {
  Q_OBJECT
 public:
  explicit TeamIdentityEditorView(TeamIdentityEditor::Args args, QWidget* parent = nullptr);
  ~TeamIdentityEditorView() override;

  const TeamIdentity& identity() const { return identity_; }
  const std::optional<QByteArray>& pendingLogo() const { return pendingLogo_; }
  bool logoBusy() const { return logoBusy_; }
  const std::optional<QString>& logoError() const { return logoError_; }

  // Every change goes through here: the new working identity, shown, then
  // handed to the host.
  void apply(const TeamIdentity& identity);
  void shuffle();
  // The logo block's pick: the file dialog, the size check on disk, the intake.
  void pickLogo();
  void removeLogo();

  void setLeagueSponsors(LeagueSponsorLoader loader) override;
  void showStored(const TeamIdentity& identity) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitPreview();
  void build();
  void refresh();
  void refreshPreview();
  void refreshLogo();
  void refreshMore();
  QWidget* buildMore();
  bool hasLogo() const;
  static QCoro::Task<> runPick(QPointer<TeamIdentityEditorView> self);

  TeamIdentityEditor::Args args_;
  TeamIdentity identity_;
  std::optional<QByteArray> pendingLogo_;
  std::optional<QString> logoError_;
  bool logoBusy_ = false;
  // The stored pattern opacity, while the editor shows it clamped into range.
  bool picking_ = false;
  QRandomGenerator random_;
  QStringList messages_;

  QWidget* previewCardHolder_ = nullptr;
  QWidget* previewBadgeHolder_ = nullptr;
  PresetStrip* presets_ = nullptr;
  ColourRow* primary_ = nullptr;
  ColourRow* secondary_ = nullptr;
  ColourRow* accent_ = nullptr;
  QWidget* contrastWarning_ = nullptr;
  IdentityKitSection* kit_ = nullptr;
  BackgroundGrid* backgrounds_ = nullptr;
  ChoiceChipGrid* patterns_ = nullptr;
  QWidget* opacityRow_ = nullptr;
  QSlider* opacity_ = nullptr;
  QorStateText* opacityText_ = nullptr;
  QWidget* logoBadgeHolder_ = nullptr;
  QorStateText* logoTitle_ = nullptr;
  QPushButton* logoPick_ = nullptr;
  QorSpinner* logoSpinner_ = nullptr;
  QPushButton* logoRemove_ = nullptr;
  QorStateText* logoErrorText_ = nullptr;
  QLineEdit* motto_ = nullptr;
  QorStateText* mottoCounter_ = nullptr;
  QLineEdit* founded_ = nullptr;
  QorStateText* foundedError_ = nullptr;
  QorCollapsibleSection* more_ = nullptr;
  QPointer<IconGrid> icons_;
  QPointer<ChoiceChipGrid> layouts_;
  QPointer<ChoiceChipGrid> shapes_;
  QPointer<StatToggleGrid> stats_;
  QPointer<CardSponsorsEditor> sponsors_;
  QPointer<SocialLinksEditor> links_;
  QWidget* errors_ = nullptr;
  QVBoxLayout* errorLines_ = nullptr;
};

// What the team look feature installs as the editor's builder.
TeamIdentityEditor::View* makeTeamIdentityEditorView(const TeamIdentityEditor::Args& args);

}  // namespace qor
