/*
 * Runs the deck builder page: a title bar with the deck's chip and actions, a stacked body with a
 * loading, an error and a main page, and a card preview laid over that body. The screen owns the
 * controller that holds the draft; actions change the draft through it, and its changed signal
 * leads to refresh, which updates the chip, picks the page and shows or hides the preview. Steps
 * that would lose a deck ask first in a dialog, whose answer may outlive the screen, so the
 * handlers hold a QPointer and test it. Outcomes are told in message bars.
 */
#include "ui/deck_builder/deck_builder_screen.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "decks/deck_builder_controller.h"
#include "ui/deck_builder/card_browser_panel.h"
#include "ui/deck_builder/card_preview_overlay.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/deck_builder/deck_panel.h"
#include "ui/deck_builder/load_deck_dialog.h"
#include "ui/deck_builder/save_deck_dialog.h"
#include "ui/elided_label.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/page_title_bar.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Long enough to read where the saved data lies.
constexpr int kDeckStoreNoticeMs = 10'000;

// The label doubles as the button's object name, by which action() finds it. Renaming one means
// changing the connections in build and, for the save buttons, the list in refresh.
struct TitleAction {
    const char* label;
    char16_t icon;
    quint32 color;
};
constexpr TitleAction kTitleActions[] = {{"NEW", 0xe145, theme::colors::newDeckAction},
                                         {"RANDOM", 0xe043, theme::colors::randomDeckAction},
                                         {"LOAD", 0xe2c8, theme::colors::loadDeckAction},
                                         {"SAVE", 0xe161, theme::colors::saveDeckAction},
                                         {"SAVE AS", 0xe02e, theme::colors::saveDeckAsAction}};

QString quotedName(const std::string& name) {
    return QStringLiteral("\"%1\"").arg(shownName(name, QStringLiteral("New Deck")));
}

// What holds for the other saved decks once one of them could not be read (each was read in full to know),
// and that saving still works: said only while the store itself reads fine.
QString otherDecksReport(const DeckShelfReport& shelf) {
    // The deck the message is already about is taken off, and the clamp covers an empty list. With
    // 3 unreadable and 2 readable decks the text says that 2 others could not be read and 2 read
    // fine. With no other decks at all no branch below applies and only the closing sentence is
    // left.
    const int unreadableOthers = std::max(0, static_cast<int>(shelf.unreadable.size()) - 1);
    QString text;
    if (shelf.readable == 0 && unreadableOthers > 0)
        text = QStringLiteral("None of your other saved decks could be read either; they were left as they are. ");
    else if (shelf.readable > 0 && unreadableOthers == 0)
        text = shelf.readable == 1 ? QStringLiteral("Your other saved deck reads fine. ")
                                   : QStringLiteral("Your %1 other saved decks read fine. ").arg(shelf.readable);
    else if (shelf.readable > 0)
        text = QStringLiteral("%1 of your other saved decks could not be read either; %2 read fine. ")
                   .arg(unreadableOthers)
                   .arg(shelf.readable);
    return text + QStringLiteral("Decks can still be saved.");
}

}  // namespace

// The bounds are inclusive: 1000 is wide, 999 and 700 are narrowPanel, 699 is tabs.
DeckBuilderScreen::Layout DeckBuilderScreen::layoutFor(int width) {
    if (width >= 1000)
        return Layout::wide;
    if (width >= 700)
        return Layout::narrowPanel;
    return Layout::tabs;
}

DeckBuilderScreen::DeckBuilderScreen(QWidget* parent) : DeckBuilderScreen(DatabaseHelper::instance(), parent) {}

DeckBuilderScreen::DeckBuilderScreen(DatabaseHelper& store, QWidget* parent)
    : QWidget(parent), fullscreen_(this), controller_(std::make_unique<DeckBuilderController>(store)) {
    setObjectName(QStringLiteral("deckBuilderScreen"));
    // A QWidget subclass paints a style sheet background only with this attribute set. The object
    // name in the selector keeps that background from spreading to child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#deckBuilderScreen { background: %1; } QLabel { color: %2; }")
                      .arg(theme::css(theme::colors::deckBuilderBackground), theme::css(theme::colors::lightText)));
    // The widgets must exist before the signal is connected and before the first refresh, which
    // writes to them without checking each one.
    build();
    connect(controller_.get(), &DeckBuilderController::changed, this, &DeckBuilderScreen::refresh);
    initializeAndReport();
    refresh();
}

