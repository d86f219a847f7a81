/*
 * Cuts an SQL script into statements in one pass over its lines. Two things carry over between
 * lines: the text collected so far and whether a block comment is open. Trimming serves only to
 * classify a line; the line itself is stored untrimmed.
 */
#include "content/database_statement_splitter.h"

namespace quorvane {
namespace {

std::string_view trimmedStatement(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> splitSqlStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string buffer;
    bool inBlockComment = false;
    std::size_t start = 0;
    // The bound includes size(): for "a;\n" (size 3) the last pass sees an empty line at 3, then
    // start becomes 4 and the loop ends.
    while (start <= script.size()) {
        auto end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;

        std::string_view text = trimmedStatement(line);
        if (text.starts_with("/*"))
            inBlockComment = true;
        if (inBlockComment) {
            if (text.ends_with("*/"))
                inBlockComment = false;
            continue;
        }
        if (text.empty() || text.starts_with("--"))
            continue;
        buffer.append(line);
        buffer.push_back('\n');
        if (text.ends_with(';')) {
            statements.push_back(std::move(buffer));
            // A moved-from string has unspecified content, so it must be cleared before reuse.
            buffer.clear();
        }
    }
    return statements;
}

}  // namespace quorvane
