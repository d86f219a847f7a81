#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class AuthService;
class BusyIndicator;
class GameActionButton;
class PageTitleBar;

// The login and registration form, opened by the online hub. Logging in asks for the user name and the
// password; creating an account also for an e-mail address and the password again. The fields are
// checked only on submit (the first failing rule of each shown field is written under it); the account
// service's answer closes the screen on success (after `onLoggedIn`) or is shown in a red box.
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    enum Field { username, email, password, confirmation };

    // `account`: the account service to log in to; null: the process-wide one.
    explicit LoginScreen(std::shared_ptr<AuthService> account = nullptr, QWidget* parent = nullptr);
    ~LoginScreen() override;

    // Called once the account service holds the new login, just before the screen closes.
    std::function<void()> onLoggedIn;

    // The message of each field's first failing rule ("" when it passes); fields not shown pass.
    static std::array<QString, 4> validate(bool registering, const std::array<QString, 4>& texts);

    void submit();
    void switchMode();

    bool isRegisterMode() const { return registering_; }
    bool isBusy() const { return busy_; }
    QString errorText() const { return error_ ? QString::fromStdString(*error_) : QString(); }
    QString fieldError(Field field) const {
        return fieldErrors_[field]->isVisibleTo(this) ? fieldErrors_[field]->text() : QString();
    }
    QLineEdit* field(Field field) const { return fields_[field]; }
    GameActionButton* submitButton() const { return submit_; }
    GameActionButton* switchButton() const { return switch_; }
    GameActionButton* eyeButton() const { return eye_; }
    // Shown on the submit button, in place of its text, while a request is under way.
    BusyIndicator* busyIndicator() const { return busyIndicator_; }
    QString title() const;
    QString heading() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> send(bool registering, std::string user, std::string mail, std::string secret);
    void refresh();
    void close();

    std::shared_ptr<AuthService> account_;
    FullscreenAwareMixin fullscreen_{this};
    std::array<QLineEdit*, 4> fields_{};
    std::array<QLabel*, 4> labels_{};
    std::array<QLabel*, 4> fieldErrors_{};
    QLabel* errorBox_;
    GameActionButton* submit_;
    GameActionButton* switch_;
    GameActionButton* eye_;
    PageTitleBar* bar_;
    BusyIndicator* busyIndicator_;
    bool registering_ = false;
    bool busy_ = false;
    bool passwordHidden_ = true;
    std::optional<std::string> error_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
