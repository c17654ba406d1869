#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace qor {

// The card's sponsor names: one chip a name with its remove button, and
// while fewer than three are listed a name field ("look-sponsor-input", 40
// characters a user sees) with its add button ("look-sponsor-add"). Every
// change hands a whole new list on; the typed text survives new lists.
class CardSponsorsEditor : public QWidget {
  Q_OBJECT
 public:
  explicit CardSponsorsEditor(std::function<void(const QStringList&)> onChanged, QWidget* parent = nullptr);
  void setSponsors(const QStringList& sponsors);
  // What Enter and the add button run.
  void add();

 private:
  std::function<void(const QStringList&)> onChanged_;
  QStringList sponsors_;
  QVBoxLayout* chips_;
  QWidget* inputRow_;
  QLineEdit* input_;
};

// The platform's label, its handle prefix and its glyph.
QString socialPlatformLabel(CardSocialPlatform platform);
QString socialPlatformPrefix(CardSocialPlatform platform);

// The handle as the links editor stores it: trimmed, and but for the
// website one leading "@", or else one leading "/", dropped.
QString socialHandleOf(CardSocialPlatform platform, const QString& typed);
// The links after adding `handle` for `platform`: every link of that
// platform gets it in place; else it is appended unless six are listed
// (nullopt: refused, nothing changes).
std::optional<QList<CardSocialLink>> linksWith(const QList<CardSocialLink>& links, CardSocialPlatform platform,
                                               const QString& handle);

// The card's social links: a row a link with its remove button, then a
// platform choice ("look-social-platform"), the handle field
// ("look-social-input") and the add button ("look-social-add").
class SocialLinksEditor : public QWidget {
  Q_OBJECT
 public:
  explicit SocialLinksEditor(std::function<void(const QList<CardSocialLink>&)> onChanged, QWidget* parent = nullptr);
  void setLinks(const QList<CardSocialLink>& links);
  void add();
  CardSocialPlatform platform() const { return platform_; }

 private:
  void refreshHint();

  std::function<void(const QList<CardSocialLink>&)> onChanged_;
  QList<CardSocialLink> links_;
  CardSocialPlatform platform_ = CardSocialPlatform::twitter;
  QVBoxLayout* rows_;
  QComboBox* platformBox_;
  QLineEdit* input_;
};

}  // namespace qor
