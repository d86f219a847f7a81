/*
 * Shows the story's episodes grouped by chapter, or a status page while they load, fail to load or
 * are absent. loadData fetches episodes and progress, stores them and calls rebuild, which picks
 * the view from loading_, error_ and episodes_ and builds the cards anew. Cards lead to
 * playEpisode directly or through the options dialog, and a closed story screen triggers
 * refreshProgress. The work is asynchronous, so code that resumes after a wait checks a weak
 * pointer to alive_ before it touches the screen.
 */
#include "ui/story/story_mode_screen.h"

#include <map>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "content/app_mode_config.h"
#include "foundation/task_guard.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/dev/dev_page.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/page_title_bar.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/story/episode_card.h"
#include "ui/story/story_demo_footer.h"
#include "ui/story/story_gameplay_screen.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr int kTitleBarHeight = PageTitleBar::kHeight;
constexpr int kListWidth = 760;
// Long enough to read where the saved progress lies.
constexpr int kStoryStoreNoticeMs = 10'000;

QString chapterLabel(std::int64_t chapter) {
    return chapter == 0 ? QStringLiteral("Prologue") : QStringLiteral("Chapter %1").arg(chapter);
}

QLabel* storyListLabel(const QString& text, double size, quint32 color, bool bold, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Set before the text, so that characters that look like markup are shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(theme::plainFont(size, bold));
    // name() gives #rrggbb without the alpha, so a translucent colour would come out opaque here;
    // theme::css keeps the alpha.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme::argb(color).name()));
    return label;
}

// A chapter's label beside a horizontal rule.
QWidget* chapterHeading(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 4);
    layout->addWidget(storyListLabel(text, 15, theme::colors::storyLilac, true, row), 0);
    auto* rule = new QFrame(row);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::colors::storyRule)));
    layout->addWidget(rule, 1);
    return row;
}

}  // namespace

// The sources are taken once, so a later override does not reach a screen that already exists. All
// three child widgets must exist before rebuild, which uses each of them. That first rebuild shows
// the loading page, and only then does loading start.
StoryModeScreen::StoryModeScreen(QWidget* parent) : QWidget(parent), sources_(StoryScreenSources::current()) {
    page_ = new DevPage(this);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Lets the background drawn by paintEvent show through behind the list.
    scroll_->viewport()->setAutoFillBackground(false);
    bar_ = new PageTitleBar(titleText(), this);
    rebuild();
    spawnDetached(loadData(), "StoryMode");
}

StoryModeScreen::~StoryModeScreen() {
    *alive_ = false;
}

QString StoryModeScreen::titleText() const {
    return i18n(AppModeConfig::isDemo() ? "story.demo_title" : "story.title");
}

// Searches the cards of the current list only. The result is null for an unknown id and while a
// status page is shown, and the next rebuild makes the pointer stale.
EpisodeCard* StoryModeScreen::card(const std::string& episodeId) const {
    for (EpisodeCard* card : cards_)
        if (card->episode().id == episodeId)
            return card;
    return nullptr;
}

QStringList StoryModeScreen::chapterLabels() const {
    return chapters_;
}

QCoro::Task<void> StoryModeScreen::loadData() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        // Fetched before the first wait, because the screen may be gone afterwards. Up to the
        // alive check below, the code uses only this reference and local variables.
        StoryProgressService& service = sources_.progressService();
        std::vector<std::shared_ptr<const StoryEpisode>> episodes =
            co_await StoryLoaderService::instance().getAllEpisodes();
        StoryState state = co_await service.getState();
        if (alive.expired())
            co_return;
        // Filtered before it is stored, so rebuild sees only demo episodes, and a demo build
        // without any gets the "No Episodes Available" page.
        if (AppModeConfig::isDemo()) {
            std::erase_if(episodes, [](const auto& episode) { return !episode->isDemoContent; });
            devLogInfo("Demo mode: filtered to " + std::to_string(episodes.size()) + " demo episodes");
        }
        episodes_ = std::move(episodes);
        progress_ = std::move(state);
        // Must be cleared before rebuild, which tests loading_ first and would otherwise keep the
        // loading page.
        loading_ = false;
        rebuild();
        devLogInfo("Loaded " + std::to_string(episodes_->size()) + " story episodes");
        // Progress that could not be read is not "no progress": the player is told where it is.
        if (const std::optional<std::string> notice = service.unreadableNotice())
            showMessageBar(this, QString::fromStdString(*notice), QColor(), kStoryStoreNoticeMs);
    } catch (const TaskCancelled&) {
        // Cancellation is passed on instead of being turned into an error page by the handler
        // below.
        throw;
    } catch (const std::exception& failure) {
        if (alive.expired())
            co_return;
        loading_ = false;
        error_ = std::string("Failed to load episodes: ") + failure.what();
        rebuild();
        devLog(ManagementLogLevel::error, std::string("Failed to load story episodes: ") + failure.what());
    }
}

