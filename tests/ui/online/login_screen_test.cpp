#include <QTest>

#include "ui/busy_indicator.h"
#include "ui/game/selection_popup.h"
#include "ui/online/online_fixture.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

TEST(LoginFormTest, EachShownFieldGivesItsFirstFailingRule) {
    using Fields = std::array<QString, 4>;  // user name, e-mail, password, confirmation
    struct Case {
        bool registering;
        Fields texts;
        Fields errors;
    };
    const QString fine = QStringLiteral("password");
    // An empty error means that the field passed or is not shown. "  ab  " is six characters but
    // counts as two once trimmed, while a password is not trimmed, so eight spaces pass and
    // "1234567" is one short. "a@" is enough for an e-mail, and "passwork" differs from "password"
    // only in its last letter.
    const std::vector<Case> cases{
        {false, {"  ab  ", "", "1234567", ""}, {"At least 3 characters", "", "At least 8 characters", ""}},
        {false, {" abc ", "", "        ", "other"}, {"", "", "", ""}},  // spaces count; confirmation not shown
        {false, {"   ", "", "", ""}, {"Username is required", "", "Password is required", ""}},
        {true, {"ann", "a@", fine, fine}, {"", "", "", ""}},
        {true, {"ann", "  ", fine, "passwork"}, {"", "Email is required", "", "Passwords do not match"}},
        {true, {"ann", "ann.example", fine, fine}, {"", "Invalid email", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0].toStdString() + "|" + c.texts[1].toStdString());
        EXPECT_EQ(LoginScreen::validate(c.registering, c.texts), c.errors);
    }
}

using LoginScreenTest = OnlineTest;

// Registration and login through the form's own fields and buttons, against the stand-in server.
TEST_F(LoginScreenTest, RegistersThroughTheFormAndKeepsTheFieldsAcrossModes) {
    OnlineWindow& window = openWindow();
    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->isLoggedIn());
    shoot(window.router, QStringLiteral("hub_logged_out"));
    QTest::mouseClick(hub->loginButton(), Qt::LeftButton);
    auto* login = window.page<LoginScreen>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->title(), "Login");
    shoot(window.router, QStringLiteral("login"));

    // Four characters typed, two after trimming, and a password of seven: both rules fail at once,
    // and the form does not turn busy.
    QTest::keyClicks(login->field(LoginScreen::username), QStringLiteral(" an "));
    QTest::keyClicks(login->field(LoginScreen::password), QStringLiteral("seven77"));
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    EXPECT_EQ(login->fieldError(LoginScreen::username), "At least 3 characters");
    EXPECT_EQ(login->fieldError(LoginScreen::password), "At least 8 characters");
    EXPECT_FALSE(login->isBusy());

    QTest::mouseClick(login->switchButton(), Qt::LeftButton);
    EXPECT_TRUE(login->isRegisterMode());
    EXPECT_EQ(login->title(), "Create Account");
    EXPECT_EQ(login->field(LoginScreen::username)->text(), " an ");
    login->field(LoginScreen::username)->setText(QStringLiteral(" bob "));  // taken below
    // Typed onto the "seven77" kept from login mode, this makes "seven777", which meets the
    // minimum of eight and matches the confirmation below.
    QTest::keyClicks(login->field(LoginScreen::password), QStringLiteral("7"));
    QTest::keyClicks(login->field(LoginScreen::email), QStringLiteral("a@"));
    QTest::keyClicks(login->field(LoginScreen::confirmation), QStringLiteral("seven777"));
    // Added before the submit, so that the form passes its own rules and the refusal comes from
    // the server.
    server.addAccount("bob", "password1");
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    // The busy state is checked before settle, because it ends with the answer.
    EXPECT_TRUE(login->isBusy());
    EXPECT_TRUE(login->submitButton()->text().isEmpty()) << "a progress indicator in place of the text";
    EXPECT_TRUE(login->busyIndicator()->isVisible());
    EXPECT_FALSE(login->submitButton()->isEnabled());
    EXPECT_FALSE(login->switchButton()->isEnabled());
    ASSERT_TRUE(settle([&] { return !login->isBusy(); }));
    EXPECT_FALSE(login->busyIndicator()->isVisible());
    EXPECT_EQ(login->errorText(), "Username already taken");
    shoot(window.router, QStringLiteral("register_error"));

    // The mode switch clears the error and hides the registration fields without emptying them.
    QTest::mouseClick(login->switchButton(), Qt::LeftButton);
    EXPECT_TRUE(login->errorText().isEmpty());
    // isVisibleTo asks whether the field itself is hidden, whatever the state of the window around
    // it.
    EXPECT_FALSE(login->field(LoginScreen::email)->isVisibleTo(login));
    QTest::mouseClick(login->switchButton(), Qt::LeftButton);
    EXPECT_EQ(login->field(LoginScreen::email)->text(), "a@");
    shoot(window.router, QStringLiteral("register"));

    // Only the name changes: e-mail, password and confirmation are still those of the refused
    // attempt.
    login->field(LoginScreen::username)->setText(QStringLiteral("  ann  "));
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return window.page<OnlineModeScreen>() == hub; }));
    ASSERT_TRUE(server.account("ann"));  // sent without the spaces
    EXPECT_EQ(server.account("ann")->email, "a@");
    EXPECT_TRUE(hub->isLoggedIn());
    EXPECT_EQ(hub->profileName()->text(), isolated("ann"));
    EXPECT_FALSE(hub->rejoinBanner());

    // Logging in again from the logged-out view.
    QTest::mouseClick(hub->logoutButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !hub->isLoggedIn(); }));
    EXPECT_TRUE(hub->loginButton()->isVisible());
    QTest::mouseClick(hub->loginButton(), Qt::LeftButton);
    // Fetched again, as the earlier pointer belongs to the page that closed after registration.
    login = window.page<LoginScreen>();
    QTest::keyClicks(login->field(LoginScreen::username), QStringLiteral("ann"));
    // Long enough to pass the form's rule, so the error shown is the server's.
    QTest::keyClicks(login->field(LoginScreen::password), QStringLiteral("wrongpassword"));
    QTest::mouseClick(login->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !login->isBusy(); }));
    EXPECT_EQ(login->errorText(), "Invalid username or password");
    login->field(LoginScreen::password)->setText(QStringLiteral("seven777"));
    QTest::keyClick(login->field(LoginScreen::password), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return window.page<OnlineModeScreen>() == hub && hub->isLoggedIn(); }));
}

TEST_F(LoginScreenTest, AnAnswerAfterTheScreenClosedChangesNothing) {
    OnlineWindow& window = openWindow();
    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub);
    hub->navigateToLogin();
    // A QPointer turns null when its object is destroyed, which lets the test see that the closed
    // page is really gone.
    QPointer<LoginScreen> login = window.page<LoginScreen>();
    login->field(LoginScreen::username)->setText(QStringLiteral("ann"));
    login->field(LoginScreen::password)->setText(QStringLiteral("password1"));
    server.addAccount("ann", "password1");
    // No settle between submit and pop: the page must close while its request is still open.
    login->submit();
    window.router.pop();
    processEvents();
    EXPECT_FALSE(login);
    // The login still completes without its page, since the account belongs to the window.
    ASSERT_TRUE(settle([&] { return window.account->isAuthenticated(); }));
    processEvents();
    // The hub heard nothing: it still shows what it showed.
    EXPECT_EQ(window.page<OnlineModeScreen>(), hub);
    // The account is logged in by now, yet the hub keeps its logged-out view.
    EXPECT_TRUE(hub->loginButton()->isVisible());
}

}  // namespace
}  // namespace quorvane::testing