DeckBuilderScreen::~DeckBuilderScreen() {
    // The views go before the controller they look at.
    delete preview_;
    preview_ = nullptr;
    // This also deletes the pages, the browser and the deck panel below it. The pointer is cleared
    // at once because refresh takes a null body as the sign that there is nothing left to update.
    delete body_;
    body_ = nullptr;
}

void DeckBuilderScreen::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titleBar_ = new PageTitleBar(QStringLiteral("Deck Builder"), this);
    titleBar_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 4px 6px; }"
                                            "QToolButton:disabled { color: %2; }")
                                 .arg(theme::css(theme::colors::barButtonText), theme::css(theme::colors::offBorder)));
    titleBar_->backButton()->setObjectName(QStringLiteral("Back"));
    titleBar_->backButton()->setToolTip(QStringLiteral("Back to Menu"));
    titleBar_->setBackAction([this] { confirmExit(); });
    auto* chip = new QWidget(titleBar_);
    chip->setObjectName(QStringLiteral("deckChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("QWidget#deckChip { background: %1; border-radius: 12px; }")
                            .arg(theme::css(theme::colors::deckChipFill)));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(10, 2, 10, 2);
    // A long name is cut with an ellipsis (the whole name is its tooltip).
    chipName_ = new ElidedLabel(QString(), chip);
    chipName_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    chipName_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    chipName_->setMaximumWidth(220);
    chipRow->addWidget(chipName_);
    chipCount_ = new QLabel(chip);
    chipRow->addWidget(chipCount_);
    chipIcon_ = new QLabel(chip);
    chipIcon_->setFont(theme::iconFont(theme::type::lead));
    chipRow->addWidget(chipIcon_);
    titleBar_->addTrailing(chip);
    for (const auto& entry : kTitleActions) {
        auto* button = new QToolButton(titleBar_);
        button->setObjectName(QString::fromUtf8(entry.label));
        button->setText(QString::fromUtf8(entry.label));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(theme::iconImage(entry.icon, theme::argb(entry.color)));
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(theme::argb(entry.color).name()));
        titleBar_->addTrailing(button);
    }
    // The loop above must have run by now, since action() looks the buttons up among the title
    // bar's children.
    connect(action(QStringLiteral("NEW")), &QToolButton::clicked, this, &DeckBuilderScreen::confirmNewDeck);
    connect(action(QStringLiteral("RANDOM")), &QToolButton::clicked, this, &DeckBuilderScreen::confirmRandomDeck);
    connect(action(QStringLiteral("LOAD")), &QToolButton::clicked, this, &DeckBuilderScreen::showLoadDialog);
    connect(action(QStringLiteral("SAVE")), &QToolButton::clicked, this, &DeckBuilderScreen::handleSave);
    connect(action(QStringLiteral("SAVE AS")), &QToolButton::clicked, this, &DeckBuilderScreen::showSaveDialog);
    column->addWidget(titleBar_);

    body_ = new QStackedWidget(this);
    loadingText_ = new QLabel(QStringLiteral("Loading cards..."), body_);
    loadingText_->setAlignment(Qt::AlignCenter);
    // The first page added to a QStackedWidget becomes the current one, so the loading text shows
    // until refresh picks another.
    body_->addWidget(loadingText_);
    auto* error = new QWidget(body_);
    auto* errorColumn = new QVBoxLayout(error);
    errorColumn->addStretch(1);
    auto* errorIcon = new QLabel(theme::icon(0xe000), error);
    errorIcon->setFont(theme::iconFont(theme::iconSize::emptyPage));
    errorIcon->setAlignment(Qt::AlignCenter);
    errorIcon->setStyleSheet(theme::textStyle(theme::colors::errorIcon));
    errorColumn->addWidget(errorIcon);
    errorText_ = new QLabel(error);
    // The message comes from the controller and is shown letter for letter; as rich text,
    // characters such as "<" could be taken for markup.
    errorText_->setTextFormat(Qt::PlainText);
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorText_->setStyleSheet(theme::textStyle(theme::colors::errorText));
    errorColumn->addWidget(errorText_);
    auto* retry = new QPushButton(theme::iconImage(theme::icons::refresh, Qt::white), QStringLiteral("Retry"), error);
    // Takes the same path as the constructor, so a latest deck that cannot be read is reported
    // after a retry as well.
    connect(retry, &QPushButton::clicked, this, [this] { initializeAndReport(); });
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    body_->addWidget(error);

    main_ = new QWidget(body_);
    // No layout manages the children of main_; placeMain sets their geometry, so its resizes have
    // to be caught here.
    main_->installEventFilter(this);
    browser_ = new CardBrowserPanel(*controller_, main_);
    connect(browser_, &CardBrowserPanel::addRefused, this, [this](const QString& name) {
        showBar(QStringLiteral("Maximum copies of %1 reached").arg(name), theme::colors::warningBar, 1000);
    });
    deckPanel_ = new DeckPanel(*controller_, main_);
    divider_ = new QWidget(main_);
    divider_->setAttribute(Qt::WA_StyledBackground);
    divider_->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::colors::deckBuilderRule)));
    tabs_ = new QTabBar(main_);
    // The order matters: placeMain shows the browser for index 0 and the deck for any other.
    tabs_->addTab(theme::iconImage(0xe8f0, theme::argb(theme::colors::deckTabIcon)), QStringLiteral("Browse"));
    tabs_->addTab(theme::iconImage(0xe896, theme::argb(theme::colors::deckTabIcon)), QStringLiteral("Deck"));
    tabs_->setExpanding(true);
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged. placeMain reads the current index itself, so the signal's argument is not
    // needed.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { placeMain(); });
    body_->addWidget(main_);
    column->addWidget(body_, 1);

    // A child of the screen and not of the stacked body, so that it can cover the current page;
    // resizeEvent and refresh therefore copy the body's geometry to it. Closing only tells the
    // controller, and the overlay is hidden by refresh once the controller no longer reports a
    // preview.
    preview_ = new CardPreviewOverlay([this] { controller_->hideCardPreview(); },
                                      [this] {
                                          // The card is asked for at the click, so the add applies
                                          // to the card being previewed then, and to none if there
                                          // is no longer one.
                                          if (auto card = controller_->previewCard())
                                              controller_->addCard(*card);
                                      },
                                      this);
    preview_->hide();
}

