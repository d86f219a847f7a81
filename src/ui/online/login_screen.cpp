/*
 * Builds the login and registration form and carries one request at a time to the account service.
 * submit() validates the texts and starts send(), which either closes the page or stores an error
 * and frees the form again. refresh() turns the mode, busy, error and password flags into widget
 * state, so code that changes one of them for a form that stays open calls it afterwards. It ends
 * in resizeEvent(), which stacks only the visible rows, while paintEvent() draws the icon and
 * heading above them.
 */
#include "ui/online/login_screen.h"

#include <algorithm>

#include <QPainter>
#include <QTimer>

#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"
#include "ui/busy_indicator.h"
#include "ui/game/selection_popup.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Shared by resizeEvent() and paintEvent(), so that the painted heading and the widgets keep the
// same column.
constexpr int kLoginColumnWidth = 400;
constexpr int kLoginBarHeight = PageTitleBar::kHeight;

// False once the screen is destroyed, when the weak pointer has expired, and already during its
// destruction, when the flag is cleared.
bool loginScreenShown(const std::weak_ptr<bool>& alive) {
    const std::shared_ptr<bool> shown = alive.lock();
    return shown && *shown;
}

// Indexed by LoginScreen::Field, like the icons below, so the order must stay user name, e-mail,
// password, confirmation.
const char* const kLoginFieldLabels[] = {"Username", "Email", "Password", "Confirm Password"};
// person, email, lock, lock_outline
const char16_t kLoginFieldIcons[] = {0xe7fd, 0xe0be, 0xe897, 0xe899};

}  // namespace

LoginScreen::LoginScreen(std::shared_ptr<AuthService> account, QWidget* parent)
    : QWidget(parent), account_(std::move(account)) {
    // Qt does not clear the background of such a widget, so paintEvent() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < 4; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(kLoginFieldLabels[i]), this);
        labels_[i]->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                      .arg(theme::css(theme::colors::lightSlateText))
                                      .arg(theme::type::detail));
        fields_[i] = new QLineEdit(this);
        fields_[i]->setAccessibleName(labels_[i]->text());
        fields_[i]->addAction(theme::iconImage(kLoginFieldIcons[i], theme::argb(theme::colors::slateText)),
                              QLineEdit::LeadingPosition);
        fields_[i]->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3;"
                                                 " border-radius: 6px; padding: 6px 10px; font-size: %4px; }")
                                      .arg(theme::css(theme::colors::white), theme::css(theme::colors::fieldFill),
                                           theme::css(theme::colors::slateBorder))
                                      .arg(theme::type::body));
        fieldErrors_[i] = new QLabel(this);
        fieldErrors_[i]->setTextFormat(Qt::PlainText);
        fieldErrors_[i]->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                           .arg(theme::css(theme::colors::errorText))
                                           .arg(theme::type::small));
        fieldErrors_[i]->hide();
        // Enter in any field submits. This path does not go through the button, so disabling the
        // button does not stop it.
        connect(fields_[i], &QLineEdit::returnPressed, this, [this] { submit(); });
    }
    fields_[email]->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    errorBox_ = new QLabel(this);
    // The box shows text from the account service; without this, QLabel would render text that
    // looks like HTML as markup.
    errorBox_->setTextFormat(Qt::PlainText);
    errorBox_->setWordWrap(true);
    errorBox_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 10px; }")
            .arg(theme::css(theme::colors::errorBoxText), theme::css(theme::colors::errorBoxFill),
                 theme::css(theme::colors::errorBoxBorder)));
    errorBox_->hide();
    submit_ = new GameActionButton(QString(), 0, theme::colors::submitButton, this);
    connect(submit_, &QAbstractButton::clicked, this, [this] { submit(); });
    busyIndicator_ = new BusyIndicator(Qt::white, this);
    busyIndicator_->hide();
    switch_ = new GameActionButton(QString(), 0, theme::colors::transparent, this);
    connect(switch_, &QAbstractButton::clicked, this, [this] { switchMode(); });
    eye_ = new GameActionButton(QString(), 0xe8f5, theme::colors::transparent, this);
    // One flag covers both password fields; refresh() applies it to their echo modes.
    connect(eye_, &QAbstractButton::clicked, this, [this] {
        passwordHidden_ = !passwordHidden_;
        refresh();
    });
    bar_ = new PageTitleBar(title(), this);
    bar_->setBackAction([this] { close(); });
    // Comes after all widgets are created, since it sets texts and visibility on them and runs the
    // layout.
    refresh();
}

