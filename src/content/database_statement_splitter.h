#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Splits the text of a migration script into its statements, line by line:
// - a line that begins with "/*" opens a block comment that hides every line up to and including the first
//   line that ends with "*/" (a one-line block comment hides just that line);
// - empty lines and lines that begin with "--" are left out;
// - every other line joins the statement being collected, as written, and a line that ends with ";" closes it.
// Text after the last ";" is dropped. Comments after SQL on the same line, a "/*" that does not begin a
// line and several statements on one line stay inside the statement being collected.
std::vector<std::string> splitSqlStatements(std::string_view script);

}  // namespace quorvane