// Reads only the progress again and keeps the loaded episodes. The rebuild replaces every card,
// since a card is given its progress when it is created.
QCoro::Task<void> StoryModeScreen::refreshProgress() {
    const std::weak_ptr<bool> alive = alive_;
    StoryState state = co_await sources_.progressService().getState();
    if (alive.expired())
        co_return;
    progress_ = std::move(state);
    rebuild();
}

// The episode is taken by value, so the coroutine's own share keeps it alive across the wait. The
// lock is checked before anything is stored, so a locked episode is never marked as started.
QCoro::Task<void> StoryModeScreen::playEpisode(std::shared_ptr<const StoryEpisode> episode, bool skipDialogue) {
    const std::weak_ptr<bool> alive = alive_;
    if (progress_.getEpisodeProgress(episode->id).status == EpisodeStatus::locked) {
        showMessageBar(this, QStringLiteral("This episode is locked"), QColor(), 4000);
        co_return;
    }
    co_await sources_.progressService().startEpisode(episode->id);
    // The router is looked up only while the screen lives. A null router also ends the next
    // condition early, so isVisible is not called on a destroyed screen. A screen hidden during
    // the wait opens nothing, though the episode has been started by then.
    Router* router = alive.expired() ? nullptr : Router::of(this);
    if (!router || !isVisible())
        co_return;
    auto* story = new StoryGameplayScreen(episode->id, skipDialogue);
    // With this screen as the context object, the connection ends if the screen is destroyed
    // first.
    connect(story, &QObject::destroyed, this, [this] { spawnDetached(refreshProgress(), "StoryMode"); });
    router->push(story, "/story-gameplay");
}

// Returns null for a locked episode, so callers must expect no dialog. The chosen button's id
// comes back as the answer: "skip" plays without dialogue, and "play" plays in full.
InWindowDialog* StoryModeScreen::showEpisodeOptions(std::shared_ptr<const StoryEpisode> episode) {
    const EpisodeProgress progress = progress_.getEpisodeProgress(episode->id);
    if (progress.status == EpisodeStatus::locked)
        return nullptr;
    const bool completed = progress.status == EpisodeStatus::completed;
    // Skipping is offered for this one episode, and only once it has been completed.
    const bool skip = completed && episode->id == "ep_01_awakening";
    QString text = QString::fromStdString(episode->description) + QStringLiteral("\n\nPlay Episode: ") +
                   (completed ? QStringLiteral("Replay from the beginning") : QStringLiteral("Start the story"));
    std::vector<DialogButton> buttons{
        {QStringLiteral("Play Episode"), QStringLiteral("play"), theme::colors::storyPlayButton}};
    if (skip) {
        text += QStringLiteral("\nSkip to Battle: Skip dialogue and jump to the battle");
        buttons.push_back({QStringLiteral("Skip to Battle"), QStringLiteral("skip"), theme::colors::storySkipButton});
    }
    // The callback captures the screen as a plain pointer, so it carries this weak pointer to find
    // out whether the screen still exists.
    const std::weak_ptr<bool> alive = alive_;
    return InWindowDialog::open(this, QString::fromStdString(episode->title), text, buttons,
                                [this, alive, episode](const QString& answer) {
                                    // An empty answer starts nothing.
                                    if (alive.expired() || answer.isEmpty())
                                        return;
                                    spawnDetached(playEpisode(episode, answer == QStringLiteral("skip")), "StoryMode");
                                });
}

// Replaces the whole view to match the current state. The order of the tests matters: loading wins
// over an error, and an error over the episodes. The card and footer pointers are dropped first
// because they belong to the old list, which is deleted below.
void StoryModeScreen::rebuild() {
    cards_.clear();
    chapters_.clear();
    demoFooter_ = nullptr;
    page_->clearButtons();
    const QString title = titleText();
    bool showList = false;
    if (loading_) {
        page_->setContent(title, 0, {}, {{QStringLiteral("Loading episodes..."), theme::colors::storyLilac}});
    } else if (error_) {
        page_->setContent(title, 0xe000, {}, {{QString::fromStdString(*error_), theme::colors::errorText}});
        connect(page_->addButton(QStringLiteral("Retry"), 0xe5d5, theme::colors::badgeFill), &QAbstractButton::clicked,
                this, [this] {
                    // Queued so that the click is fully handled before rebuild clears the page's
                    // buttons, the clicked one among them.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            loading_ = true;
                            // loadData does not clear the error itself. Left set, it would hide
                            // the episodes after a successful retry, because rebuild tests it
                            // before them.
                            error_.reset();
                            rebuild();
                            spawnDetached(loadData(), "StoryMode");
                        },
                        Qt::QueuedConnection);
                });
    } else if (!episodes_ || episodes_->empty()) {
        page_->setContent(title, 0xe865, {},
                          {{QStringLiteral("No Episodes Available"), theme::colors::white, 22, true},
                           {QStringLiteral("Story episodes are coming soon!"), theme::colors::storyDetail}});
    } else {
        showList = true;
    }
    // takeWidget hands the old list back to the caller, so it has to be deleted here. deleteLater
    // keeps its cards valid until control returns to the event loop.
    if (QWidget* old = scroll_->takeWidget())
        old->deleteLater();
    if (showList)
        scroll_->setWidget(buildList());
    page_->setVisible(!showList);
    scroll_->setVisible(showList);
    // Applies the current geometry; the handler ignores its argument, so null is fine.
    resizeEvent(nullptr);
    bar_->setTitle(title);
    // The page fills the whole screen, including the strip under the title bar, so the bar has to
    // stay on top.
    bar_->raise();
    update();
}

