/*
 * Checks with a table of scripts how splitSqlStatements cuts SQL text into statements. A statement
 * ends only where a line ends with a semicolon, and lines that are wholly blank or comment are
 * dropped. Each row compares the complete result and is named by its label on failure.
 */
#include "content/database_statement_splitter.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// The expected pieces keep their line ends, and a last line without one gains a line feed: ");" at
// the end of a script comes out as ");\n".
struct SplitCase {
    const char* label;
    const char* script;
    std::vector<std::string> statements;
};

TEST(SqlStatementSplitter, SplitsAtLinesEndingWithSemicolon) {
    // Only the end of the line counts: "SELECT 1; -- one" ends with "one", so the statement runs
    // on to the semicolon of the next line.
    const SplitCase cases[] = {
        {"one line per statement",
         "CREATE TABLE a (x);\nCREATE TABLE b (y);\n",
         {"CREATE TABLE a (x);\n", "CREATE TABLE b (y);\n"}},
        {"a statement over several lines keeps its lines as written",
         "CREATE TABLE a (\n    x INTEGER\n);",
         {"CREATE TABLE a (\n    x INTEGER\n);\n"}},
        {"the last statement without a semicolon is dropped", "SELECT 1;\nSELECT 2", {"SELECT 1;\n"}},
        {"dash comment lines and blank lines are left out, also inside a statement",
         "-- header\n\nCREATE TABLE a (\n  -- the key\n  x\n);\n",
         {"CREATE TABLE a (\n  x\n);\n"}},
        {"a one-line block comment hides only its line", "/* note */\nSELECT 1;\n", {"SELECT 1;\n"}},
        {"a block comment hides every line up to the one ending with */",
         "/*\n SELECT 1;\n still comment; */\nSELECT 2;\n",
         {"SELECT 2;\n"}},
        {"a comment after SQL on the same line stays in the statement",
         "SELECT 1; -- one\nSELECT 2;\n",
         {"SELECT 1; -- one\nSELECT 2;\n"}},
        {"several statements on one line stay together", "SELECT 1; SELECT 2;\n", {"SELECT 1; SELECT 2;\n"}},
        {"a /* that does not begin a line is SQL text", "SELECT 1 /* x */;\n", {"SELECT 1 /* x */;\n"}},
        {"carriage returns of Windows line ends do not hide the semicolon",
         "SELECT 1;\r\nSELECT 2;\r\n",
         {"SELECT 1;\r\n", "SELECT 2;\r\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitSqlStatements(c.script), c.statements) << c.label;
}

}  // namespace
}  // namespace quorvane
