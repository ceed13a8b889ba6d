#pragma once
// Requests the game's own code makes of the process and the display.

// Ends the message loop: the frame loop stops and the program shuts down.
void PostQuit();
// Lets the device drop its managed resources from video memory; they come back when next used.
void DiscardManagedResources();