CardPreviewOverlay* DeckBuilderScreen::preview() const {
    // isHidden tells whether the overlay itself was hidden, so an open preview is reported even
    // while the window around it is not on screen.
    return preview_ && !preview_->isHidden() ? preview_ : nullptr;
}

void DeckBuilderScreen::resizeEvent(QResizeEvent*) {
    if (preview_ && body_)
        preview_->setGeometry(body_->geometry());
    // A narrow window keeps the deck's chip readable: the actions show their icons only (labels as tips).
    const bool narrow = width() < 700;
    // The text stays set in icon-only mode, which is why it can serve as the tip. In a wide window
    // the tip is emptied, as the label is visible.
    for (const auto& entry : kTitleActions) {
        auto* button = qobject_cast<QToolButton*>(action(QString::fromUtf8(entry.label)));
        button->setToolButtonStyle(narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        button->setToolTip(narrow ? button->text() : QString());
    }
}

// Gives null for an unknown label. The callers here use the result unchecked, so they must pass
// labels from kTitleActions.
QAbstractButton* DeckBuilderScreen::action(const QString& label) const {
    return titleBar_->findChild<QAbstractButton*>(label);
}

QString DeckBuilderScreen::chipName() const {
    return chipName_->fullText();
}

QString DeckBuilderScreen::chipCount() const {
    return chipCount_->text();
}

QString DeckBuilderScreen::bodyText() const {
    if (body_->currentWidget() == loadingText_)
        return loadingText_->text();
    // The error page has no member of its own and is recognised as the parent of its text. The
    // main page yields an empty string.
    if (body_->currentWidget() == errorText_->parentWidget())
        return errorText_->text();
    return QString();
}

bool DeckBuilderScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && event->type() == QEvent::Resize)
        placeMain();
    // The resize is only observed, not consumed, so main_ still handles it.
    return QWidget::eventFilter(watched, event);
}

