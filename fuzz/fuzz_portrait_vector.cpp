// Vector portraits of the computer's characters: parsed by the portrait pictures within their bounds; a
// picture that cannot be parsed gives none (the view then draws its colour fallback).
#include <QByteArray>
#include <QGuiApplication>
#include <QSvgRenderer>

#include "fuzz_support.h"
#include "ui/game/player_portrait.h"

using namespace quorvane;

namespace {

// A picture with text reaches the font database, which needs a running application.
void startApplication() {
    static int argc = 1;
    static char name[] = "fuzz_portrait_vector";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);  // lives for the whole run
        return true;
    }();
    (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    startApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto renderer = PortraitPictures::parseVector(bytes))
        (void)renderer->viewBoxF();
    return 0;
}
