// The two-bot online test's local settings file and the account server's replies to its steps.
#include "content/online_bot_settings.h"
#include "controller/online_bot_account_steps.h"
#include "fuzz_support.h"

using namespace quorvane;

// The first byte picks one of seven readers and the remaining bytes are its text, so one target
// covers both the settings file and the server replies; BotTestFailure counts as a refusal, and
// any other exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    // The selector needs one byte, and at zero size - 1 would wrap to a huge length.
    if (size == 0)
        return 0;
    const std::string_view body = fuzz::textOf(data + 1, size - 1);
    try {
        // A first byte of 9 gives 9 % 7 = 2, readExistingDeckId; 6 and 13 both reach the default.
        switch (data[0] % 7) {
            case 0:
                OnlineBotSettings::read(body);
                break;
            case 1:
                OnlineBotAccountSteps::readLoginToken(body);
                break;
            case 2:
                OnlineBotAccountSteps::readExistingDeckId(body);
                break;
            case 3:
                OnlineBotAccountSteps::readDeckId(body);
                break;
            case 4:
                OnlineBotAccountSteps::readConflictError(body);
                break;
            case 5:
                OnlineBotAccountSteps::readPollReply(body);
                break;
            default:
                OnlineBotAccountSteps::readActiveGame(body);
                break;
        }
    } catch (const BotTestFailure&) {
    }
    return 0;
}
