/*
 * A null text or caption is replaced by an empty string.
 */
#include "engine/message_box.h"

#include "platform/shell.h"

void ShowErrorBox(const char* text, const char* caption) {
  plat::shell::ShowMessageBox(caption ? caption : "", text ? text : "", plat::BoxIcon::Error);
}
