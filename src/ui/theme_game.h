#pragma once

#include "ui/theme.h"

// The colours of a match's screen, by role, as theme.h holds those of the other pages: the popups and dialogs
// of play, the action panel, the socket slots, the board, the announcements and the result banner.
namespace quorvane::theme::colors {

// The selection popup over a unit or a card: how a card is cast (tribute, unit, item, spell), the accent of an enemy's
// and of one's own unit, a seen and an unknown unit's line, the costs of an ability (Flow, discard, health, tap) and an
// ability held back, the move and attack switches, the wait button, a warning badge, the trap's Activate and Socket
// buttons, the socket badge and the black karma.
inline constexpr quint32 popupTributeCast = 0xFFD32F2F;
inline constexpr quint32 popupUnitCast = 0xFF388E3C;
inline constexpr quint32 popupItemAccent = 0xFF00796B;
inline constexpr quint32 popupSpellCast = 0xFF7B1FA2;
inline constexpr quint32 popupEnemyAccent = 0xFFF44336;
inline constexpr quint32 popupMutedText = 0x99FFFFFF;
inline constexpr quint32 popupUnknownText = 0xFFFFCC80;
inline constexpr quint32 popupFlowCost = 0xFF42A5F5;
inline constexpr quint32 popupDiscardCost = 0xFFFFA726;
inline constexpr quint32 popupHealthCost = 0xFFEF5350;
inline constexpr quint32 popupTapCost = 0xFFFFCA28;
inline constexpr quint32 popupOffChipText = 0x61FFFFFF;
inline constexpr quint32 popupOffChipFill = 0x339E9E9E;
inline constexpr quint32 popupOffChipBorder = 0x4D9E9E9E;
inline constexpr quint32 popupOwnAccent = 0xFF2196F3;
inline constexpr quint32 popupMoveOn = 0xFF4CAF50;
inline constexpr quint32 popupMoveOff = 0xFF546E7A;
inline constexpr quint32 popupAttackOn = 0xFFE53935;
inline constexpr quint32 popupAttackOff = 0xFFC62828;
inline constexpr quint32 popupWaitButton = 0xFFF57C00;
inline constexpr quint32 popupWarningText = 0xFFFFB74D;
inline constexpr quint32 popupWarningFill = 0xCCE65100;
inline constexpr quint32 popupWarningBorder = 0xFFFB8C00;
inline constexpr quint32 popupActivateButton = 0xFFFFA000;
inline constexpr quint32 popupSocketButton = 0xFF00838F;
inline constexpr quint32 popupSocketText = 0xFF80DEEA;
inline constexpr quint32 popupSocketFill = 0xFF006064;
inline constexpr quint32 popupSocketBorder = 0xFF26C6DA;
inline constexpr quint32 karmaBlackMark = 0xFF673AB7;
// A popup's rows by default: a button held back, a row's fill and outline.
inline constexpr quint32 popupButtonOff = 0xFF616161;
inline constexpr quint32 popupRowFill = 0xB3424242;
inline constexpr quint32 popupRowBorder = 0xFF757575;
// The popup's menus: a possessed item, an item's cooldown, the Use and Confirm buttons, an ability's icon, a refusal,
// the discard choice (accent, prompt, a picked card's fill and outline, the others' fill), the unit's items and
// abilities headings, the items menu, the attack kinds and Flow chooser, Lumenar Mend, and the berserked unit (accent,
// badge, note).
inline constexpr quint32 popupPossessedBorder = 0xFFAB47BC;
inline constexpr quint32 popupPossessedText = 0xFFBA68C8;
inline constexpr quint32 popupCooldownFill = 0xB3E65100;
inline constexpr quint32 popupConfirmButton = 0xFF388E3C;
inline constexpr quint32 popupAbilityIcon = 0xFFFFD54F;
inline constexpr quint32 popupRefusalText = 0xFFE57373;
inline constexpr quint32 popupDiscardAccent = 0xFFFFC107;
inline constexpr quint32 popupPromptText = 0xFFFFE082;
inline constexpr quint32 popupPickedFill = 0x99FF6F00;
inline constexpr quint32 popupPickedBorder = 0xFFFFCA28;
inline constexpr quint32 popupUnpickedFill = 0x80424242;
inline constexpr quint32 popupUnitAccent = 0xFF009688;
inline constexpr quint32 popupItemsHeading = 0xFF4DB6AC;
inline constexpr quint32 popupItemsAccent = 0xFF26A69A;
inline constexpr quint32 popupAttackAccent = 0xFFEF5350;
inline constexpr quint32 popupMendTitle = 0xFF80CBC4;
inline constexpr quint32 popupFlowText = 0xFF64B5F6;
inline constexpr quint32 popupBerserkAccent = 0xFFFF5722;
inline constexpr quint32 popupBerserkText = 0xFFFF8A65;
inline constexpr quint32 popupBerserkFill = 0xCCBF360C;
inline constexpr quint32 popupBerserkBorder = 0xFFFF7043;
inline constexpr quint32 popupNoteText = 0xDDFFFFFF;
// The action panel of a match: the tribute box's outline, fill and title, the New Game and Back buttons, the badge of
// whom the match waits for, a note on the panel, the tribute counter (ready: outline, fill and number; short: outline
// and fill), the lines of a tribute card and the refusal's box and text.
inline constexpr quint32 actionBackButton = 0xFF303030;
inline constexpr quint32 tributeCardOutline = 0x28FFFFFF;
inline constexpr quint32 tributeCardFill = 0x0FFFFFFF;
inline constexpr quint32 tributeRefusalText = 0xFFEF9A9A;
// The layout editor over a match: its box, its teal, the board's width and height sliders, the shade behind it and its
// shadow.
inline constexpr quint32 layoutEditorFill = 0xFF212121;
inline constexpr quint32 layoutEditorTeal = 0xFF00796B;
inline constexpr quint32 layoutEditorHeading = 0xFF4DB6AC;
inline constexpr quint32 layoutEditorBoardWidth = 0xFF81C784;
inline constexpr quint32 layoutEditorBoardHeight = 0xFF43A047;
inline constexpr quint32 layoutEditorShade = 0x4D000000;
inline constexpr quint32 layoutEditorShadow = 0x80000000;
// A socket slot tile: the socketing animation (backdrop, glow, inner box, edge, sparks and flash), a live and a spent
// slot, the cover and marks of a card, and the switch that shows it face up (lit and dark).
inline constexpr quint32 socketAnimBackdrop = 0xFF0D0221;
inline constexpr quint32 socketAnimGlow = 0xFF7B2FBE;
inline constexpr quint32 socketAnimBox = 0xFF1A0033;
inline constexpr quint32 socketAnimEdge = 0xFFB388FF;
inline constexpr quint32 socketSparkPurple = 0xFF9C27B0;
inline constexpr quint32 socketSparkLilac = 0xFFCE93D8;
inline constexpr quint32 socketSparkSilver = 0xFFB0BEC5;
inline constexpr quint32 socketSparkPale = 0xFFE1BEE7;
inline constexpr quint32 socketAnimRing = 0xFF7C4DFF;
inline constexpr quint32 socketLiveFill = 0x801B5E20;
inline constexpr quint32 socketSpentFill = 0x66B71C1C;
inline constexpr quint32 socketCover = 0x8A000000;
inline constexpr quint32 socketMarkText = 0x8AFFFFFF;
inline constexpr quint32 socketMarkShadow = 0x61000000;
inline constexpr quint32 socketSwitchOnTop = 0xFFFFD54F;
inline constexpr quint32 socketSwitchOnBottom = 0xFFFFA000;
inline constexpr quint32 socketSwitchOffBottom = 0xFF424242;
inline constexpr quint32 socketSwitchOnEdge = 0xFFFFE082;
inline constexpr quint32 socketSwitchOffEdge = 0xFF757575;
inline constexpr quint32 socketSwitchOffText = 0xFFBDBDBD;
// The poker gambit: a losing and a plain line, the Confirm button, a hand's box, its frame when it wins and loses, its
// outline, its quiet lines, a card slot, a picked and a pickable card, an empty card, the dialog's shade, box and gold,
// and the result (a tie, a loss, a win).
inline constexpr quint32 pokerLosingLine = 0xFFEF5350;
inline constexpr quint32 pokerConfirmButton = 0xFF2E7D32;
inline constexpr quint32 pokerHandFill = 0x0DFFFFFF;
inline constexpr quint32 pokerLosingFrame = 0xFFE53935;
inline constexpr quint32 pokerHandOutline = 0x28FFFFFF;
inline constexpr quint32 pokerText = 0xB3FFFFFF;
inline constexpr quint32 pokerHandTitle = 0xFFFFD54F;
inline constexpr quint32 pokerSlotFill = 0x14FFFFFF;
inline constexpr quint32 pokerQuietText = 0x78FFFFFF;
inline constexpr quint32 pokerPicked = 0xFF4CAF50;
inline constexpr quint32 pokerEmptyCard = 0x1EFFFFFF;
inline constexpr quint32 pokerNote = 0x96FFFFFF;
inline constexpr quint32 pokerShade = 0xAA000000;
inline constexpr quint32 pokerBoxFill = 0xFF1A1A2E;
inline constexpr quint32 pokerGold = 0xFFFFB300;
inline constexpr quint32 pokerTie = 0xFF42A5F5;
inline constexpr quint32 pokerWin = 0xFF66BB6A;
// The game mode dialog: the star, a full and a short deck, the demo's and the full game's primary and accent and their
// backdrops, the Sun and Moon chips, the placeholder text and the shade behind it.
inline constexpr quint32 modeStar = 0xFFFFCA28;
inline constexpr quint32 modeDemoPrimary = 0xFF673AB7;
inline constexpr quint32 modeFullPrimary = 0xFFFF9800;
inline constexpr quint32 modeDemoAccent = 0xFF9575CD;
inline constexpr quint32 modeFullAccent = 0xFFFFB74D;
inline constexpr quint32 modeMoonChip = 0xFF64B5F6;
inline constexpr quint32 modeShade = 0x96000000;
inline constexpr quint32 modeDemoBackdrop = 0xFF311B92;
inline constexpr quint32 modeFullBackdrop = 0xFF212121;
// A card's face: its karma and suit marks, the stamp of a played card (shadow, edge, fill, text), and the shades over
// its picture's top and foot and behind its name.
inline constexpr quint32 cardKarmaOther = 0xFF2196F3;
inline constexpr quint32 cardSuitDiamonds = 0xFF00BCD4;
inline constexpr quint32 cardSuitClubs = 0xFF4CAF50;
inline constexpr quint32 cardSuitSpades = 0xFF9575CD;
inline constexpr quint32 cardSuitHearts = 0xFFF44336;
inline constexpr quint32 cardStampShadow = 0x4D000000;
inline constexpr quint32 cardStampEdge = 0xCCFFFFFF;
inline constexpr quint32 cardStampFill = 0xFFE53935;
inline constexpr quint32 cardStampText = 0x80000000;
inline constexpr quint32 cardArtTopShade = 0xAD000000;
inline constexpr quint32 cardArtFootShade = 0xC2000000;
inline constexpr quint32 cardArtFootMiddle = 0xA3000000;
inline constexpr quint32 cardNameShadow = 0xC8000000;
// The result banner: the Restart, Back and Copy buttons, the confetti of a loss, a draw and a win, its texts, the shade
// behind it, a rating that rose and fell, the reward boxes and the gold.
inline constexpr quint32 resultRestartButton = 0xFF1E88E5;
inline constexpr quint32 resultBackButton = 0xFF616161;
inline constexpr quint32 resultCopyButton = 0xFF00796B;
inline constexpr quint32 resultLoss1 = 0xFFE57373;
inline constexpr quint32 resultLoss2 = 0xFFE53935;
inline constexpr quint32 resultLoss3 = 0xFFD32F2F;
inline constexpr quint32 resultLoss4 = 0xFFC62828;
inline constexpr quint32 resultLoss5 = 0xFFB71C1C;
inline constexpr quint32 resultLoss6 = 0xFFF44336;
inline constexpr quint32 resultDraw1 = 0xFFFFB74D;
inline constexpr quint32 resultDraw2 = 0xFFFB8C00;
inline constexpr quint32 resultDraw3 = 0xFFF57C00;
inline constexpr quint32 resultDraw4 = 0xFFEF6C00;
inline constexpr quint32 resultDraw5 = 0xFFE65100;
inline constexpr quint32 resultDraw6 = 0xFFFF9800;
inline constexpr quint32 resultWin1 = 0xFF81C784;
inline constexpr quint32 resultWin2 = 0xFF43A047;
inline constexpr quint32 resultWin3 = 0xFF388E3C;
inline constexpr quint32 resultWin4 = 0xFF2E7D32;
inline constexpr quint32 resultWin5 = 0xFF1B5E20;
inline constexpr quint32 resultWin6 = 0xFF4CAF50;
inline constexpr quint32 resultTitleText = 0xCCFFFFFF;
inline constexpr quint32 resultText = 0xD9FFFFFF;
inline constexpr quint32 resultDetailText = 0xB2FFFFFF;
inline constexpr quint32 resultBoxOutline = 0x26FFFFFF;
inline constexpr quint32 resultRewardOutline = 0x33FFFFFF;
inline constexpr quint32 resultRewardFill = 0x1AFFFFFF;
inline constexpr quint32 resultGold = 0xFFFFC107;
inline constexpr quint32 resultQuietText = 0x99FFFFFF;
inline constexpr quint32 resultShade = 0x8A000000;
inline constexpr quint32 resultBoxFill = 0x42000000;
// A socket slot by state: each side's fill and edge, an empty slot, a sealed one, a face-down one, a spent one, a
// blocked one, a chosen one, and the frames of a ready, a refused, a socket and a live slot.
inline constexpr quint32 socketSideTwoFill = 0xFFB71C1C;
inline constexpr quint32 socketSideOneFill = 0xFF0D47A1;
inline constexpr quint32 socketSideTwoEdge = 0xFFD32F2F;
inline constexpr quint32 socketSideOneEdge = 0xFF1976D2;
inline constexpr quint32 socketEmptyFill = 0xFF424242;
inline constexpr quint32 socketSealedFill = 0xFF006064;
inline constexpr quint32 socketSealedAccent = 0xFF00BCD4;
inline constexpr quint32 socketRefused = 0xFFF44336;
inline constexpr quint32 socketUsedFill = 0xFF616161;
inline constexpr quint32 socketChosenFill = 0xFFFF6F00;
inline constexpr quint32 socketChosenAccent = 0xFFFFC107;
inline constexpr quint32 socketReady = 0xFF4CAF50;
inline constexpr quint32 socketFrame = 0xFF26C6DA;
inline constexpr quint32 socketLiveEdge = 0xFF66BB6A;
// The board: the checkered cells of a board without tiles, each kind of tile, and the cycle's sun and moon (mark and
// glow).
inline constexpr quint32 boardCellDark = 0xFF424242;
inline constexpr quint32 boardCellLight = 0xFF616161;
inline constexpr quint32 tileUnknown = 0xFF9E9E9E;
inline constexpr quint32 tileGrass = 0xFF3D7A3D;
inline constexpr quint32 tileStoneFloor = 0xFF6A6A6A;
inline constexpr quint32 tileRiver = 0xFF4A90C2;
inline constexpr quint32 tileBridge = 0xFF8B4789;
inline constexpr quint32 tileWater = 0xFF2E5984;
inline constexpr quint32 tileHazard = 0xFFAA4444;
inline constexpr quint32 tileBlocked = 0xFF2A2A2A;
inline constexpr quint32 tileBush = 0xFF2D5016;
inline constexpr quint32 tileCoast = 0xFFD4B896;
inline constexpr quint32 tileOcean = 0xFF1A5F7A;
inline constexpr quint32 tileRiverOcean = 0xFF2E7D9A;
inline constexpr quint32 cycleSun = 0xFFFFB300;
inline constexpr quint32 cycleMoon = 0xFF42A5F5;
inline constexpr quint32 cycleSunGlow = 0xFFFFC107;
inline constexpr quint32 cycleMoonGlow = 0xFF2196F3;
// The phase announcements: each phase's main, deep and light colours (set-up, standby, draw, main, the battle's steps,
// end, game over), the day's and night's icon and glow, and the title's shadow and text.
inline constexpr quint32 phaseStandby = 0xFF7B1FA2;
inline constexpr quint32 phaseStartDeep = 0xFF311B92;
inline constexpr quint32 phaseStandbyLight = 0xFFBA68C8;
inline constexpr quint32 phaseSetup = 0xFF0097A7;
inline constexpr quint32 phaseSetupDeep = 0xFF006064;
inline constexpr quint32 phaseSetupLight = 0xFF4DD0E1;
inline constexpr quint32 phaseStandbyDeep = 0xFF4A148C;
inline constexpr quint32 phaseDraw = 0xFF1976D2;
inline constexpr quint32 phaseDrawDeep = 0xFF0D47A1;
inline constexpr quint32 phaseDrawLight = 0xFF64B5F6;
inline constexpr quint32 phaseMain = 0xFF388E3C;
inline constexpr quint32 phaseMainDeep = 0xFF1B5E20;
inline constexpr quint32 phaseMainLight = 0xFF81C784;
inline constexpr quint32 phaseEnd = 0xFFF57C00;
inline constexpr quint32 phaseEndDeep = 0xFFE65100;
inline constexpr quint32 phaseEndLight = 0xFFFFB74D;
inline constexpr quint32 phaseBattle = 0xFFD32F2F;
inline constexpr quint32 phaseBattleDeep = 0xFFB71C1C;
inline constexpr quint32 phaseBattleLight = 0xFFE57373;
inline constexpr quint32 phasePostCombat = 0xFF00796B;
inline constexpr quint32 phasePostCombatDeep = 0xFF004D40;
inline constexpr quint32 phasePostCombatLight = 0xFF4DB6AC;
inline constexpr quint32 phaseGameOver = 0xFFFFA000;
inline constexpr quint32 phaseGameOverDeep = 0xFFFF6F00;
inline constexpr quint32 phaseGameOverLight = 0xFFFFD54F;
inline constexpr quint32 phaseNightIcon = 0xFF90CAF9;
inline constexpr quint32 phaseDayGlow = 0xFFFFE082;
inline constexpr quint32 phaseTitleShadow = 0x8A000000;
inline constexpr quint32 phaseTitleText = 0xCCFFFFFF;
// A card's details: the cost badge, the equipped and possessed banners (fill, outline, icon, note), the stats (HP,
// speed, move, range), water movement and placement, the attack, defence and effect manifests, the item slots, the
// structure's materials (wood, stone, arcane, metal), the tower, an effect's trigger and condition.
inline constexpr quint32 detailCostBadge = 0xFF1976D2;
inline constexpr quint32 detailEquippedFill = 0xFFE65100;
inline constexpr quint32 detailEquippedOutline = 0xFFFB8C00;
inline constexpr quint32 detailEquippedText = 0xFFFFB74D;
inline constexpr quint32 detailEquippedNote = 0xFFFFCC80;
inline constexpr quint32 detailPossessedFill = 0xFF4A148C;
inline constexpr quint32 detailPossessedOutline = 0xFF8E24AA;
inline constexpr quint32 detailPossessedText = 0xFFBA68C8;
inline constexpr quint32 detailPossessedNote = 0xFFCE93D8;
inline constexpr quint32 detailHp = 0xFFF44336;
inline constexpr quint32 detailSpeed = 0xFFFFEB3B;
inline constexpr quint32 detailMove = 0xFF9C27B0;
inline constexpr quint32 detailRange = 0xFFFF9800;
inline constexpr quint32 detailAttack = 0xFFFF9800;
inline constexpr quint32 detailWater = 0xFF4DD0E1;
inline constexpr quint32 detailPlacement = 0xFF64B5F6;
inline constexpr quint32 detailDefense = 0xFF2196F3;
inline constexpr quint32 detailEffectiveness = 0xFF00BCD4;
inline constexpr quint32 detailWood = 0xFF795548;
inline constexpr quint32 detailStone = 0xFF607D8B;
inline constexpr quint32 detailArcane = 0xFF9C27B0;
inline constexpr quint32 detailTower = 0xFF009688;
inline constexpr quint32 detailTrigger = 0xFFEF6C00;
inline constexpr quint32 detailCondition = 0xFFFFF176;
// The socket slot dialog: the five slots' colours, a taken slot (outline, fill, badge, texts), the shade behind the
// dialog, its box, the card's strip and its lines.
inline constexpr quint32 slotCyan = 0xFF00BCD4;
inline constexpr quint32 slotPurple = 0xFF9C27B0;
inline constexpr quint32 slotOrange = 0xFFFF9800;
inline constexpr quint32 slotGreen = 0xFF4CAF50;
inline constexpr quint32 slotPink = 0xFFE91E63;
inline constexpr quint32 slotTakenOutline = 0xFF757575;
inline constexpr quint32 slotTakenFill = 0xFF424242;
inline constexpr quint32 slotTakenBadge = 0xFF616161;
inline constexpr quint32 slotDialogShade = 0x96000000;
inline constexpr quint32 slotDialogFill = 0xFF212121;
inline constexpr quint32 slotDialogStrip = 0xFF303030;
// A unit's overlays: the soul marks (dark and ring), the burning unit's glow (flame, ember, deep red, gold, pale gold,
// spark, ash, badge), and the marked unit's pulse (orange and yellow).
inline constexpr quint32 overlaySoulDark = 0xFF1A0033;
inline constexpr quint32 overlaySoulRing = 0xFF2D0050;
inline constexpr quint32 overlayFlame = 0xFFFF6600;
inline constexpr quint32 overlayEmber = 0xFFFF3300;
inline constexpr quint32 overlayDeepRed = 0xFFFF0000;
inline constexpr quint32 overlayGold = 0xFFFFCC00;
inline constexpr quint32 overlayPaleGold = 0xFFFFFFCC;
inline constexpr quint32 overlaySpark = 0xFFFFAA00;
inline constexpr quint32 overlayAsh = 0xFF331100;
inline constexpr quint32 overlayMarkPulse = 0xFFFF9800;
inline constexpr quint32 overlayMarkHalo = 0xFFFFEB3B;
// The pre-battle seats: the Sun's and the Moon's colours, an empty picture, the amber of the seat that begins, the
// shadows and texts on the seats, and the VS badge (glow, fill, deep fill, outline).
inline constexpr quint32 seatSun = 0xFFFFC107;
inline constexpr quint32 seatSunSecond = 0xFFFF9800;
inline constexpr quint32 seatMoon = 0xFF2196F3;
inline constexpr quint32 seatMoonSecond = 0xFF3F51B5;
inline constexpr quint32 seatEmptyArt = 0xFF424242;
inline constexpr quint32 seatShadow = 0x4D000000;
inline constexpr quint32 seatName = 0xE6FFFFFF;
inline constexpr quint32 seatDetail = 0xCCFFFFFF;
inline constexpr quint32 seatShine = 0x80FFFFFF;
inline constexpr quint32 versusFill = 0xFFD32F2F;
inline constexpr quint32 versusDeep = 0xFFB71C1C;
inline constexpr quint32 versusOutline = 0xFFE57373;
inline constexpr quint32 versusShadow = 0x8A000000;
// A player's portrait: each side's main, light and deep colours, the frame by default, an empty portrait (fill,
// outline, icon), the shadows and texts on it, and the ready mark.
inline constexpr quint32 portraitOpponent = 0xFFEF5350;
inline constexpr quint32 portraitOpponentLight = 0xFFEF9A9A;
inline constexpr quint32 portraitOpponentDeep = 0xFFC62828;
inline constexpr quint32 portraitOwn = 0xFF42A5F5;
inline constexpr quint32 portraitOwnLight = 0xFF90CAF9;
inline constexpr quint32 portraitOwnDeep = 0xFF1565C0;
inline constexpr quint32 portraitEmptyFill = 0xFF424242;
inline constexpr quint32 portraitEmptyOutline = 0xFF757575;
inline constexpr quint32 portraitShadow = 0x4D000000;
inline constexpr quint32 portraitBackdrop = 0xDE000000;
inline constexpr quint32 portraitShade = 0xCC000000;
inline constexpr quint32 portraitText = 0xB3FFFFFF;
inline constexpr quint32 portraitTextShadow = 0xA0000000;
inline constexpr quint32 portraitReady = 0xFF4CAF50;
// A player's info card: a missing value, the badges' fill, a warning, the champion's and the castle's health (good and
// low), the relic's box, outline and text, and each side's backdrop.
inline constexpr quint32 infoCardMissing = 0x61FFFFFF;
inline constexpr quint32 infoCardIcon = 0xB3FFFFFF;
inline constexpr quint32 infoCardWarning = 0xFFE57373;
inline constexpr quint32 championHealthy = 0xFF388E3C;
inline constexpr quint32 championLow = 0xFFD32F2F;
inline constexpr quint32 castleHealthy = 0xFF1976D2;
inline constexpr quint32 castleLow = 0xFFF57C00;
inline constexpr quint32 infoCardRelicFill = 0xFF424242;
inline constexpr quint32 infoCardRelicText = 0xFFFFA726;
inline constexpr quint32 infoCardSideTwo = 0xFFB71C1C;
inline constexpr quint32 infoCardSideOne = 0xFF0D47A1;
// The hand: its strip, the story's green glow, a possessed card (fill, outline, icon), the arrows, a card to discard
// and a chosen one, the covers of a card being cast and of an equipped one, the ribbon and the count's shadow.
inline constexpr quint32 handStrip = 0xFF424242;
inline constexpr quint32 handStoryGlow = 0xFF69F0AE;
inline constexpr quint32 handPossessedFill = 0xFF6A1B9A;
inline constexpr quint32 handPossessedBorder = 0xFFAB47BC;
inline constexpr quint32 handPossessedIcon = 0xFFCE93D8;
inline constexpr quint32 handArrow = 0xFF616161;
inline constexpr quint32 handCountText = 0x8AFFFFFF;
inline constexpr quint32 handDiscardChosen = 0xFFF44336;
inline constexpr quint32 handDiscardCandidate = 0x99FF5252;
inline constexpr quint32 handCastCover = 0xB3424242;
inline constexpr quint32 handEquippedCover = 0xB3B71C1C;
inline constexpr quint32 handRibbon = 0xFFEF6C00;
inline constexpr quint32 handCountShadow = 0xDE000000;
// The development section over a match: its amber, a button at rest and an armed one, its box (outline, fill, rule,
// shade), its texts, and a passed and a failed check.
inline constexpr quint32 debugAmber = 0xFFFFB74D;
inline constexpr quint32 debugButton = 0xFF424242;
inline constexpr quint32 debugArmedButton = 0xFFE65100;
inline constexpr quint32 debugOutline = 0xFFEF6C00;
inline constexpr quint32 debugFill = 0x8A000000;
inline constexpr quint32 debugText = 0x99FFFFFF;
inline constexpr quint32 debugInnerFill = 0x42000000;
inline constexpr quint32 debugQuietText = 0x8AFFFFFF;
inline constexpr quint32 debugPassed = 0xFF81C784;
inline constexpr quint32 debugFailed = 0xFFE57373;
// The card detail dialog: its buttons' outline, the karma marks, the rarity marks (common, uncommon, rare, epic,
// legendary), the Discard and Play buttons and the box.
inline constexpr quint32 detailButtonOutline = 0xFF424242;
inline constexpr quint32 detailCommon = 0xFFBDBDBD;
inline constexpr quint32 detailUncommon = 0xFF66BB6A;
inline constexpr quint32 detailRare = 0xFF42A5F5;
inline constexpr quint32 detailEpic = 0xFFAB47BC;
inline constexpr quint32 detailLegendary = 0xFFFFA726;
inline constexpr quint32 detailDiscardButton = 0xFFC62828;
inline constexpr quint32 detailPlayButton = 0xFF388E3C;
inline constexpr quint32 detailBoxFill = 0xFF212121;
// The announcement of a card's activation: each kind's colour (summoning, casting, trap, effect, equipping, socketing),
// its box, its texts, the backdrop of a card without picture and the check mark.
inline constexpr quint32 activationSummon = 0xFF4CAF50;
inline constexpr quint32 activationCast = 0xFF2196F3;
inline constexpr quint32 activationTrap = 0xFF9C27B0;
inline constexpr quint32 activationEffect = 0xFFFF9800;
inline constexpr quint32 activationEquip = 0xFF009688;
inline constexpr quint32 activationSocket = 0xFFFFC107;
inline constexpr quint32 activationBox = 0xFF1A1A2E;
inline constexpr quint32 activationArtTop = 0xFF4A148C;
// The relic indicator: at rest (fill, outline, text, icon), as it flares (fill, light, deep, outline, light outline,
// deep outline, light text), and as it glows.
inline constexpr quint32 relicFill = 0xFFFF6F00;
inline constexpr quint32 relicOutline = 0xFFFFA000;
inline constexpr quint32 relicText = 0xFFFFD54F;
inline constexpr quint32 relicIconMark = 0xFFFFC107;
inline constexpr quint32 relicFlareLight = 0xFFFFF8E1;
inline constexpr quint32 relicFlareDeep = 0xFFFF8F00;
inline constexpr quint32 relicFlareOutline = 0xFFFFB300;
inline constexpr quint32 relicFlareText = 0xFFFFECB3;
// The card that pops up from a socket: its shadow, box, an empty picture (fill, icon), the shades over it and its mark.
inline constexpr quint32 socketPopupShadow = 0x8A000000;
inline constexpr quint32 socketPopupFill = 0xFF212121;
inline constexpr quint32 socketPopupEmptyArt = 0xFF424242;
inline constexpr quint32 socketPopupEmptyIcon = 0xFF757575;
inline constexpr quint32 socketPopupFoot = 0xCC000000;
inline constexpr quint32 socketPopupShade = 0xB3000000;
inline constexpr quint32 socketPopupMark = 0xFFFFD54F;
inline constexpr quint32 socketPopupTextShadow = 0xA0000000;
// The scrap pile: a card's shadow, its count badge, the shade behind the dialog, its box, its title, its texts and
// rule.
inline constexpr quint32 scrapCardShadow = 0x61000000;
inline constexpr quint32 scrapCountBadge = 0xFF1976D2;
inline constexpr quint32 scrapCardCover = 0x42000000;
inline constexpr quint32 scrapCardText = 0xB3FFFFFF;
inline constexpr quint32 scrapShade = 0x96000000;
inline constexpr quint32 scrapBoxFill = 0xFF212121;
inline constexpr quint32 scrapTitle = 0xFFFFA726;
inline constexpr quint32 scrapText = 0x99FFFFFF;
inline constexpr quint32 scrapRule = 0x3DFFFFFF;
inline constexpr quint32 scrapEmptyText = 0x61FFFFFF;
// The hand limit dialog: the Back and Discard buttons, a held Discard, the shade behind it, its outline, box and title,
// the count when complete and short, its rule and text.
inline constexpr quint32 handLimitDiscard = 0xFFC62828;
inline constexpr quint32 handLimitShade = 0x96000000;
inline constexpr quint32 handLimitOutline = 0xFFFF9800;
inline constexpr quint32 handLimitFill = 0xFF303030;
inline constexpr quint32 handLimitTitle = 0xFFFFA726;
inline constexpr quint32 handLimitComplete = 0xFF66BB6A;
inline constexpr quint32 handLimitShort = 0xFFEF5350;
inline constexpr quint32 handLimitRule = 0x28FFFFFF;
inline constexpr quint32 handLimitText = 0xA0FFFFFF;
// The status line of a match: each phase's badge and text (battle, main, set-up, mulligan, game over, any other), whose
// turn (one's own, the opponent's), a note, a plain and a quiet last line.
inline constexpr quint32 statusBattle = 0xFFC62828;
inline constexpr quint32 statusBattleText = 0xFFEF9A9A;
inline constexpr quint32 statusMain = 0xFF2E7D32;
inline constexpr quint32 statusMainText = 0xFFA5D6A7;
inline constexpr quint32 statusSetup = 0xFF1565C0;
inline constexpr quint32 statusSetupText = 0xFF90CAF9;
inline constexpr quint32 statusMulligan = 0xFF00695C;
inline constexpr quint32 statusMulliganText = 0xFF80CBC4;
inline constexpr quint32 statusGameOver = 0xFFFF8F00;
inline constexpr quint32 statusGameOverText = 0xFFFFE082;
inline constexpr quint32 statusOther = 0xFF424242;
inline constexpr quint32 statusOwnTurn = 0xFF4CAF50;
inline constexpr quint32 statusOpponentTurn = 0xFFFF9800;
inline constexpr quint32 statusNote = 0xFF64B5F6;
// The spectator's vision switch: its purple, the choices (all, player 1, player 2), a choice not taken, and its box.
inline constexpr quint32 visionPurple = 0xFFBA68C8;
inline constexpr quint32 visionAll = 0xFF388E3C;
inline constexpr quint32 visionPlayerOne = 0xFF1976D2;
inline constexpr quint32 visionPlayerTwo = 0xFFD32F2F;
inline constexpr quint32 visionBoxOutline = 0xFF7B1FA2;
inline constexpr quint32 visionBoxFill = 0xFF4A148C;
// An item's activation button: its fill and outline when affordable and not, its cost badge (text and fill, affordable
// and not) and its texts.
inline constexpr quint32 itemButtonFill = 0xFF00695C;
inline constexpr quint32 itemCostText = 0xFF90CAF9;
inline constexpr quint32 itemCostTooHigh = 0xFFE57373;
inline constexpr quint32 itemCostFill = 0xFF1565C0;
inline constexpr quint32 itemCostTooHighFill = 0xFFB71C1C;
inline constexpr quint32 itemButtonOutline = 0xFF26A69A;
// The board's widget: its backdrop, the active cell's border, the night's tint, a highlighted cell, a cell a bush hides
// and the shade of a cell out of reach.
inline constexpr quint32 boardBackdrop = 0xFF212121;
inline constexpr quint32 boardActiveCell = 0xFF00BCD4;
inline constexpr quint32 boardNightTint = 0xFF140A3C;
inline constexpr quint32 boardHighlight = 0x66FFFFFF;
inline constexpr quint32 boardBushCover = 0x6022552B;
inline constexpr quint32 boardOutOfReach = 0x59000000;
// A set-up choice button: its grey and border when held back, its fill and its shade.
inline constexpr quint32 setupChoiceOffBorder = 0xFF616161;
inline constexpr quint32 setupChoiceFill = 0x0CFFFFFF;
// The selection popup's box.
inline constexpr quint32 popupHoverFill = 0x18FFFFFF;
inline constexpr quint32 popupBoxFill = 0xFF212121;
// The action log beside the board: its greys and shade.
inline constexpr quint32 logRule = 0xFF616161;
inline constexpr quint32 logFill = 0xFF424242;
inline constexpr quint32 logShade = 0x42000000;
// The card draw notice: a treasure's, a special card's and a plain card's light, main and deep colours, its shadow and
// texts.
inline constexpr quint32 drawTreasure = 0xFFFFD700;
inline constexpr quint32 drawTreasureMain = 0xFFFFA000;
inline constexpr quint32 drawTreasureDeep = 0xFF8B6914;
inline constexpr quint32 drawSpecial = 0xFF9C27B0;
inline constexpr quint32 drawSpecialMain = 0xFF6A1B9A;
inline constexpr quint32 drawSpecialDeep = 0xFF4A148C;
inline constexpr quint32 drawPlain = 0xFF4FC3F7;
inline constexpr quint32 drawPlainMain = 0xFF0288D1;
inline constexpr quint32 drawPlainDeep = 0xFF01579B;
inline constexpr quint32 drawShadow = 0x4D000000;
inline constexpr quint32 drawTextShadow = 0x8A000000;
inline constexpr quint32 drawText = 0xE6FFFFFF;
// The suits of a poker card in the effects (diamonds, hearts, clubs, spades, unknown).
inline constexpr quint32 suitDiamonds = 0xFFE53935;
inline constexpr quint32 suitHearts = 0xFFE91E63;
inline constexpr quint32 suitClubs = 0xFF1E88E5;
inline constexpr quint32 suitSpades = 0xFF7E57C2;
// The status panel: its quiet text, whose turn, the last line's box.
inline constexpr quint32 statusTurnBlue = 0xFF2196F3;
inline constexpr quint32 statusLastTop = 0xFF7B1FA2;
inline constexpr quint32 statusLastBottom = 0xFF4A148C;
// The Flow display: its gold, an empty chip and its border, and each side's colour and glow.
inline constexpr quint32 flowGold = 0xFFFFD700;
inline constexpr quint32 flowEmptyChip = 0xFF424242;
inline constexpr quint32 flowEmptyChipBorder = 0xFF757575;
inline constexpr quint32 flowSideTwo = 0xFFEF5350;
inline constexpr quint32 flowSideOne = 0xFF42A5F5;
inline constexpr quint32 flowSideTwoGlow = 0xFFB71C1C;
inline constexpr quint32 flowSideOneGlow = 0xFF0D47A1;
// A row of the discard choice: a picked card, the cost badge, a row's fill and text, the cover.
inline constexpr quint32 discardPicked = 0xFFF44336;
inline constexpr quint32 discardRowFill = 0x0AFFFFFF;
inline constexpr quint32 discardRowText = 0xB4FFFFFF;
inline constexpr quint32 discardCover = 0x6E000000;
// A row of the action log: its fill, each side's mark and its quiet text.
inline constexpr quint32 logRowFill = 0xFF212121;
inline constexpr quint32 logSideOne = 0xFF42A5F5;
inline constexpr quint32 logSideTwo = 0xFFEF5350;
// A card's thumbnail in the log: its shadow, an empty picture and its icon, and its edge.
inline constexpr quint32 thumbnailShadow = 0x4D000000;
inline constexpr quint32 thumbnailEmpty = 0xFF424242;
inline constexpr quint32 thumbnailIcon = 0x8AFFFFFF;
inline constexpr quint32 thumbnailEdge = 0x3DFFFFFF;
// A prompt over the board: its shadow and the owner's chip.
inline constexpr quint32 promptShadow = 0x80000000;
inline constexpr quint32 promptChip = 0x61000000;
// The animation speed's scale, from slowest to fastest.
inline constexpr quint32 speedSlowest = 0xFF2E7D32;
inline constexpr quint32 speedSlower = 0xFF43A047;
inline constexpr quint32 speedSlow = 0xFF7CB342;
inline constexpr quint32 speedNormal = 0xFFC0CA33;
inline constexpr quint32 speedFast = 0xFFFB8C00;
inline constexpr quint32 speedFaster = 0xFFF4511E;
inline constexpr quint32 speedFastest = 0xFFE53935;
// The glow around a chosen card.
inline constexpr quint32 selectedGlow = 0xFF80DEEA;
// The socket zones: their label.
inline constexpr quint32 socketZoneLabel = 0x8AEEEEEE;
// The socket notice: its shade.
inline constexpr quint32 socketNoticeShade = 0x46000000;
// A unit's buff and debuff icons: a buff, a bleeding and an attack aura.
inline constexpr quint32 buffIcon = 0xFF4CAF50;
inline constexpr quint32 bleedIcon = 0xFFE53935;
inline constexpr quint32 attackAuraIcon = 0xFFFF5722;
// A hit's number: its shadow.
inline constexpr quint32 hitShadow = 0xC8000000;
// The game screen's panels.
inline constexpr quint32 gamePanelFill = 0xFF212121;
// A row of a popup panel: the chosen mark, its tick and an open mark.
inline constexpr quint32 panelRowChosen = 0xFFFFCA28;
inline constexpr quint32 panelRowTick = 0xFF212121;
//
inline constexpr quint32 infoCardBadgeFill = 0x61000000;
inline constexpr quint32 infoCardRule = 0x3DFFFFFF;
// The tutorial's highlight: its glow and the shade around it.
inline constexpr quint32 tutorialGlow = 0xFF80DEEA;
inline constexpr quint32 tutorialShade = 0x8C000000;
// A player card's backdrop when the frame is unknown.
inline constexpr quint32 playerCardFallback = 0xFF424242;
// The Lumenar phase indicator: the sun's and moon's accents and backdrops.
inline constexpr quint32 lumenarSun = 0xFFFFC107;
inline constexpr quint32 lumenarMoon = 0xFF64B5F6;
inline constexpr quint32 lumenarSunBackdrop = 0xFFFF6F00;
inline constexpr quint32 lumenarMoonBackdrop = 0xFF1A237E;
// The info panel beside the board: its dim and soft texts, a raised and a lowered figure, a hero's and another unit's
// accent, the aura's purple and its light text, the shields' cyan and light cyan, a buff's green and a debuff's red,
// an effect's trigger chip and condition, the items' brown, the attacks' orange, a burning mark, the black karma, a
// status chip's text, a subtype chip's text and fill, the water notes, the night vision line, a card's cost badge and
// its type line, the cast costs (discard, sacrifice, health, any other), a socket's continuous and trigger badges, a
// possessed item, the figures (health, attack, defence, speed, movement, vision), the tile's orange, a structure's
// health, a warning, the owners' blue and red and the veil's icon.
inline constexpr quint32 infoDimText = 0x99FFFFFF;
inline constexpr quint32 infoSoftText = 0xB3FFFFFF;
inline constexpr quint32 infoRaised = 0xFF81C784;
inline constexpr quint32 infoLowered = 0xFFE57373;
inline constexpr quint32 infoHeroAccent = 0xFFFFC107;
inline constexpr quint32 infoUnitAccent = 0xFF009688;
inline constexpr quint32 infoAura = 0xFF9C27B0;
inline constexpr quint32 infoAuraText = 0xFFCE93D8;
inline constexpr quint32 infoShield = 0xFF00BCD4;
inline constexpr quint32 infoShieldText = 0xFF80DEEA;
inline constexpr quint32 infoBuff = 0xFF4CAF50;
inline constexpr quint32 infoDebuff = 0xFFF44336;
inline constexpr quint32 infoTriggerChip = 0xFFEF6C00;
inline constexpr quint32 infoCondition = 0xFFFFF176;
inline constexpr quint32 infoItems = 0xFFA1887F;
inline constexpr quint32 infoAttacks = 0xFFFFB74D;
inline constexpr quint32 infoBurning = 0xFFFF9800;
inline constexpr quint32 infoKarmaBlack = 0xFF673AB7;
inline constexpr quint32 infoStatusText = 0xFFE1BEE7;
inline constexpr quint32 infoSubtypeText = 0xFFCFD8DC;
inline constexpr quint32 infoSubtypeFill = 0xFF607D8B;
inline constexpr quint32 infoWaterNote = infoShieldText;
inline constexpr quint32 infoPlacementNote = 0xFF90CAF9;
inline constexpr quint32 infoNightVision = 0xFF9FA8DA;
inline constexpr quint32 infoCostBadge = 0xFF1976D2;
inline constexpr quint32 infoTypeLine = 0x80FFFFFF;
inline constexpr quint32 infoOtherCost = 0xFFFFEB3B;
inline constexpr quint32 infoSacrificeCost = 0xFFF44336;
inline constexpr quint32 infoDiscardCost = 0xFFFF9800;
inline constexpr quint32 infoHealthCost = 0xFFE91E63;
inline constexpr quint32 infoContinuous = 0xFF00BCD4;
inline constexpr quint32 infoTrigger = 0xFFFFC107;
inline constexpr quint32 infoPossessed = 0xFF9C27B0;
inline constexpr quint32 infoHealth = 0xFFF44336;
inline constexpr quint32 infoAttack = 0xFFFF9800;
inline constexpr quint32 infoDefense = 0xFF2196F3;
inline constexpr quint32 infoSpeed = 0xFF4CAF50;
inline constexpr quint32 infoMovement = 0xFF9C27B0;
inline constexpr quint32 infoVision = 0xFF00BCD4;
inline constexpr quint32 infoEffectiveness = 0xFF00BCD4;
inline constexpr quint32 infoTileAccent = 0xFFFF9800;
inline constexpr quint32 infoStructureHealth = 0xFFFFD54F;
inline constexpr quint32 infoWarning = 0xFFE57373;
inline constexpr quint32 infoOwnUnit = 0xFF2196F3;
inline constexpr quint32 infoOtherUnit = 0xFFF44336;
inline constexpr quint32 infoTileOutline = 0x3DFFFFFF;
inline constexpr quint32 infoTileIcon = infoSoftText;
inline constexpr quint32 infoVeilIcon = 0x61FFFFFF;
inline constexpr quint32 infoPanelFill = 0xFF212121;
inline constexpr quint32 infoFaintText = 0x3DFFFFFF;
inline constexpr quint32 infoHintText = 0x61FFFFFF;
inline constexpr quint32 infoUnseenEnemy = 0xFFFF9800;
// A unit on the board: the owners' colours, a structure's body, frame and icon, the champion's star, and the frames
// and glows of its marks (the acting unit, a moving one, a tribute chosen and offered, a swap chosen and offered, an
// attack's and an effect's target, a unit ready to act).
inline constexpr quint32 unitSideOne = 0xFF2196F3;
inline constexpr quint32 unitSideTwo = 0xFFF44336;
inline constexpr quint32 unitStructureBody = 0xFF8B7355;
inline constexpr quint32 unitStructureFrame = 0xFF5C4A3D;
inline constexpr quint32 unitStructureIcon = 0xFF6B5344;
inline constexpr quint32 unitStar = 0xFFFFC107;
inline constexpr quint32 unitActiveFrame = 0xFFFFC107;
inline constexpr quint32 unitActiveGlow = 0xFFFF9800;
inline constexpr quint32 unitFrameLight = 0xFFFFFFFF;
inline constexpr quint32 unitMovingFrame = 0xFF18FFFF;
inline constexpr quint32 unitTributeFrame = 0xFFF44336;
inline constexpr quint32 unitTributeGlow = 0xFFFF5252;
inline constexpr quint32 unitAttackTargetFrame = 0xFFFFEB3B;
inline constexpr quint32 unitAttackTargetGlow = 0xFFFFAB40;
inline constexpr quint32 unitEffectTargetFrame = 0xFFE040FB;
inline constexpr quint32 unitEffectTargetGlow = 0xFF9C27B0;
inline constexpr quint32 unitReadyFrame = 0xFF69F0AE;
inline constexpr quint32 unitSwapChosenFrame = 0xFF64FFDA;
inline constexpr quint32 unitSwapTargetFrame = 0xFF1DE9B6;
// The shades over a match's widgets: a set-up choice under the mouse and at rest, the layout button under the mouse
// and at rest, a socket slot's figure (filled and empty), its cover (dimmed and not) and its label when dimmed.
inline constexpr quint32 setupChoiceHoverShade = 0x6E000000;
inline constexpr quint32 setupChoiceShade = 0x46000000;
inline constexpr quint32 layoutButtonHoverShade = 0xA0000000;
inline constexpr quint32 layoutButtonShade = 0x80000000;
inline constexpr quint32 socketSlotFilledText = 0xB3FFFFFF;
inline constexpr quint32 socketSlotEmptyText = 0x3DFFFFFF;
inline constexpr quint32 socketSlotDimCover = 0x66000000;
inline constexpr quint32 socketSlotCover = 0xB3000000;
inline constexpr quint32 socketSlotDimText = 0x61FFFFFF;
// A choice list over a match: its field's shade, its held text, its list's fill.
inline constexpr quint32 choiceListShade = 0x5A000000;
inline constexpr quint32 choiceListHeld = 0xFF9E9E9E;
inline constexpr quint32 choiceListFill = 0xFF212121;
// The debug speed slider's groove and the ring of its pressed handle.
inline constexpr quint32 debugSliderGroove = 0xFF616161;
inline constexpr quint32 debugSliderRing = 0x33FF9800;
}  // namespace quorvane::theme::colors

