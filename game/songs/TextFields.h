#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text helpers for the line-based chart formats.
namespace game::songs {

/// `text` without leading and trailing blanks (spaces, tabs, CR, LF).
std::string Trim(std::string_view text);
/// The pieces of `text` between `sep` characters (empty pieces kept).
std::vector<std::string> Split(std::string_view text, char sep);
/// A finite decimal number filling all of `text`.
bool ParseDouble(std::string_view text, double& out);
/// A whole decimal number filling all of `text`.
bool ParseInt(std::string_view text, int& out);

} // namespace game::songs