void DeckBuilderScreen::placeMain() {
    if (!main_)
        return;
    const int width = main_->width();
    const int height = main_->height();
    const Layout layout = layoutFor(width);
    // Done only on entering the tab layout, so resizing within it keeps the player's tab. If
    // "Deck" was selected, this call emits currentChanged and runs placeMain again before layout_
    // is updated; that inner run finds the index already 0, so no further signal follows and the
    // recursion ends.
    if (layout != layout_ && layout == Layout::tabs)
        tabs_->setCurrentIndex(0);  // the narrow layout opens on "Browse"
    layout_ = layout;
    if (layout == Layout::tabs) {
        const int tabHeight = tabs_->sizeHint().height();
        tabs_->setGeometry(0, 0, width, tabHeight);
        tabs_->show();
        divider_->hide();
        const QRect page(0, tabHeight, width, height - tabHeight);
        // Only the panel shown gets the page's geometry; the other receives it when its tab is
        // chosen, which runs this method again.
        const bool browsing = tabs_->currentIndex() == 0;
        browser_->setVisible(browsing);
        deckPanel_->setVisible(!browsing);
        (browsing ? static_cast<QWidget*>(browser_) : deckPanel_)->setGeometry(page);
        return;
    }
    tabs_->hide();
    browser_->show();
    deckPanel_->show();
    divider_->show();
    // The deck panel gets two fifths of what the 1-pixel divider leaves, or a fixed 300, and the
    // browser takes the rest with any rounding. A width of 1201 gives 720 + 1 + 480, and a width
    // of 800 gives 499 + 1 + 300.
    const int panelWidth = layout == Layout::wide ? (width - 1) * 2 / 5 : 300;
    const int browserWidth = width - 1 - panelWidth;
    browser_->setGeometry(0, 0, browserWidth, height);
    divider_->setGeometry(browserWidth, 0, 1, height);
    deckPanel_->setGeometry(browserWidth + 1, 0, panelWidth, height);
}

void DeckBuilderScreen::refresh() {
    if (!body_)
        return;
    // The draft may be null; the chip then reads as an unnamed deck of 0 cards, marked invalid,
    // with saving off.
    const DeckDraft* draft = controller_->draft();
    chipName_->setFullText(draft ? shownName(draft->deckName, QStringLiteral("New Deck")) : QStringLiteral("New Deck"));
    const int total = draft ? draft->totalCards() : 0;
    chipCount_->setText(QStringLiteral("%1 cards").arg(total));
    // The count's colour depends on the number of cards alone, while the icon below follows the
    // draft's own validity check.
    chipCount_->setStyleSheet(
        theme::textStyle(isPlayableDeckSize(total) ? theme::colors::playableDeck : theme::colors::unplayableDeck));
    const bool valid = draft && draft->isValid();
    chipIcon_->setText(theme::icon(valid ? 0xe86c : 0xe002));
    chipIcon_->setStyleSheet(theme::textStyle(valid ? theme::colors::playableDeck : theme::colors::unplayableDeck));
    const bool canSave = draft && draft->canSave();
    for (const char* label : {"SAVE", "SAVE AS"})
        action(QString::fromUtf8(label))->setEnabled(canSave);

    // Loading takes precedence over an error, and both return before the panels are refreshed, so
    // those are updated only when the main page is shown.
    if (controller_->isLoading()) {
        body_->setCurrentWidget(loadingText_);
        return;
    }
    if (const auto& error = controller_->errorMessage()) {
        errorText_->setText(QString::fromStdString(*error));
        body_->setCurrentWidget(errorText_->parentWidget());
        return;
    }
    body_->setCurrentWidget(main_);
    browser_->refresh();
    deckPanel_->refresh();
    if (controller_->isPreviewVisible() && controller_->previewCard()) {
        // Read before show() changes it. A refresh while the preview is open, as after adding a
        // card, presents the card again with the new count but does not call setFocus a second
        // time.
        const bool opening = preview_->isHidden();
        preview_->setGeometry(body_->geometry());
        preview_->present(controller_->previewCard(), controller_->draft());
        preview_->show();
        preview_->raise();
        if (opening)
            preview_->setFocus(Qt::OtherFocusReason);
    } else {
        preview_->hide();
    }
}

