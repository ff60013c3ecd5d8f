#pragma once
// How many cells of the user-interface font a character takes as the system draws it: East
// Asian wide and full-width characters (the CJK ideographs, kana, Hangul, full-width forms)
// take two, about twice a Latin letter; combining marks and invisible format characters
// none; everything else one.

int CharacterCells(char32_t Cp);
