/*
 * Ties the element names of a window file to the functions that build their widgets, with one
 * table behind both registering and removing, so a class added to the table is covered by both.
 */
#include "gui/widget_classes.h"

#include "gui/widget_button.h"
#include "gui/widget_check_box.h"
#include "gui/widget_edit_box.h"
#include "gui/widget_image.h"
#include "gui/widget_label.h"
#include "gui/widget_registry.h"
#include "gui/widget_selection_list.h"
#include "gui/widget_slider.h"

namespace {

// maker is a static Make function returning null on failure; uniqueId is handed on to the registry
// with it.
struct ClassEntry {
  const char* element;
  WidgetMaker maker;
  bool uniqueId;
};

const ClassEntry kClasses[] = {
    {"button", &CButtonWidget::Make, true},
    {"edit", &CEditBoxWidget::Make, true},
    {"list", &CSelectionListWidget::Make, true},
    {"label", &CLabelWidget::Make, true},
    {"image", &CImageWidget::Make, false},  // ids of images may repeat
    {"slider", &CSliderWidget::Make, true},
    {"checkbox", &CCheckBoxWidget::Make, true},
};

}  // namespace

void RegisterWidgetClasses() {
  for (const ClassEntry& c : kClasses) RegisterWidgetMaker(c.element, c.maker, c.uniqueId);
}

// A null maker under the same name takes the entry's place, so the names must match those
// registered.
void UnregisterWidgetClasses() {
  for (const ClassEntry& c : kClasses) RegisterWidgetMaker(c.element, nullptr);
}