void DeckBuilderScreen::initializeAndReport() {
    controller_->initialize();
    // The deck the player worked on last could not be opened: an empty deck stands in its place, and the
    // player is told which deck that is, and where the store lies when it is damaged.
    if (const std::optional<std::string>& unreadable = controller_->unreadableLatestDeck())
        showBar(QStringLiteral("Deck %1 could not be read. A new deck is open. ").arg(quotedName(*unreadable)) +
                    deckFailureReport(),
                theme::colors::failureBar, kDeckStoreNoticeMs);
}

// Completes a message about one deck that could not be read. A notice about the store as a whole
// takes the place of the report on the other decks.
QString DeckBuilderScreen::deckFailureReport() {
    if (const std::optional<std::string> notice = controller_->storeNotice())
        return QString::fromStdString(*notice);
    return otherDecksReport(controller_->deckShelfReport());
}

// Looks for the widest cause first: trouble with the store, then a deck that is not among the
// unreadable ones, then a deck that is there but cannot be read.
void DeckBuilderScreen::showLoadFailure(const std::string& deckName) {
    if (const std::optional<std::string> notice = controller_->storeNotice()) {
        showBar(QStringLiteral("Failed to load deck. ") + QString::fromStdString(*notice), theme::colors::failureBar,
                kDeckStoreNoticeMs);
        return;
    }
    // Taken once, so the search for this deck and the sentence on the others rest on the same
    // reading of the store.
    const DeckShelfReport shelf = controller_->deckShelfReport();
    if (std::find(shelf.unreadable.begin(), shelf.unreadable.end(), deckName) == shelf.unreadable.end()) {
        showBar(QStringLiteral("Failed to load deck"), theme::colors::failureBar);  // gone since the list showed
        return;
    }
    showBar(QStringLiteral("Deck %1 could not be read; it was left as it is. ").arg(quotedName(deckName)) +
                otherDecksReport(shelf),
            theme::colors::failureBar, kDeckStoreNoticeMs);
}

void DeckBuilderScreen::showBar(const QString& text, quint32 color, int durationMs) {
    showMessageBar(this, text, theme::argb(color), durationMs);
}

void DeckBuilderScreen::handleSave() {
    // Nothing follows a plain save, but saveAndReport calls what it is given without a test, so an
    // empty lambda is passed: calling an empty std::function would throw.
    if (controller_->draft())
        saveAskingFirst([] {});
}

// Saves the draft, asking first if that would replace a different deck. afterSaved runs only after
// a successful save; cancelling the question or a failing save drops it, so callers can put steps
// there that discard the draft. A draft must exist, because its name is read for the question.
void DeckBuilderScreen::saveAskingFirst(std::function<void()> afterSaved) {
    if (!controller_->saveWouldReplaceAnotherDeck()) {
        saveAndReport(afterSaved);
        return;
    }
    const QString name = quotedName(controller_->draft()->deckName);
    // Worked out once and captured by the handler, so the name offered in the question is the very
    // one used for the save.
    const QString freeName = QString::fromStdString(controller_->freeDeckName());
    QPointer<DeckBuilderScreen> self = this;
    InWindowDialog::open(
        this, QStringLiteral("Replace Deck?"),
        QStringLiteral("Another saved deck is already named %1. Replace it with this deck, or save this deck as "
                       "\"%2\"?")
            .arg(name, shownName(freeName, QStringLiteral("New Deck"))),
        {{QStringLiteral("Cancel"), QStringLiteral("cancel")},
         {QStringLiteral("Use New Name"), QStringLiteral("rename"), theme::colors::successBar},
         {QStringLiteral("Replace"), QStringLiteral("replace"), theme::colors::failureBar}},
        [self, freeName, afterSaved = std::move(afterSaved)](const QString& answer) {
            if (!self)
                return;
            // Any other answer, such as "cancel", saves nothing and drops afterSaved.
            if (answer == QStringLiteral("rename")) {
                self->controller_->setDeckName(freeName.toStdString());
                self->saveAndReport(afterSaved);
            } else if (answer == QStringLiteral("replace")) {
                self->saveAndReport(afterSaved);
            }
        });
}

