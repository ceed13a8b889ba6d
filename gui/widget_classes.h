#pragma once
// The widget classes a window file can name: "button", "edit", "list", "label", "image", "slider" and
// "checkbox". The program's entry registers them once, before the first window opens (a static
// registration in each class's file would be dropped by the static-library linker).
void RegisterWidgetClasses();
// Removes the makers again (tests that need the reader without them).
void UnregisterWidgetClasses();