// Needs episodes_ to be set, which rebuild checks before calling. The widget is returned without a
// parent, and the scroll area takes ownership of it. Along the way this fills cards_ and chapters_
// in display order.
QWidget* StoryModeScreen::buildList() {
    auto* content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(16, 16, 16, 24);
    auto* column = new QWidget(content);
    column->setMaximumWidth(kListWidth);
    outer->addStretch(1);
    // The large stretch gives the column nearly all the width until it reaches its maximum, and
    // the side stretches then centre it. At 1000 pixels, 968 remain inside the margins: 760 for
    // the column and about 104 on each side.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    const bool demo = AppModeConfig::isDemo();
    auto* header = new QWidget(column);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 8);
    auto* icon = storyListLabel(theme::icon(0xea19), 40, theme::colors::storyLilac, false, header);
    // Replaces the plain font set by the helper, since the glyph comes from the icon font.
    icon->setFont(theme::iconFont(theme::iconSize::emptyList));
    icon->setFixedWidth(56);
    headerLayout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(storyListLabel(titleText(), 24, theme::colors::white, true, header));
    texts->addWidget(storyListLabel(i18n(demo ? "story.demo_description" : "story.description"), 14,
                                    theme::colors::storyDetail, false, header));
    headerLayout->addLayout(texts, 1);
    layout->addWidget(header);
    if (demo) {
        auto* info = storyListLabel(i18n("story.demo_coming_soon"), 13, theme::colors::storyNote, false, column);
        info->setContentsMargins(12, 8, 12, 8);
        // Appended after the helper's style, so this background overrides the transparent one: the
        // later declaration wins.
        info->setStyleSheet(info->styleSheet() +
                            QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px;")
                                .arg(theme::css(theme::colors::bannerFill), theme::css(theme::colors::warningOrange)));
        layout->addWidget(info);
    }

    // Chapters in the order they first occur; each keeps the list order.
    std::vector<std::int64_t> order;
    std::map<std::int64_t, std::vector<std::shared_ptr<const StoryEpisode>>> byChapter;
    for (const auto& episode : *episodes_) {
        // Tested before the line below, whose operator[] creates the key. Chapters 2, 0, 2 give
        // the order 2, 0, with both episodes of chapter 2 under one heading; walking the map
        // itself would sort by number.
        if (!byChapter.contains(episode->chapter))
            order.push_back(episode->chapter);
        byChapter[episode->chapter].push_back(episode);
    }
    for (std::int64_t chapter : order) {
        chapters_.push_back(chapterLabel(chapter));
        layout->addWidget(chapterHeading(chapters_.back(), column));
        for (const auto& episode : byChapter[chapter]) {
            auto* card = new EpisodeCard(episode, progress_.getEpisodeProgress(episode->id), column);
            // The handlers hold their own share of the episode, so they do not depend on episodes_
            // staying unchanged.
            connect(card, &EpisodeCard::playRequested, this,
                    [this, episode] { spawnDetached(playEpisode(episode), "StoryMode"); });
            connect(card, &EpisodeCard::optionsRequested, this, [this, episode] { showEpisodeOptions(episode); });
            cards_.push_back(card);
            layout->addWidget(card);
        }
    }
    if (demo) {
        demoFooter_ = new StoryDemoFooter(column);
        layout->addSpacing(16);
        layout->addWidget(demoFooter_);
    }
    layout->addStretch(1);
    return content;
}

void StoryModeScreen::resizeEvent(QResizeEvent*) {
    page_->setGeometry(rect());
    // The list starts below the title bar; a screen shorter than the bar gives a height of 0, not
    // a negative one.
    scroll_->setGeometry(0, kTitleBarHeight, width(), std::max(0, height() - kTitleBarHeight));
}

void StoryModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::storyBackground));
}

}  // namespace quorvane
