#pragma once

#include "controller/board_input.h"
#include "controller/discard_input.h"
#include "controller/game_screen_actions.h"
#include "controller/hand_input.h"
#include "controller/match_view.h"
#include "controller/popup_input.h"
#include "controller/prompt_input.h"
#include "controller/socket_input.h"

namespace quorvane {

class MatchPresentation;

// What a game screen is handed of a running match: the view its widgets read, the acts of the screen, the
// person's input in the parts the widgets take (the board, the hand, the selection popup, the socket
// zones, the prompts and the hand-limit discard dialog) and the board's presentation channels. Each
// reference lives as long as the match behind the view.
struct MatchScreen {
    MatchView view;
    GameScreenActions& actions;
    BoardInput& board;
    HandInput& hand;
    PopupInput& popup;
    SocketInput& sockets;
    PromptInput& prompts;
    DiscardInput& discard;
    MatchPresentation& presentation;
};

}  // namespace quorvane