LoginScreen::~LoginScreen() {
    *alive_ = false;
}

// Uses nothing but its arguments, with texts in Field order. Rules run from the most basic up and
// the first failure wins, so an empty password gives "Password is required" and not the length
// message.
std::array<QString, 4> LoginScreen::validate(bool registering, const std::array<QString, 4>& texts) {
    std::array<QString, 4> errors;
    // A name that shows nothing (blank, or only invisible characters) is no name.
    const QString user = QString::fromStdString(cleanName(texts[username].toStdString()));
    if (user.isEmpty())
        errors[username] = QStringLiteral("Username is required");
    else if (user.size() < 3)
        errors[username] = QStringLiteral("At least 3 characters");
    if (registering) {
        // Blanks alone count as empty. Otherwise an @ anywhere is enough: "a@b" passes and "ab"
        // gives "Invalid email".
        if (texts[email].trimmed().isEmpty())
            errors[email] = QStringLiteral("Email is required");
        else if (!texts[email].contains(QLatin1Char('@')))
            errors[email] = QStringLiteral("Invalid email");
    }
    // The password is not trimmed, so spaces count: 7 characters fail and 8 pass.
    if (texts[password].isEmpty())
        errors[password] = QStringLiteral("Password is required");
    else if (texts[password].size() < 8)
        errors[password] = QStringLiteral("At least 8 characters");
    // Compared even if the password itself failed: "abc" typed twice reports only the length,
    // while "abc" and "abd" report both errors.
    if (registering && texts[confirmation] != texts[password])
        errors[confirmation] = QStringLiteral("Passwords do not match");
    return errors;
}

QString LoginScreen::title() const {
    return registering_ ? QStringLiteral("Create Account") : QStringLiteral("Login");
}

QString LoginScreen::heading() const {
    return registering_ ? QStringLiteral("Join Quorvane") : QStringLiteral("Welcome Back");
}

void LoginScreen::submit() {
    // Needed besides the disabled button, because Enter in a field also ends up here.
    if (busy_)
        return;
    const std::array<QString, 4> errors =
        validate(registering_, {fields_[0]->text(), fields_[1]->text(), fields_[2]->text(), fields_[3]->text()});
    bool valid = true;
    // Goes through all four fields without stopping at the first error, which also clears messages
    // of fields that pass now.
    for (int i = 0; i < 4; ++i) {
        fieldErrors_[i]->setText(errors[i]);
        fieldErrors_[i]->setVisible(!errors[i].isEmpty());
        valid = valid && errors[i].isEmpty();
    }
    // Needed on failure too: an error line that appears or vanishes moves the rows below it by 18
    // px.
    refresh();
    if (!valid)
        return;
    // Set before the task starts, since the task runs at once up to its first suspension and a
    // second submit must already be refused.
    busy_ = true;
    error_.reset();
    refresh();
    // Sends the cleaned name that validate() checked and the trimmed address, but the password
    // exactly as typed. The texts are copied out here, so the request does not depend on the
    // widgets.
    spawnDetached(send(registering_, cleanName(fields_[username]->text().toStdString()),
                       fields_[email]->text().trimmed().toStdString(), fields_[password]->text().toStdString()),
                  "Login");
}

// Takes its strings by value, so the coroutine owns them for the whole request even if the screen
// is closed meanwhile.
QCoro::Task<void> LoginScreen::send(bool registering, std::string user, std::string mail, std::string secret) {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = account_;  // kept for the request
    AuthService& auth = held ? *held : AuthService::instance();
    // (No co_await inside a conditional expression.)
    AuthResult result;
    if (registering)
        result = co_await auth.registerAccount(std::move(user), std::move(mail), std::move(secret));
    else
        result = co_await auth.login(std::move(user), std::move(secret));
    // From here on members are used, so a reply that arrives after the screen is gone has to stop
    // here.
    if (!loginScreenShown(alive))
        co_return;
    // busy_ stays true on success, so nothing can be submitted again while the page closes.
    if (result.success) {
        if (onLoggedIn)
            onLoggedIn();
        close();
        co_return;
    }
    busy_ = false;
    // The fallback text is used only when the service gives no reason of its own.
    error_ = result.error.value_or(registering ? "Registration failed" : "Login failed");
    refresh();
}

void LoginScreen::switchMode() {
    // Refused during a request, so that the form still shows the mode the answer belongs to.
    if (busy_)
        return;
    registering_ = !registering_;
    // The message came from a request in the other mode. The typed texts are kept; fields are only
    // hidden or shown.
    error_.reset();
    refresh();
}

