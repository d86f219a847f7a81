#include "foundation/graphemes.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include "foundation/code_points.h"

namespace quorvane {
namespace {

// ICU's character break iterator, opened once per thread (opening one reads its rules; each keeps the text
// it was last given). Null when ICU has no data to open it with.
icu::BreakIterator* graphemeBreakIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> opened(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return iterator.get();
}

// Gives the iterator ICU's UTF-8 text over `text` (it keeps a shallow copy: the bytes, not the UText, must
// outlive its use). False when ICU could not take it.
bool readWithIcu(icu::BreakIterator& iterator, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UText utf8 = UTEXT_INITIALIZER;
    utext_openUTF8(&utf8, text.data(), static_cast<std::int64_t>(text.size()), &status);
    iterator.setText(&utf8, status);
    utext_close(&utf8);
    return U_SUCCESS(status);
}

// Calls visit(end) with the end (in bytes) of each grapheme of a UTF-8 text in turn, until it returns false.
// ICU reads each run of well-formed UTF-8 once, as far as the visits go. A byte that is not UTF-8 is a
// grapheme of its own; ICU would read it as U+FFFD, which a prepended sign before it would keep. Without
// ICU's data each character is one.
template <typename Visit>
void visitGraphemeEnds(std::string_view text, Visit visit) {
    icu::BreakIterator* iterator = graphemeBreakIterator();
    char32_t c = 0;
    std::size_t start = 0;  // of the next grapheme
    while (start < text.size()) {
        if (decodeUtf8At(text, start, c) == 0) {
            if (!visit(++start))
                return;
            continue;
        }
        // A run of well-formed UTF-8 from here, up to the first byte that is not.
        const std::size_t runStart = start;
        const bool icuReads = iterator != nullptr && readWithIcu(*iterator, text.substr(runStart));
        while (start < text.size()) {
            const std::size_t first = decodeUtf8At(text, start, c);
            if (first == 0)
                break;
            std::size_t end = start + first;
            if (icuReads) {
                const std::int32_t boundary = iterator->next();
                end =
                    boundary == icu::BreakIterator::DONE ? text.size() : runStart + static_cast<std::size_t>(boundary);
            }
            std::size_t wellFormed = start + first;
            for (std::size_t length = 0; wellFormed < end; wellFormed += length)
                if (length = decodeUtf8At(text, wellFormed, c); length == 0)
                    break;
            start = std::min(end, wellFormed);
            if (!visit(start))
                return;
            if (wellFormed < end)
                break;  // ICU reads again after the byte that is not UTF-8
        }
    }
}

bool hasProperty(char32_t c, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), property) != 0;
}

}  // namespace

bool isEmojiBase(char32_t c) {
    return hasProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) || hasProperty(c, UCHAR_REGIONAL_INDICATOR) ||
           hasProperty(c, UCHAR_EMOJI_MODIFIER);
}

std::size_t graphemeEnd(std::string_view text, std::size_t start) {
    std::size_t end = text.size();
    visitGraphemeEnds(text.substr(start), [&](std::size_t first) {
        end = start + first;
        return false;
    });
    return end;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    visitGraphemeEnds(text, [&](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::size_t graphemesEnd(std::string_view text, std::size_t count, std::size_t maxBytes) {
    std::size_t kept = 0;
    std::size_t cut = 0;
    if (count > 0)
        visitGraphemeEnds(text, [&](std::size_t end) {
            if (end > maxBytes)
                return false;
            cut = end;
            return ++kept < count;
        });
    return cut;
}

}  // namespace quorvane
