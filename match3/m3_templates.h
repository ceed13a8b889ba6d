#pragma once
// Number templates: a dialog text (or its translation) into which the screen writes integers, such as
// "%d coins" or "%d:%02d of %d:%02d". A text is used only when its conversions are exactly the ones the
// numbers need: `count` conversions of d, i or u, each with flags among "-+ 0" and a width of at most two
// digits, and "%%" for a percent sign. Any other text gives way to a built-in template. The text is never
// handed to printf as a format: the formatter writes each number itself.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The most bytes a text element holds with its terminator.
constexpr size_t kM3TextCapacity = 1000;

// True when the text has exactly `count` acceptable conversions and nothing else after a '%'.
bool M3TemplateFits(std::string_view text, int count);

// The text when it fits `count` numbers, else the fallback (also for a null text).
std::string M3PickTemplate(const char* text, std::string_view fallback, int count);

// Writes the numbers into a template that fits their count, cut to capacity - 1 bytes; a template that
// does not fit gives an empty text.
std::string M3FormatNumbers(std::string_view tmpl, std::initializer_list<int> values,
                            size_t capacity = kM3TextCapacity);
