#pragma once
// The frames of a Sequence element: pictures found by a numbered name pattern, shown one after another.
#include <string>
#include <vector>

class CTextureInfo;

struct FrameSequence {
  std::vector<CTextureInfo*> frames;
  int current = 0;
  int count = 0;
  double timer = 0;
  double frameTime = 0.05;  // seconds

  // Frames 0..999 of the pattern from the resource manager; a missing frame ends the list, except frame 0,
  // which may be missing (numbering from 1). A pattern that is not exactly one integer conversion finds
  // nothing. The count of frames found.
  int LoadFrames(const std::string& pattern);
};

// True for a pattern with exactly one conversion of the forms %d, %i or %u with an optional 0 flag and
// width (e.g. "%03d"), and "%%" as a literal percent sign.
bool IsFramePattern(const std::string& pattern);
// The pattern with the number put in; empty when the pattern is not a frame pattern.
std::string FrameName(const std::string& pattern, int number);
