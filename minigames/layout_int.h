#pragma once
// Whole decimal integers in the mini-games' layout files: a number, or a value that is not one, told
// apart from an attribute that is absent.
class TiXmlElement;

enum class LayoutInt { Missing, Bad, Ok };

// A whole decimal integer within int's range, blanks after it allowed; *out is left alone unless Ok.
LayoutInt ReadLayoutInt(const TiXmlElement& el, const char* name, int* out);