void DeckBuilderScreen::saveAndReport(const std::function<void()>& afterSaved) {
    // A deck that could not be saved is kept: what was to follow the save would lose it.
    if (!controller_->saveDeck()) {
        showSaveFailure();
        return;
    }
    // Must come before afterSaved, which may replace the draft whose name is read here.
    showBar(QStringLiteral("Deck %1 saved").arg(quotedName(controller_->draft()->deckName)), theme::colors::successBar);
    afterSaved();
}

void DeckBuilderScreen::showSaveFailure() {
    if (const std::optional<std::string> notice = controller_->storeNotice())
        showBar(QStringLiteral("Failed to save deck. ") + QString::fromStdString(*notice), theme::colors::failureBar,
                kDeckStoreNoticeMs);
    else
        showBar(QStringLiteral("Failed to save deck"), theme::colors::failureBar);
}

void DeckBuilderScreen::showSaveDialog() {
    const DeckDraft* draft = controller_->draft();
    auto* dialog =
        new SaveDeckDialog(this, draft ? QString::fromStdString(draft->deckName) : QStringLiteral("New Deck"));
    QPointer<DeckBuilderScreen> self = this;
    dialog->setAnswerHandler([self](const QString& name) {
        // An empty answer changes neither the name nor what is stored.
        if (!self || name.isEmpty())
            return;
        // saveDeck takes no name, so the new one has to be on the draft before the call.
        self->controller_->setDeckName(name.toStdString());
        if (self->controller_->saveDeck())
            self->showBar(QStringLiteral("Deck %1 saved successfully").arg(quotedName(name.toStdString())),
                          theme::colors::successBar);
        else
            self->showSaveFailure();
    });
}

void DeckBuilderScreen::showLoadDialog() {
    // Fetched before the dialog is made, so that an empty list is answered with a bar alone;
    // otherwise the list is moved into the dialog and must not be used here afterwards.
    std::vector<Json> decks = controller_->getAllDecks();
    if (decks.empty()) {
        // Saved decks that could not be read are not "none": the player is told where they are.
        if (const std::optional<std::string> notice = controller_->storeNotice())
            showBar(QString::fromStdString(*notice), theme::colors::failureBar, kDeckStoreNoticeMs);
        else
            showBar(QStringLiteral("No saved decks found"), theme::colors::warningBar);
        return;
    }
    QPointer<DeckBuilderScreen> self = this;
    // The dialog deletes through this callback and learns from its result whether the deck went;
    // with the screen gone it gets false.
    auto* dialog = new LoadDeckDialog(this, std::move(decks), [self](const std::string& name) {
        return self && self->controller_->deleteDeck(name);
    });
    dialog->setAnswerHandler([self](const QString& name) {
        if (!self || name.isEmpty())
            return;
        if (self->controller_->loadDeck(name.toStdString()))
            self->showBar(QStringLiteral("Deck %1 loaded").arg(quotedName(name.toStdString())),
                          theme::colors::successBar);
        else
            self->showLoadFailure(name.toStdString());
    });
}

void DeckBuilderScreen::confirmNewDeck() {
    confirmReplace(false);
}

void DeckBuilderScreen::confirmRandomDeck() {
    confirmReplace(true);
}