namespace quorvane::theme {

// The shades of one palette colour that the banners over the board use (ARGB).
struct PromptPalette {
    quint32 shade200 = 0;
    quint32 shade300 = 0;
    quint32 base = 0;
    quint32 shade600 = 0;
    quint32 shade700 = 0;
    quint32 shade800 = 0;
    quint32 shade900 = 0;
};

// The banners' palettes.
namespace promptPalettes {
inline constexpr PromptPalette blueGrey{0, 0xFF90A4AE, 0xFF607D8B, 0, 0xFF455A64, 0, 0xFF263238};
inline constexpr PromptPalette green{0, 0xFF81C784, 0xFF4CAF50, 0xFF43A047, 0xFF388E3C, 0, 0xFF1B5E20};
inline constexpr PromptPalette cyan{0, 0xFF4DD0E1, 0xFF00BCD4, 0, 0xFF0097A7, 0, 0xFF006064};
inline constexpr PromptPalette amber{0xFFFFE082, 0xFFFFD54F, 0xFFFFC107, 0, 0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00};
inline constexpr PromptPalette indigo{0xFF9FA8DA, 0xFF7986CB, 0xFF3F51B5, 0, 0xFF303F9F, 0, 0xFF1A237E};
inline constexpr PromptPalette purple{0, 0xFFBA68C8, 0xFF9C27B0, 0, 0xFF7B1FA2, 0, 0xFF4A148C};
inline constexpr PromptPalette deepPurple{0, 0xFF9575CD, 0xFF673AB7, 0, 0, 0, 0};
inline constexpr PromptPalette blue{0, 0xFF64B5F6, 0xFF2196F3, 0, 0, 0xFF1565C0, 0};
inline constexpr PromptPalette red{0, 0xFFE57373, 0xFFF44336, 0, 0, 0xFFC62828, 0};
inline constexpr PromptPalette grey{0, 0, 0xFF9E9E9E, 0, 0xFF616161, 0, 0};
inline constexpr PromptPalette teal{0, 0xFF4DB6AC, 0xFF009688, 0, 0xFF00796B, 0, 0xFF004D40};
}  // namespace promptPalettes

}  // namespace quorvane::theme