void LoginScreen::close() {
    // Pops only if this page is on top and another lies below it, so the router is never left
    // without a page.
    if (Router* router = Router::of(this); router && router->currentPage() == this && router->depth() > 1)
        router->pop();
}

void LoginScreen::refresh() {
    fields_[email]->setVisible(registering_);
    labels_[email]->setVisible(registering_);
    fields_[confirmation]->setVisible(registering_);
    labels_[confirmation]->setVisible(registering_);
    // These errors are only hidden here; going back to registration does not bring them up again
    // until the next submit.
    for (Field hidden : {email, confirmation})
        if (!registering_)
            fieldErrors_[hidden]->hide();
    for (Field secret : {password, confirmation})
        fields_[secret]->setEchoMode(passwordHidden_ ? QLineEdit::Password : QLineEdit::Normal);
    eye_->setToolTip(passwordHidden_ ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    errorBox_->setText(error_ ? QString::fromStdString(*error_) : QString());
    errorBox_->setVisible(error_.has_value());
    // The button shares its text with the page title. It is blank while busy, because the
    // indicator takes its place.
    submit_->setText(busy_ ? QString() : title());
    submit_->setEnabled(!busy_);
    busyIndicator_->setVisible(busy_);
    switch_->setText(registering_ ? QStringLiteral("Already have an account? Login")
                                  : QStringLiteral("Don't have an account? Register"));
    switch_->setEnabled(!busy_);
    bar_->setTitle(title());
    // Showing or hiding a child does not resize this widget, so no resize event would come; the
    // layout is run by hand.
    resizeEvent(nullptr);
    update();
}

void LoginScreen::resizeEvent(QResizeEvent*) {
    const int w = std::min(kLoginColumnWidth, width() - 32);
    const int left = (width() - w) / 2;
    int y = kLoginBarHeight + 140;  // below the icon and heading
    // isVisibleTo() also holds before the page itself is on screen, which the layout run from the
    // constructor relies on.
    if (errorBox_->isVisibleTo(this)) {
        // The height follows the wrapped text; 44 stands in when the label reports no height for
        // this width.
        errorBox_->setGeometry(left, y, w, errorBox_->heightForWidth(w) > 0 ? errorBox_->heightForWidth(w) : 44);
        y += errorBox_->height() + 12;
    }
    for (int i = 0; i < 4; ++i) {
        if (!fields_[i]->isVisibleTo(this))
            continue;
        labels_[i]->setGeometry(left, y, w, 18);
        y += 20;
        // The password field leaves 44 px for the eye button: with w 400 it is 356 wide, and the
        // 40 px button starts at 360 after a 4 px gap.
        fields_[i]->setGeometry(left, y, i == password ? w - 44 : w, 38);
        if (i == password)
            eye_->setGeometry(left + w - 40, y, 40, 38);
        y += 40;
        // A row takes 20 + 40 + 10 = 70 px, or 88 with an error line. Two clean login rows put the
        // submit button 146 px and the switch button 200 px below the first row's top.
        if (fieldErrors_[i]->isVisibleTo(this)) {
            fieldErrors_[i]->setGeometry(left + 4, y, w - 4, 18);
            y += 18;
        }
        y += 10;
    }
    submit_->setGeometry(left, y + 6, w, 44);
    // Subtracting the indicator's own centre puts its middle, not its corner, on the middle of the
    // button.
    busyIndicator_->move(submit_->geometry().center() - busyIndicator_->rect().center());
    busyIndicator_->raise();
    y += 60;
    switch_->setGeometry(left, y, w, 32);
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::loginBackground));
    // Starts 16 px under the bar and is 120 high, so it ends 4 px above the first row, which
    // resizeEvent() puts at 140.
    const QRectF column((width() - std::min(kLoginColumnWidth, width() - 32)) / 2.0, kLoginBarHeight + 16,
                        std::min(kLoginColumnWidth, width() - 32), 120);
    painter.setFont(theme::iconFont(theme::type::statusIcon));
    painter.setPen(theme::argb(theme::colors::loginIcon));
    painter.drawText(QRectF(column.left(), column.top(), column.width(), 64), Qt::AlignCenter, theme::icon(0xe853));
    painter.setFont(theme::displayFont(theme::type::displayHeading, 700));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(column.left(), column.top() + 70, column.width(), 36), Qt::AlignCenter, heading());
    if (busy_) {
        painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        const QRect box = submit_->geometry();
        painter.drawArc(QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20), 90 * 16, 270 * 16);
    }
}

}  // namespace quorvane