// Picks how much to ask by the state of the draft: nothing for a missing or empty deck, a choice
// between discarding and saving when there are unsaved changes, and a plain yes or no when the
// deck is already saved. `random` changes the wording and is handed on to replaceDeck.
void DeckBuilderScreen::confirmReplace(bool random) {
    const DeckDraft* draft = controller_->draft();
    // The card count is tested before the unsaved state, so a deck without cards is replaced with
    // no question.
    if (!draft || draft->totalCards() == 0) {
        replaceDeck(random);
        return;
    }
    const QString name = quotedName(draft->deckName);
    QPointer<DeckBuilderScreen> self = this;
    if (controller_->hasUnsavedChanges()) {
        const QString title = random ? QStringLiteral("Build Random Deck?") : QStringLiteral("Unsaved Changes");
        const QString text =
            random
                ? QStringLiteral("Your deck %1 has unsaved changes. Building a random deck will replace it.").arg(name)
                : QStringLiteral("Your deck %1 has unsaved changes. What would you like to do?").arg(name);
        const QString discard = random ? QStringLiteral("Discard & Randomize") : QStringLiteral("Discard & Create New");
        const QString save = random ? QStringLiteral("Save & Randomize") : QStringLiteral("Save & Create New");
        InWindowDialog::open(this, title, text,
                             {{QStringLiteral("Cancel"), QStringLiteral("cancel")},
                              {discard, QStringLiteral("discard"), theme::colors::warningBar},
                              {save, QStringLiteral("save"), theme::colors::successBar}},
                             [self, random](const QString& answer) {
                                 if (!self)
                                     return;
                                 if (answer == QStringLiteral("save")) {
                                     // The save may open a question of its own, so the replacement
                                     // is passed along as the step after it: the current deck
                                     // stays if that question is cancelled or the save fails. The
                                     // inner lambda tests the screen again, as a second dialog may
                                     // lie between the two.
                                     self->saveAskingFirst([self, random] {
                                         if (self)
                                             self->replaceDeck(random);
                                     });
                                 } else if (answer == QStringLiteral("discard")) {
                                     self->replaceDeck(random);
                                 }
                             });
        return;
    }
    // Reached only without unsaved changes, which is why these texts can point to the LOAD menu
    // for getting the deck back.
    const QString title = random ? QStringLiteral("Build Random Deck?") : QStringLiteral("Create New Deck?");
    const QString text =
        random ? QStringLiteral(
                     "This will replace your current deck with a randomly generated one. "
                     "You can load %1 again later from the LOAD menu.")
                     .arg(name)
               : QStringLiteral("Start a new empty deck? You can load %1 again later from the LOAD menu.").arg(name);
    InWindowDialog::open(this, title, text,
                         {{QStringLiteral("Cancel"), QStringLiteral("no")},
                          {random ? QStringLiteral("Build Random") : QStringLiteral("Create New"),
                           QStringLiteral("yes"), random ? theme::colors::warningBar : theme::colors::successBar}},
                         [self, random](const QString& answer) {
                             if (self && answer == QStringLiteral("yes"))
                                 self->replaceDeck(random);
                         });
}

// Replaces the draft without asking, so callers must have settled what becomes of the old one. A
// new deck is opened without a message, while a random one reports its size.
void DeckBuilderScreen::replaceDeck(bool random) {
    if (!random) {
        controller_->newDeck();
        return;
    }
    controller_->buildRandomDeck();
    // Fetched after the build, so that the count is that of the new deck.
    const DeckDraft* draft = controller_->draft();
    showBar(QStringLiteral("Random deck built with %1 cards").arg(draft ? draft->totalCards() : 0),
            theme::colors::warningBar);
}

void DeckBuilderScreen::confirmExit() {
    // With nothing unsaved the screen is left at once. Otherwise only "yes" leaves, and the
    // changes are not saved on the way out; any other answer stays on the page.
    if (!controller_->hasUnsavedChanges()) {
        leave();
        return;
    }
    QPointer<DeckBuilderScreen> self = this;
    InWindowDialog::open(this, QStringLiteral("Leave Deck Builder?"),
                         QStringLiteral("You have unsaved changes. Are you sure you want to leave?"),
                         {{QStringLiteral("Cancel"), QStringLiteral("no")},
                          {QStringLiteral("Leave"), QStringLiteral("yes"), theme::colors::failureBar}},
                         [self](const QString& answer) {
                             if (self && answer == QStringLiteral("yes"))
                                 self->leave();
                         });
}

void DeckBuilderScreen::leave() {
    // The router is looked up from this widget, and if none is found the screen simply stays.
    if (Router* router = Router::of(this))
        router->pop();
}

}  // namespace quorvane
