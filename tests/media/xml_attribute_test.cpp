#include "media/xml_attribute.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// A number, or its leading number, is read; a missing attribute or one that is no number keeps the default.
TEST(XmlAttribute, NumbersAndTheirLeadingPartsAreReadElseTheDefaultStays) {
  TiXmlElement el("e");
  el.SetAttribute("i", "12");
  el.SetAttribute("neg", "-3");
  el.SetAttribute("lead", "7px");
  el.SetAttribute("word", "abc");
  el.SetAttribute("empty", "");
  el.SetAttribute("d", "0.25");
  EXPECT_EQ(IntAttribute(el, "i", 5), 12);
  EXPECT_EQ(IntAttribute(el, "neg", 5), -3);
  EXPECT_EQ(IntAttribute(el, "lead", 5), 7);
  EXPECT_EQ(IntAttribute(el, "word", 5), 5);
  EXPECT_EQ(IntAttribute(el, "empty", 5), 5);
  EXPECT_EQ(IntAttribute(el, "missing", 5), 5);
  EXPECT_DOUBLE_EQ(DoubleAttribute(el, "d", 1.5), 0.25);
  EXPECT_DOUBLE_EQ(DoubleAttribute(el, "i", 1.5), 12.0);
  EXPECT_DOUBLE_EQ(DoubleAttribute(el, "word", 1.5), 1.5);
  EXPECT_DOUBLE_EQ(DoubleAttribute(el, "missing", 1.5), 1.5);
}

}  // namespace
