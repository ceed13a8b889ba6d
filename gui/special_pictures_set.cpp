/*
 * Counts the hosted objects alive: the constructor adds one, the destructor takes one away.
 */
#include "gui/special_pictures_set.h"

namespace {
int g_live = 0;
}

CSpecialPicturesSet::CSpecialPicturesSet() { ++g_live; }
CSpecialPicturesSet::~CSpecialPicturesSet() { --g_live; }
int CSpecialPicturesSet::LiveCount() { return g_live; }
