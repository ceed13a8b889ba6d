#pragma once
// What a picture set tells its owner besides the ids of the elements the player used.
enum PicturesSetMessage : int {
  kPicturesSetFadedOut = 10000,  // the set's fade reached 0
  kPicturesSetFadedIn = 10001,   // the set's fade reached 1
};
