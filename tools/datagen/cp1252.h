#pragma once
// The 8-bit code page of the game's texts (Windows-1252), byte to Unicode.

namespace datagen {

// The character of an 8-bit byte; 0 for the five bytes the code page leaves unassigned.
char32_t Cp1252ToUnicode(unsigned char b);

}  // namespace datagen
