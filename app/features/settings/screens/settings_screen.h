#pragma once

#include "app/features/settings/services/profile_api.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorCollapsibleSection;
class QorSaved;
class ZwiftIdCard;

// Opens the website's legal pages in the outside browser; tests replace it.
std::function<bool(const QUrl&)>& settingsUrlOpener();

// The page of "/settings": the signed-in rider's profile (one row of
// `riders`), the Zwift ID, the cards of other areas that load and save
// their own data, appearance and sound, the other settings pages by route,
// what version runs, and sign-out.
class SettingsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsScreen(QWidget* parent = nullptr);
  ~SettingsScreen() override;

  bool loading() const { return loading_; }
  bool loaded() const { return loaded_; }
  bool saving() const { return saving_; }
  int savedCount() const { return savedCount_; }
  std::optional<qint64> zwiftId() const { return zwiftId_; }
  QorCollapsibleSection* section(const QString& key) const;

 private:
  static QCoro::Task<> load(QPointer<SettingsScreen> self);
  static QCoro::Task<> saveProfile(QPointer<SettingsScreen> self);
  static QCoro::Task<> signOut(QPointer<SettingsScreen> self);
  void open(const QString& route);
  void refreshProfile();
  QWidget* buildProfileBody();
  QWidget* buildAppearanceBody();
  QWidget* buildAboutBody();
  QWidget* navCard(char16_t icon, const QString& title, const QString& route, const QString& key,
                   const QString& subtitle = {});
  QString aboutSummary() const;

  QLineEdit* name_ = nullptr;
  QLineEdit* location_ = nullptr;
  QPlainTextEdit* bio_ = nullptr;
  QLineEdit* birthYear_ = nullptr;
  QLabel* email_ = nullptr;
  QPushButton* save_ = nullptr;
  QorSaved* saved_ = nullptr;
  QWidget* saveSpinner_ = nullptr;
  QWidget* profileSkeleton_ = nullptr;
  QWidget* profileForm_ = nullptr;
  QPointer<QWidget> profileError_;
  QVBoxLayout* profileColumn_ = nullptr;
  QWidget* zwiftSkeleton_ = nullptr;
  ZwiftIdCard* zwiftCard_ = nullptr;
  QPushButton* check_ = nullptr;
  QList<QorCollapsibleSection*> sections_;

  bool loading_ = true;
  bool saving_ = false;
  bool loaded_ = false;
  int savedCount_ = 0;
  std::exception_ptr loadError_;
  std::optional<qint64> zwiftId_;
};

}  // namespace qor
