#pragma once
// Numeric attributes of a data file's elements: the attribute's value when it reads as a number (its
// leading number, as the XML reader parses it), else the default, also when the attribute is missing.
class TiXmlElement;

int IntAttribute(const TiXmlElement& el, const char* name, int def);
double DoubleAttribute(const TiXmlElement& el, const char* name, double def);
