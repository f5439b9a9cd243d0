#pragma once
// The catalogue the program tests compose from: the starter catalogue with the
// face folder spelled "face", and entries that exercise the list and path rules:
// "freckles" (its picture is "Freckles.GIF"), "scar, left" (quoted in its list),
// "extra\scarf" (a jacket accessory in a subfolder), "more\cargo" (pants in the
// subfolder "More"), and "ghost" (hands without a picture). Base skins beside it.

#include <filesystem>

namespace cvx::test {

void make_cli_catalogue(const std::filesystem::path& root);

// "base.bmp" (256 x 256, every pixel telling its place) and "small.jpg" (100 x 80)
// in `folder`.
void make_base_skins(const std::filesystem::path& folder);

}  // namespace cvx::test
