#pragma once
// English names of the virtual-key codes.

// The key's name; "?" for a code without one, including every code outside 0..255.
const char* KeyName(int vk);
