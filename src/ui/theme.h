#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QApplication;

namespace quorvane {
class AssetBundle;
}

namespace quorvane::theme {

// A colour from a 32-bit ARGB value (0xAARRGGBB).
inline QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// The colour of `value` with an alpha of 0 to 255 in place of its own.
inline QColor argb(quint32 value, int alpha) {
    QColor color = QColor::fromRgba(value);
    color.setAlpha(alpha);
    return color;
}

// The ARGB value of `value` with an alpha of 0 to 255 in place of its own.
constexpr quint32 argbWithAlpha(quint32 value, quint32 alpha) {
    return (value & 0x00FFFFFFu) | (alpha << 24);
}

// `color` with its alpha replaced by `alpha` (0 to 1).
QColor withAlpha(QColor color, double alpha);

// Channel-by-channel interpolation (alpha included) from a to b by f.
QColor lerp(const QColor& a, const QColor& b, double f);

// The seed of the dark colour scheme (deep purple).
inline constexpr quint32 kSeed = 0xFF673AB7;

// Named colours of the screens (ARGB). Screens take their colours from here by name.
namespace colors {
// Light text on a dark page, and the text of a worded button on a title bar.
inline constexpr quint32 lightText = 0xFFE0E0E0;
inline constexpr quint32 barButtonText = lightText;
// A dialog's box and its text, which is also the text of the app's dark surfaces (the palette's text), and
// the thin line between two page parts.
inline constexpr quint32 dialogFill = 0xFF2B2930;
inline constexpr quint32 dialogText = 0xFFE6E0E9;
inline constexpr quint32 surfaceText = dialogText;
inline constexpr quint32 divider = 0xFF616161;
// A dialog's labels.
inline constexpr quint32 dialogLabel = 0xFFE6E1E5;
// The plain card drawn when a card's picture and the placeholder picture are both missing.
inline constexpr quint32 placeholderArt = 0xFF2C2246;
// The soft shadow under the streamed pointer.
inline constexpr quint32 cursorShadow = 0x66000000;
// Texts and icons on dark pages by weight: soft, faint, faded (an empty list's icon), a value that stands
// out, and the green and orange of what is ready and what is not.
inline constexpr quint32 softText = 0xFFBDBDBD;
inline constexpr quint32 faintText = 0xFF757575;
inline constexpr quint32 fadedIcon = divider;
inline constexpr quint32 valueText = 0xFFFFCA28;
inline constexpr quint32 validText = 0xFF66BB6A;
inline constexpr quint32 invalidText = 0xFFFFA726;
// The fills of a success and of a danger (a confirmation, a failure, a destructive choice).
inline constexpr quint32 success = 0xFF43A047;
inline constexpr quint32 danger = 0xFFE53935;
// Accents of the menu entries.
inline constexpr quint32 accentBlue = 0xFF2196F3;
inline constexpr quint32 accentPurple = 0xFF9C27B0;
inline constexpr quint32 accentOrange = 0xFFFF9800;
inline constexpr quint32 accentGreen = 0xFF4CAF50;
inline constexpr quint32 accentTeal = 0xFF009688;
inline constexpr quint32 accentGrey = 0xFF9E9E9E;
inline constexpr quint32 accentDeepPurple = kSeed;
inline constexpr quint32 accentCyan = 0xFF00BCD4;
// The night-sky purples shared by the splash scene and the main menu.
inline constexpr quint32 skyTop = 0xFF311B92;
inline constexpr quint32 skyTopShifted = 0xFF4527A0;
inline constexpr quint32 glow = 0xFF7E57C2;
inline constexpr quint32 lavender = 0xFF9575CD;
inline constexpr quint32 lightLavender = 0xFFB39DDB;
inline constexpr quint32 paleLavender = 0xFFD1C4E9;
inline constexpr quint32 titleText = 0xFFEDE7F6;
inline constexpr quint32 badgeFill = 0xFF512DA8;
inline constexpr quint32 secondaryText = 0xFF9E9E9E;
inline constexpr quint32 developerText = 0xFFFFB74D;
// The splash's deep backdrop, the shimmer across its title and its version line.
inline constexpr quint32 splashBackground = 0xFF030308;
inline constexpr quint32 titleShimmer = 0xFFE1BEE7;
inline constexpr quint32 versionText = 0xFF616161;
// A story episode won (its completion title and button).
inline constexpr quint32 amber = 0xFFFFB300;
// A switched-off control.
inline constexpr quint32 offBorder = 0xFF616161;
inline constexpr quint32 offFill = 0xFF212121;
inline constexpr quint32 offIcon = 0xFF757575;
// The keyboard focus ring.
inline constexpr quint32 focusRing = 0xFFE1BEE7;
// The title bar every pushed page shows at its top: its fill, its lower edge, the title and the back arrow.
inline constexpr quint32 pageBar = 0xFF1D1533;
inline constexpr quint32 pageBarEdge = 0x667E57C2;
inline constexpr quint32 pageTitle = titleText;
// The online hub: its backdrop, the accent of the chosen deck and the main buttons, the slate greys of
// borders and quiet texts, a missing deck part, the rejoin banner and the profile's chips.
inline constexpr quint32 hubBackground = 0xFF14101F;
inline constexpr quint32 hubAccent = 0xFF7C4DFF;
inline constexpr quint32 slateBorder = 0xFF455A64;
inline constexpr quint32 slateText = 0xFF90A4AE;
inline constexpr quint32 lightSlateText = 0xFFB0BEC5;
inline constexpr quint32 entryFill = 0x08FFFFFF;
inline constexpr quint32 profileFill = 0x0EFFFFFF;
inline constexpr quint32 bannerFill = 0x28FF9800;
inline constexpr quint32 missingText = 0xFFEF5350;
inline constexpr quint32 warningOrange = accentOrange;
inline constexpr quint32 warningText = developerText;
inline constexpr quint32 rejoinButton = 0xFFF57C00;
inline constexpr quint32 ratingChip = 0xFFFFC107;
inline constexpr quint32 rankChip = accentCyan;
// The online screens' refusals and errors, their Retry and Cancel buttons, a joined player, the login page's
// backdrop, heading icon, fields, submit button and error box.
inline constexpr quint32 errorText = missingText;
inline constexpr quint32 retryButton = 0xFF3949AB;
inline constexpr quint32 cancelButton = 0xFF616161;
inline constexpr quint32 joinedText = 0xFF81C784;
inline constexpr quint32 loginBackground = 0xFF121A1F;
inline constexpr quint32 loginIcon = 0xFF7986CB;
inline constexpr quint32 fieldFill = 0xFF1E272C;
inline constexpr quint32 submitButton = 0xFF1E88E5;
inline constexpr quint32 errorBoxText = 0xFFFFCDD2;
inline constexpr quint32 errorBoxFill = 0x5AB71C1C;
inline constexpr quint32 errorBoxBorder = 0xFFE53935;
// The lobby list: a card's outline and fill, the host's initial, its rating chip, its age, the Join button,
// the scroll bar's handle and the grey of an empty list's Refresh.
inline constexpr quint32 cardOutline = 0x40FFFFFF;
inline constexpr quint32 cardFill = 0x20FFFFFF;
inline constexpr quint32 initialFill = 0xFF5C6BC0;
inline constexpr quint32 ratingChipFill = 0x28FFC107;
inline constexpr quint32 quietText = 0xFF78909C;
inline constexpr quint32 joinButton = 0xFF388E3C;
inline constexpr quint32 scrollHandle = 0x46FFFFFF;
inline constexpr quint32 plainButton = 0xFF424242;
// The LAN screens: the join page's blue (backdrop, list, fields, spinner, found games) and the host page's
// green (backdrop, address box, spinner, the joined player), the host's error text and its Start button.
inline constexpr quint32 lanJoinBackdrop = 0xFF0D47A1;
inline constexpr quint32 lanBlue = 0xFF1E88E5;
inline constexpr quint32 lanListFill = 0x0FFFFFFF;
inline constexpr quint32 lanListHover = 0x3C1E88E5;
inline constexpr quint32 lanListDivider = 0xFF263238;
inline constexpr quint32 lanFieldFill = 0x14FFFFFF;
inline constexpr quint32 lanSpinner = 0xFF42A5F5;
// The progress ring of a page that waits (a network match being set up).
inline constexpr quint32 loadingSpinner = lanSpinner;
inline constexpr quint32 lanGameIcon = 0xFF90CAF9;
inline constexpr quint32 lanErrorBoxFill = 0x78B71C1C;
inline constexpr quint32 lanHostBackdrop = 0xFF1B5E20;
inline constexpr quint32 lanHostGreen = 0xFF66BB6A;
inline constexpr quint32 lanJoinedText = 0xFFA5D6A7;
inline constexpr quint32 lanHostErrorText = 0xFFEF9A9A;
inline constexpr quint32 startButton = joinButton;
// The LAN mode page: a choice tile's outline, fill and texts when not chosen, the deck and side accents (the
// sun's amber), the name field's and deck box's outlines and fill, a complete and an incomplete deck, the
// page's heading icon, its panels' outline and fill and their headings.
inline constexpr quint32 tileOutline = 0xFF546E7A;
inline constexpr quint32 tileFill = 0x0AFFFFFF;
inline constexpr quint32 tileIcon = secondaryText;
inline constexpr quint32 tileText = 0xFFBDBDBD;
inline constexpr quint32 lanDeckAccent = 0xFF42A5F5;
inline constexpr quint32 lanSideAccent = 0xFF4FC3F7;
inline constexpr quint32 sunAccent = ratingChip;
inline constexpr quint32 lanFieldBorder = lanDeckAccent;
inline constexpr quint32 lanDeckBoxFill = lanListDivider;
inline constexpr quint32 lanDeckBoxBorder = tileOutline;
inline constexpr quint32 completeDeck = lanHostGreen;
inline constexpr quint32 incompleteDeck = 0xFFFFA726;
inline constexpr quint32 lanHeadingIcon = 0xFF64B5F6;
inline constexpr quint32 lanPanelOutline = 0xFF37474F;
inline constexpr quint32 lanPanelFill = 0x0CFFFFFF;
inline constexpr quint32 lanPanelHeading = 0xFFE3F2FD;
inline constexpr quint32 lanPanelIcon = lanGameIcon;
inline constexpr quint32 lanFieldIcon = lanGameIcon;
// The story's list of episodes: its lilac labels and the rule under a chapter, grey details, the demo note
// (amber text on an orange box), and the dialog's Play and Skip buttons.
inline constexpr quint32 storyLilac = 0xFFCE93D8;
inline constexpr quint32 storyRule = 0xFF4A148C;
inline constexpr quint32 storyDetail = 0xFFBDBDBD;
inline constexpr quint32 storyNote = 0xFFFFCC80;
inline constexpr quint32 storyPlayButton = 0xFF7B1FA2;
inline constexpr quint32 storySkipButton = 0xFFE65100;
// The story's characters: each speaker's colour, the colours their figures and portraits are drawn in, a speaker
// without one, and the tab of such a speaker.
inline constexpr quint32 storyEris = 0xFFE91E63;
inline constexpr quint32 storyEmpress = 0xFF9C27B0;
inline constexpr quint32 storyFool = 0xFFFFEB3B;
inline constexpr quint32 storyMagician = 0xFF2196F3;
inline constexpr quint32 storyNarrator = 0xFF9E9E9E;
inline constexpr quint32 storyPlayer = 0xFF4CAF50;
inline constexpr quint32 storyFoolFigure = 0xFFFFC107;
inline constexpr quint32 storyOtherFigure = storyNarrator;
inline constexpr quint32 storyErisPortrait = storyMagician;
inline constexpr quint32 storyMagicianPortrait = 0xFFF44336;
inline constexpr quint32 storyUnknownSpeaker = 0xFFFFFFFF;
inline constexpr quint32 storyUnknownSpeakerTab = 0xFF616161;
// The story's scenes drawn without a picture (the tops and bottoms of their gradients) and the vignette over a scene.
inline constexpr quint32 sceneIndigo = 0xFF1A237E;
inline constexpr quint32 sceneBrown = 0xFF3E2723;
inline constexpr quint32 scenePurple = 0xFF4A148C;
inline constexpr quint32 sceneRed = 0xFFB71C1C;
inline constexpr quint32 sceneLibrary = 0xFF4E342E;
inline constexpr quint32 sceneGreen = 0xFF1B5E20;
inline constexpr quint32 sceneAmber = 0xFFFF6F00;
inline constexpr quint32 sceneCyan = 0xFF006064;
inline constexpr quint32 sceneGrey = 0xFF212121;
inline constexpr quint32 sceneBlack = 0xFF000000;
inline constexpr quint32 vignetteMiddle = 0x4D000000;
inline constexpr quint32 vignetteEdge = 0x99000000;
inline constexpr quint32 white = 0xFFFFFFFF;
inline constexpr quint32 black = 0xFF000000;
// The avatar builder: its backdrop and the doll's, the chips of the slots and of the doll's views (fill,
// outline, a chosen view and its outline, a chosen slot), the search field, an item card (outline, fill, a
// worn item's accent, a missing picture), a worn slot's icon and an empty one, the Save button held back,
// and the colours of a saved avatar, a failure and a destructive choice.
inline constexpr quint32 avatarBackground = 0xFF0A0E1F;
inline constexpr quint32 dollBackdrop = 0xFF0D142B;
inline constexpr quint32 avatarChipFill = 0xFF2A2A35;
inline constexpr quint32 avatarChipOutline = plainButton;
inline constexpr quint32 avatarViewChosen = kSeed;
inline constexpr quint32 avatarViewChosenOutline = lavender;
inline constexpr quint32 avatarSlotChosen = 0xFF00897B;
inline constexpr quint32 avatarSearchFill = 0xFF1F1F2A;
inline constexpr quint32 itemOutline = 0x28FFFFFF;
inline constexpr quint32 itemFill = 0x0CFFFFFF;
inline constexpr quint32 wornItem = 0xFF1DE9B6;
inline constexpr quint32 missingPicture = offIcon;
inline constexpr quint32 wornSlotIcon = 0xFF64FFDA;
inline constexpr quint32 emptySlotIcon = 0xFF616161;
inline constexpr quint32 slotFill = tileFill;
inline constexpr quint32 heldSaveFill = 0xFF37334A;
inline constexpr quint32 heldSaveText = offIcon;
inline constexpr quint32 savedMessage = success;
inline constexpr quint32 failedMessage = danger;
inline constexpr quint32 destructiveChoice = failedMessage;
inline constexpr quint32 discardChoice = 0xFFC62828;
inline constexpr quint32 saveChoice = kSeed;
// A match's action panel: its fill and rules, the End Turn button, a button held back and the button that
// leaves the match; the opponent's badge, the box that says whom the match waits for and the one that says
// who acts now, with its hint.
inline constexpr quint32 actionPanelFill = 0xFF1A1A1A;
inline constexpr quint32 actionPanelRule = plainButton;
inline constexpr quint32 endTurnButton = 0xFF388E3C;
inline constexpr quint32 heldButton = 0xFF616161;
inline constexpr quint32 leaveMatchButton = discardChoice;
inline constexpr quint32 opponentBadgeEdge = 0xFF42A5F5;
inline constexpr quint32 opponentBadgeFill = 0xFF1565C0;
inline constexpr quint32 opponentBadgeIcon = 0xFF90CAF9;
inline constexpr quint32 waitingEdge = 0xFFFFA726;
inline constexpr quint32 waitingFill = 0xFFE65100;
inline constexpr quint32 waitingSpinner = 0xFFFFB74D;
inline constexpr quint32 waitingText = 0xFFFFCC80;
inline constexpr quint32 actingEdge = opponentBadgeEdge;
inline constexpr quint32 actingFill = 0xFF0D47A1;
inline constexpr quint32 actingHint = 0xB2FFFFFF;
// The shade over a page behind a dialog that must be answered, the box of the "opponent left" dialog and
// its button.
inline constexpr quint32 dialogShade = 0x8A000000;
inline constexpr quint32 noticeBoxFill = 0xFF2A2A2A;
inline constexpr quint32 noticeButton = 0xFF1E88E5;
// The story: the glow that points at the End Turn button, the info panel's box and its warning line, the
// demo footer's offline and coming-soon accents, an episode's status (locked, open, in progress, done) and
// card (fill, fill when locked, the lock, its title and details when locked), the shades behind a dialogue,
// an illustration and the story's scene, the illustration's frame and its caption box, and the choice
// panel's amber and dark.
inline constexpr quint32 storyGlow = 0xFF18FFFF;
inline constexpr quint32 storyInfoFill = 0x96000000;
inline constexpr quint32 storyInfoAlert = 0xFFF44336;
inline constexpr quint32 offlineAccent = lanHostGreen;
inline constexpr quint32 comingSoonAccent = waitingEdge;
inline constexpr quint32 episodeLocked = secondaryText;
inline constexpr quint32 episodeOpen = accentOrange;
inline constexpr quint32 episodeInProgress = accentBlue;
inline constexpr quint32 episodeDone = accentGreen;
inline constexpr quint32 episodeFill = 0x12FFFFFF;
inline constexpr quint32 episodeLockedFill = 0x08FFFFFF;
inline constexpr quint32 episodeLock = offIcon;
inline constexpr quint32 episodeLockedDetail = 0xFF616161;
inline constexpr quint32 episodePlayCount = lanHostGreen;
inline constexpr quint32 dialogueBoxFill = 0xD9000000;
inline constexpr quint32 dialogueShade = 0x4D000000;
inline constexpr quint32 illustrationShade = 0x80000000;
inline constexpr quint32 illustrationFrame = actionPanelFill;
inline constexpr quint32 illustrationGlow = kSeed;
inline constexpr quint32 illustrationEdge = 0x4DFFFFFF;
inline constexpr quint32 captionFill = 0xB3000000;
inline constexpr quint32 choiceAmber = ratingChip;
inline constexpr quint32 choiceDark = 0xFF212121;
inline constexpr quint32 choiceIdleFill = 0xBF000000;
// The deck builder: its backdrop, the deck chip, the rule between its panels, the tabs' icons, a complete
// deck and an incomplete one, the title bar's actions (new, random, load, save, save as), the message bar's
// and dialogs' colours of a success, a failure and a warning, and the error view's icon.
inline constexpr quint32 deckBuilderBackground = 0xFF121214;
inline constexpr quint32 deckChipFill = dialogFill;
inline constexpr quint32 deckBuilderRule = 0xFF333333;
inline constexpr quint32 deckTabIcon = lightText;
inline constexpr quint32 playableDeck = lanHostGreen;
inline constexpr quint32 unplayableDeck = incompleteDeck;
inline constexpr quint32 newDeckAction = lanHostGreen;
inline constexpr quint32 randomDeckAction = incompleteDeck;
inline constexpr quint32 loadDeckAction = lanDeckAccent;
inline constexpr quint32 saveDeckAction = 0xFFFFCA28;
inline constexpr quint32 saveDeckAsAction = lavender;
inline constexpr quint32 successBar = savedMessage;
inline constexpr quint32 failureBar = failedMessage;
inline constexpr quint32 warningBar = 0xFFFB8C00;
inline constexpr quint32 errorIcon = failedMessage;
// A card's marks in the deck builder: its rarity, its karma (as a dot and as a filter chip), the group of
// the deck list it falls in, and the bars of the cost curve (0 to 4, then 5 and more).
inline constexpr quint32 rarityLegendary = accentOrange;
inline constexpr quint32 rarityEpic = accentPurple;
inline constexpr quint32 rarityRare = accentBlue;
inline constexpr quint32 rarityUncommon = accentGreen;
inline constexpr quint32 rarityCommon = secondaryText;
inline constexpr quint32 karmaWhite = ratingChip;
inline constexpr quint32 karmaBlack = accentPurple;
inline constexpr quint32 karmaNeutral = secondaryText;
inline constexpr quint32 karmaOther = accentBlue;
inline constexpr quint32 karmaWhiteChip = 0xFFFFF59D;
inline constexpr quint32 karmaBlackChip = lightLavender;
inline constexpr quint32 karmaOtherChip = secondaryText;
inline constexpr quint32 unitGroup = accentBlue;
inline constexpr quint32 spellGroup = accentPurple;
inline constexpr quint32 socketGroup = accentCyan;
inline constexpr quint32 equipmentGroup = accentOrange;
inline constexpr quint32 otherGroup = secondaryText;
inline constexpr quint32 costBars[] = {accentGreen, accentTeal, accentBlue, 0xFF3F51B5, accentPurple, 0xFFE91E63};
inline constexpr quint32 costBarOther = secondaryText;
// The deck builder's controls: a list entry's hover and rest fills, the choice picker's chosen row and
// chip, the fields and drop-downs (fill, outline, an active filter's blue), the chosen sort, the other sorts,
// the Clear Filters chip, the deck panel's header and its warning and error lines, the deck list's cost
// badge, the relic (its icon and chosen frame), the stats box (fill, outline, rule, bar track), a card
// tile's name strip, a saved deck's row, the save field, and a card's type and item slot colours.
inline constexpr quint32 entryHover = 0x18FFFFFF;
inline constexpr quint32 entryRest = 0x08FFFFFF;
inline constexpr quint32 pickerChosenRow = 0x14FFFFFF;
inline constexpr quint32 pickerChip = 0x1CFFFFFF;
inline constexpr quint32 deckFieldFill = 0xFF2A2A2A;
inline constexpr quint32 deckFieldOutline = plainButton;
inline constexpr quint32 activeFilter = accentBlue;
inline constexpr quint32 chosenSort = lanBlue;
inline constexpr quint32 otherSort = deckBuilderRule;
inline constexpr quint32 clearFiltersText = errorText;
inline constexpr quint32 clearFiltersOutline = danger;
inline constexpr quint32 deckPanelHeader = 0xFF1E1E24;
inline constexpr quint32 deckWarningText = 0xFFFFEB3B;
inline constexpr quint32 deckErrorText = errorBoxText;
inline constexpr quint32 deckErrorOutline = danger;
inline constexpr quint32 costBadge = opponentBadgeFill;
inline constexpr quint32 relicIcon = ratingChip;
inline constexpr quint32 relicChosen = amber;
inline constexpr quint32 relicOpen = fadedIcon;
inline constexpr quint32 relicRule = plainButton;
inline constexpr quint32 statsFill = 0xFF1A1A22;
inline constexpr quint32 statsOutline = 0x1EFFFFFF;
inline constexpr quint32 statsRule = 0x28FFFFFF;
inline constexpr quint32 statsTrack = 0xFF303030;
inline constexpr quint32 tileNameStrip = 0xBE000000;
inline constexpr quint32 savedDeckRow = 0xFF36343B;
inline constexpr quint32 saveFieldFill = 0xFF1F1F23;
inline constexpr quint32 saveFieldOutline = glow;
inline constexpr quint32 unitType = accentBlue;
inline constexpr quint32 spellType = accentPurple;
inline constexpr quint32 socketType = accentCyan;
inline constexpr quint32 itemType = 0xFF795548;
inline constexpr quint32 otherType = secondaryText;
inline constexpr quint32 weaponSlot = accentOrange;
inline constexpr quint32 armorSlot = accentBlue;
inline constexpr quint32 accessorySlot = accentPurple;
inline constexpr quint32 consumableSlot = accentGreen;
inline constexpr quint32 otherSlot = 0xFFBCAAA4;
// A card's preview in the deck builder: its panel, the picture's box and its marks (temporary art, the
// artist), the casting costs (units given up, cards discarded, health paid, any other), a socket's box and
// texts, a subtype badge, a structure's and its material's chips (wood, stone, arcane), the tower, a unit's
// kinds, the vision chip, the attack and defence manifests, a hero's and another unit's battle box, an
// effect's box and trigger, the Close button's outline and the shade behind the preview.
inline constexpr quint32 previewFill = 0xFF1C1B22;
inline constexpr quint32 previewArtFill = 0xFF0F0F14;
inline constexpr quint32 tempArtMark = warningBar;
inline constexpr quint32 sacrificeCost = danger;
inline constexpr quint32 discardCost = warningBar;
inline constexpr quint32 healthCost = 0xFFEC407A;
inline constexpr quint32 otherCost = 0xFFFDD835;
inline constexpr quint32 socketBox = accentCyan;
inline constexpr quint32 socketTitle = 0xFF4DD0E1;
inline constexpr quint32 socketText = 0xFFB2EBF2;
inline constexpr quint32 subtypeBadge = lightSlateText;
inline constexpr quint32 structureChip = 0xFF8D6E63;
inline constexpr quint32 itemSlotsBox = structureChip;
inline constexpr quint32 woodChip = structureChip;
inline constexpr quint32 stoneChip = quietText;
inline constexpr quint32 arcaneChip = 0xFFAB47BC;
inline constexpr quint32 otherMaterialChip = secondaryText;
inline constexpr quint32 towerChip = 0xFF26A69A;
inline constexpr quint32 unitKindChip = quietText;
inline constexpr quint32 visionChip = lanDeckAccent;
inline constexpr quint32 abilityNote = socketTitle;
inline constexpr quint32 passiveNote = lanHeadingIcon;
inline constexpr quint32 attackManifest = errorText;
inline constexpr quint32 defenseManifest = lanDeckAccent;
inline constexpr quint32 heroBattleBox = amber;
inline constexpr quint32 unitBattleBox = towerChip;
inline constexpr quint32 effectBox = glow;
inline constexpr quint32 effectTrigger = lightLavender;
inline constexpr quint32 closeOutline = fadedIcon;
inline constexpr quint32 previewShade = 0xCC000000;
// The development pages: the note of a page that loads, the Retry button, a scenario won and lost, the
// set-up of a spectated match (its panels' fill and outline, the auto-restart panel when on, the sides'
// colours, the full view's green, a switch's track) and the spectated match's control panel (pause, the
// running and paused states).
inline constexpr quint32 loadingNote = lightLavender;
inline constexpr quint32 devRetryButton = badgeFill;
inline constexpr quint32 scenarioWon = accentGreen;
inline constexpr quint32 scenarioLost = 0xFFF44336;
inline constexpr quint32 setupPanelFill = 0xFF1E1E1E;
inline constexpr quint32 setupPanelOutline = deckBuilderRule;
inline constexpr quint32 setupFieldFill = deckFieldFill;
inline constexpr quint32 setupOnFill = 0xFF3D3212;
inline constexpr quint32 setupOnOutline = ratingChip;
inline constexpr quint32 setupSwitchTrack = fadedIcon;
inline constexpr quint32 sideOneAccent = accentBlue;
inline constexpr quint32 sideTwoAccent = scenarioLost;
inline constexpr quint32 randomChoiceAccent = ratingChip;
inline constexpr quint32 fullViewAccent = accentGreen;
inline constexpr quint32 pauseButton = plainButton;
inline constexpr quint32 runningText = accentGreen;
inline constexpr quint32 pausedText = accentOrange;
// The scenario browser: a category chip at rest, a scenario card's fill and its hover, its description, the
// play mark, the search field and the chip row's scroll handle. The scenario's action panel: the tribute
// header (outline, fill, title), the tribute counter (ready outline, fill and number; waiting outline and
// fill), its notes, the scenario's name, the summon buttons and the sun's and moon's chips.
inline constexpr quint32 browserChipFill = deckFieldFill;
inline constexpr quint32 browserChipText = softText;
inline constexpr quint32 scenarioCardFill = setupPanelFill;
inline constexpr quint32 scenarioCardHover = 0xFF2C2C2C;
inline constexpr quint32 scenarioDescription = 0xAAFFFFFF;
inline constexpr quint32 scenarioPlayMark = accentGreen;
inline constexpr quint32 browserFieldFill = setupPanelFill;
inline constexpr quint32 browserFieldOutline = plainButton;
inline constexpr quint32 browserScrollHandle = plainButton;
inline constexpr quint32 tributeOutline = 0xFFD32F2F;
inline constexpr quint32 tributeFill = 0xFFB71C1C;
inline constexpr quint32 tributeTitle = 0xFFE57373;
inline constexpr quint32 tributeReady = accentGreen;
inline constexpr quint32 tributeReadyFill = lanHostBackdrop;
inline constexpr quint32 tributeReadyNumber = joinedText;
inline constexpr quint32 tributeWaiting = faintText;
inline constexpr quint32 tributeWaitingFill = plainButton;
inline constexpr quint32 tributeNote = actingHint;
inline constexpr quint32 scenarioNameText = 0x96FFFFFF;
inline constexpr quint32 summonReady = endTurnButton;
inline constexpr quint32 summonWaiting = heldButton;
inline constexpr quint32 sunChip = amber;
inline constexpr quint32 moonChip = 0xFF3F51B5;
// The scenario browser's tags (a battle phase, a main phase, the computer acting, a scripted computer, items,
// sockets, units, a sandbox) and categories (several attacks, combat, spells, movement, items, a scripted computer,
// sockets, battle abilities, any other).
inline constexpr quint32 tagBattlePhase = 0xFFF44336;
inline constexpr quint32 tagMainPhase = 0xFF2196F3;
inline constexpr quint32 tagComputerActs = 0xFFFF9800;
inline constexpr quint32 tagScriptedComputer = 0xFF00BCD4;
inline constexpr quint32 tagItems = 0xFF795548;
inline constexpr quint32 tagSockets = 0xFF9C27B0;
inline constexpr quint32 tagUnits = 0xFF4CAF50;
inline constexpr quint32 tagSandbox = 0xFF009688;
inline constexpr quint32 categoryMultiAttack = 0xFFFF9800;
inline constexpr quint32 categoryCombat = 0xFFF44336;
inline constexpr quint32 categorySpells = 0xFF9C27B0;
inline constexpr quint32 categoryMovement = 0xFF2196F3;
inline constexpr quint32 categoryItems = 0xFF795548;
inline constexpr quint32 categoryScriptedComputer = 0xFF00BCD4;
inline constexpr quint32 categorySockets = 0xFF673AB7;
inline constexpr quint32 categoryBattleAbilities = 0xFFFFC107;
inline constexpr quint32 categoryOther = tagSandbox;
// The plain development match page: its title bar, the loading ring, the Flow badge, the action bar, each side's
// bar, the chips (champion's health, deck, hand), the board, the rows (the opponent's, the middle, one's own), a
// chosen, a move and an attack cell, the units' figures and icons (one's own and the opponent's), the hand strip,
// a card, the text on a chosen card, the karma marks (white, black, any other) and the buttons (move, attack, end
// turn, back).
inline constexpr quint32 devPlayTitleBar = 0xFF1A237E;
inline constexpr quint32 devPlaySpinner = 0xFF90CAF9;
inline constexpr quint32 devPlayFlowBadge = 0xFF1976D2;
inline constexpr quint32 devPlayActionBar = 0xFF212121;
inline constexpr quint32 devPlaySideOne = 0xFF0D47A1;
inline constexpr quint32 devPlaySideTwo = 0xFFB71C1C;
inline constexpr quint32 devPlayHealthChip = 0xFF2E7D32;
inline constexpr quint32 devPlayDeckChip = 0xFFEF6C00;
inline constexpr quint32 devPlayHandChip = 0xFF6A1B9A;
inline constexpr quint32 devPlayBoard = 0xFF0A0A0A;
inline constexpr quint32 devPlayTheirRows = 0xFF4E1A1A;
inline constexpr quint32 devPlayMiddleRows = 0xFF303030;
inline constexpr quint32 devPlayOwnRows = 0xFF1A2A4E;
inline constexpr quint32 devPlayChosen = 0xFFFFB300;
inline constexpr quint32 devPlayMoveCell = 0xFF2E7D32;
inline constexpr quint32 devPlayAttackCell = 0xFFC62828;
inline constexpr quint32 devPlayOwnFigures = 0xFF90CAF9;
inline constexpr quint32 devPlayTheirFigures = 0xFFEF9A9A;
inline constexpr quint32 devPlayOwnIcon = 0xFF42A5F5;
inline constexpr quint32 devPlayHandStrip = 0xFF1B1B1B;
inline constexpr quint32 devPlayCard = 0xFF424242;
inline constexpr quint32 devPlayChosenText = 0xFF212121;
inline constexpr quint32 devPlayKarmaWhite = 0xFFFFB300;
inline constexpr quint32 devPlayKarmaBlack = 0xFF4A148C;
inline constexpr quint32 devPlayKarmaOther = 0xFF2196F3;
inline constexpr quint32 devPlayMove = 0xFF1565C0;
inline constexpr quint32 devPlayAttack = 0xFFC62828;
inline constexpr quint32 devPlayEndTurn = 0xFF2E7D32;
inline constexpr quint32 devPlayBack = 0xFF424242;
// The online bot test: its section headings and signal icon, its log (fill, text, outline, scroll bar and
// handle), its form's fields and their outline, the chosen entry of a list, its header's fill, the Start
// button and the Stop control.
inline constexpr quint32 botAccent = 0xFF80DEEA;
inline constexpr quint32 botLogFill = 0xFF0D0D0D;
inline constexpr quint32 botLogText = socketText;
inline constexpr quint32 botLogOutline = lanPanelOutline;
inline constexpr quint32 botScrollBar = actionPanelFill;
inline constexpr quint32 botScrollHandle = slateBorder;
inline constexpr quint32 botFieldFill = deckFieldFill;
inline constexpr quint32 botFieldOutline = slateBorder;
inline constexpr quint32 botChosenEntry = 0xFF00838F;
inline constexpr quint32 botHeaderFill = 0xFF004D40;
inline constexpr quint32 botStartButton = botChosenEntry;
inline constexpr quint32 botStop = errorText;
// The backdrop of the online screens below the hub (the top of its gradient).
inline constexpr quint32 onlineBackdrop = 0xFF1A237E;
// The window behind every page.
inline constexpr quint32 windowBackground = 0xFF121218;
// The plain backdrop of the development pages.
inline constexpr quint32 devBackground = 0xFF121212;
// The backdrop of the story's list of episodes.
inline constexpr quint32 storyBackground = 0xFF120A1E;
// The settings pages: the backdrop's gradient, a switch's or slider's track, a switched-on switch, a slider's
// filled part and handle, a choice box, a section heading without its own colour, a row's icon, and the
// outline of the layout preview.
inline constexpr quint32 settingsTop = 0xFF1A1033;
inline constexpr quint32 settingsBottom = 0xFF0B0B12;
inline constexpr quint32 settingsTrack = 0xFF49454F;
inline constexpr quint32 settingsSwitchOn = glow;
inline constexpr quint32 settingsSliderFill = lightLavender;
inline constexpr quint32 settingsSliderHandle = 0xFFD0BCFF;
inline constexpr quint32 settingsField = dialogFill;
inline constexpr quint32 settingsHeading = 0xFFBDBDBD;
inline constexpr quint32 settingsRowIcon = 0xFFCAC4D0;
inline constexpr quint32 layoutPreviewOutline = offIcon;
// The parts of the game screen as the layout settings show them (their sliders and the preview).
inline constexpr quint32 layoutInfoPanel = accentBlue;
inline constexpr quint32 layoutBoard = accentGreen;
inline constexpr quint32 layoutPlayerPanel = 0xFFF44336;
inline constexpr quint32 layoutActionPanel = accentOrange;
inline constexpr quint32 layoutGameArea = accentTeal;
inline constexpr quint32 layoutHand = accentPurple;
inline constexpr quint32 layoutBoardWidth = 0xFF8BC34A;
inline constexpr quint32 layoutBoardHeight = 0xFF388E3C;
// The chosen and the other choices of a row of chips.
inline constexpr quint32 chipChosen = accentBlue;
inline constexpr quint32 chipOther = plainButton;
inline constexpr quint32 transparent = 0x00000000;
// The message bar along a page's bottom edge: a refusal or error, and a confirmation.
inline constexpr quint32 errorBar = 0xFFF44336;
inline constexpr quint32 confirmBar = 0xFF323232;
// The Retry button of a page whose match could not start.
inline constexpr quint32 failedRetryButton = 0xFFB71C1C;
}  // namespace colors

// Type sizes in pixels.
namespace type {
inline constexpr double pageTitle = 20;   // the title of a page's title bar
inline constexpr double pageIcon = 24;    // the back arrow and the other icons of a title bar
inline constexpr double heading = 26;     // a page's own large heading
inline constexpr double section = 18;     // a section's heading
inline constexpr double name = 20;        // a player's name on a profile
inline constexpr double lead = 16;        // a line that stands out from running text
inline constexpr double body = 15;        // running text
inline constexpr double detail = 13;      // a line of details under a name
inline constexpr double small = 12;       // the parts of a list entry
inline constexpr double message = 14;     // a message bar's text
inline constexpr double statusIcon = 56;  // the large icon over a page's error or status text
// The finer and larger sizes of a match's screen and its dialogs.
inline constexpr double mark = 7;             // a figure inside a small badge
inline constexpr double fine = 8;             // the finest print: a slot's tag, a figure under a thumbnail
inline constexpr double note = 9;             // a note under a line, a chip's text on a card
inline constexpr double tag = 10;             // a badge's or a chip's text
inline constexpr double caption = 11;         // a caption or a short label
inline constexpr double control = 14;         // a button's or a row's label
inline constexpr double panelTitle = 20;      // the title of a dialog or a panel over the board
inline constexpr double banner = 22;          // the title of a banner or an announcement
inline constexpr double display = 28;         // a large figure or a result's title
inline constexpr double cardTitle = 17;       // the title of a choice card
inline constexpr double timer = 44;           // a running clock that fills a page's middle
inline constexpr double displayHeading = 24;  // a heading or a player's initial in the display font
inline constexpr double counter = 36;         // a large count that fills a panel's box
// Sizes the settings pages give in points rather than pixels.
inline constexpr double settingsTitlePoints = 18;     // a settings page's heading and a row's title
inline constexpr double settingsHeadingPoints = 16;   // a layout section's heading
inline constexpr double settingsSubtitlePoints = 12;  // the line under a heading, a description
inline constexpr double logPoints = 11;               // a log in the fixed-width font
}  // namespace type

// Icon sizes in pixels, by role. An icon beside a line of text takes the text's size from `type`.
namespace iconSize {
inline constexpr double button = 20;           // the icon of a small button, a row's chevron or a status mark
inline constexpr double control = 22;          // a close or stop control, a search field's or a list row's icon
inline constexpr double bar = type::pageIcon;  // an icon of a title bar or of a panel's header row
inline constexpr double tile = 26;             // the icon of a tile or of an episode's button
inline constexpr double panel = 28;            // a panel's leading icon or a large round button's
inline constexpr double card = 30;             // the icon on a card of a list or an announcement's kind
inline constexpr double dialog = 34;           // a dialog's heading icon
inline constexpr double picture = 36;          // an icon drawn as a button's picture, a heading's signal icon
inline constexpr double emptyList = 40;        // the icon of an empty list
inline constexpr double emptyPage = 48;        // the icon of an empty page or of a picture that is missing
inline constexpr double placeholder = 64;      // an icon that stands in for a picture or leads an announcement
inline constexpr double announcement = 72;     // the icon of a large announcement or of a page's state
inline constexpr double hero = 80;             // the large icon that heads a page
inline constexpr double figure = 100;          // the icon that stands in for a character's picture
}  // namespace iconSize

// A colour (ARGB) as a style sheet writes it: "rgba(r, g, b, a)".
QString css(quint32 argb);
// A style sheet that sets the text colour: "color: rgba(r, g, b, a);".
QString textStyle(quint32 argb);
// A style sheet that sets the font size: "font-size: Npx;", and in points: "font-size: Npt;".
QString fontSize(double pixels);
QString fontSizePoints(double points);

// Fusion style with a dark palette derived from the seed colour.
void apply(QApplication& application);

// Registers the packaged display font and makes sure the icon font can be found. Safe to call again.
void loadFonts();
// Drops every font registered before, and with them the glyphs drawn so far, then registers the fonts of
// `bundle` (tests that change the bundle, or must draw glyphs as a fresh start does).
void reloadFonts(const AssetBundle& bundle);

// The display font family used for numerals and headings ("Cinzel").
inline constexpr const char* kDisplayFamily = "Cinzel";
QFont displayFont(double pixelSize, int weight = 400);
// The application's default family at a pixel size (cut to a whole pixel), plain or bold.
QFont plainFont(double pixelSize, bool bold = false);

// The icon font ("Material Icons") at a pixel size; draw an icon with its code point.
QFont iconFont(double pixelSize);
inline QString icon(char16_t codePoint) {
    return QString(QChar(codePoint));
}
// An icon of the icon font drawn in `color`, for buttons that take a QIcon.
QIcon iconImage(char16_t codePoint, const QColor& color);
// The same for a checkable button: drawn in `off` while unchecked and in `on` while checked.
QIcon toggleIconImage(char16_t codePoint, const QColor& off, const QColor& on);

// Code points of the icons the shell uses.
namespace icons {
inline constexpr char16_t lan = 0xe8be;  // settings_ethernet
inline constexpr char16_t cloud = 0xe2bd;
inline constexpr char16_t book = 0xe865;
inline constexpr char16_t dashboard = 0xe871;
inline constexpr char16_t personOutline = 0xe7ff;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t gameController = 0xe338;  // videogame_asset
inline constexpr char16_t bug = 0xe868;
inline constexpr char16_t robot = 0xe859;  // android
inline constexpr char16_t flask = 0xea4b;  // science
inline constexpr char16_t tethering = 0xe1e2;
inline constexpr char16_t crescentMoon = 0xe3a8;  // brightness_3
inline constexpr char16_t volumeUp = 0xe050;
inline constexpr char16_t volumeOff = 0xe04f;
inline constexpr char16_t musicNote = 0xe405;
inline constexpr char16_t musicOff = 0xe440;
inline constexpr char16_t stars = 0xe8d0;
inline constexpr char16_t arrowForward = 0xe5e1;  // arrow_forward_ios
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t viewCompact = 0xe42b;
inline constexpr char16_t aspectRatio = 0xe85b;
inline constexpr char16_t equalizer = 0xe01d;
inline constexpr char16_t brush = 0xe3ae;
inline constexpr char16_t fullscreen = 0xe5d0;
inline constexpr char16_t fullscreenExit = 0xe5d1;
inline constexpr char16_t highQuality = 0xe024;
inline constexpr char16_t screenRotation = 0xe1c1;
inline constexpr char16_t mouse = 0xe323;
inline constexpr char16_t shapeLine = 0xe3c2;  // gesture
inline constexpr char16_t gamepad = 0xe30f;
inline constexpr char16_t keyboard = 0xe312;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t accountCircle = 0xe853;
inline constexpr char16_t logout = 0xe879;  // exit_to_app
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t code = 0xe86f;
inline constexpr char16_t copyright = 0xe90c;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t save = 0xe161;
inline constexpr char16_t dashboardCustomize = 0xe871;
inline constexpr char16_t swapHoriz = 0xe8d4;
inline constexpr char16_t swapVert = 0xe8d5;
inline constexpr char16_t tune = 0xe429;
inline constexpr char16_t error = 0xe000;
}  // namespace icons

}  // namespace quorvane::theme
