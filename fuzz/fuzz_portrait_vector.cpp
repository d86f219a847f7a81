// Vector portraits of the computer's characters: parsed by the portrait pictures within their bounds; a
// picture that cannot be parsed gives none (the view then draws its colour fallback).
#include <QByteArray>
#include <QSvgRenderer>

#include "fuzz_support.h"
#include "ui/game/player_portrait.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto renderer = PortraitPictures::parseVector(bytes))
        (void)renderer->viewBoxF();
    return 0;
}
